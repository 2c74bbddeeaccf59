// Settling the Float positions of the points a boolean built where the surfaces meet. Each is
// rounded to the nearest Float; where that makes a face through it (around a face thin at
// Float resolution) pass through another face nearby (one sharing a vertex with its faces'
// ring), the other corners of the Float cell around its exact position are tried, and the one
// with the fewest crossings around it is kept. Crossings are decided by exact signs.

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/solid/boolean_arrangement.h"
#include "mesh/solid/boolean_rounding.h"
#include "mesh/solid/boolean_stages.h"
#include "mesh/solid/self_crossings.h"

namespace boolean_cut {

namespace {

// Rounds of trying that follow one another while they remove crossings, and the vertices a
// round tries at most: more mean surfaces within rounding of each other, which no choice of
// Floats keeps apart.
constexpr int32_t SettlingRounds = 4;
constexpr size_t SettledPerRound = 256;
// A face lower than this many Float steps of its coordinates can fold when a corner rounds.
constexpr double ThinInSteps = 4096;

// The distance between neighbouring Floats at the largest coordinate of p.
double FloatStep(const vectord3& p)
{
  const auto f = float(std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}));
  return double(std::nextafter(f, std::numeric_limits<float>::max())) - double(f);
}

class TSettler {
public:
  TSettler(TMeshVertexArray& vertices, const TMeshEdgeArray& edges, const std::vector<vectord3>& exact,
           const std::vector<bool>& built)
      : v_(vertices), e_(edges), exact_(exact), built_(built)
  {}

