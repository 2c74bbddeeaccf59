// Untangling a boolean's seam: the strips and patches that join the two cut edges are
// chosen by shape alone, so where the cut edges bend or lie close to a retained surface a
// seam triangle can pass through another. Each side of a crossing seam triangle is flipped
// when that lowers the crossings of its two triangles without folding them more sharply,
// pass after pass, until no crossing is left or no flip helps; a surface triangle beside
// the seam may take part and then counts as seam. Crossings are decided by exact signs,
// the candidates found through box hierarchies.

#include <algorithm>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/solid/boolean_stages.h"
#include "mesh/solid/self_crossings.h"

namespace boolean_stages {

namespace {

constexpr int32_t UntanglePasses = 16;

using TTriangle = std::array<vectord3, 3>;

vectord3 Normal(const TTriangle& c)
{
  return VectorNormalize3D(VectorCross3D(VectorSub3D(c[1], c[0]), VectorSub3D(c[2], c[0])));
}

class TUntangler {
public:
  TUntangler(TBooleanWork& w, int32_t firstSeam) : w_(w), m_(w.m)
  {
    movable_.assign(size_t(m_.TriangleCount()), false);
    std::fill(movable_.begin() + firstSeam, movable_.end(), true);
    // One hierarchy holds the surfaces as they were, the other the triangles that may move
    // (the seam and the surface triangles flipped with it), built again after each flip;
    // a triangle that moved is taken from the second only.
    w_.bv.Clear();
    w_.bv.SetMaxTrisInLeaf(10);
    w_.bv.BuildHierarchySelect(m_.edges, m_.vertices, Selection(false), 0, MatrixIdentity4x4D());
    BuildMovingHierarchy();
  }
  ~TUntangler()
  {
    w_.bv.Clear();
    w_.seam = movable_;
  }

  void Run()
  {
    for (int32_t pass = 0; pass < UntanglePasses; ++pass) {
      bool crossed = false, flipped = false;
      for (int32_t t = 0; t < m_.TriangleCount(); ++t) {
        if (!movable_[size_t(t)] || Crossings(Vertices(t), Corners(m_, t), t, -1) == 0) continue;
        crossed = true;
        for (int32_t k = 0; k < 3; ++k)
          if (FlipHelps(3 * t + k)) {
            m_.FlipEdge(3 * t + k);
            movable_[size_t(t)] = movable_[size_t(m_.edges[size_t(3 * t + k)].e / 3)] = true;
            BuildMovingHierarchy();
            flipped = true;
            break;
          }
      }
      w_.seamClean = !crossed;
      if (!crossed || !flipped || !w_.Step()) return;
    }
  }

private:
  // Group bytes selecting (0) the triangles that may move, or those that may not.
  T1DByteVector Selection(bool moving) const
  {
    T1DByteVector bytes(movable_.size());
    for (size_t t = 0; t < bytes.size(); ++t) bytes[t] = movable_[t] == moving ? 0 : LabelMask;
    return bytes;
  }

  void BuildMovingHierarchy()
  {
    moving_.Clear();
    moving_.SetMaxTrisInLeaf(10);
    moving_.BuildHierarchySelect(m_.edges, m_.vertices, Selection(true), 0, MatrixIdentity4x4D());
  }

  std::array<int32_t, 3> Vertices(int32_t t) const
  {
    return {m_.edges[size_t(3 * t)].v, m_.edges[size_t(3 * t + 1)].v,
            m_.edges[size_t(3 * t + 2)].v};
  }

  TTriangle Position(const std::array<int32_t, 3>& v) const
  {
    TTriangle c;
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& p = m_.vertices[size_t(v[k])];
      c[k] = {p.x, p.y, p.z};
    }
    return c;
  }

  // The triangles that the triangle with vertices v and corners c crosses, leaving out
  // `self` and `other`.
  int32_t Crossings(const std::array<int32_t, 3>& v, const TTriangle& c, int32_t self,
                    int32_t other) const
  {
    int32_t found = 0;
    const auto visit = [&](int32_t g) {
      if (g != self && g != other) found += MeshTrianglesCross(v, c, Vertices(g), Corners(m_, g));
    };
    ForEachBoxCandidate(w_.bv, c, [&](int32_t g) {
      if (!movable_[size_t(g)]) visit(g);
    });
    ForEachBoxCandidate(moving_, c, visit);
    return found;
  }

  // Whether flipping the side of half-edge h (A to B, apexes C and D) gives its two
  // triangles fewer crossings without folding them more sharply; never when C and D are
  // joined already.
  bool FlipHelps(int32_t h) const
  {
    const int32_t g = m_.edges[size_t(h)].e;
    if (g < 0) return false;
    const int32_t t = h / 3, u = g / 3;
    const int32_t B = m_.edges[size_t(h)].v, A = m_.edges[size_t(g)].v;
    const int32_t C = m_.edges[size_t(MeshNext(h))].v, D = m_.edges[size_t(MeshNext(g))].v;
    if (C == D || m_.GetConnectingEdge(C, D, false) >= 0 || m_.GetConnectingEdge(D, C, false) >= 0)
      return false;
    const std::array<int32_t, 3> first{D, C, A}, second{C, D, B};
    const TTriangle cFirst = Position(first), cSecond = Position(second);
    const double foldBefore = VectorDot3D(Normal(Corners(m_, t)), Normal(Corners(m_, u)));
    const double foldAfter = VectorDot3D(Normal(cFirst), Normal(cSecond));
    if (foldAfter < std::min(foldBefore, 0.0)) return false;
    const int32_t before =
        Crossings(Vertices(t), Corners(m_, t), t, u) + Crossings(Vertices(u), Corners(m_, u), t, u);
    return Crossings(first, cFirst, t, u) + Crossings(second, cSecond, t, u) < before;
  }

  TBooleanWork& w_;
  TMeshSurface& m_;
  std::vector<bool> movable_;
  TBoundingVolume moving_;
};

}  // namespace

void UntangleSeam(TBooleanWork& w, size_t firstNew)
{
  TUntangler(w, int32_t(firstNew / 3)).Run();
}

}  // namespace boolean_stages
