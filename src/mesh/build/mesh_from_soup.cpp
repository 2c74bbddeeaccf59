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
  TVd3Array point;  // the corner that made each vertex
};

// Open addressing with linear probing. The table starts at half the number of corners (a
// closed mesh has about one vertex per six) and doubles whenever a quarter of it is in
// use: probes stay short and the table stays small enough for the cache.
Weld WeldCorners(const TVd3Array& pts, size_t corners)
{
  Weld w;
  w.corner.resize(corners);
  w.point.reserve(corners);
  size_t capacity = 64;
  while (capacity < corners / 2) capacity <<= 1;
  std::vector<int32_t> table(capacity, -1);
  size_t mask = capacity - 1;
  for (size_t k = 0; k < corners; ++k) {
    const vectord3& p = pts[k];
    for (size_t slot = CornerHash(p) & mask;; slot = (slot + 1) & mask) {
      const int32_t v = table[slot];
      if (v < 0) {
        table[slot] = w.corner[k] = static_cast<int32_t>(w.point.size());
        w.point.push_back(p);
        break;
      }
      if (SamePoint(w.point[static_cast<size_t>(v)], p)) {
        w.corner[k] = v;
        break;
      }
    }
    if (4 * w.point.size() > capacity) {
      capacity *= 2;
      mask = capacity - 1;
      table.assign(capacity, -1);
      for (size_t v = 0; v < w.point.size(); ++v) {
        size_t slot = CornerHash(w.point[v]) & mask;
        while (table[slot] >= 0) slot = (slot + 1) & mask;
        table[slot] = static_cast<int32_t>(v);
      }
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
    newVertices.assign(w.point.size(), fresh);
    for (size_t v = 0; v < w.point.size(); ++v) {
      const vectord3& p = w.point[v];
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
