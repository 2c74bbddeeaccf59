#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "softbody/softbody_data.h"
#include "softbody/softbody_fixtures.h"

namespace {

// Solves until the displacements stop changing (each call goes on from the last).
void SolveToRest(TSoftBody& body, int maxCalls)
{
  std::vector<double> last;
  for (int call = 0; call < maxCalls; ++call) {
    const TStatus step = body.ImplicitSolveTetraFEM();
    ASSERT_TRUE(step.Ok()) << step.Message();
    if (body.Xg == last) return;
    last = body.Xg;
  }
}

}  // namespace

// The fixture is scipy.sparse's assembly of the textbook element matrices and its direct
// solve (tests/tools/softbody_implicit_fixture.py).
TEST(ImplicitFEM, SystemAndSolutionMatchScipy)
{
  TFixedPullHost host({-3, 0, -7});
  TSoftBody body;
  ASSERT_EQ(body.LoadFromFile(kSoftbodyData + "beam_small.tet", nullptr), 0)
      << body.lastFileStatus.Message();
  std::ifstream in(kSoftbodyData + "beam_small_system.txt");
  size_t n = 0, nnz = 0;
  in >> n >> nnz;
  std::vector<int32_t> rows(nnz), cols(nnz);
  std::vector<double> vals(nnz), x(n);
  for (size_t k = 0; k < nnz; ++k) in >> rows[k] >> cols[k] >> vals[k];
  for (double& v : x) in >> v;
  ASSERT_TRUE(in);

  SolveToRest(body, 200);
  ASSERT_EQ(body.Krows.size(), n + 1);
  ASSERT_EQ(body.Kg.size(), nnz);
  double largest = 0;
  for (double v : vals) largest = std::max(largest, std::fabs(v));
  for (size_t k = 0; k < nnz; ++k) {
    EXPECT_EQ(body.Kcols[k], cols[k]) << k;
    EXPECT_NEAR(body.Kg[k], vals[k], 1e-12 * largest) << k;
  }
  for (size_t r = 0; r < n; ++r)
    for (int32_t k = body.Krows[r]; k < body.Krows[r + 1]; ++k)
      ASSERT_EQ(rows[size_t(k)], int32_t(r));
  double xmax = 0;
  for (double v : x) xmax = std::max(xmax, std::fabs(v));
  for (size_t i = 0; i < n; ++i) EXPECT_NEAR(body.Xg[i], x[i], 1e-8 * xmax) << i;
  // Every free particle sits at its rest position plus its displacement.
  for (size_t i = 0; i < body.vertexAtPos.size(); ++i) {
    const TSBParticle& p = body.vertices[size_t(body.vertexAtPos[i])];
    for (size_t a = 0; a < 3; ++a)
      EXPECT_EQ(p.pos[a], static_cast<float>(double(p.pos0[a]) + body.Xg[3 * i + a]));
  }
  // The set-up read-out: three phases in milliseconds.
  ASSERT_FALSE(host.readouts.empty());
  EXPECT_EQ(std::count(host.readouts[0].begin(), host.readouts[0].end(), ' '), 2);
}

