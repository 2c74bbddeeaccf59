#pragma once
// Square-root-of-3 subdivision.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Flags of SubdivideMeshSqrt3.
constexpr int32_t subdivideSelection = 1;
constexpr int32_t subdivideSwap = 2;
// The flips keep the creases (swapKeepCreases), and inner crease edges longer than the
// threshold are split at their midpoints instead: the surface keeps its shape and volume.
constexpr int32_t subdivideKeepCreases = 4;

// Square-root-of-3 subdivision of the triangles taking part (all, or with
// subdivideSelection those matching selection as SwapEdges matches it, the new ones
// joining it): a centre vertex splits each into three; with subOpen a border triangle is
// split at the midpoints of its open sides instead (one open side only when it is the
// longest). threshold 0 splits every triangle, else only those with a side longer than
// |threshold|; triangles with a zero-length side stay whole. Old vertices keep their
// place; new ones average their corners. subdivideSwap flips by the angle test afterwards.
// Splitting an open side forgets the hole list. Returns the triangles added
// (sqrt3_subdivision.cpp).
int32_t SubdivideMeshSqrt3(TMeshSurface& mesh, int32_t flags, int32_t selection, double threshold,
                           bool subOpen);

// The earlier form: the plain side lengths against threshold as given (a negative one
// leaves no triangle whole), and a triangle with one open side (subOpen) always split at
// that side's midpoint.
int32_t SubdivideMeshSqrt3Old(TMeshSurface& mesh, int32_t flags, int32_t selection,
                              double threshold, bool subOpen);
