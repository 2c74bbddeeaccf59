// Decimation by repeated edge collapses, always the cheapest collapse of the whole mesh.
// A collapse moves the vertex at an edge's head onto its tail, which keeps its place. Its
// cost is the error quadric of the two ends at the tail: the summed squared distances,
// weighted by area, from the planes of the triangles the two vertices stood for (those of
// the original mesh around them and of the vertices collapsed into them), and from planes
// standing on the border edges. Flat regions, straight creases and straight borders thin
// out first at no cost and without changing the shape; corners go last.

#include "mesh/resample/decimation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/collapse_tests.h"
#include "mesh/resample/edge_collapse.h"

namespace {

constexpr float NoCollapse = INFINITY;
// The cosine a triangle's normal may turn to with the flip test (about 20 degrees), and
// without it (anything short of folding over or flattening).
constexpr float FlipTestCosine = 0.94f, FoldCosine = FLT_MIN;

// Every corner gets its own texture coordinate, a copy of the one it used.
void TextureCoordinatePerCorner(TMeshSurface& m)
{
  std::vector<TMeshTexVertex> own;
  ReserveLargeVector(own, m.edges.size());
  own.resize(m.edges.size());
  for (size_t h = 0; h < m.edges.size(); ++h) {
    own[h] = m.texVertices[size_t(m.edges[h].t)];
    m.edges[h].t = int32_t(h);
  }
  m.texVertices = std::move(own);
}

// When every corner uses the same texture coordinate (an untextured mesh), the corners can
// share one entry until the end: a collapse gives the removed vertex's corners the
// survivor's coordinate, which is that one again.
bool ShareOneTextureCoordinate(TMeshSurface& m)
{
  if (m.edges.empty()) return false;
  const TMeshTexVertex first = m.texVertices[size_t(m.edges[0].t)];
  for (const TMeshEdge& e : m.edges) {
    const TMeshTexVertex c = m.texVertices[size_t(e.t)];
    if (std::memcmp(&c, &first, sizeof c) != 0) return false;
  }
  m.texVertices.assign(1, first);
  for (TMeshEdge& e : m.edges) e.t = 0;
  return true;
}

// Whether every corner's texture coordinate is one the mesh holds.
bool TextureCoordinatesIndexed(const TMeshSurface& m)
{
  return std::all_of(m.edges.begin(), m.edges.end(), [&m](const TMeshEdge& e) {
    return e.t >= 0 && size_t(e.t) < m.texVertices.size();
  });
}

vectord3 Position(const TMeshSurface& m, int32_t v)
{
  const TMeshVertex& p = m.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}

// The sum over planes n.x + d = 0 (n of unit length), each with a weight w, of
// w (n.x + d)^2: the ten entries of its symmetric 4 x 4 matrix.
struct TQuadric {
  double xx = 0, xy = 0, xz = 0, xw = 0, yy = 0, yz = 0, yw = 0, zz = 0, zw = 0, ww = 0;

