#pragma once
// Outlines written in a subset of SVG path data: M/m (with implicit linetos), L/l, H/h,
// V/v, C/c and Z/z. Parsing stops at the first character it cannot use (the arc,
// quadratic and smooth commands among them) and keeps what was parsed before it.
// Numbers: optional sign, digits, and only after a decimal point an exponent.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

// Straight runs join their points; Bezier runs hold triples (control, control, end).
enum : uint8_t { kPathLines = 3, kPathBeziers = 4 };

struct PathSegment {
  uint8_t kind = kPathLines;
  TV2Array points;
};

// One subpath; its first segment is a line run starting at start.
struct PathSubpath {
  vector2 start{};
  std::vector<PathSegment> segments;
  bool closed = false;
};

std::vector<PathSubpath> ParsePath(const std::string& text);

// The subpath as a polyline: line points as they are, each Bezier as samples 1..10 of
// 11 from the last point so far to its end point.
TV2Array FlattenSubpath(const PathSubpath& subpath);
