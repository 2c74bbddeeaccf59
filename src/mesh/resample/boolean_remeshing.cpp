// One refinement step of a boolean's band: long inner edges split at their midpoints, then
// angle flips among the band's triangles.

#include <algorithm>

#include "mesh/resample/edge_split.h"
#include "mesh/resample/resample_common.h"

void TMeshSurface::RefineRemeshMeshBoolean(uint8_t selection, float lenLimit, int32_t& newTris)
{
  const uint8_t mask = selection < 32 ? 31 : 224;
  const auto inGroup = [selection, mask](uint8_t b) { return (b & mask) == selection; };
  const double splitLength = double(lenLimit) * 4.0 / 3.0;
  // Only inner edges split, each adding two triangles.
  newTris = 2 * SplitLongEdges(
                    *this, splitLength, true,
                    [&](int32_t h) { return inGroup(groupingTris[size_t(h / 3)]); }, true);
  if (std::none_of(groupingTris.begin(), groupingTris.end(),
                   [selection](uint8_t b) { return (b & selection) == selection; }))
    return;
  SwapEdgesWhere(*this, swapDelaunayAngle, inGroup);
  SetRenderUpdate(nruFull);
}
