// Square-root-of-3 subdivision: a new vertex at the centre of every taking-part triangle
// (three triangles in its place), the open border split at edge midpoints instead, then
// optionally flips by the Delaunay angle test (keeping creases: inner crease edges are then
// split at their midpoints instead of flipped). Old vertices never move. The arrays grow
// once by a count made first and are trimmed once afterwards.

#include "mesh/resample/sqrt3_subdivision.h"

#include <array>
#include <cmath>

#include "mesh/model/mesh_surface.h"
#include "mesh/resample/edge_split.h"
#include "mesh/resample/edge_swap.h"
#include "mesh/resample/resample_common.h"

namespace {

// A triangle's half-edges in split order and its number of open sides: the single open
// side last, or with two open sides the closed one first.
struct TSplitFrame {
  // Each order used is a cyclic rotation of the triangle's own half-edges, so the winding survives
  // whichever side comes first.
  std::array<int32_t, 3> h;
  int32_t open = 0;
};

// With subOpen false no side counts as open, and a border triangle is split at its centre like an
// inner one. With only f + 1 open the order is f + 2, f, f + 1, so the open side lands in h[2].
TSplitFrame Frame(const TMeshSurface& m, int32_t tri, bool subOpen)
{
  const int32_t f = 3 * tri;
  std::array<bool, 3> isOpen{};
  int32_t open = 0;
  if (subOpen)
    for (int32_t k = 0; k < 3; ++k)
      open += (isOpen[size_t(k)] = m.edges[size_t(f + k)].e == TwinOpen);
  TSplitFrame s{{f, f + 1, f + 2}, open};
  if (open == 1) {
    if (isOpen[0]) s.h = {f + 1, f + 2, f};
    if (isOpen[1]) s.h = {f + 2, f, f + 1};
  } else if (open == 2) {
    if (!isOpen[2]) s.h = {f + 2, f, f + 1};
    if (!isOpen[1]) s.h = {f + 1, f + 2, f};
  }
  return s;
}

// Squared lengths of the sides A-B (h1), B-C (h2) and C-A (h0).
std::array<double, 3> SideLengths(const TMeshSurface& m, const TSplitFrame& s)
{
  // A half-edge stores the vertex it ends at, so h[1] runs from A to B, h[2] from B to C and h[0]
  // from C to A.
  const int32_t A = m.edges[size_t(s.h[0])].v, B = m.edges[size_t(s.h[1])].v,
                C = m.edges[size_t(s.h[2])].v;
  return {SquaredVertexDistance(m, A, B), SquaredVertexDistance(m, B, C),
          SquaredVertexDistance(m, C, A)};
}

// Meant for a frame with one open side, where B-C is the open one. Ties count as longest: squared
// lengths 1, 1, 1 give an edge split, while 2, 1, 1 give a centre split.
bool OpenSideLongest(const std::array<double, 3>& sq)
{
  return sq[1] >= sq[0] && sq[1] >= sq[2];
}

// Replaces one triangle at a time: one piece stays in the old slot, the others go to the next free
// half-edges. The three counters are both the next free index and the length in use, so the caller
// must have grown the arrays far enough beforehand. After each split all twin links agree again,
// which lets a neighbour split later read its current twins.
class TSqrt3Splitter {
public:
  TSqrt3Splitter(TMeshSurface& m, int32_t vertex, int32_t half, int32_t tex)
      : m_(m), nextVertex_(vertex), nextHalf_(half), nextTex_(tex)
  {}
  int32_t nextVertex() const { return nextVertex_; }
  int32_t nextHalf() const { return nextHalf_; }
  int32_t nextTex() const { return nextTex_; }

  void Split(const TSplitFrame& s, bool edgeSplit)
  {
    h0_ = s.h[0], h1_ = s.h[1], h2_ = s.h[2];
    A_ = m_.edges[size_t(h0_)].v, B_ = m_.edges[size_t(h1_)].v, C_ = m_.edges[size_t(h2_)].v;
    // A centre split leaves an open side whole; the edge split is the one that shortens it.
    if (s.open == 0 || (s.open == 1 && !edgeSplit)) return Centre();
    if (s.open == 1) return EdgeSplit();
    if (s.open == 2) return TwoEdges();
    FourWay();
  }

private:
  int32_t Tex(int32_t h) const { return m_.edges[size_t(h)].t; }
  int32_t Twin(int32_t h) const { return m_.edges[size_t(h)].e; }
  void Set(int32_t h, int32_t v, int32_t e, int32_t t) { m_.edges[size_t(h)] = {v, e, t}; }
  // The outer neighbour still names the old half-edge as its twin and must be pointed at the one
  // that now carries the shared side. A negative twin has no neighbour to update.
  void BackLink(int32_t twin, int32_t h)
  {
    if (twin >= 0) m_.edges[size_t(twin)].e = h;
  }
  // h must start at v, not end there: the fan around a vertex is entered through this half-edge.
  void VertexEdge(int32_t v, int32_t h) { m_.vertices[size_t(v)].e = h; }

