#pragma once
// Whether the triangles of a hole's fill would cross the surface they close.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;
namespace fill_crossings {
struct TIndex;
}

using TFillTriangle = std::array<int32_t, 3>;  // vertex numbers, in winding order

// Whether one of the fill's triangles crosses one of the mesh's triangles [0,
// meshTriangles) or another of the fill's: an edge of one passes through the inside of the
// other, or, lying in one plane, their insides overlap (a triangle given twice overlaps
// itself). Corners and edges the two share, and mere touching (a corner on the other's
// edge, an edge along the other), are not crossing. Exact signs; the mesh is only read.
bool FillCrossesSurface(const TMeshSurface& mesh, int32_t meshTriangles,
                        const std::vector<TFillTriangle>& fill);

// The same test for many fills of one mesh: the first question reads the mesh's triangles
// once, the second puts them in a grid for all that follow, and those the mesh gains after
// (earlier fills) are looked at one by one.
class TFillCrossings {
public:
  explicit TFillCrossings(const TMeshSurface& mesh);
  ~TFillCrossings();
  TFillCrossings(const TFillCrossings&) = delete;
  TFillCrossings& operator=(const TFillCrossings&) = delete;

  // FillCrossesSurface(mesh, surface, fill); surface never below that of the first question.
  bool Crosses(const std::vector<TFillTriangle>& fill, int32_t surface) const;

private:
  const TMeshSurface& mesh_;
  mutable std::unique_ptr<fill_crossings::TIndex> index_;
  mutable bool asked_ = false;
};

// The mesh's triangles from firstTri on, as a fill.
std::vector<TFillTriangle> TrianglesFrom(const TMeshSurface& mesh, int32_t firstTri);

// The half-edges along a loop's sides with their twins before a fill, so that a fill
// written over the loop can be taken back.
using TLoopSides = std::vector<std::pair<int32_t, int32_t>>;
TLoopSides LoopSides(const TMeshSurface& mesh, const T1DIntegerArray& loop);
// Removes the triangles from firstTri on, a fill appended over the loop of sides, and
// gives the sides their twins back: the mesh is as it was before the fill.
void TakeBackFill(TMeshSurface& mesh, int32_t firstTri, const TLoopSides& sides);

// Says on the console that a hole of that many vertices was left open, as its fill would
// cross the surface.
void PostFillLeftOpen(size_t loopLength);
