// Plane sections of a mesh: the segments where a plane cuts the triangles, chained into
// polylines through the mesh edges they share. A loop repeats its first point at its end;
// each point carries the mean of the face normals of the triangles on either side of it.
#include "mesh/cutting/mesh_sections.h"

#include <algorithm>
#include <cstddef>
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

struct Segment {
  CutKey first, second;
  size_t triangle;
};

struct PlaneCut {
  std::map<CutKey, CutPoint> points;
  std::vector<Segment> segments;  // one a cut triangle, in triangle order
  std::vector<double> height;     // of each vertex above the plane
};

// A line's points and, between each two, the segment joining them.
using Chain = std::pair<std::vector<CutKey>, std::vector<size_t>>;

// At most this many section lines are returned, the first found.
constexpr size_t MaxSectionLines = 100;

// Vertices with z < 0 lie below the plane, the others on or above it, so that a vertex on
// the plane is never counted on both sides.
PlaneCut CutMesh(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix)
{
  PlaneCut cut;
  const TMatrix4d toPlane = MatrixMultiply4x4D(mesh.theMatrix, MatrixInverse4x4D(sliceMatrix));
  std::vector<double>& height = cut.height;
  height.resize(mesh.vertices.size());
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
    if (keys.size() == 2 && keys[0] != keys[1]) cut.segments.push_back({keys[0], keys[1], t});
  }
  return cut;
}

// Which of the two cut points of triangle t a line leaves it by, first in the order:
// a side crossed strictly (corners 2-0, 0-1, 1-2), then a corner on the plane (0, 1, 2).
// 0 for a, 1 for b, -1 when neither is such a point.
int ExitOf(const TMeshSurface& mesh, const PlaneCut& cut, size_t t, CutKey a, CutKey b)
{
  int32_t c[3];
  double h[3];
  for (size_t k = 0; k < 3; ++k) {
    c[k] = mesh.edges[3 * t + k].v;
    h[k] = cut.height[size_t(c[k])];
  }
  std::vector<CutKey> order;
  for (const auto& [i, j] : {std::pair{2, 0}, {0, 1}, {1, 2}})
    if (h[i] * h[j] < 0) order.push_back({std::min(c[i], c[j]), std::max(c[i], c[j])});
  for (int k = 0; k < 3; ++k)
    if (h[k] == 0) order.push_back({c[k], c[k]});
  for (const CutKey& key : order) {
    if (key == a) return 0;
    if (key == b) return 1;
  }
  return -1;
}

// Turns a line as a walk from its first triangle (the lowest-numbered) finds it: a loop
// starts where the walk leaves that triangle and comes back through it last; an open line
// starts at the end that lies beyond that exit. Returns the first triangle.
size_t OrientAsWalked(const TMeshSurface& mesh, const PlaneCut& cut, Chain& chain, bool closed)
{
  auto& [keys, segs] = chain;
  size_t i = 0;
  for (size_t j = 1; j < segs.size(); ++j)
    if (cut.segments[segs[j]].triangle < cut.segments[segs[i]].triangle) i = j;
  const size_t first = cut.segments[segs[i]].triangle;
  const int exit = ExitOf(mesh, cut, first, keys[i], keys[i + 1]);
  if (exit < 0) return first;
  if (!closed) {
    if (exit == 1) {
      std::reverse(keys.begin(), keys.end());
      std::reverse(segs.begin(), segs.end());
    }
    return first;
  }
  if (exit == 0) {
    std::reverse(keys.begin(), keys.end());
    std::reverse(segs.begin(), segs.end());
    i = segs.size() - 1 - i;
  }
  // Start at the exit point, so that the first triangle's segment comes last.
  keys.pop_back();
  std::rotate(keys.begin(), keys.begin() + std::ptrdiff_t((i + 1) % keys.size()), keys.end());
  std::rotate(segs.begin(), segs.begin() + std::ptrdiff_t((i + 1) % segs.size()), segs.end());
  keys.push_back(keys.front());
  return first;
}

}  // namespace

TV3Array SliceSection(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix)
{
  // The plane in mesh coordinates: through the slice origin, spanned by its x and y axes
  // (their cross product stays the plane's normal under any placement, also a scaled one).
  const TMatrix4d m = MatrixMultiply4x4D(sliceMatrix, MatrixInverse4x4D(mesh.theMatrix));
  const auto project = [&m](double x, double y) {
    const TVector4d p = MatrixProjectVector4D({x, y, 0, 1}, m);
    return vectord3{p[0], p[1], p[2]};
  };
  const vectord3 o = project(0, 0);
  const vectord3 n =
      VectorNormalize3D(VectorCross3D(VectorSub3D(project(1, 0), o), VectorSub3D(project(0, 1), o)));
  const double d = -VectorDot3D(n, o);
  TV3Array pairs;
  pairs.reserve(1000);
  const auto nv = static_cast<int32_t>(mesh.vertices.size());
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) {
    vectord3 p[3];
    double s[3];
    bool valid = true;
    for (size_t k = 0; k < 3 && valid; ++k) {
      const int32_t v = mesh.edges[3 * t + k].v;
      valid = v >= 0 && v < nv;
      if (!valid) break;
      const TMeshVertex& q = mesh.vertices[size_t(v)];
      p[k] = {q.x, q.y, q.z};
      s[k] = VectorDot3D(n, p[k]) + d;
    }
    if (!valid || (s[0] * s[1] > 0 && s[0] * s[2] > 0 && s[1] * s[2] > 0)) continue;
    // The crossing on the side from corner a to the later corner b.
    const auto crossing = [&](size_t a, size_t b) {
      const double u = s[a] / (s[a] - s[b]);
      return VectorAdd3D(p[a], VectorScale3D(VectorSub3D(p[b], p[a]), u));
    };
    vectord3 e0, e1;
    if (s[0] == 0 && s[1] == 0) e0 = p[0], e1 = p[1];
    else if (s[0] == 0 && s[2] == 0) e0 = p[0], e1 = p[2];
    else if (s[1] == 0 && s[2] == 0) e0 = p[1], e1 = p[2];
    else if (s[0] == 0 && s[1] * s[2] < 0) e0 = p[0], e1 = crossing(1, 2);
    else if (s[1] == 0 && s[0] * s[2] < 0) e0 = p[1], e1 = crossing(0, 2);
    else if (s[2] == 0 && s[0] * s[1] < 0) e0 = crossing(0, 1), e1 = p[2];
    else if (s[0] * s[1] < 0 && s[0] * s[2] < 0) e0 = crossing(0, 1), e1 = crossing(0, 2);
    else if (s[0] * s[2] < 0 && s[1] * s[2] < 0) e0 = crossing(0, 2), e1 = crossing(1, 2);
    else if (s[0] * s[1] < 0 && s[1] * s[2] < 0) e0 = crossing(0, 1), e1 = crossing(1, 2);
    else continue;  // only a corner touches the plane
    for (const vectord3& e : {e0, e1})
      pairs.push_back(
          {static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2])});
  }
  return pairs;
}