  // A new vertex with the mean of the given corners, and a texture coordinate with the
  // mean of the given half-edges' coordinates.
  int32_t NewVertex(std::initializer_list<int32_t> corners)
  {
    const double n = double(corners.size());
    double p[3] = {}, nn[3] = {};
    int32_t ao = 0, rgb[3] = {};
    for (int32_t c : corners) {
      const TMeshVertex& v = m_.vertices[size_t(c)];
      p[0] += v.x, p[1] += v.y, p[2] += v.z;
      nn[0] += v.nx, nn[1] += v.ny, nn[2] += v.nz;
      ao += v.ao, rgb[0] += v.r, rgb[1] += v.g, rgb[2] += v.b;
    }
    TMeshVertex& v = m_.vertices[size_t(nextVertex_)];
    v.x = float(p[0] / n), v.y = float(p[1] / n), v.z = float(p[2] / n);
    v.nx = float(nn[0] / n), v.ny = float(nn[1] / n), v.nz = float(nn[2] / n);
    // Occlusion truncates even for centres: 254, 255 and 255 sum to 764 and give 254, where the
    // colour rule below gives 255.
    v.ao = uint8_t(ao / int32_t(n));
    // Centres round their colour, midpoints truncate it.
    const auto colour = [&](int32_t sum) {
      return uint8_t(corners.size() == 3 ? std::lround(sum / 3.0) : sum / 2);
    };
    v.r = colour(rgb[0]), v.g = colour(rgb[1]), v.b = colour(rgb[2]);
    return nextVertex_++;
  }
  int32_t NewTex(std::initializer_list<int32_t> halves)
  {
    double tx = 0, ty = 0;
    for (int32_t h : halves) {
      const TMeshTexVertex& t = m_.texVertices[size_t(Tex(h))];
      tx += t.tx, ty += t.ty;
    }
    m_.texVertices[size_t(nextTex_)] = {float(tx / double(halves.size())),
                                        float(ty / double(halves.size()))};
    return nextTex_++;
  }

  // The pieces are A, B, N in E to E + 2, B, C, N in E + 3 to E + 5, and C, A, N in the old slot.
  // h0_ keeps its vertex, twin and texture index. The old twins and texture indices are read first
  // because the writes below replace them.
  void Centre()
  {
    const int32_t E = nextHalf_, tw1 = Twin(h1_), tw2 = Twin(h2_), t0 = Tex(h0_), t1 = Tex(h1_),
                  t2 = Tex(h2_);
    const int32_t T = NewTex({h0_, h1_, h2_});
    const int32_t N = NewVertex({C_, B_, A_});
    Set(E, B_, tw1, t1);
    Set(E + 1, N, E + 5, T);
    Set(E + 2, A_, h1_, t0);
    Set(E + 3, C_, tw2, t2);
    Set(E + 4, N, h2_, T);
    Set(E + 5, B_, E + 1, t1);
    Set(h1_, N, E + 2, T);
    m_.edges[size_t(h2_)].e = E + 4;
    VertexEdge(A_, E), VertexEdge(B_, E + 1), VertexEdge(C_, h0_), VertexEdge(N, h2_);
    BackLink(tw1, E);
    BackLink(tw2, E + 3);
    nextHalf_ += 6;
  }

  // B-C is the open side. The old slot keeps C, A, M and the new triangle is A, B, M. h2_ is left
  // untouched: it still ends at C and is still open, but now starts at M because h1_ ends there.
  void EdgeSplit()
  {
    const int32_t E = nextHalf_, tw1 = Twin(h1_), t0 = Tex(h0_), t1 = Tex(h1_);
    const int32_t T = NewTex({h1_, h2_});
    const int32_t M = NewVertex({B_, C_});
    Set(E, A_, h1_, t0);
    Set(E + 1, B_, tw1, t1);
    Set(E + 2, M, TwinOpen, T);
    Set(h1_, M, E, T);
    VertexEdge(A_, E + 1), VertexEdge(B_, E + 2), VertexEdge(C_, h0_), VertexEdge(M, E);
    BackLink(tw1, E + 1);
    nextHalf_ += 3;
  }