  void AddPlane(const vectord3& n, double d, double w)
  {
    xx += w * n[0] * n[0], xy += w * n[0] * n[1], xz += w * n[0] * n[2], xw += w * n[0] * d;
    yy += w * n[1] * n[1], yz += w * n[1] * n[2], yw += w * n[1] * d;
    zz += w * n[2] * n[2], zw += w * n[2] * d, ww += w * d * d;
  }
  // The plane through p with normal n (any length), weighted by w.
  void AddPlaneThrough(const vectord3& p, const vectord3& n, double w)
  {
    const double length = std::sqrt(VectorDot3D(n, n));
    if (length == 0) return;
    const vectord3 unit{n[0] / length, n[1] / length, n[2] / length};
    AddPlane(unit, -VectorDot3D(unit, p), w);
  }
  TQuadric& operator+=(const TQuadric& q)
  {
    xx += q.xx, xy += q.xy, xz += q.xz, xw += q.xw, yy += q.yy, yz += q.yz, yw += q.yw;
    zz += q.zz, zw += q.zw, ww += q.ww;
    return *this;
  }
  // The point where the sum is least, when the planes pin one down (they do not meet
  // along a line or in a plane, nor nearly so).
  std::optional<vectord3> Least() const
  {
    const double det = xx * (yy * zz - yz * yz) - xy * (xy * zz - yz * xz) + xz * (xy * yz - yy * xz);
    const double scale = (xx + yy + zz) / 3;
    if (!(det > 1e-6 * scale * scale * scale)) return std::nullopt;
    // Cramer's rule on the 3 x 3 system of the gradient.
    const double bx = -xw, by = -yw, bz = -zw;
    return vectord3{(bx * (yy * zz - yz * yz) - xy * (by * zz - yz * bz) + xz * (by * yz - yy * bz)) / det,
                    (xx * (by * zz - yz * bz) - bx * (xy * zz - yz * xz) + xz * (xy * bz - by * xz)) / det,
                    (xx * (yy * bz - by * yz) - xy * (xy * bz - by * xz) + bx * (xy * yz - yy * xz)) / det};
  }
  double At(const vectord3& p) const
  {
    const double x = p[0], y = p[1], z = p[2];
    const double e = x * (xx * x + 2 * (xy * y + xz * z + xw)) + y * (yy * y + 2 * (yz * z + yw)) +
                     z * (zz * z + 2 * zw) + ww;
    return std::max(e, 0.0);
  }
};

// Where a collapse puts the survivor, and its cost there.
struct TPlacement {
  vector3 at;
  double cost;
};

struct TQueued {
  float cost;
  int32_t h;
};

// The cheapest first; on equal costs the lower half-edge, so runs repeat exactly.
struct TLater {
  bool operator()(const TQueued& a, const TQueued& b) const
  {
    return a.cost != b.cost ? a.cost > b.cost : a.h > b.h;
  }
};

// The quadric of every vertex and the cost of moving each half-edge's head onto its tail,
// kept current as the mesh changes, in a heap whose entries are good while the cost they
// carry is the half-edge's.
class TCollapseQueue {
public:
  // Raises std::bad_alloc when memory runs out, before the caller changes anything.
  explicit TCollapseQueue(const TMeshSurface& m) : m_(m)
  {
    ReserveLargeVector(quadrics_, m.vertices.size());
    quadrics_.resize(m.vertices.size());
    ReserveLargeVector(cost_, m.edges.size());
    cost_.assign(m.edges.size(), NoCollapse);
    ReserveLargeVector(heap_, m.edges.size());
    for (int32_t t = 0; t < int32_t(m.edges.size() / 3); ++t) {
      const vectord3 p0 = Position(m, m.edges[size_t(3 * t)].v), p1 = Position(m, m.edges[size_t(3 * t + 1)].v),
                     p2 = Position(m, m.edges[size_t(3 * t + 2)].v);
      const vectord3 n = VectorCross3D(VectorSub3D(p1, p0), VectorSub3D(p2, p0));
      const double area = std::sqrt(VectorDot3D(n, n)) / 2;
      TQuadric q;
      q.AddPlaneThrough(p0, n, area);
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t h = 3 * t + c;
        quadrics_[size_t(m.edges[size_t(h)].v)] += q;
        if (m.edges[size_t(h)].e >= 0) continue;
        // A plane standing on the border edge, across the triangle, holds the border.
        const int32_t a = m.edges[size_t(MeshPrev(h))].v, b = m.edges[size_t(h)].v;
        const vectord3 pa = Position(m, a), along = VectorSub3D(Position(m, b), pa);
        TQuadric border;
        border.AddPlaneThrough(pa, VectorCross3D(along, n), VectorDot3D(along, along));
        quadrics_[size_t(a)] += border;
        quadrics_[size_t(b)] += border;
      }
    }
    // A Stop leaves the rest uncosted; the collapse loop then ends at once.
    for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
      if (h % 65536 == 0 && !LongProcessGoOn()) break;
      Cost(h);
    }
    std::make_heap(heap_.begin(), heap_.end(), TLater{});
    heaped_ = true;
  }

  // The cheapest half-edge whose collapse accept allows, or -1 when none is left. A refused
  // one leaves the heap until a change near it costs it again.
  template <class Accept>
  int32_t Cheapest(Accept&& accept)
  {
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), TLater{});
      const TQueued top = heap_.back();
      heap_.pop_back();
      if (size_t(top.h) >= cost_.size() || cost_[size_t(top.h)] != top.cost) continue;
      // Its entry is gone either way.
      cost_[size_t(top.h)] = NoCollapse;
      if (accept(top.h)) return top.h;
    }
    return -1;
  }

  // Where the collapse of h puts its ends, and the cost there: the tail, the head or the
  // edge's middle, whichever the two ends' quadrics find least (in that order on equal
  // sums), or the point where their sum is least, when it lies near the edge and is
  // clearly better; so a collapse keeps the mesh's own points wherever that costs nothing.
  TPlacement Place(int32_t h) const
  {
    const int32_t B = m_.edges[size_t(h)].v, A = m_.edges[size_t(MeshPrev(h))].v;
    TQuadric q = quadrics_[size_t(A)];
    q += quadrics_[size_t(B)];
    const vectord3 a = Position(m_, A), b = Position(m_, B);
    const vectord3 mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const double onA = q.At(a), onB = q.At(b), onMid = q.At(mid);
    TPlacement best{VertexPosition(A), onA};
    if (onB < best.cost) best = {VertexPosition(B), onB};
    if (onMid < best.cost) best = {ToSingle(mid), onMid};
    if (const std::optional<vectord3> least = q.Least()) {
      const vectord3 edge = VectorSub3D(b, a), off = VectorSub3D(*least, mid);
      const vector3 at = ToSingle(*least);
      const double there = q.At({at[0], at[1], at[2]});
      if (VectorDot3D(off, off) <= VectorDot3D(edge, edge) && there < best.cost - 1e-9 * (onA + onB))
        best = {at, there};
    }
    return best;
  }

  // Before removed goes onto survivor: the survivor stands for both from now on.
  void Merge(int32_t survivor, int32_t removed) { quadrics_[size_t(survivor)] += quadrics_[size_t(removed)]; }

  // After the collapse onto survivor (-1 when the collapse took it too, as a lone
  // triangle's does): the vertices and triangles moved into freed slots keep their
  // quadrics and costs under their new numbers, every half-edge around the survivor is
  // costed again, and so is every refused one around its neighbours, whose surroundings
  // changed. Raises std::bad_alloc when memory runs out; the heap may then lack entries.
  void Update(int32_t survivor, const vectori4& vShifted, const vectori4& vShiftTo, const TTriangleMoves& moves)
  {
    std::array<TQuadric, 4> moved;
    for (size_t k = 0; k < 4; ++k)
      if (vShifted[k] >= 0) moved[k] = quadrics_[size_t(vShifted[k])];
    for (size_t k = 0; k < 4; ++k)
      if (vShifted[k] >= 0) quadrics_[size_t(vShiftTo[k])] = moved[k];
    quadrics_.resize(m_.vertices.size());
    for (size_t z = 0; z < 2; ++z)
      if (moves.from[z] >= 0)
        for (int32_t k = 0; k < 3; ++k) Set(moves.to[z] + k, cost_[size_t(moves.from[z] + k)]);
    cost_.resize(m_.edges.size());
    if (survivor < 0) return;
    around_.clear();
    m_.GetEmanatingEdges(survivor, around_);
    CostsAround(survivor, false);
    for (int32_t g : around_) {
      CostsAround(m_.edges[size_t(g)].v, true);
      // On a border the last neighbour is reached only across the triangle's far side.
      if (m_.edges[size_t(MeshPrev(g))].e < 0) CostsAround(m_.edges[size_t(MeshNext(g))].v, true);
    }
    // Entries of costs since changed are dropped once they outnumber the live ones.
    if (heap_.size() > 2 * cost_.size() + 64) {
      heap_.clear();
      for (size_t h = 0; h < cost_.size(); ++h)
        if (cost_[h] != NoCollapse) heap_.push_back({cost_[h], int32_t(h)});
      std::make_heap(heap_.begin(), heap_.end(), TLater{});
    }
  }

  // Whether the collapse of h to at keeps every triangle around its ends facing as
  // leastCosine asks.
  bool KeepsFacing(int32_t h, const vector3& at, float leastCosine)
  {
    const int32_t B = m_.edges[size_t(h)].v, A = m_.edges[size_t(MeshPrev(h))].v;
    fan_.clear();
    m_.GetEmanatingEdges(B, fan_);
    around_.clear();
    m_.GetEmanatingEdges(A, around_);
    return CollapseToKeepsFacing(m_, h, B, at, fan_, around_, leastCosine);
  }

