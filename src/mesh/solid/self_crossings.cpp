#include "mesh/solid/self_crossings.h"

#include "math/geometry/predicates.h"
#include "math/geometry/triangle_contact.h"

namespace {

// Whether triangles joined along side (u, v), with the third corners a and b, lie in one
// plane with a and b on the same side of the line through u and v.
bool FoldedOntoEachOther(const vectord3& u, const vectord3& v, const vectord3& a,
                         const vectord3& b)
{
  if (Orient3DSign(u, v, a, b) != 0) return false;
  // In their common plane a and b lie on one side of u-v exactly when the normals of
  // (u, v, a) and (u, v, b) point the same way: some component of the two cross products
  // has one sign, a projected orientation, and none has opposite signs.
  bool same = false;
  for (size_t drop = 0; drop < 3; ++drop) {
    const size_t i = (drop + 1) % 3, j = (drop + 2) % 3;
    const double oa = Orient2D({u[i], u[j]}, {v[i], v[j]}, {a[i], a[j]});
    const double ob = Orient2D({u[i], u[j]}, {v[i], v[j]}, {b[i], b[j]});
    if (oa * ob < 0) return false;
    same = same || oa * ob > 0;
  }
  return same;
}

}  // namespace

bool MeshTrianglesCross(const std::array<int32_t, 3>& vt, const std::array<vectord3, 3>& ct,
                        const std::array<int32_t, 3>& vg, const std::array<vectord3, 3>& cg)
{
  int32_t shared = 0;
  std::array<bool, 3> sharedT{}, sharedG{};
  for (size_t k = 0; k < 3; ++k)
    for (size_t l = 0; l < 3; ++l)
      if (vt[k] == vg[l]) ++shared, sharedT[k] = sharedG[l] = true;
  if (shared == 0) return TrianglesMeet(ct[0], ct[1], ct[2], cg[0], cg[1], cg[2]);
  if (shared >= 3) return true;
  size_t k = 0, l = 0;
  if (shared == 1) {
    // The common part of two triangles through one vertex runs from it to a point on the
    // side opposite it in one of them.
    while (!sharedT[k]) ++k;
    while (!sharedG[l]) ++l;
    return SegmentMeetsTriangle(ct[(k + 1) % 3], ct[(k + 2) % 3], cg[0], cg[1], cg[2]) ||
           SegmentMeetsTriangle(cg[(l + 1) % 3], cg[(l + 2) % 3], ct[0], ct[1], ct[2]);
  }
  while (sharedT[k]) ++k;
  while (sharedG[l]) ++l;
  return FoldedOntoEachOther(ct[(k + 1) % 3], ct[(k + 2) % 3], ct[k], cg[l]);
}
