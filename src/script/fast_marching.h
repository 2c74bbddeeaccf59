#pragma once
// Puts the points of two outlines into correspondence. Every pair (i of A, j of B) is
// rated by a cost from log-polar shape-context histograms (10 radial x 12 angular bins
// within 300 units), the angle between the outline normals and the difference of the
// points' z values; a fast-marching front from (0, 0) over that cost grid and a
// steepest-descent walk back from the last pair give the path.
//
// The front is the first-order upwind eikonal solver: a cell is updated only from cells
// the front has already passed, so on a constant cost it approaches the Euclidean
// distance from above as the grid refines (Sethian 1996). A heap picks the next cell.

#include <functional>

#include "framework/vector_types.h"

class TFastMarchingSC {
public:
  // Sets dx and dy, builds F, sets every T to the largest Double and every Status to
  // far. Raises std::invalid_argument when an outline has no point.
  void Initialize();
  // Sizes T and Status to F (every T the largest Double, every Status far); Initialize
  // calls it, and a caller that fills F itself calls it before FastMarch.
  void PrepareFront();
  // Runs the front over F, then fills geo and SCdistance. goOn is asked every few
  // thousand cells; false stops the march (answer false, geo and SCdistance untouched).
  bool FastMarch(const std::function<bool()>& goOn);

  int32_t dx = 0;
  int32_t dy = 0;
  T2DRealArray F;  // cost of pair (i, j)
  T2DRealArray T;  // arrival value of the front
  T2DByteArray Status;  // 255 far, 0 trial, 1 known
  TV2IntegerArray geo;  // the path from (dx - 1, dy - 1) back to (0, 0)
  double SCdistance = 0;  // the path's end value divided by its number of pairs
  TVd3Array outlineA, outlineB;  // x, y: position; z: a value compared between pairs
};
