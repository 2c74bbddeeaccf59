// The result of a boolean as the mesh's own arrays: the kept faces with one vertex per point
// they use, twins between faces that share a side, and one vertex per fan where faces of
// the two surfaces only touch at a point. Where more than two faces share a side (two solids
// along one line), each face is twinned with the one that bounds the same solid wedge, in the
// exact order of the faces around the side.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/program/long_process.h"
#include "math/geometry/vector_ops.h"
#include "mesh/solid/boolean_arrangement.h"
#include "mesh/solid/boolean_rounding.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_cut {

namespace {

// Faces built between two questions whether to go on.
constexpr size_t FacesPerQuestion = 65536;

void GoOnOrStop()
{
  if (!LongProcessGoOn()) throw TCutStopped{};
}

struct TSideRecord {
  uint64_t key;  // the two vertices, lower first
  int32_t h;
};

vectord3 PositionOf(const TMeshVertex& v)
{
  return {v.x, v.y, v.z};
}


class TResultBuilder {
public:
  TResultBuilder(const TMeshSurface& m, const TArrangement& arr) : m_(m), arr_(arr)
  {
    vertexOf_.assign(arr.points.size(), -1);
  }

  void AddFace(const TFace& f, bool turned, bool renewNormals)
  {
    std::array<int32_t, 3> p = f.p;
    if (turned) std::swap(p[1], p[2]);
    if (arr_.firstFace[size_t(f.tri) + 1] - arr_.firstFace[size_t(f.tri)] == 1) {
      if (whole_.empty()) whole_.assign(size_t(m_.TriangleCount()), -1);
      whole_[size_t(f.tri)] = 2 * int32_t(groups_.size()) + (turned ? 1 : 0);
    }
    for (size_t k = 0; k < 3; ++k) {
      const int32_t v = VertexOf(p[k], turned);
      if (renewNormals) renew_[size_t(v)] = true;
      edges_.push_back({v, -1, TextureOf(f, p[k])});
    }
    groups_.push_back(uint8_t(m_.groupingTris[size_t(f.tri)] & ~boolean_stages::LabelMask));
  }

  // Twins every side with its partner; answers the sides left open.
  int32_t JoinSides()
  {
    JoinWholeTriangles();
    std::vector<TSideRecord> sides;
    for (int32_t h = 0; h < int32_t(edges_.size()); ++h) {
      if (edges_[size_t(h)].e >= 0) continue;
      const int32_t a = From(h), b = edges_[size_t(h)].v;
      sides.push_back({boolean_stages::DirectedEdgeKey(std::min(a, b), std::max(a, b)), h});
    }
    std::sort(sides.begin(), sides.end(), [](const TSideRecord& x, const TSideRecord& y) {
      return x.key != y.key ? x.key < y.key : x.h < y.h;
    });
    for (size_t i = 0; i < sides.size();) {
      size_t j = i;
      while (j < sides.size() && sides[j].key == sides[i].key) ++j;
      JoinGroup(sides, i, j);
      i = j;
    }
    int32_t open = 0;
    for (const TMeshEdge& e : edges_) open += e.e < 0;
    return open;
  }

  // One vertex per fan of faces around each vertex.
  void SplitFans()
  {
    const auto n = int32_t(edges_.size());
    std::vector<int32_t> up(static_cast<size_t>(n));
    std::iota(up.begin(), up.end(), 0);
    const auto find = [&](int32_t x) {
      while (up[size_t(x)] != x) x = up[size_t(x)] = up[size_t(up[size_t(x)])];
      return x;
    };
    // The corner of half-edge h is at the vertex it points to; the twin of the next
    // half-edge (which leaves that vertex) points to it from the neighbouring face.
    for (int32_t h = 0; h < n; ++h) {
      const int32_t t = edges_[size_t(MeshNext(h))].e;
      if (t >= 0) up[size_t(find(h))] = find(t);
    }
    std::vector<int32_t> fanOf(vertices_.size(), -1);
    std::vector<int32_t> copyOf(size_t(n), -1);
    for (int32_t h = 0; h < n; ++h) {
      const int32_t v = edges_[size_t(h)].v, root = find(h);
      if (fanOf[size_t(v)] < 0) fanOf[size_t(v)] = root;
      if (fanOf[size_t(v)] == root) continue;
      if (copyOf[size_t(root)] < 0) {
        copyOf[size_t(root)] = int32_t(vertices_.size());
        const TMeshVertex copy = vertices_[size_t(v)];
        vertices_.push_back(copy);
        renew_.push_back(renew_[size_t(v)]);
        built_.push_back(built_[size_t(v)]);
        exact_.push_back(exact_[size_t(v)]);
        fanOf.push_back(root);
      }
      edges_[size_t(h)].v = copyOf[size_t(root)];
    }
  }

