// Decimation by repeated edge collapses: each collapse takes the cheapest of 20 randomly
// drawn collapsible edges, the cost being the edge length weighted by how much the surface
// bends around the vertex that goes, so flat regions thin out first and creases last.

#include "mesh/resample/decimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/collapse_tests.h"
#include "mesh/resample/resample_common.h"

namespace {

constexpr int32_t CandidatesPerCollapse = 20;

// The next draws of the generator, each tested as EdgeCollapsible(h, head of h, ..., pinched)
// would, side by side: on a large mesh every draw lands on a cold part of memory, and
// walking all their rings a step at a time over all of them lets those cache misses overlap
// instead of following one another.
class TCandidateBatch {
public:
  void Test(const TMeshSurface& m, int32_t count, bool respectBoundary, bool preventFlip,
            const TPinchedVertices& pinched)
  {
    const int32_t halves = int32_t(m.edges.size());
    if (draws_.size() < size_t(count)) draws_.resize(size_t(count));
    walks_.clear();
    for (int32_t i = 0; i < count; ++i) {
      draws_[size_t(i)].h = MeshRandom(halves);
      PrefetchTriangle(m, draws_[size_t(i)].h);
    }
    // Both ends' walks start in the drawn triangle itself, while the ends' vertex records,
    // which only check the start, are on their way.
    for (int32_t i = 0; i < count; ++i) {
      TDraw& d = draws_[size_t(i)];
      d.accepted = m.edges[size_t(d.h)].e >= TwinOpen && !pinched.Touch(m, d.h);
      if (!d.accepted) continue;
      d.head = m.edges[size_t(d.h)].v;
      d.tail = m.edges[size_t(MeshPrev(d.h))].v;
      PrefetchVertex(m, d.head);
      PrefetchVertex(m, d.tail);
      d.walk = walks_.size();
      walks_.push_back(TRingWalk::FromEdge(m, MeshNext(d.h), d.ringOfHead, d.fanOfHead));
      walks_.push_back(TRingWalk::FromEdge(m, d.h, d.ringOfTail, d.fanOfTail));
    }
    for (bool going = true; going;) {
      going = false;
      for (TRingWalk& w : walks_) going = w.Step() || going;
    }
    for (int32_t i = 0; i < count; ++i) {
      TDraw& d = draws_[size_t(i)];
      if (!d.accepted) continue;
      const bool headBorder = Settle(m, walks_[d.walk], d.head, d.ringOfHead, d.fanOfHead),
                 tailBorder = Settle(m, walks_[d.walk + 1], d.tail, d.ringOfTail, d.fanOfTail);
      d.accepted = CollapseTopologyAllows(m, d.h, respectBoundary, d.ringOfHead, headBorder,
                                          d.ringOfTail, tailBorder);
      if (d.accepted && preventFlip) {
        for (int32_t v : d.ringOfHead) PrefetchPosition(m, v);
        for (int32_t v : d.ringOfTail) PrefetchPosition(m, v);
      }
    }
    if (!preventFlip) return;
    for (int32_t i = 0; i < count; ++i) {
      TDraw& d = draws_[size_t(i)];
      if (d.accepted)
        d.accepted = CollapseKeepsFacing(m, d.h, m.edges[size_t(d.h)].v, d.fanOfHead, d.fanOfTail);
    }
  }
  // Asks for the half-edges of the first draws the next collapse will make, on a mesh of
  // halves half-edges, leaving the generator as it was: the draws are fixed by the
  // generator alone, so they can be fetched while this collapse is carried out.
  static void PrefetchNextDraws(const TMeshSurface& m, int32_t halves)
  {
    if (halves <= 0) return;
    const uint32_t seed = MeshRandSeed;
    for (int32_t i = 0; i < CandidatesPerCollapse; ++i) PrefetchTriangle(m, MeshRandom(halves));
    MeshRandSeed = seed;
  }
  int32_t Edge(int32_t i) const { return draws_[size_t(i)].h; }
  // The half-edges leaving the head of draw i, when it was accepted.
  const T1DIntegerArray& FanOfHead(int32_t i) const { return draws_[size_t(i)].fanOfHead; }
  bool Accepted(int32_t i) const { return draws_[size_t(i)].accepted; }

private:
  // The border answer of v's walk, walked again from the half-edge v stores when the walk
  // from the drawn triangle did not pass that half-edge or was cut short: ring and fan are
  // then exactly those of EdgeCollapsible.
  static bool Settle(const TMeshSurface& m, const TRingWalk& walk, int32_t v,
                     T1DIntegerArray& ring, T1DIntegerArray& fan)
  {
    const int32_t stored = m.vertices[size_t(v)].e;
    if (!walk.Cut() && std::find(fan.begin(), fan.end(), stored) != fan.end())
      return walk.Border();
    TRingWalk again(m, v, ring, &fan);
    while (again.Step()) {
    }
    return again.Border();
  }
  struct TDraw {
    int32_t h = 0, head = 0, tail = 0;
    bool accepted = false;
    size_t walk = 0;  // the head's walk; the tail's follows
    T1DIntegerArray ringOfHead, ringOfTail, fanOfHead, fanOfTail;
  };
  std::vector<TDraw> draws_;
  std::vector<TRingWalk> walks_;
};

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

// When every corner uses the same texture coordinate (an untextured mesh), the midpoints the
// collapses write are that coordinate again, bit for bit: the corners can share one entry
// until the end instead of writing a list as long as the half-edges all over at each
// collapse. Not for NaN, whose halving need not keep its bits.
bool ShareOneTextureCoordinate(TMeshSurface& m)
{
  if (m.edges.empty()) return false;
  const TMeshTexVertex first = m.texVertices[size_t(m.edges[0].t)];
  if (std::isnan(first.tx) || std::isnan(first.ty)) return false;
  for (const TMeshEdge& e : m.edges) {
    const TMeshTexVertex c = m.texVertices[size_t(e.t)];
    if (std::memcmp(&c, &first, sizeof c) != 0) return false;
  }
  m.texVertices.assign(1, first);
  for (TMeshEdge& e : m.edges) e.t = 0;
  return true;
}

vector3 TriangleNormal(const TMeshSurface& m, int32_t tri)
{
  const vector3 c0 = VertexPosition(m, m.edges[size_t(3 * tri)].v);
  const vector3 c1 = VertexPosition(m, m.edges[size_t(3 * tri + 1)].v);
  const vector3 c2 = VertexPosition(m, m.edges[size_t(3 * tri + 2)].v);
  return VectorNormalize3S(VectorCross3S(VectorSub3S(c1, c0), VectorSub3S(c2, c0)));
}

struct TCandidate {
  int32_t h = -1, removed = -1;
  float cost = 0;
};

// The length of h weighted by the largest, over the triangles staying around its head, of
// the smallest normal deviation from the two triangles that go.
// fan: the half-edges leaving the head of h, in any order.
float CollapseCost(const TMeshSurface& m, int32_t h, const T1DIntegerArray& fan)
{
  const int32_t B = m.edges[size_t(h)].v, A = m.edges[size_t(MeshPrev(h))].v;
  const int32_t tw = m.edges[size_t(h)].e;
  const int32_t deadOwn = h / 3, deadTwin = tw >= 0 ? tw / 3 : -1;
  const vector3 nOwn = TriangleNormal(m, deadOwn);
  const vector3 nTwin = deadTwin >= 0 ? TriangleNormal(m, deadTwin) : vector3{};
  double bend = 0;
  bool remains = false;
  for (int32_t g : fan) {
    const int32_t tri = g / 3;
    if (tri == deadOwn || tri == deadTwin) continue;
    remains = true;
    if (deadTwin < 0) break;
    const vector3 n = TriangleNormal(m, tri);
    const double own = (1 - double(VectorDot3S(n, nOwn))) / 2,
                 twin = (1 - double(VectorDot3S(n, nTwin))) / 2;
    bend = std::max(bend, std::min(own, twin));
  }
  if (remains && deadTwin < 0) bend = 1;
  return float(std::sqrt(SquaredVertexDistance(m, A, B)) * bend);
}

}  // namespace

