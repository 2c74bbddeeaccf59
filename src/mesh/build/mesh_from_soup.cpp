// Triangle soup to connected mesh. Corners are welded through an open-addressing hash
// table keyed on the exact bits of the Double coordinates, so the result depends only
// on the soup and the cost is linear in the number of corners.

#include <bit>
#include <limits>
#include <new>

#include "framework/program/services.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

uint64_t Bits(double v)
{
  return std::bit_cast<uint64_t>(v + 0.0);  // -0 becomes +0, as equality demands
}

uint64_t CornerHash(const vectord3& p)
{
  uint64_t h = Bits(p[0]) * 0x9E3779B97F4A7C15ull;
  h ^= Bits(p[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
  h ^= Bits(p[2]) * 0x165667B19E3779F9ull + (h >> 31);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

bool SamePoint(const vectord3& a, const vectord3& b)
{
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// One mesh vertex per distinct corner, numbered by first occurrence.
struct Weld {
  std::vector<int32_t> corner;  // vertex of each corner
  std::vector<int32_t> first;  // first corner of each vertex
};

Weld WeldCorners(const TVd3Array& pts, size_t corners)
{
  Weld w;
  w.corner.resize(corners);
  w.first.reserve(corners);
  size_t capacity = 16;
  while (capacity < corners + corners / 3) capacity <<= 1;
  std::vector<int32_t> table(capacity, -1);
  const size_t mask = capacity - 1;
  for (size_t k = 0; k < corners; ++k) {
    size_t slot = CornerHash(pts[k]) & mask;
    for (;;) {
      const int32_t v = table[slot];
      if (v < 0) {
        table[slot] = static_cast<int32_t>(w.first.size());
        w.corner[k] = static_cast<int32_t>(w.first.size());
        w.first.push_back(static_cast<int32_t>(k));
        break;
      }
      if (SamePoint(pts[static_cast<size_t>(w.first[static_cast<size_t>(v)])], pts[k])) {
        w.corner[k] = v;
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  return w;
}

}  // namespace

bool TMeshSurface::CreateFromTriSoup(const TVd3Array& allVertices)
{
  const size_t corners = allVertices.size() / 3 * 3;
  if (corners > static_cast<size_t>(INT32_MAX)) return false;
  TMeshVertexArray newVertices;
  TMeshEdgeArray newEdges;
  T1DByteVector newGroups;
  try {
    const Weld w = WeldCorners(allVertices, corners);
    TMeshVertex fresh{};
    fresh.attr = std::numeric_limits<float>::quiet_NaN();
    newVertices.assign(w.first.size(), fresh);
    for (size_t v = 0; v < w.first.size(); ++v) {
      const vectord3& p = allVertices[static_cast<size_t>(w.first[v])];
      newVertices[v].x = static_cast<float>(p[0]);
      newVertices[v].y = static_cast<float>(p[1]);
      newVertices[v].z = static_cast<float>(p[2]);
    }
    newEdges.resize(corners);
    for (size_t k = 0; k < corners; ++k) newEdges[k] = {w.corner[k], TwinOpen, 0};
    newGroups.assign(corners / 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  vertices.swap(newVertices);
  edges.swap(newEdges);
  groupingTris.swap(newGroups);
  // The sorted helper array of the pairing also serves the manifold test.
  TMeshHelperArray helpers;
  if (Consolidate(helpers) < 0) {
    vertices.swap(newVertices);
    edges.swap(newEdges);
    groupingTris.swap(newGroups);
    return false;
  }
  if (TestManifold(nullptr, helpers) > 0) {
    MainServices().PostToConsole("This mesh is not 2-manifold. Some functions are not supported. Try [Repair Mesh].",
                                 2, -1);
    if (AutoCorrectMeshTopology) FixNonManifold(4, nullptr);
  }
  helpers = {};
  CalculateVertexNormalsFromFaces(true);
  SurfaceHasChangedSoUpdateDependents({tcAll});
  return true;
}
