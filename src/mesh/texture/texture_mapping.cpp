// Texture coordinates computed from the mesh's shape: positional spherical and cube
// mapping around the centre of the bounding box, scaled by the tiling.
#include "mesh/texture/texture_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "mesh/model/mesh_surface.h"

namespace {

using TTexPoint = std::array<double, 3>;

// Takes the midpoint of the stored box and does not recompute it, so boundingCoords must match the
// vertices before a mapping is applied.
TTexPoint Centre(const TMeshSurface& mesh)
{
  const TClipAr& box = mesh.boundingCoords;
  return {(box[0][0] + box[1][0]) / 2, (box[0][1] + box[1][1]) / 2, (box[0][2] + box[1][2]) / 2};
}

TTexPoint FromCentre(const TMeshSurface& mesh, int32_t halfEdge, const TTexPoint& c)
{
  const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[size_t(halfEdge)].v)];
  return {v.x - c[0], v.y - c[1], v.z - c[2]};
}

// The unit direction of d; a zero length counts as 1.
TTexPoint Unit(const TTexPoint& d)
{
  double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (r == 0) r = 1;
  return {d[0] / r, d[1] / r, d[2] / r};
}

}  // namespace

void SetTextureMapping(TMeshSurface& mesh, TTexMapStyle aMapStyle)
{
  // Even when the style is kept, the steps below run again, so a cube or sphere mapping picks up
  // changed tiling or vertices.
  if (aMapStyle != tmapDefault) mesh.texMapStyle = aMapStyle;
  if (mesh.texMapStyle == tmapCube) mesh.ApplyCubeMapping();
  if (mesh.texMapStyle == tmapSphere) mesh.ApplyPositionalSphericalMapping();
  mesh.SetRenderUpdate(nruTexture);
}

void TMeshSurface::SetTextureMapping(TTexMapStyle aMapStyle)
{
  ::SetTextureMapping(*this, aMapStyle);
}

// Each half-edge gets a coordinate of its own at its own index. Triangles sharing a vertex can
// then differ there, which the seam needs: the same vertex may be at 0.05 in one triangle and at
// 1.05 in the next.
void ApplyPositionalSphericalMapping(TMeshSurface& mesh)
{
  mesh.texVertices.resize(mesh.edges.size());
  const TTexPoint c = Centre(mesh);
  for (size_t t = 0; 3 * t + 2 < mesh.edges.size(); ++t) {
    float tx[3];
    for (int k = 0; k < 3; ++k) {
      const auto h = int32_t(3 * t + size_t(k));
      const TTexPoint n = Unit(FromCentre(mesh, h, c));
      // Rounding can push the component slightly past 1, where acos would give NaN.
      const double theta = std::acos(std::clamp(n[2], -1.0, 1.0));
      // Dividing by sin(theta) leaves the cosine of the longitude, counted from +y. Direction +y
      // gives tx 0, +x gives 0.25 and -y gives 0.5; at the top pole, where the sine is 0, s is set
      // to 0.
      double s = n[1] == 0 || theta == 0 ? 0 : n[1] / std::sin(theta);
      s = std::clamp(s, -1.0, 1.0);
      tx[k] = float(std::acos(s) / (2 * std::numbers::pi));
      // The acos covers only half a turn, so the -x side is mirrored: -x itself gives 0.75.
      if (n[0] < 0) tx[k] = 1 - tx[k];
      mesh.texVertices[size_t(h)].ty = float(theta / std::numbers::pi);
      mesh.edges[size_t(h)].t = h;
    }
    // A triangle across the seam takes its low side round to the high one.
    const bool seam = std::fabs(tx[0] - tx[1]) >= 0.5f || std::fabs(tx[0] - tx[2]) >= 0.5f ||
                      std::fabs(tx[1] - tx[2]) >= 0.5f;
    for (int k = 0; k < 3; ++k) {
      // Corners at 0.95, 0.98 and 0.05 become 0.95, 0.98 and 1.05, a span of 0.1 instead of 0.93.
      // This has to precede the tiling, since one turn equals 1 only before scaling.
      if (seam && tx[k] < 0.5f) tx[k] += 1;
      TMeshTexVertex& corner = mesh.texVertices[3 * t + size_t(k)];
      corner.tx = float(tx[k] * mesh.texTileX);
      corner.ty = float(corner.ty * mesh.texTileY);
    }
  }
}

void TMeshSurface::ApplyPositionalSphericalMapping()
{
  ::ApplyPositionalSphericalMapping(*this);
}

void ApplyCubeMapping(TMeshSurface& mesh)
{
  mesh.texVertices.resize(mesh.edges.size());
  const TTexPoint c = Centre(mesh);
  for (size_t t = 0; 3 * t + 2 < mesh.edges.size(); ++t) {
    // The mean offset of the three corners picks one axis for the whole triangle, so its corners
    // are never projected along different axes.
    TTexPoint m{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const TTexPoint d = FromCentre(mesh, int32_t(3 * t + size_t(k)), c);
      for (int a = 0; a < 3; ++a) m[a] += d[a] / 3;
    }
    const double ax = std::fabs(m[0]), ay = std::fabs(m[1]), az = std::fabs(m[2]);
    const int axis = ay > ax && ay > az ? 1 : az > ax && az > ay ? 2 : 0;
    // The two coordinates across the projection axis.
    const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
    for (int k = 0; k < 3; ++k) {
      const auto h = int32_t(3 * t + size_t(k));
      const TTexPoint n = Unit(FromCentre(mesh, h, c));
      // A component of 0.2 with a tiling of 2 gives 1.4. Components reach from -1 to 1, so the
      // untiled coordinate runs from -0.5 to 1.5.
      mesh.texVertices[size_t(h)] = {float((n[u] + 0.5) * mesh.texTileX),
                                     float((n[v] + 0.5) * mesh.texTileY)};
      mesh.edges[size_t(h)].t = h;
    }
  }
}

void TMeshSurface::ApplyCubeMapping()
{
  ::ApplyCubeMapping(*this);
}