  void Run()
  {
    for (int32_t round = 0; round < SettlingRounds; ++round) {
      if (!LongProcessGoOn()) throw TCutStopped{};
      Build();
      const std::vector<int32_t> moving = VerticesOfCrossings();
      if (moving.empty() || moving.size() > SettledPerRound) return;
      bool moved = false;
      for (int32_t v : moving) moved = Settle(v) || moved;
      if (!moved) return;
    }
  }

private:
  std::array<int32_t, 3> Vertices(int32_t t) const
  {
    return {e_[size_t(3 * t)].v, e_[size_t(3 * t + 1)].v, e_[size_t(3 * t + 2)].v};
  }
  std::array<vectord3, 3> Positions(const std::array<int32_t, 3>& c) const
  {
    std::array<vectord3, 3> p;
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& x = v_[size_t(c[k])];
      p[k] = {x.x, x.y, x.z};
    }
    return p;
  }

  // The faces around the built vertices of thin faces (only they can fold when a corner
  // rounds, with the faces around it), and the hierarchy over the faces that share a vertex
  // with them: a Float step of a vertex can fold its faces only onto faces that close.
  void Build()
  {
    const auto faces = int32_t(e_.size() / 3);
    if (faces_.empty()) {
      std::vector<bool> onThin(v_.size(), false);
      for (int32_t t = 0; t < faces; ++t) {
        const std::array<int32_t, 3> c = Vertices(t);
        if (!built_[size_t(c[0])] && !built_[size_t(c[1])] && !built_[size_t(c[2])]) continue;
        if (!Thin(Positions(c))) continue;
        for (int32_t v : c) onThin[size_t(v)] = built_[size_t(v)];
      }
      faces_.assign(v_.size(), {});
      for (int32_t t = 0; t < faces; ++t)
        for (int32_t c : Vertices(t))
          if (onThin[size_t(c)]) faces_[size_t(c)].push_back(t);
      std::vector<bool> ring(v_.size(), false);
      for (size_t v = 0; v < v_.size(); ++v)
        for (int32_t t : faces_[v])
          for (int32_t c : Vertices(t)) ring[size_t(c)] = true;
      near_.assign(size_t(faces), boolean_stages::LabelMask);
      for (int32_t t = 0; t < faces; ++t)
        for (int32_t c : Vertices(t))
          if (ring[size_t(c)]) near_[size_t(t)] = 0;
    }
    bv_.Clear();
    bv_.SetMaxTrisInLeaf(10);
    bv_.BuildHierarchySelect(e_, v_, near_, 0, MatrixIdentity4x4D());
  }

  static bool Thin(const std::array<vectord3, 3>& p)
  {
    double longest = 0;
    for (size_t k = 0; k < 3; ++k) longest = std::max(longest, VectorLength3D(VectorSub3D(p[(k + 1) % 3], p[k])));
    const double twiceArea = VectorLength3D(VectorCross3D(VectorSub3D(p[1], p[0]), VectorSub3D(p[2], p[0])));
    const double step = std::max({FloatStep(p[0]), FloatStep(p[1]), FloatStep(p[2])});
    return !(twiceArea > ThinInSteps * step * longest);
  }

  // The faces that face t crosses, the box of t widened by `slack` (the hierarchy's boxes
  // were made before the last moves).
  int32_t CrossingsOf(int32_t t, double slack) const
  {
    const std::array<int32_t, 3> c = Vertices(t);
    const std::array<vectord3, 3> p = Positions(c);
    vectord3 lo = p[0], hi = p[0];
    for (size_t k = 1; k < 3; ++k)
      for (size_t a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[k][a]), hi[a] = std::max(hi[a], p[k][a]);
    for (size_t a = 0; a < 3; ++a) lo[a] -= slack, hi[a] += slack;
    int32_t found = 0;
    ForEachTriangleInBox(bv_, lo, hi, [&](int32_t g) {
      if (g != t) found += MeshTrianglesCross(c, p, Vertices(g), Positions(Vertices(g)));
    });
    return found;
  }

  // The built vertices of faces that cross another face, each face asked once.
  std::vector<int32_t> VerticesOfCrossings() const
  {
    std::vector<bool> seen(v_.size(), false), asked(e_.size() / 3, false);
    std::vector<int32_t> found;
    for (size_t v = 0; v < v_.size(); ++v) {
      for (int32_t t : faces_[v]) {
        if (asked[size_t(t)]) continue;
        asked[size_t(t)] = true;
        if (CrossingsOf(t, 0) == 0) continue;
        for (int32_t c : Vertices(t))
          if (built_[size_t(c)] && !seen[size_t(c)]) seen[size_t(c)] = true, found.push_back(c);
      }
    }
    return found;
  }

  int32_t CrossingsAround(int32_t v, double slack) const
  {
    int32_t n = 0;
    for (int32_t t : faces_[size_t(v)]) n += CrossingsOf(t, slack);
    return n;
  }

  // Tries the corners of the Float cell around v's exact position; true when v moved.
  bool Settle(int32_t v)
  {
    TMeshVertex& p = v_[size_t(v)];
    const vectord3& x = exact_[size_t(v)];
    std::array<std::array<float, 2>, 3> choice;
    double slack = 0;
    for (size_t k = 0; k < 3; ++k) {
      const auto f = float(x[k]);
      const float other = double(f) <= x[k] ? std::nextafter(f, std::numeric_limits<float>::max())
                                             : std::nextafter(f, std::numeric_limits<float>::lowest());
      choice[k] = {f, other};
      slack = std::max(slack, 2 * std::fabs(double(other) - double(f)));
    }
    const std::array<float, 3> was{p.x, p.y, p.z};
    std::array<float, 3> best = was;
    int32_t fewest = CrossingsAround(v, slack);
    for (int corner = 0; corner < 8 && fewest > 0; ++corner) {
      const std::array<float, 3> at{choice[0][corner & 1], choice[1][(corner >> 1) & 1], choice[2][(corner >> 2) & 1]};
      if (at == was) continue;
      p.x = at[0], p.y = at[1], p.z = at[2];
      const int32_t n = CrossingsAround(v, slack);
      if (n < fewest) fewest = n, best = at;
    }
    p.x = best[0], p.y = best[1], p.z = best[2];
    return best != was;
  }

  TMeshVertexArray& v_;
  const TMeshEdgeArray& e_;
  const std::vector<vectord3>& exact_;
  const std::vector<bool>& built_;
  TBoundingVolume bv_;
  std::vector<std::vector<int32_t>> faces_;  // per built vertex of a thin face
  T1DByteVector near_;  // 0 for the faces the hierarchy holds
};

}  // namespace

void SettleRounding(TMeshVertexArray& vertices, const TMeshEdgeArray& edges, const std::vector<vectord3>& exact,
                    const std::vector<bool>& built)
{
  if (std::none_of(built.begin(), built.end(), [](bool b) { return b; })) return;
  TSettler(vertices, edges, exact, built).Run();
}

}  // namespace boolean_cut
