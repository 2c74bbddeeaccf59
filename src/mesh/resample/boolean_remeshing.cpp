// One refinement step of a boolean's band: long inner edges split at their midpoints, then
// angle flips among the band's triangles.

#include "mesh/resample/boolean_remeshing.h"

#include <algorithm>

#include "mesh/resample/edge_split.h"
#include "mesh/resample/edge_swap.h"
#include "mesh/resample/resample_common.h"

void RefineRemeshMeshBoolean(TMeshSurface& mesh, uint8_t selection, float lenLimit,
                             int32_t& newTris)
{
  const uint8_t mask = selection < 32 ? 31 : 224;
  const auto inGroup = [selection, mask](uint8_t b) { return (b & mask) == selection; };
  const double splitLength = double(lenLimit) * 4.0 / 3.0;
  // Only inner edges split, each adding two triangles.
  newTris = 2 * SplitLongEdges(
                    mesh, splitLength, true,
                    [&](int32_t h) { return inGroup(mesh.groupingTris[size_t(h / 3)]); }, true);
  if (std::none_of(mesh.groupingTris.begin(), mesh.groupingTris.end(),
                   [selection](uint8_t b) { return (b & selection) == selection; }))
    return;
  SwapEdgesWhere(mesh, swapDelaunayAngle, inGroup);
  mesh.SetRenderUpdate(nruFull);
}

void TMeshSurface::RefineRemeshMeshBoolean(uint8_t selection, float lenLimit, int32_t& newTris)
{
  ::RefineRemeshMeshBoolean(*this, selection, lenLimit, newTris);
}
