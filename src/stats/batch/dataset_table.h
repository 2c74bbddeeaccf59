#pragma once
// The coordinates of a batch of datasets, one row per dataset: the table the
// superimposition, the principal components and the results file work on.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

// Row 0 is the consensus, rows 1..Count() the datasets in reading order. A row has
// PointCount * Dims + 2 columns: ln(centroid size) in column 0, coordinate c of point i
// (millimetres) in column 1 + i * Dims + c, and the centroid size in the last column
// (both size columns 0 until the superimposition stores them).
struct TDatasetTable {
  T2DRealArray rows;
  std::vector<std::string> labels;  // per row, the row label of the results file
  std::vector<int32_t> sexes;  // per row, 1 female, 0 male
  int32_t PointCount = 0;
  int32_t Dims = 2;

  // Empties the table for configurations of pointCount points in dims dimensions, with
  // room for expected datasets; row 0 is all zeros.
  void Reset(int32_t pointCount, int32_t dims, size_t expected);
  // Appends one dataset: coords holds PointCount * Dims values (point by point).
  void AddRow(const std::vector<double>& coords, const std::string& label, int32_t sex);

  int32_t Count() const { return rows.empty() ? 0 : static_cast<int32_t>(rows.size()) - 1; }
  int32_t Width() const { return PointCount * Dims; }
  int32_t SizeColumn() const { return Width() + 1; }
  // Coordinate j (0..Width()-1) of row r.
  double Coord(size_t r, int32_t j) const { return rows[r][static_cast<size_t>(j) + 1]; }
};
