#pragma once

#include <cstdint>

#include "framework/return_struct.h"
#include "framework/vector_types.h"

class TProgressGauge;

// The best covering found by FractalBoxCounting.
struct TBoxCover {
  int32_t count = 0;
  vectord3 origin{0, 0, 0};
  TMatrix3d rotMatrix{};
  vectori3 gridLength{0, 0, 0};
};

// The smallest number of cubic boxes of side boxSize that cover the points, searched over
// nRot grid rotations (about z only when planarRotations) and nOff offsets per axis (x and
// y only when planarOffsets). rtOK when the search ran to its end; rtFatal with empty texts
// for a box size not above 0, fewer than 3 points, with "Too many boxes..." when a grid would
// overflow 32 bits, and with "Box counting interrupted by user." when the run is stopped
// (LongProcessGoOn) between trials. cover holds the best trial found so far. The gauge (may be
// null) moves over 0..64.
TReturnStruct FractalBoxCounting(TProgressGauge* gauge, const TVd3Array& points, double boxSize,
                                 int32_t nOff, int32_t nRot, bool planarOffsets,
                                 bool planarRotations, TBoxCover& cover);

// The rotation of trial r of n: about z by pi r / n when planar, else spread over all
// rotations from radical inverses in bases 2 and 3.
TMatrix3d BoxCountRotation(int32_t r, int32_t n, bool planar);