void Decimate(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  const int32_t percent = aStruct.int1;
  if (percent == 0 || mesh.vertices.size() < 3) return;
  if (!mesh.ResamplingFault().empty()) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = EC_InvalidBoundary;
    return;
  }
  mesh.ClearMeshHolesInfo();
  std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), uint8_t(0));
  const TPinchedVertices pinched(mesh);
  if (!ShareOneTextureCoordinate(mesh)) TextureCoordinatePerCorner(mesh);
  int32_t n = int32_t(mesh.vertices.size());
  const int32_t target = std::max(4, int32_t(std::nearbyint(double(n) * (100 - percent) / 100)));
  MeshRandSeed = 2;
  LongProcessStep(aStruct.gauge, 0);
  const int32_t step = (n - target) / 100;
  const int32_t reduction = std::max(1, n - target), start = n;
  int32_t sinceStep = 0;
  TCandidateBatch batch;
  vectori4 vDeleted, vShifted, vShiftTo;
  do {
    if (!LongProcessGoOn()) break;
    const int32_t halves = int32_t(mesh.edges.size()), drawLimit = halves / 2 + 1;
    TCandidate best;
    bool found = halves > 0;
    int32_t accepted = 0, missed = 0;
    while (found && accepted < CandidatesPerCollapse) {
      const uint32_t seed = MeshRandSeed;
      const int32_t count = CandidatesPerCollapse - accepted;
      batch.Test(mesh, count, aStruct.bool1, aStruct.bool2, pinched);
      for (int32_t i = 0; i < count; ++i) {
        if (!batch.Accepted(i)) {
          if (++missed < drawLimit) continue;
          // No collapsible edge within the allowed draws: the generator is left just
          // after the last of them.
          MeshRandSeed = seed;
          for (int32_t j = 0; j <= i; ++j) MeshRandom(halves);
          found = false;
          break;
        }
        missed = 0;
        ++accepted;
        const int32_t h = batch.Edge(i);
        const float cost = CollapseCost(mesh, h, batch.FanOfHead(i));
        if (best.h < 0 || cost < best.cost) best = {h, mesh.edges[size_t(h)].v, cost};
      }
    }
    if (!found) break;
    // The collapse removes the edge's triangle and its twin's, when it has one.
    TCandidateBatch::PrefetchNextDraws(mesh, halves - (mesh.edges[size_t(best.h)].e >= 0 ? 6 : 3));
    n -= mesh.CollapseEdgeComplete(best.h, best.removed, vDeleted, vShifted, vShiftTo, false);
    if (++sinceStep > step) {
      sinceStep = 0;
      LongProcessStep(aStruct.gauge, int32_t(int64_t(100) * (start - n) / reduction));
    }
  } while (n > target);
  TextureCoordinatePerCorner(mesh);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
}

void TMeshSurface::Decimate(TLongProcessStruct& aStruct)
{
  ::Decimate(*this, aStruct);
}