private:
  // Every finite cost has its entry in the heap: an unchanged one keeps it.
  void Set(int32_t h, float cost)
  {
    if (cost_[size_t(h)] == cost) return;
    cost_[size_t(h)] = cost;
    if (cost == NoCollapse) return;
    heap_.push_back({cost, h});
    if (heaped_) std::push_heap(heap_.begin(), heap_.end(), TLater{});
  }

  void Cost(int32_t h) { Set(h, float(Place(h).cost)); }

  vector3 VertexPosition(int32_t v) const
  {
    const TMeshVertex& p = m_.vertices[size_t(v)];
    return {p.x, p.y, p.z};
  }

  static vector3 ToSingle(const vectord3& p) { return {float(p[0]), float(p[1]), float(p[2])}; }

  // Every half-edge leaving or entering v, or only the refused ones.
  void CostsAround(int32_t v, bool refusedOnly)
  {
    fan_.clear();
    m_.GetEmanatingEdges(v, fan_);
    for (int32_t g : fan_)
      for (int32_t h : {g, MeshPrev(g)})
        if (!refusedOnly || cost_[size_t(h)] == NoCollapse) Cost(h);
  }

  const TMeshSurface& m_;
  std::vector<TQuadric> quadrics_;
  std::vector<float> cost_;
  std::vector<TQueued> heap_;
  bool heaped_ = false;  // the constructor heaps its entries at once
  T1DIntegerArray fan_, around_;
};

}  // namespace