  // Float positions of the built vertices that fold no face through another.
  void SettlePositions() { SettleRounding(vertices_, edges_, exact_, built_); }

  void Into(TMeshSurface& m)
  {
    for (TMeshVertex& v : vertices_) v.e = -1;
    for (int32_t h = 0; h < int32_t(edges_.size()); ++h) vertices_[size_t(From(h))].e = h;
    for (size_t v = 0; v < vertices_.size(); ++v)
      if (renew_[v]) vertices_[v].nx = vertices_[v].ny = vertices_[v].nz = 0;
    m.vertices = std::move(vertices_);
    m.edges = std::move(edges_);
    m.groupingTris = std::move(groups_);
    m.texVertices = std::move(texture_);
    m.ClearMeshHolesInfo();
    m.CalculateVertexNormalsFromFaces(false);
    m.SurfaceHasChangedSoUpdateDependents({tcAll});
  }

  std::vector<TMeshTexVertex> texture_;

private:
  int32_t From(int32_t h) const { return edges_[size_t(MeshPrev(h))].v; }

  // The output half-edge of side h (0 to 2) of a whole triangle at output face o: a turned
  // face (corners 0, 2, 1) runs its sides the other way.
  static int32_t Side(int32_t o, bool turned, int32_t h)
  {
    static constexpr int32_t Turned[] = {1, 0, 2};
    return 3 * o + (turned ? Turned[h] : h);
  }

  // Two kept whole triangles of one piece joined by an edge no segment runs along are twinned
  // as in their mesh: no other face shares that edge.
  void JoinWholeTriangles()
  {
    if (whole_.empty()) return;
    for (int32_t t = 0; t < int32_t(whole_.size()); ++t) {
      if (whole_[size_t(t)] < 0) continue;
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t h = 3 * t + k, g = m_.edges[size_t(h)].e;
        if (g < h || whole_[size_t(g / 3)] < 0 || (whole_[size_t(t)] & 1) != (whole_[size_t(g / 3)] & 1))
          continue;
        const TEdgeSplit* split = arr_.SplitOf(h);
        if (split && split->constrained[0]) continue;
        const int32_t a = Side(whole_[size_t(t)] >> 1, whole_[size_t(t)] & 1, k);
        const int32_t b = Side(whole_[size_t(g / 3)] >> 1, whole_[size_t(g / 3)] & 1, g % 3);
        Twin(a, b);
      }
    }
  }

  int32_t VertexOf(int32_t point, bool turned)
  {
    int32_t& out = vertexOf_[size_t(point)];
    if (out >= 0) return out;
    out = int32_t(vertices_.size());
    const int32_t input = arr_.vertexOfPoint[size_t(point)];
    TMeshVertex v{};
    if (input >= 0) {
      v = m_.vertices[size_t(input)];
      if (turned) v.nx = -v.nx, v.ny = -v.ny, v.nz = -v.nz;
    } else {
      // On the line of two input vertices: their attributes in proportion.
      const TCrossPoint& c = arr_.Point(point);
      const vectord3 p = arr_.geometry.Approximate(c);
      const TMeshVertex &a = m_.vertices[size_t(c.v[0])], &b = m_.vertices[size_t(c.v[1])];
      const vectord3 pa = PositionOf(a), pb = PositionOf(b);
      double along = 0, length = 0;
      for (size_t k = 0; k < 3; ++k) {
        along += (p[k] - pa[k]) * (pb[k] - pa[k]);
        length += (pb[k] - pa[k]) * (pb[k] - pa[k]);
      }
      const double s = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
      const auto mix = [s](double x, double y) { return x + s * (y - x); };
      v = a;
      v.x = float(p[0]), v.y = float(p[1]), v.z = float(p[2]);
      v.r = uint8_t(std::lround(mix(a.r, b.r)));
      v.g = uint8_t(std::lround(mix(a.g, b.g)));
      v.b = uint8_t(std::lround(mix(a.b, b.b)));
      v.ao = uint8_t(std::lround(mix(a.ao, b.ao)));
      v.attr = float(mix(a.attr, b.attr));
      v.bitFlag = 0;
    }
    vertices_.push_back(v);
    renew_.push_back(input < 0);
    pointOf_.push_back(point);
    built_.push_back(input < 0);
    exact_.push_back(input < 0 ? arr_.geometry.Approximate(arr_.Point(point)) : PositionOf(v));
    return out;
  }

