// The crossing test of a hole's fill: the fill's triangles against the mesh's triangles
// near them, found in a grid over the mesh made once, and against each other.

#include "mesh/holes/fill_crossings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/geometry/predicates.h"
#include "mesh/model/mesh_surface.h"

// The helpers are named, not anonymous: the index of TFillCrossings holds some of them.
namespace fill_crossings {

struct TCorners {
  vectord3 p[3];
  vectord3 lo, hi;
};

TCorners Corners(const TMeshSurface& mesh, const TFillTriangle& t)
{
  TCorners c;
  for (size_t k = 0; k < 3; ++k) {
    const TMeshVertex& v = mesh.vertices[size_t(t[k])];
    c.p[k] = {v.x, v.y, v.z};
  }
  for (size_t a = 0; a < 3; ++a) {
    c.lo[a] = std::min({c.p[0][a], c.p[1][a], c.p[2][a]});
    c.hi[a] = std::max({c.p[0][a], c.p[1][a], c.p[2][a]});
  }
  return c;
}

bool BoxesMeet(const TCorners& a, const TCorners& b)
{
  for (size_t k = 0; k < 3; ++k)
    if (a.hi[k] < b.lo[k] || b.hi[k] < a.lo[k]) return false;
  return true;
}

// The segment p-q through the inside of the triangle: its ends strictly on both sides of
// the triangle's plane, its line strictly inside all three edges.
bool Pierces(const vectord3& p, const vectord3& q, const TCorners& t)
{
  const int sp = Orient3DSign(t.p[0], t.p[1], t.p[2], p), sq = Orient3DSign(t.p[0], t.p[1], t.p[2], q);
  if (sp == 0 || sq == 0 || sp == sq) return false;
  const int s0 = Orient3DSign(p, q, t.p[0], t.p[1]);
  return s0 != 0 && Orient3DSign(p, q, t.p[1], t.p[2]) == s0 && Orient3DSign(p, q, t.p[2], t.p[0]) == s0;
}

// The corners dropped to the plane of the two axes other than `drop`.
struct TFlat {
  vectord2 p[3];
};

TFlat Flatten(const TCorners& t, size_t drop)
{
  const size_t u = (drop + 1) % 3, v = (drop + 2) % 3;
  return {{{t.p[0][u], t.p[0][v]}, {t.p[1][u], t.p[1][v]}, {t.p[2][u], t.p[2][v]}}};
}

// The side of c from the line a-b: 1 left, -1 right, 0 on it.
int Side2D(const vectord2& a, const vectord2& b, const vectord2& c)
{
  const double o = Orient2D(a, b, c);
  return (o > 0) - (o < 0);
}

bool StrictlyInside(const TFlat& t, const vectord2& q)
{
  const int s = Side2D(t.p[0], t.p[1], q);
  return s != 0 && Side2D(t.p[1], t.p[2], q) == s && Side2D(t.p[2], t.p[0], q) == s;
}

bool ProperlyCross(const vectord2& a, const vectord2& b, const vectord2& c, const vectord2& d)
{
  return Side2D(a, b, c) * Side2D(a, b, d) < 0 && Side2D(c, d, a) * Side2D(c, d, b) < 0;
}

// Two triangles of one plane whose insides overlap: edges crossing, a corner of one inside
// the other, or, for equal or nested ones, the middle of one inside the other.
bool Overlap(const TFlat& a, const TFlat& b)
{
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j)
      if (ProperlyCross(a.p[i], a.p[(i + 1) % 3], b.p[j], b.p[(j + 1) % 3])) return true;
  const auto middle = [](const TFlat& t) {
    return vectord2{(t.p[0][0] + t.p[1][0] + t.p[2][0]) / 3, (t.p[0][1] + t.p[1][1] + t.p[2][1]) / 3};
  };
  for (size_t i = 0; i < 3; ++i)
    if (StrictlyInside(b, a.p[i]) || StrictlyInside(a, b.p[i])) return true;
  return StrictlyInside(b, middle(a)) || StrictlyInside(a, middle(b));
}

