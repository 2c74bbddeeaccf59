#pragma once
// What the robust rigid alignments share: the number of source points a sampling choice
// takes, and the starting poses spread around the target.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TRadChild;

// Source points to sample for the sampling item (0-5: 1, 5, 10, 25, 50, 100 percent of
// the candidates, rounded half to even; 6-11: 100, 200, 500, 1000, 2000, 5000 points, at
// most the candidates).
int32_t AlignSampleCount(int item, int32_t candidates);

// 4n + 1 poses of source: its own pose first, then for each of n directions spread over
// the sphere four turns by k * 60 degrees about the direction through the source's clip
// centre, that centre moved onto the target's.
std::vector<TMatrix4d> RobustStartPoses(const TRadChild& source, const TRadChild& target,
                                        int32_t n);