int32_t DecimationTarget(int32_t vertices, int32_t percent)
{
  return std::max(4, int32_t(std::nearbyint(double(vertices) * (100 - percent) / 100)));
}

void Decimate(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  const int32_t percent = aStruct.int1;
  if (percent == 0 || mesh.vertices.size() < 3) return;
  if (!mesh.ResamplingFault().empty()) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = EC_InvalidBoundary;
    return;
  }
  if (!TextureCoordinatesIndexed(mesh)) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = EC_VertexNotValid;
    return;
  }
  // Quadrics and costs follow the vertices and half-edges as the pinched vertices are
  // renumbered below, since positions and half-edges go with them.
  std::optional<TCollapseQueue> queue;
  try {
    queue.emplace(mesh);
  } catch (const std::bad_alloc&) {
    RefuseLongProcess(aStruct, EC_NoMemory);
    return;
  }
  mesh.ClearMeshHolesInfo();
  std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), uint8_t(0));
  const TPinchedVertices pinched(mesh);
  if (!ShareOneTextureCoordinate(mesh)) TextureCoordinatePerCorner(mesh);
  int32_t n = int32_t(mesh.vertices.size());
  const int32_t target = DecimationTarget(n, percent);
  LongProcessStep(aStruct.gauge, 0);
  const int32_t step = (n - target) / 100;
  const int32_t reduction = std::max(1, n - target), start = n;
  int32_t sinceStep = 0;
  vectori4 vDeleted, vShifted, vShiftTo;
  TTriangleMoves moves;
  const float leastCosine = aStruct.bool2 ? FlipTestCosine : FoldCosine;
  const auto accept = [&](int32_t h) {
    return mesh.EdgeCollapsible(h, mesh.edges[size_t(h)].v, aStruct.bool1, false, &pinched) &&
           queue->KeepsFacing(h, queue->Place(h).at, leastCosine);
  };
  bool stuck = false;
  try {
    do {
      if (!LongProcessGoOn()) break;
      const int32_t h = queue->Cheapest(accept);
      if (h < 0) {
        stuck = true;
        break;
      }
      const int32_t removed = mesh.edges[size_t(h)].v;
      int32_t survivor = mesh.edges[size_t(MeshPrev(h))].v;
      const vector3 at = queue->Place(h).at;
      queue->Merge(survivor, removed);
      n -= CollapseEdgeTo(mesh, h, removed, at, vDeleted, vShifted, vShiftTo, moves);
      for (size_t k = 0; k < 4; ++k)
        if (vShifted[k] == survivor) {
          survivor = vShiftTo[k];
          break;
        }
      if (vDeleted[1] >= 0) survivor = -1;
      queue->Update(survivor, vShifted, vShiftTo, moves);
      if (++sinceStep > step) {
        sinceStep = 0;
        LongProcessStep(aStruct.gauge, int32_t(int64_t(100) * (start - n) / reduction));
      }
    } while (n > target);
  } catch (const std::bad_alloc&) {
    // The collapses made stay; the mesh is whole between two of them.
  }
  if (stuck) aStruct.returnType = rtWarning;
  TextureCoordinatePerCorner(mesh);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
}

void TMeshSurface::Decimate(TLongProcessStruct& aStruct)
{
  ::Decimate(*this, aStruct);
}
