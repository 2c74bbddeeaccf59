/*
 * Sizes the table and appends its rows. Reset must run before AddRow, which checks each row
 * against the width set there.
 */
#include "stats/batch/dataset_table.h"

#include <stdexcept>

void TDatasetTable::Reset(int32_t pointCount, int32_t dims, size_t expected)
{
  PointCount = pointCount;
  Dims = dims;
  rows.assign(1, T1DRealVector(static_cast<size_t>(Width()) + 2, 0.0));
  rows.reserve(expected + 1);
  labels.assign(1, std::string());
  sexes.assign(1, 0);
}

void TDatasetTable::AddRow(const std::vector<double>& coords, const std::string& label, int32_t sex)
{
  if (coords.size() != static_cast<size_t>(Width()))
    throw std::invalid_argument("dataset row of another shape size");
  // The two extra columns are for the sizes: 4 points in 2 dimensions give 10 columns, coordinates
  // in 1 to 8.
  T1DRealVector row(static_cast<size_t>(Width()) + 2, 0.0);
  for (size_t j = 0; j < coords.size(); ++j) row[j + 1] = coords[j];
  rows.push_back(std::move(row));
  labels.push_back(label);
  sexes.push_back(sex);
}