  // The texture coordinates of the face's corner at `point`: the triangle's own where the face
  // is the whole triangle, else interpolated across it; 0 (the default) without texture.
  int32_t TextureOf(const TFace& f, int32_t point)
  {
    const std::array<int32_t, 3> c = arr_.Corners(f.tri);
    int32_t own[3];
    bool any = false;
    for (int k = 0; k < 3; ++k) {
      own[k] = m_.edges[size_t(3 * f.tri + k)].t;
      any = any || own[k] > 0;
    }
    if (!any) return 0;
    for (int k = 0; k < 3; ++k)
      if (arr_.pointOfVertex[size_t(c[size_t(k)])] == point) return own[k];
    const vectord3 p = arr_.geometry.Approximate(arr_.Point(point));
    const vectord3 &a = arr_.positions[size_t(c[0])], &b = arr_.positions[size_t(c[1])],
                   &d = arr_.positions[size_t(c[2])];
    // Barycentric weights by the areas of the sub-triangles, in the dominant plane.
    const int axis = DominantAxis(arr_, f.tri);
    const auto i = size_t((axis + 1) % 3), j = size_t((axis + 2) % 3);
    const auto area = [&](const vectord3& x, const vectord3& y, const vectord3& z) {
      return (y[i] - x[i]) * (z[j] - x[j]) - (y[j] - x[j]) * (z[i] - x[i]);
    };
    const double whole = area(a, b, d);
    if (whole == 0) return 0;
    const double wa = area(p, b, d) / whole, wb = area(a, p, d) / whole, wd = 1 - wa - wb;
    const TMeshTexVertex ta = texture_[size_t(own[0])], tb = texture_[size_t(own[1])],
                         td = texture_[size_t(own[2])];
    texture_.push_back({float(wa * ta.tx + wb * tb.tx + wd * td.tx), float(wa * ta.ty + wb * tb.ty + wd * td.ty)});
    return int32_t(texture_.size()) - 1;
  }

  void Twin(int32_t a, int32_t b)
  {
    edges_[size_t(a)].e = b;
    edges_[size_t(b)].e = a;
  }