  // A-B and B-C are open. Corner B is cut off as M1, B, M2, and the remaining quadrilateral is
  // divided along M1-C, with C, A, M1 staying in the old slot. The closed side C-A gets no vertex,
  // so the neighbour across it needs no change.
  void TwoEdges()
  {
    const int32_t E = nextHalf_, t1 = Tex(h1_), t2 = Tex(h2_);
    const int32_t T1 = NewTex({h0_, h1_}), T2 = NewTex({h1_, h2_});
    const int32_t M1 = NewVertex({A_, B_}), M2 = NewVertex({B_, C_});
    Set(E, M1, E + 4, T1);
    Set(E + 1, B_, TwinOpen, t1);
    Set(E + 2, M2, TwinOpen, T2);
    Set(E + 3, M1, h2_, T1);
    Set(E + 4, M2, E, T2);
    Set(E + 5, C_, TwinOpen, t2);
    Set(h1_, M1, TwinOpen, T1);
    m_.edges[size_t(h2_)].e = E + 3;
    VertexEdge(A_, h1_), VertexEdge(B_, E + 2), VertexEdge(C_, h0_), VertexEdge(M1, E + 1),
        VertexEdge(M2, E);
    nextHalf_ += 6;
  }

  // All sides are open, so there are no outer twins to relink. The old slot keeps corner A, the
  // new triangles take corner B, the middle M1, M2, M3 and corner C.
  void FourWay()
  {
    const int32_t E = nextHalf_, t1 = Tex(h1_), t2 = Tex(h2_);
    const int32_t T1 = NewTex({h0_, h1_}), T2 = NewTex({h1_, h2_}), T3 = NewTex({h0_, h2_});
    const int32_t M1 = NewVertex({A_, B_}), M2 = NewVertex({B_, C_}), M3 = NewVertex({C_, A_});
    Set(E, M1, E + 4, T1);
    Set(E + 1, B_, TwinOpen, t1);
    Set(E + 2, M2, TwinOpen, T2);
    Set(E + 3, M1, h2_, T1);
    Set(E + 4, M2, E, T2);
    Set(E + 5, M3, E + 7, T3);
    Set(E + 6, M3, TwinOpen, T3);
    Set(E + 7, M2, E + 5, T2);
    Set(E + 8, C_, TwinOpen, t2);
    // Only the end and its texture index change; the open twin mark stays, as this is still the
    // border half of A-B.
    m_.edges[size_t(h1_)].v = M1, m_.edges[size_t(h1_)].t = T1;
    Set(h2_, M3, E + 3, T3);
    VertexEdge(A_, h1_), VertexEdge(B_, E + 2), VertexEdge(C_, E + 6);
    VertexEdge(M1, E + 1), VertexEdge(M2, E), VertexEdge(M3, E + 3);
    nextHalf_ += 9;
  }