bool Cross(const TCorners& a, const TCorners& b)
{
  if (!BoxesMeet(a, b)) return false;
  bool flat = true;
  for (const vectord3& q : b.p) flat = flat && Orient3DSign(a.p[0], a.p[1], a.p[2], q) == 0;
  if (!flat) {
    for (size_t k = 0; k < 3; ++k)
      if (Pierces(a.p[k], a.p[(k + 1) % 3], b) || Pierces(b.p[k], b.p[(k + 1) % 3], a)) return true;
    return false;
  }
  // One plane: seen along the normal's largest component; a triangle of no area (its
  // normal zero) covers nothing.
  const auto normal = [](const TCorners& t) {
    const vectord3 u{t.p[1][0] - t.p[0][0], t.p[1][1] - t.p[0][1], t.p[1][2] - t.p[0][2]};
    const vectord3 w{t.p[2][0] - t.p[0][0], t.p[2][1] - t.p[0][1], t.p[2][2] - t.p[0][2]};
    return vectord3{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  };
  const vectord3 n = normal(a);
  size_t drop = 0;
  for (size_t k = 1; k < 3; ++k)
    if (std::fabs(n[k]) > std::fabs(n[drop])) drop = k;
  if (n[drop] == 0) return false;
  const TFlat fa = Flatten(a, drop), fb = Flatten(b, drop);
  if (Orient2D(fb.p[0], fb.p[1], fb.p[2]) == 0) return false;
  return Overlap(fa, fb);
}

// Triangles by the cells of a uniform grid over a box that their boxes meet, as lists in
// one array; built once, read by any number of queries.
class TTriangleGrid {
public:
  TTriangleGrid() = default;
  TTriangleGrid(const std::vector<TCorners>& triangles, const TCorners& box)
      : TTriangleGrid(triangles.size(), box, [&triangles](size_t i) { return triangles[i]; })
  {
  }
  // Over n triangles whose corners triangle(i) gives.
  template <class Triangle>
  TTriangleGrid(size_t n, const TCorners& box, Triangle triangle) : lo_(box.lo)
  {
    const double volume = std::max(1e-300, (box.hi[0] - box.lo[0]) * (box.hi[1] - box.lo[1]) *
                                               (box.hi[2] - box.lo[2]));
    const double side = std::cbrt(volume / double(std::max<size_t>(n, 1)));
    for (size_t a = 0; a < 3; ++a) {
      const double extent = box.hi[a] - box.lo[a];
      count_[a] = side > 0 && extent > 0 ? int32_t(std::clamp(std::ceil(extent / side), 1.0, 128.0)) : 1;
      scale_[a] = extent > 0 ? count_[a] / extent : 0;
    }
    start_.assign(size_t(count_[0]) * size_t(count_[1]) * size_t(count_[2]) + 1, 0);
    for (size_t i = 0; i < n; ++i) ForCells(triangle(i), [&](size_t c) { ++start_[c + 1]; });
    for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    ids_.resize(start_.back());
    std::vector<size_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < n; ++i) ForCells(triangle(i), [&](size_t c) { ids_[fill[c]++] = int32_t(i); });
  }

  // Calls visit(i) for the triangles in the cells the box meets, some more than once.
  template <class Visit>
  void ForNear(const TCorners& t, Visit visit) const
  {
    if (ids_.empty()) return;
    ForCells(t, [&](size_t c) {
      for (size_t k = start_[c]; k < start_[c + 1]; ++k) visit(ids_[k]);
    });
  }

private:
  vectord3 lo_{0, 0, 0};
  double scale_[3] = {0, 0, 0};
  int32_t count_[3] = {1, 1, 1};
  std::vector<size_t> start_;
  std::vector<int32_t> ids_;

  int32_t Cell(double x, size_t a) const
  {
    const double t = std::floor((x - lo_[a]) * scale_[a]);
    return t > 0 ? int32_t(std::min(t, double(count_[a] - 1))) : 0;
  }
  template <class Visit>
  void ForCells(const TCorners& t, Visit visit) const
  {
    int32_t from[3], to[3];
    for (size_t a = 0; a < 3; ++a) {
      from[a] = Cell(t.lo[a], a);
      to[a] = Cell(t.hi[a], a);
    }
    for (int32_t z = from[2]; z <= to[2]; ++z)
      for (int32_t y = from[1]; y <= to[1]; ++y)
        for (int32_t x = from[0]; x <= to[0]; ++x)
          visit((size_t(z) * size_t(count_[1]) + size_t(y)) * size_t(count_[0]) + size_t(x));
  }
};

void Grow(TCorners& box, const TCorners& c)
{
  for (size_t a = 0; a < 3; ++a) {
    box.lo[a] = std::min(box.lo[a], c.lo[a]);
    box.hi[a] = std::max(box.hi[a], c.hi[a]);
  }
}

TCorners BoxOf(const std::vector<TCorners>& triangles)
{
  TCorners box = triangles.empty() ? TCorners{} : triangles[0];
  for (const TCorners& c : triangles) Grow(box, c);
  return box;
}

TFillTriangle MeshTriangle(const TMeshSurface& mesh, int32_t t)
{
  return {mesh.edges[size_t(3 * t)].v, mesh.edges[size_t(3 * t + 1)].v, mesh.edges[size_t(3 * t + 2)].v};
}