TV3Array TMeshSurface::SliceSection(const TMatrix4d& sliceMatrix) const
{
  return ::SliceSection(*this, sliceMatrix);
}

TSliceLines SliceSections(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix)
{
  const PlaneCut cut = CutMesh(mesh, sliceMatrix);
  std::map<CutKey, std::vector<size_t>> touching;  // segments at each cut point
  for (size_t s = 0; s < cut.segments.size(); ++s) {
    touching[cut.segments[s].first].push_back(s);
    touching[cut.segments[s].second].push_back(s);
  }
  std::vector<bool> used(cut.segments.size(), false);
  // The chain of points from `from` and the segments between them.
  auto walk = [&](CutKey from, size_t firstSegment) {
    Chain chain{{from}, {}};
    size_t s = firstSegment;
    while (true) {
      used[s] = true;
      chain.second.push_back(s);
      const Segment& seg = cut.segments[s];
      from = seg.first == from ? seg.second : seg.first;
      chain.first.push_back(from);
      const auto& next = touching[from];
      const auto it = std::find_if(next.begin(), next.end(), [&](size_t o) { return !used[o]; });
      if (it == next.end()) break;
      s = *it;
    }
    return chain;
  };
  const TMatrix4d& m = mesh.theMatrix;
  const TMatrix4d normals = MatrixTranspose4x4D(MatrixInverse4x4D(m));
  auto faceNormal = [&](size_t s) {
    const size_t t = cut.segments[s].triangle;
    vectord3 p[3];
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
      p[k] = {v.x, v.y, v.z};
    }
    const vectord3 n =
        VectorNormalize3D(VectorCross3D(VectorSub3D(p[1], p[0]), VectorSub3D(p[2], p[0])));
    return MatrixTransformNormal3D(n, normals);
  };
  auto single = [](const vectord3& v) {
    return vector3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  };
  auto emit = [&](const Chain& chain, bool closed, TSliceLines& lines) {
    const auto& [keys, segs] = chain;
    TSliceLine line;
    line.closed = closed;
    for (size_t j = 0; j < keys.size(); ++j) {
      line.ptCoords.push_back(single(MatrixTransformPoint3D(cut.points.at(keys[j]).p, m)));
      // The segments before and after the point; a loop's ends wrap around.
      const bool hasBefore = j > 0 || line.closed, hasAfter = j + 1 < keys.size() || line.closed;
      const size_t before = j > 0 ? segs[j - 1] : segs.back();
      const size_t after = j < segs.size() ? segs[j] : segs.front();
      const vectord3 n =
          hasBefore && hasAfter
              ? VectorScale3D(VectorAdd3D(faceNormal(before), faceNormal(after)), 0.5)
              : faceNormal(hasBefore ? before : after);
      line.normCoords.push_back(single(n));
    }
    if (line.closed) line.normCoords.back() = line.normCoords.front();
    lines.push_back(std::move(line));
  };
  // Open lines are followed from their ends, then what is left are loops.
  std::vector<Chain> chains;
  for (const auto& [key, segs] : touching)
    if (segs.size() == 1 && !used[segs[0]]) chains.push_back(walk(key, segs[0]));
  for (size_t s = 0; s < cut.segments.size(); ++s)
    if (!used[s]) chains.push_back(walk(cut.segments[s].first, s));
  // In the order of their first triangles; past the limit the later ones are dropped.
  struct Found {
    size_t first;
    bool closed;
    Chain chain;
  };
  std::vector<Found> found;
  for (Chain& chain : chains) {
    const bool closed = chain.first.size() > 2 && chain.first.front() == chain.first.back();
    const size_t first = OrientAsWalked(mesh, cut, chain, closed);
    found.push_back({first, closed, std::move(chain)});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.first < b.first; });
  if (found.size() > MaxSectionLines) found.resize(MaxSectionLines);
  TSliceLines lines;
  for (const Found& f : found) emit(f.chain, f.closed, lines);
  return lines;
}

TSliceLines TMeshSurface::SliceSections(const TMatrix4d& sliceMatrix) const
{
  return ::SliceSections(*this, sliceMatrix);
}