namespace {

// The assembled system x = K^-1 f solved once more, apart from the program's own
// conjugate-gradient solve (checked against scipy above): a banded Cholesky factor, the
// unknowns ordered along the beam so that the band spans about two cross-sections.
std::vector<double> ReferenceSolve(const TSoftBody& body)
{
  const auto n = std::ptrdiff_t(body.Krows.size()) - 1;
  std::vector<std::ptrdiff_t> order(static_cast<size_t>(n), 0), place(static_cast<size_t>(n), 0);
  std::iota(order.begin(), order.end(), 0);
  const auto restX = [&body](std::ptrdiff_t i) {
    return body.vertices[size_t(body.vertexAtPos[size_t(i / 3)])].pos0[0];
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::ptrdiff_t a, std::ptrdiff_t b) { return restX(a) < restX(b); });
  for (std::ptrdiff_t k = 0; k < n; ++k) place[size_t(order[size_t(k)])] = k;
  std::ptrdiff_t band = 0;
  for (std::ptrdiff_t r = 0; r < n; ++r)
    for (int32_t k = body.Krows[size_t(r)]; k < body.Krows[size_t(r) + 1]; ++k)
      band = std::max(band, std::abs(place[size_t(r)] - place[size_t(body.Kcols[size_t(k)])]));
  // Row i of the lower triangle holds columns i - band .. i.
  std::vector<double> L(static_cast<size_t>(n * (band + 1)), 0.0);
  const auto at = [&](std::ptrdiff_t i, std::ptrdiff_t j) -> double& { return L[size_t(i * (band + 1) + i - j)]; };
  for (std::ptrdiff_t r = 0; r < n; ++r)
    for (int32_t k = body.Krows[size_t(r)]; k < body.Krows[size_t(r) + 1]; ++k) {
      const std::ptrdiff_t i = place[size_t(r)], j = place[size_t(body.Kcols[size_t(k)])];
      if (i >= j) at(i, j) = body.Kg[size_t(k)];
    }
  for (std::ptrdiff_t i = 0; i < n; ++i)
    for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - band); j <= i; ++j) {
      double s = at(i, j);
      for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, i - band); k < j; ++k) s -= at(i, k) * at(j, k);
      if (i == j) {
        EXPECT_GT(s, 0) << i;
        at(i, i) = std::sqrt(s);
      } else {
        at(i, j) = s / at(j, j);
      }
    }
  std::vector<double> y(static_cast<size_t>(n));
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    double s = body.Fg[size_t(order[size_t(i)])];
    for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, i - band); k < i; ++k) s -= at(i, k) * y[size_t(k)];
    y[size_t(i)] = s / at(i, i);
  }
  for (std::ptrdiff_t i = n - 1; i >= 0; --i) {
    double s = y[size_t(i)];
    for (std::ptrdiff_t k = i + 1; k <= std::min(n - 1, i + band); ++k) s -= at(k, i) * y[size_t(k)];
    y[size_t(i)] = s / at(i, i);
  }
  std::vector<double> x(static_cast<size_t>(n));
  for (std::ptrdiff_t i = 0; i < n; ++i) x[size_t(order[size_t(i)])] = y[size_t(i)];
  return x;
}

}  // namespace

// A cantilever of 3 x 3 x 24 (b = h = 3, L = 24) made of cubes of six tetrahedra,
// clamped at x = 0, with equal forces f on every free particle: a load per length
// q = f (nodes per cross-section) / (node spacing). Euler-Bernoulli: tip deflection
// q L^4 / (8 E I), I = b h^3 / 12, E = 1. Linear tetrahedra are too stiff in bending
// (shear locking): with 3 and 6 elements across, the deflection falls short by 50 % and
// 23 % (12 across: 8 %, measured once; too slow for the suite). The error shrinks
// faster than the element size, so the first-order extrapolation 2 w(6) - w(3) lies
// above: Euler-Bernoulli (plus about 2 % of shear at L / h = 8) lies between the finer
// mesh and the extrapolation, which is within 6 %.
TEST(ImplicitFEM, CantileverDeflectsAsEulerBernoulliPredicts)
{
  const double f = 1e-6;
  TFixedPullHost host({0, 0, -f});
  std::vector<double> tips;
  double expected = 0;
  for (int cells : {1, 2}) {
    const float h = 1.0f / float(cells);
    const int nx = 24 * cells, ny = 3 * cells;
    TSoftBody body;
    BuildTetraBeam(body, nx, ny, ny, h, true);
    ASSERT_TRUE(body.ImplicitSolveTetraFEM().Ok());
    const std::vector<double> x = ReferenceSolve(body);
    const double L = 24, b = 3, I = b * b * b * b / 12;
    const double q = double(ny + 1) * (ny + 1) * f / double(h);
    expected = q * L * L * L * L / (8 * I);
    double tip = 0;
    int count = 0;
    for (size_t i = 0; i < body.vertexAtPos.size(); ++i)
      if (body.vertices[size_t(body.vertexAtPos[i])].pos0[0] == float(L)) {
        tip -= x[3 * i + 2];
        ++count;
      }
    tips.push_back(tip / count / expected);
  }
  EXPECT_NEAR(tips[0], 0.50, 0.02);
  EXPECT_NEAR(tips[1], 0.78, 0.02);
  EXPECT_LT(tips[1], 1.0);
  EXPECT_GT(2 * tips[1] - tips[0], 1.02);
  EXPECT_LT(2 * tips[1] - tips[0], 1.06);
}

TEST(ImplicitFEM, BodyWithoutFixedParticlesIsRefused)
{
  TFixedPullHost host({0, 0, -1});
  TSoftBody body;
  body.name = "Jaw";
  BuildTetraBeam(body, 2, 1, 1, 1.0f, false);
  const TStatus refused = body.ImplicitSolveTetraFEM();
  EXPECT_EQ(refused.Code(), TStatusCode::InvalidInput);
  EXPECT_EQ(refused.Message(),
            "The soft body \"Jaw\" has no fixed particles: it cannot be simulated.");
  for (const TSBParticle& p : body.vertices) EXPECT_EQ(p.pos, p.pos0);
}