  // The sides [i, j) share their two vertices. More than one face each way: around the line
  // from u to w, a face running u -> w has the solid on its side of lower angle, one running
  // w -> u on its side of higher angle, so each of the latter is twinned with the next face
  // counter-clockwise. The order is exact; faces it cannot tell apart (one on another) are
  // paired as they come.
  void JoinGroup(const std::vector<TSideRecord>& sides, size_t i, size_t j)
  {
    std::vector<int32_t> up, down;  // from the lower vertex to the higher, and back
    const auto low = int32_t(sides[i].key >> 32), high = int32_t(sides[i].key & 0xffffffffu);
    for (size_t k = i; k < j; ++k) (From(sides[k].h) == low ? up : down).push_back(sides[k].h);
    if (up.size() != down.size() || up.empty()) return;
    if (up.size() == 1) {
      Twin(up[0], down[0]);
      return;
    }
    const TCrossGeometry& g = arr_.geometry;
    const TCrossPoint &pu = arr_.Point(pointOf_[size_t(low)]), &pw = arr_.Point(pointOf_[size_t(high)]);
    struct TAround {
      int32_t h;
      bool up;
      int half;  // 0 the reference's half-plane, 1 counter-clockwise from it, 2 opposite, 3 beyond
    };
    const auto apex = [&](int32_t h) -> const TCrossPoint& {
      return arr_.Point(pointOf_[size_t(edges_[size_t(MeshNext(h))].v)]);
    };
    const TCrossPoint& reference = apex(up[0]);
    const vectord3 u = PositionOf(vertices_[size_t(low)]), axis = VectorSub3D(PositionOf(vertices_[size_t(high)]), u);
    const auto across = [&](int32_t h) {
      const vectord3 r = VectorSub3D(PositionOf(vertices_[size_t(edges_[size_t(MeshNext(h))].v)]), u);
      const double along = VectorDot3D(r, axis) / VectorDot3D(axis, axis);
      return vectord3{r[0] - along * axis[0], r[1] - along * axis[1], r[2] - along * axis[2]};
    };
    std::vector<TAround> around;
    const auto add = [&](int32_t h, bool isUp) {
      const int s = g.Orient3D(pu, pw, reference, apex(h));
      int half = s < 0 ? 1 : 3;
      if (s == 0) half = VectorDot3D(across(h), across(up[0])) >= 0 ? 0 : 2;
      around.push_back({h, isUp, half});
    };
    for (int32_t h : up) add(h, true);
    for (int32_t h : down) add(h, false);
    std::sort(around.begin(), around.end(), [&](const TAround& a, const TAround& b) {
      if (a.half != b.half) return a.half < b.half;
      return (a.half == 1 || a.half == 3) && g.Orient3D(pu, pw, apex(a.h), apex(b.h)) < 0;
    });
    const size_t n = around.size();
    std::vector<bool> paired(n, false);
    for (size_t k = 0; k < n; ++k) {
      const size_t next = (k + 1) % n;
      if (around[k].up || !around[next].up || paired[k] || paired[next]) continue;
      Twin(around[k].h, around[next].h);
      paired[k] = paired[next] = true;
    }
    std::vector<int32_t> leftUp, leftDown;
    for (size_t k = 0; k < n; ++k)
      if (!paired[k]) (around[k].up ? leftUp : leftDown).push_back(around[k].h);
    for (size_t k = 0; k < leftUp.size() && k < leftDown.size(); ++k) Twin(leftDown[k], leftUp[k]);
  }

  const TMeshSurface& m_;
  const TArrangement& arr_;
  std::vector<int32_t> vertexOf_;
  std::vector<int32_t> pointOf_;  // per output vertex (before the fans are split)
  // Per mesh triangle kept whole: twice its output face, plus 1 when turned; else -1.
  std::vector<int32_t> whole_;
  TMeshVertexArray vertices_;
  std::vector<bool> renew_;
  // Per vertex, whether the cut built it and its position before rounding to Float.
  std::vector<bool> built_;
  std::vector<vectord3> exact_;
  TMeshEdgeArray edges_;
  T1DByteVector groups_;
};

}  // namespace

int32_t BuildResult(TMeshSurface& m, const TArrangement& arr, const std::vector<int8_t>& kept)
{
  TResultBuilder build(m, arr);
  build.texture_ = m.texVertices;
  // Triangles whose neighbourhood the cut changed renew their vertices' normals.
  std::vector<bool> changed(size_t(m.TriangleCount()), false);
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    changed[size_t(t)] = arr.firstFace[size_t(t) + 1] - arr.firstFace[size_t(t)] > 1 || arr.coplanar.contains(t);
    for (int k = 0; k < 3 && !changed[size_t(t)]; ++k) {
      const TEdgeSplit* split = arr.SplitOf(3 * t + k);
      changed[size_t(t)] =
          split && std::find(split->constrained.begin(), split->constrained.end(), true) != split->constrained.end();
    }
  }
  for (size_t f = 0; f < arr.faces.size(); ++f) {
    if (f % FacesPerQuestion == 0) GoOnOrStop();
    if (kept[f] != 0) build.AddFace(arr.faces[f], kept[f] < 0, changed[size_t(arr.faces[f].tri)]);
  }
  GoOnOrStop();
  const int32_t open = build.JoinSides();
  GoOnOrStop();
  build.SplitFans();
  build.SettlePositions();
  GoOnOrStop();
  build.Into(m);
  return open;
}

}  // namespace boolean_cut
