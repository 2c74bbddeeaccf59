// Plane sections of a mesh: the segments where a plane cuts the triangles, chained into
// polylines through the mesh edges they share.
#include <algorithm>
#include <map>
#include <utility>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A cut point, named by the mesh edge it lies on (smaller vertex first) or, when it is a
// vertex lying on the plane, by that vertex twice.
using CutKey = std::pair<int32_t, int32_t>;

struct CutPoint {
  vectord3 p;  // mesh coordinates
  vectord3 n;  // interpolated vertex normal, mesh coordinates
};

struct PlaneCut {
  std::map<CutKey, CutPoint> points;
  std::vector<std::pair<CutKey, CutKey>> segments;  // one a cut triangle, in triangle order
};

// Vertices with z < 0 lie below the plane, the others on or above it, so that a vertex on
// the plane is never counted on both sides.
PlaneCut CutMesh(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix)
{
  PlaneCut cut;
  const TMatrix4d toPlane = MatrixMultiply4x4D(mesh.theMatrix, MatrixInverse4x4D(sliceMatrix));
  std::vector<double> height(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const TMeshVertex& v = mesh.vertices[i];
    height[i] = MatrixTransformPoint3D({v.x, v.y, v.z}, toPlane)[2];
  }
  auto position = [&](int32_t i) {
    const TMeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    return CutPoint{{v.x, v.y, v.z}, {v.nx, v.ny, v.nz}};
  };
  auto crossing = [&](int32_t below, int32_t above) {
    const double zb = height[static_cast<size_t>(below)];
    const double za = height[static_cast<size_t>(above)];
    if (za == 0) {
      const CutKey key{above, above};
      cut.points.emplace(key, position(above));
      return key;
    }
    const CutKey key{std::min(below, above), std::max(below, above)};
    if (!cut.points.count(key)) {
      const double t = zb / (zb - za);
      const CutPoint a = position(below), b = position(above);
      CutPoint c;
      for (size_t k = 0; k < 3; ++k) {
        c.p[k] = a.p[k] + t * (b.p[k] - a.p[k]);
        c.n[k] = a.n[k] + t * (b.n[k] - a.n[k]);
      }
      cut.points.emplace(key, c);
    }
    return key;
  };
  const size_t triangles = mesh.edges.size() / 3;
  const auto nv = static_cast<int32_t>(mesh.vertices.size());
  for (size_t t = 0; t < triangles; ++t) {
    int32_t v[3];
    bool valid = true;
    for (size_t k = 0; k < 3; ++k) {
      v[k] = mesh.edges[3 * t + k].v;
      valid = valid && v[k] >= 0 && v[k] < nv;
    }
    if (!valid) continue;
    std::vector<CutKey> keys;
    for (size_t k = 0; k < 3; ++k) {
      const int32_t a = v[k], b = v[(k + 1) % 3];
      const bool aBelow = height[static_cast<size_t>(a)] < 0;
      const bool bBelow = height[static_cast<size_t>(b)] < 0;
      if (aBelow == bBelow) continue;
      keys.push_back(aBelow ? crossing(a, b) : crossing(b, a));
    }
    if (keys.size() == 2 && keys[0] != keys[1]) cut.segments.emplace_back(keys[0], keys[1]);
  }
  return cut;
}

}  // namespace

TV3Array TMeshSurface::SliceSection(const TMatrix4d& sliceMatrix) const
{
  const PlaneCut cut = CutMesh(*this, sliceMatrix);
  TV3Array pairs;
  pairs.reserve(cut.segments.size() * 2);
  for (const auto& [a, b] : cut.segments)
    for (const CutKey& k : {a, b}) {
      const vectord3& p = cut.points.at(k).p;
      pairs.push_back(
          {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
  return pairs;
}

TSliceLines TMeshSurface::SliceSections(const TMatrix4d& sliceMatrix) const
{
  const PlaneCut cut = CutMesh(*this, sliceMatrix);
  std::map<CutKey, std::vector<size_t>> touching;  // segments at each cut point
  for (size_t s = 0; s < cut.segments.size(); ++s) {
    touching[cut.segments[s].first].push_back(s);
    touching[cut.segments[s].second].push_back(s);
  }
  std::vector<bool> used(cut.segments.size(), false);
  auto walk = [&](CutKey from, size_t firstSegment) {
    std::vector<CutKey> chain{from};
    size_t s = firstSegment;
    while (true) {
      used[s] = true;
      const auto& [a, b] = cut.segments[s];
      from = a == from ? b : a;
      chain.push_back(from);
      const auto& next = touching[from];
      const auto it = std::find_if(next.begin(), next.end(), [&](size_t o) { return !used[o]; });
      if (it == next.end()) break;
      s = *it;
    }
    return chain;
  };
  const TMatrix4d& m = theMatrix;
  auto emit = [&](std::vector<CutKey> chain, TSliceLines& lines) {
    TSliceLine line;
    line.closed = chain.size() > 2 && chain.front() == chain.back();
    if (line.closed) chain.pop_back();
    for (const CutKey& k : chain) {
      const CutPoint& c = cut.points.at(k);
      const vectord3 w = MatrixTransformPoint3D(c.p, m);
      const vectord3 n = VectorNormalize3D(MatrixTransformDirection3D(c.n, m));
      line.ptCoords.push_back(
          {static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2])});
      line.normCoords.push_back(
          {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])});
    }
    lines.push_back(std::move(line));
  };
  TSliceLines lines;
  // Open lines start at their ends, then what is left are loops.
  for (const auto& [key, segs] : touching)
    if (segs.size() == 1 && !used[segs[0]]) emit(walk(key, segs[0]), lines);
  for (size_t s = 0; s < cut.segments.size(); ++s)
    if (!used[s]) emit(walk(cut.segments[s].first, s), lines);
  return lines;
}