// The mesh's triangles [0, count) in a grid over their box.
struct TIndex {
  int32_t count = 0;
  TTriangleGrid grid;
  // The visit that last met each triangle, so that a triangle in several cells is tested once.
  std::vector<int64_t> seen;
  int64_t visit = 0;

  TIndex(const TMeshSurface& mesh, int32_t surface) : count(surface), seen(size_t(surface), -1)
  {
    const auto triangle = [&mesh](size_t t) { return Corners(mesh, MeshTriangle(mesh, int32_t(t))); };
    TCorners box = surface > 0 ? triangle(0) : TCorners{};
    for (size_t t = 1; t < size_t(surface); ++t) Grow(box, triangle(t));
    grid = TTriangleGrid(size_t(surface), box, triangle);
  }
};

// With index, or without it (null) over the whole surface read once.
bool Crosses(TIndex* index, const TMeshSurface& mesh, const std::vector<TFillTriangle>& fill,
             int32_t surface)
{
  // The fill's triangles, and near them the surface's not in the index (all, or those it
  // gained after the index was made: earlier fills), in a grid of their own.
  std::vector<TCorners> local;
  for (const TFillTriangle& t : fill) local.push_back(Corners(mesh, t));
  const TCorners box = BoxOf(local);
  for (int32_t t = index ? index->count : 0; t < surface; ++t) {
    const TCorners c = Corners(mesh, MeshTriangle(mesh, t));
    if (BoxesMeet(c, box)) local.push_back(c);
  }
  const TTriangleGrid localGrid(local, BoxOf(local));
  std::vector<int32_t> seenLocal(local.size(), -1);
  for (size_t j = 0; j < fill.size(); ++j) {
    const TCorners& a = local[j];
    bool crosses = false;
    if (index) {
      const int64_t visit = index->visit++;
      index->grid.ForNear(a, [&](int32_t other) {
        int64_t& last = index->seen[size_t(other)];
        if (crosses || last == visit) return;
        last = visit;
        crosses = Cross(a, Corners(mesh, MeshTriangle(mesh, other)));
      });
    }
    // Each pair of the fill's own once; the other triangles against every one.
    localGrid.ForNear(a, [&](int32_t other) {
      const auto o = size_t(other);
      if (crosses || seenLocal[o] == int32_t(j) || (o < fill.size() && o <= j)) return;
      seenLocal[o] = int32_t(j);
      crosses = Cross(a, local[o]);
    });
    if (crosses) return true;
  }
  return false;
}

}  // namespace fill_crossings

TFillCrossings::TFillCrossings(const TMeshSurface& mesh) : mesh_(mesh) {}

TFillCrossings::~TFillCrossings() = default;

bool TFillCrossings::Crosses(const std::vector<TFillTriangle>& fill, int32_t surface) const
{
  if (fill.empty()) return false;
  // One question reads the mesh once; a second puts it in a grid for all that follow.
  if (!index_ && asked_) index_ = std::make_unique<fill_crossings::TIndex>(mesh_, surface);
  asked_ = true;
  return fill_crossings::Crosses(index_.get(), mesh_, fill, surface);
}

bool FillCrossesSurface(const TMeshSurface& mesh, int32_t meshTriangles,
                        const std::vector<TFillTriangle>& fill)
{
  return TFillCrossings(mesh).Crosses(fill, meshTriangles);
}

std::vector<TFillTriangle> TrianglesFrom(const TMeshSurface& mesh, int32_t firstTri)
{
  std::vector<TFillTriangle> fill;
  for (size_t h = 3 * size_t(firstTri); h + 2 < mesh.edges.size(); h += 3)
    fill.push_back({mesh.edges[h].v, mesh.edges[h + 1].v, mesh.edges[h + 2].v});
  return fill;
}

TLoopSides LoopSides(const TMeshSurface& mesh, const T1DIntegerArray& loop)
{
  TLoopSides sides;
  for (size_t i = 0; i < loop.size(); ++i) {
    const int32_t h = mesh.GetConnectingEdge(loop[i], loop[(i + 1) % loop.size()], false);
    if (h >= 0) sides.emplace_back(h, mesh.edges[size_t(h)].e);
  }
  return sides;
}

void TakeBackFill(TMeshSurface& mesh, int32_t firstTri, const TLoopSides& sides)
{
  mesh.SetEdgesLength(3 * firstTri);
  for (const auto& [h, twin] : sides) mesh.edges[size_t(h)].e = twin;
}

void PostFillLeftOpen(size_t loopLength)
{
  constexpr uint8_t ConsoleWarning = 1;
  MainServices().PostToConsole(
      Format("A hole of %d vertices was left open: its fill would cross the surface. Try another "
             "fill, or divide the hole in edit mode.",
             {int32_t(loopLength)}),
      ConsoleWarning, -1);
}
