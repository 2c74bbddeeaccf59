/*
 * Pulls a displaced point back to the nearest nearby triangle and remembers that triangle as the
 * start of the next search, so a caller keeps one hint per vertex between calls.
 */
#include "mesh/smoothing/surface_snap.h"

#include <cfloat>

#include "mesh/model/mesh_surface.h"

bool SnapToSurface(const TMeshSurface& mesh, TSnapRule rule, vector3& p, int32_t& hint,
                   T1DIntegerArray& scratch)
{
  mesh.GetTriRingNeighbourhood(hint, scratch);
  double best = DBL_MAX;
  int32_t bestTri = -1;
  vector3 bestPoint{};
  for (int32_t t : scratch) {
    vector3 q, b;
    double d;
    if (!mesh.PointOnTriangleClosestToPoint(p[0], p[1], p[2], t, false, q, b, d)) continue;
    if (rule == TSnapRule::InsideOnly && (b[0] < 0 || b[1] < 0 || b[2] < 0)) continue;
    // On equal distances the earlier candidate stays, which keeps the result independent of
    // anything but the ring order.
    if (d < best) best = d, bestTri = t, bestPoint = q;
  }
  if (bestTri < 0) return false;
  p = bestPoint;
  hint = bestTri;
  return true;
}

void HoldZeroAreaCorners(const TMeshSurface& mesh, std::vector<uint8_t>& moving)
{
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    const int32_t a = mesh.edges[size_t(3 * t)].v, b = mesh.edges[size_t(3 * t + 1)].v,
                  c = mesh.edges[size_t(3 * t + 2)].v;
    // The area is computed only while a corner can still move.
    if ((moving[size_t(a)] || moving[size_t(b)] || moving[size_t(c)]) &&
        mesh.TriangleArea(a, b, c) == 0)
      moving[size_t(a)] = moving[size_t(b)] = moving[size_t(c)] = 0;
  }
}