TEST(ImplicitFEM, SeparatePieceWithoutFixedParticlesIsRefused)
{
  // A fixed beam plus a loose copy beside it sharing no particle: the loose piece would
  // float off under the pull.
  TFixedPullHost host({0, 0, -1});
  TSoftBody body, loose;
  body.name = "Jaw";
  BuildTetraBeam(body, 2, 1, 1, 1.0f, true);
  BuildTetraBeam(loose, 2, 1, 1, 1.0f, false);
  const auto offset = static_cast<int32_t>(body.vertices.size());
  for (TSBParticle p : loose.vertices) {
    p.pos[1] += 5;
    p.SaveState();
    body.vertices.push_back(p);
  }
  for (TTetraSoft t : loose.tetras) {
    t.parent = &body;
    for (int32_t& v : t.vIdx) v += offset;
    body.tetras.push_back(t);
  }
  EXPECT_EQ(
      body.ImplicitSolveTetraFEM().Message(),
      "The soft body \"Jaw\" has a separate piece with no fixed particle: it cannot be simulated.");
  for (const TSBParticle& p : body.vertices) EXPECT_EQ(p.pos, p.pos0);

  // Fixing one particle of the loose piece lets it run.
  body.vertices[static_cast<size_t>(offset)].mode = 1;
  const TStatus runs = body.ImplicitSolveTetraFEM();
  EXPECT_TRUE(runs.Ok()) << runs.Message();
}

TEST(ImplicitFEM, EdgeBodies)
{
  {
    // Every particle fixed: nothing to solve, nothing moves.
    TFixedPullHost host({0, 0, -100});
    TSoftBody body;
    BuildTetraBeam(body, 1, 1, 1, 1.0f, false);
    for (TSBParticle& p : body.vertices) p.mode = 1;
    EXPECT_TRUE(body.ImplicitSolveTetraFEM().Ok());
    EXPECT_TRUE(body.Kg.empty());
    EXPECT_EQ(body.Krows, std::vector<int32_t>{0});
    for (const TSBParticle& p : body.vertices) EXPECT_EQ(p.pos, p.pos0);
  }
  {
    // No load: the body stays at rest.
    TFixedPullHost host({0, 0, 0});
    TSoftBody body;
    BuildTetraBeam(body, 3, 1, 1, 1.0f, true);
    EXPECT_TRUE(body.ImplicitSolveTetraFEM().Ok());
    for (const TSBParticle& p : body.vertices) EXPECT_EQ(p.pos, p.pos0);
  }
  {
    // The y component of the load is never applied; reset keeps the starting guess.
    TFixedPullHost host({0, 5, -1});
    TSoftBody body;
    BuildTetraBeam(body, 3, 1, 1, 1.0f, true);
    EXPECT_TRUE(body.ImplicitSolveTetraFEM().Ok());
    for (size_t i = 0; i < body.vertexAtPos.size(); ++i) EXPECT_EQ(body.Fg[3 * i + 1], 0.0);
    const std::vector<double> guess = body.Xg;
    body.ResetShape();
    EXPECT_FALSE(body.isReadyForFEM);
    EXPECT_EQ(body.Xg, guess);
  }
}

// A dense assembly would need 72 F^2 bytes (about 7 GB here).
TEST(ImplicitFEM, TenThousandParticlesAssembleSparsely)
{
  TFixedPullHost host({0, 0, -1});
  TSoftBody body;
  BuildTetraBeam(body, 30, 20, 15, 1.0f, true);
  ASSERT_GE(body.vertices.size(), 10000u);
  ASSERT_TRUE(body.PrepareImplicitSolveTetraFEM().Ok());
  EXPECT_EQ(body.Krows.size(), 3 * size_t(body.freeVertices) + 1);
  // At most 15 neighbours (itself included) of 3 x 3 entries per particle in this mesh.
  EXPECT_LE(body.Kg.size(), size_t(body.freeVertices) * 15 * 9);
  EXPECT_TRUE(body.ImplicitSolveTetraFEM().Ok());
}

