#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_point.h"

// Rows of numbers of a reference file in tests/data/document/construct (lines starting
// with '#' skipped).
std::vector<std::vector<double>> ReadReferenceRows(const std::string& name);

// Owns the stand-alone points of a test and hands out raw pointers to them.
class TPointPool {
public:
  TXRPoint* Pt(double x, double y, double z = 0);
  // A point whose coordinates are set but which reads invalid.
  TXRPoint* Invalid(double x = 0, double y = 0);
  TXRPoint* Pt(const std::vector<double>& row, size_t first);

private:
  std::vector<std::unique_ptr<TXRPoint>> points_;
};