  TMeshSurface& m_;
  int32_t nextVertex_, nextHalf_, nextTex_;
  int32_t h0_ = 0, h1_ = 0, h2_ = 0, A_ = 0, B_ = 0, C_ = 0;
};

// The subdivision of both forms. The earlier one compares the plain side lengths with the
// threshold as given (a negative one leaves nothing whole) and always splits a triangle
// with one open side at that side's midpoint.
int32_t SubdivideSqrt3(TMeshSurface& m, int32_t flags, int32_t selection, double threshold, bool subOpen,
                       bool earlier)
{
  // A reference, so takesPart and the marking loop below also see the bytes of triangles added
  // later.
  auto& groupingTris = m.groupingTris;
  auto& texVertices = m.texVertices;
  const bool selectedOnly = (flags & subdivideSelection) != 0;
  const int32_t triangles = int32_t(groupingTris.size());
  const auto takesPart = [&](int32_t t) {
    return !selectedOnly || ExactGroupOrMarks(groupingTris[size_t(t)], selection);
  };
  if (selectedOnly) {
    bool any = false;
    for (int32_t t = 0; t < triangles && !any; ++t) any = takesPart(t);
    if (!any) return 0;
  }
  // Counts an upper bound: triangles later left whole for their lengths are included. A lone
  // triangle with subOpen adds 3 vertices and 9 half-edges, making four triangles. Each new vertex
  // brings one texture vertex, so one count serves both arrays.
  int64_t addVertices = 0, addHalves = 0;
  for (int32_t t = 0; t < triangles; ++t) {
    if (!takesPart(t)) continue;
    const TSplitFrame s = Frame(m, t, subOpen);
    addVertices += s.open == 0 ? 1 : s.open;
    const bool edgeSplit = s.open == 1 && (earlier || OpenSideLongest(SideLengths(m, s)));
    addHalves += s.open == 3 ? 9 : (edgeSplit ? 3 : 6);
  }
  // Reached with 0 only when no triangle takes part. A mesh left whole by the threshold goes on to
  // the flips and crease splits.
  if (addHalves == 0) return 0;
  const int32_t vertexCount = int32_t(m.vertices.size()), halfCount = int32_t(m.edges.size());
  const int32_t texCount = int32_t(texVertices.size());
  m.SetVerticesLength(vertexCount + int32_t(addVertices));
  texVertices.resize(size_t(texCount + addVertices));
  m.SetEdgesLength(halfCount + int32_t(addHalves));

  const double limitSq = threshold * threshold;
  TSqrt3Splitter splitter(m, vertexCount, halfCount, texCount);
  bool openSideSplit = false;
  for (int32_t t = 0; t < triangles; ++t) {
    if (!takesPart(t)) continue;
    // Same frame as in the count, since splitting a neighbour changes only which half-edge is the
    // twin, never whether a side is open.
    const TSplitFrame s = Frame(m, t, subOpen);
    const std::array<double, 3> sq = SideLengths(m, s);
    // A side of length zero means two corners coincide; such a triangle stays whole.
    if (sq[0] == 0 || sq[1] == 0 || sq[2] == 0) continue;
    // A triangle stays whole only if all three sides are within the threshold, and 0 switches the
    // test off. With threshold -2 and sides of length 1, the earlier form splits (1 is above -2)
    // while the other keeps the triangle (1 is within 4).
    if (earlier) {
      if (threshold != 0 && std::sqrt(sq[0]) <= threshold && std::sqrt(sq[1]) <= threshold &&
          std::sqrt(sq[2]) <= threshold)
        continue;
    } else if (threshold != 0 && sq[0] <= limitSq && sq[1] <= limitSq && sq[2] <= limitSq) {
      continue;
    }
    // This choice must match the one in the count, or the splitter could run past the grown
    // arrays.
    splitter.Split(s, earlier || OpenSideLongest(sq));
    openSideSplit = openSideSplit || s.open > 0;
  }
  // New vertices on the border: the listed hole loops skip them.
  if (openSideSplit) m.ClearMeshHolesInfo();
  // Trimming must come before the flips, which would otherwise meet half-edges that were never
  // filled in.
  m.SetVerticesLength(splitter.nextVertex());
  texVertices.resize(size_t(splitter.nextTex()));
  m.SetEdgesLength(splitter.nextHalf());
  // Done before the flips, because swapSelectionOnly and takesPart judge the new triangles by
  // these bytes. Adding the bits of 64, for instance, makes a byte pass the mark test whatever
  // else it holds.
  if (selectedOnly)
    for (size_t t = size_t(triangles); t < groupingTris.size(); ++t)
      groupingTris[t] |= uint8_t(selection);
  const bool keepCreases = (flags & subdivideKeepCreases) != 0;
  if (flags & subdivideSwap)
    m.SwapEdges(swapDelaunayAngle | (selectedOnly ? swapSelectionOnly : 0) |
                    (keepCreases ? swapKeepCreases : 0),
                selection);
  // A crease edge never flips, so it only gets shorter by a split on the crease itself.
  if (keepCreases && threshold != 0)
    SplitLongEdges(
        m, std::abs(threshold), true,
        [&](int32_t h) {
          // One side taking part is enough here, whereas a flip needs both. The twin is checked
          // first because CoplanarAcross needs an interior half-edge.
          const int32_t g = m.edges[size_t(h)].e;
          return g >= 0 && (takesPart(h / 3) || takesPart(g / 3)) && !CoplanarAcross(m, h);
        },
        true);
  m.SetRenderUpdate(nruFull);
  // Triangles added by the crease splits count too; flips leave the number unchanged.
  return m.TriangleCount() - triangles;
}

}  // namespace

int32_t SubdivideMeshSqrt3(TMeshSurface& mesh, int32_t flags, int32_t selection, double threshold,
                           bool subOpen)
{
  return SubdivideSqrt3(mesh, flags, selection, threshold, subOpen, false);
}

int32_t TMeshSurface::SubdivideMeshSqrt3(int32_t flags, int32_t selection, double threshold, bool subOpen)
{
  // The leading :: is needed, as the member's own name hides the free function here.
  return ::SubdivideMeshSqrt3(*this, flags, selection, threshold, subOpen);
}

int32_t SubdivideMeshSqrt3Old(TMeshSurface& mesh, int32_t flags, int32_t selection,
                              double threshold, bool subOpen)
{
  return SubdivideSqrt3(mesh, flags, selection, threshold, subOpen, true);
}

int32_t TMeshSurface::SubdivideMeshSqrt3Old(int32_t flags, int32_t selection, double threshold, bool subOpen)
{
  return ::SubdivideMeshSqrt3Old(*this, flags, selection, threshold, subOpen);
}