// A body of hexahedra has no stiffness here: the solve stops at once and every particle
// stays at its rest position plus the displacement kept from before.
TEST(ImplicitFEM, HexahedraKeepTheirStoredDisplacement)
{
  TFixedPullHost host({-20, 0, -100});
  TSoftBody body;
  BuildUnitCube(body);
  body.Xg.assign(24, 0.25);
  ASSERT_TRUE(body.ImplicitSolveTetraFEM().Ok());
  EXPECT_TRUE(body.Kg.empty());
  EXPECT_EQ(body.Krows, std::vector<int32_t>(25, 0));
  EXPECT_EQ(body.Xg, std::vector<double>(24, 0.25));
  for (const TSBParticle& p : body.vertices)
    for (size_t a = 0; a < 3; ++a) EXPECT_EQ(p.pos[a], p.pos0[a] + 0.25f);
}

// One tetrahedron with corner 0 fixed, and a second on the same corners whose only
// stiffness is the first's coupling of corners 1 and 2, negated: those entries sum to
// exactly 0 and are left out, the others stay as the first tetrahedron has them.
TEST(ImplicitFEM, EntriesThatSumToZeroAreNotStored)
{
  TFixedPullHost host({0, 0, 0});
  const std::array<vector3, 4> corners{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  TSoftBody alone, cancelled;
  for (TSoftBody* body : {&alone, &cancelled}) {
    body->vertices.assign(4, TSBParticle{});
    for (size_t k = 0; k < 4; ++k) {
      body->vertices[k].pos = corners[k];
      body->vertices[k].mode = k == 0 ? 1 : 0;
      body->vertices[k].SaveState();
    }
    TTetraSoft t;
    t.parent = body;
    t.SetVertices(0, 1, 2, 3);
    ASSERT_TRUE(t.InitializeRest());
    body->tetras = {t};
  }
  TTetraSoft coupling = cancelled.tetras[0];
  for (size_t a = 0; a < 4; ++a)
    for (size_t b = 0; b < 4; ++b)
      for (double& e : coupling.KStiffness[a][b])
        e = (a == 1 && b == 2) || (a == 2 && b == 1) ? -e : 0.0;
  cancelled.tetras.push_back(coupling);
  ASSERT_TRUE(alone.PrepareImplicitSolveTetraFEM().Ok());
  ASSERT_TRUE(cancelled.PrepareImplicitSolveTetraFEM().Ok());

  // Free numbers 0, 1, 2 are particles 1, 2, 3: the coupling is rows 0-2 x columns 3-5
  // and rows 3-5 x columns 0-2.
  const auto coupled = [](int32_t row, int32_t col) {
    return (row < 3 && col >= 3 && col < 6) || (row >= 3 && row < 6 && col < 3);
  };
  size_t couplingEntries = 0;
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t k = alone.Krows[size_t(r)]; k < alone.Krows[size_t(r) + 1]; ++k)
      couplingEntries += coupled(r, alone.Kcols[size_t(k)]);
  ASSERT_GT(couplingEntries, 0u);
  ASSERT_EQ(cancelled.Krows.size(), 10u);
  EXPECT_EQ(cancelled.Kg.size() + couplingEntries, alone.Kg.size());
  std::vector<double> kept;
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t k = cancelled.Krows[size_t(r)]; k < cancelled.Krows[size_t(r) + 1]; ++k)
      EXPECT_FALSE(coupled(r, cancelled.Kcols[size_t(k)])) << r;
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t k = alone.Krows[size_t(r)]; k < alone.Krows[size_t(r) + 1]; ++k)
      if (!coupled(r, alone.Kcols[size_t(k)])) kept.push_back(alone.Kg[size_t(k)]);
  EXPECT_EQ(cancelled.Kg, kept);
}

// Fifty iterations do not settle a slender beam: each idle call goes on from the last
// solution and comes closer to the resting shape.
TEST(ImplicitFEM, EachCallGoesOnFromTheLastSolution)
{
  TFixedPullHost host({0, 0, -100});
  TSoftBody body;
  BuildTetraBeam(body, 12, 1, 1, 1.0f, true);
  std::vector<std::vector<double>> calls;
  for (int call = 0; call < 2; ++call) {
    ASSERT_TRUE(body.ImplicitSolveTetraFEM().Ok());
    calls.push_back(body.Xg);
  }
  SolveToRest(body, 500);
  const auto distance = [&body](const std::vector<double>& x) {
    double d = 0;
    for (size_t i = 0; i < x.size(); ++i) d += (x[i] - body.Xg[i]) * (x[i] - body.Xg[i]);
    return std::sqrt(d);
  };
  EXPECT_GT(distance(calls[0]), 0.01 * distance(std::vector<double>(body.Xg.size(), 0.0)));
  EXPECT_LT(distance(calls[1]), distance(calls[0]));
}
