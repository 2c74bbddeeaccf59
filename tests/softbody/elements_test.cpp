#include <algorithm>
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "softbody/softbody_fixtures.h"

namespace {

// The unit corner tetrahedron as a body of its own.
void BuildCorner(TSoftBody& body)
{
  const std::array<vector3, 4> p{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  body.vertices.assign(4, TSBParticle{});
  for (size_t k = 0; k < 4; ++k) {
    body.vertices[k].pos = p[k];
    body.vertices[k].SaveState();
  }
  TTetraSoft t;
  t.parent = &body;
  t.SetVertices(0, 1, 2, 3);
  ASSERT_TRUE(t.InitializeRest());
  body.tetras = {t};
}

}  // namespace

TEST(TetraSoft, UnitCornerStiffnessIsVolumeTimesBtDB)
{
  TSoftBody body;
  BuildCorner(body);
  const TTetraSoft& t = body.tetras[0];
  EXPECT_NEAR(t.Sxx[0][0], 0.747126, 1e-6);
  EXPECT_NEAR(t.Sxx[0][1], -0.632184, 1e-6);
  EXPECT_NEAR(t.Sxx[0][2], -0.057471, 1e-6);
  EXPECT_NEAR(t.Sxx[0][3], -0.057471, 1e-6);

  // Independent form: linear shape functions 1-x-y-z, x, y, z; Voigt order
  // xx, yy, zz, xy, yz, zx with engineering shears.
  const double nu = double(0.45f);
  const double lam = nu / ((1 + nu) * (1 - 2 * nu)), mu = 1 / (2 * (1 + nu));
  double D[6][6] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) D[i][j] = lam;
    D[i][i] += 2 * mu;
    D[i + 3][i + 3] = mu;
  }
  const double g[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double B[6][12] = {};
  for (int k = 0; k < 4; ++k) {
    B[0][3 * k] = g[k][0];
    B[1][3 * k + 1] = g[k][1];
    B[2][3 * k + 2] = g[k][2];
    B[3][3 * k] = g[k][1], B[3][3 * k + 1] = g[k][0];
    B[4][3 * k + 1] = g[k][2], B[4][3 * k + 2] = g[k][1];
    B[5][3 * k] = g[k][2], B[5][3 * k + 2] = g[k][0];
  }
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) {
      double k = 0;
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) k += B[i][r] * D[i][j] * B[j][c];
      k /= 6;
      const auto& block = t.KStiffness[size_t(r / 3)][size_t(c / 3)];
      EXPECT_NEAR(block[size_t(3 * (r % 3) + c % 3)], k, 1e-12) << r << "," << c;
    }
}

TEST(TetraSoft, ForcesOfOneDisplacedCornerSumToZero)
{
  TSoftBody body;
  BuildCorner(body);
  body.vertices[1].pos[0] += 0.1f;
  TTetraSoft& t = body.tetras[0];
  t.ComputeForcesStiffness();
  const std::array<vectord3, 4> expected{
      {{0.063218, 0.051724, 0.051724}, {-0.063218, 0, 0}, {0, -0.051724, 0}, {0, 0, -0.051724}}};
  vectord3 sum{0, 0, 0};
  for (size_t k = 0; k < 4; ++k)
    for (size_t a = 0; a < 3; ++a) {
      EXPECT_NEAR(t.forces[k][a], expected[k][a], 2e-6) << k << " " << a;
      sum[a] += t.forces[k][a];
    }
  for (double s : sum) EXPECT_NEAR(s, 0, 1e-12);

  // Transferring adds: twice gives twice.
  t.TransferForcesToParticles();
  t.TransferForcesToParticles();
  EXPECT_NEAR(body.vertices[1].force[0], 2 * t.forces[1][0], 1e-15);
}

// The nonlinear forces of a corner stretched by 0.1 along x, worked by hand: F = diag(1.1,
// 1, 1), E_xx = (0.2 + 0.01) / 2 = 0.105, S = (3.7931 E_xx, 3.1034 E_xx, 3.1034 E_xx) on
// the diagonal, each corner taking a sixth of S times the summed outward area vectors of
// its three faces. A rigid quarter turn gives none; a tiny displacement gives the linear
// forces.
TEST(TetraSoft, GreenStrainForces)
{
  TSoftBody body;
  BuildCorner(body);
  TTetraSoft& t = body.tetras[0];
  t.ComputeForces();
  for (const vectord3& f : t.forces)
    for (double c : f) EXPECT_NEAR(c, 0, 1e-12) << "rest shape";
  body.vertices[1].pos[0] += 0.1f;
  t.ComputeForces();
  const double sxx = 0.39827586, syy = 0.32586207;
  const std::array<vectord3, 4> expected{{{sxx / 6, 1.1 * syy / 6, 1.1 * syy / 6},
                                          {-sxx / 6, 0, 0},
                                          {0, -1.1 * syy / 6, 0},
                                          {0, 0, -1.1 * syy / 6}}};
  for (size_t k = 0; k < 4; ++k)
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(t.forces[k][a], expected[k][a], 1e-6) << k << " " << a;

  for (size_t k = 0; k < 4; ++k) {
    const vector3 r = body.vertices[k].pos0;
    body.vertices[k].pos = {-r[1] + 2, r[0], r[2] - 1};
  }
  t.ComputeForces();
  for (const vectord3& f : t.forces)
    for (double c : f) EXPECT_NEAR(c, 0, 1e-6) << "quarter turn";

  for (size_t k = 0; k < 4; ++k) body.vertices[k].pos = body.vertices[k].pos0;
  body.vertices[2].pos = {0.0003f, 1.0002f, -0.0001f};
  t.ComputeForces();
  const std::array<vectord3, 4> nonlinear = t.forces;
  t.ComputeForcesStiffness();
  for (size_t k = 0; k < 4; ++k)
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(nonlinear[k][a], t.forces[k][a], 2e-6) << k << " " << a;
}

TEST(TetraSoft, CommonTranslationGivesNoForce)
{
  TSoftBody body;
  BuildCorner(body);
  for (TSBParticle& p : body.vertices) p.pos = {p.pos[0] + 3, p.pos[1] - 1, p.pos[2] + 0.5f};
  body.tetras[0].ComputeForcesStiffness();
  for (const vectord3& f : body.tetras[0].forces)
    for (double c : f) EXPECT_NEAR(c, 0, 1e-6);
}

TEST(TetraSoft, InvertedOrFlatElementIsRefused)
{
  TSoftBody body;
  BuildCorner(body);
  TTetraSoft t = body.tetras[0];
  t.SetVertices(0, 1, 3, 2);
  EXPECT_FALSE(t.InitializeRest());
  body.vertices[3].pos = {0.5f, 0.5f, 0};
  t.SetVertices(0, 1, 2, 3);
  EXPECT_FALSE(t.InitializeRest());
  // A corner that is not a number gives a volume that is none: refused too, rather than
  // a stiffness of NaN that would spread through the body.
  body.vertices[3].pos = {0, 0, std::numeric_limits<float>::quiet_NaN()};
  t.Sxx[0][0] = 7;
  EXPECT_FALSE(t.InitializeRest());
  EXPECT_EQ(t.Sxx[0][0], 7);
}

TEST(TetraSoft, DrawsFacesShrunkAboutTheCentroidWithOutwardNormals)
{
  TSoftBody body;
  BuildCorner(body);
  TV3Array triangles;
  body.tetras[0].DrawOgl(triangles);
  ASSERT_EQ(triangles.size(), 24u);
  const auto& n = body.tetras[0].normv;
  EXPECT_EQ(n[0], (vector3{0, 0, -1}));
  EXPECT_EQ(n[1], (vector3{0, -1, 0}));
  EXPECT_EQ(n[2], (vector3{1, 1, 1}));
  EXPECT_EQ(n[3], (vector3{-1, 0, 0}));
  // Face 0 is (2, 1, 0): its second corner is vertex 1 drawn at c + 0.75 (p1 - c).
  EXPECT_FLOAT_EQ(triangles[2][0], 0.8125f);
  EXPECT_FLOAT_EQ(triangles[2][1], 0.0625f);
  EXPECT_FLOAT_EQ(triangles[2][2], 0.0625f);
}

TEST(HexaSoft, UnitCubeRestValues)
{
  TSoftBody body;
  BuildUnitCube(body);
  const THexaSoft& h = body.hexas[0];
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(h.kLength[i], 1.0f);
    EXPECT_FLOAT_EQ(h.kAngle[i], 0.0f);
  }
  for (float d : h.baryDist) EXPECT_NEAR(d, 0.866025, 1e-6);
  body.hexas[0].ComputeForces();
  for (const vectord3& f : body.hexas[0].forces)
    for (double c : f) EXPECT_NEAR(c, 0, 1e-6);
}

TEST(HexaSoft, StretchedAndMovingCubeForces)
{
  struct TCase {
    const char* what;
    bool moveFaceX;  // vertices 1, 2, 5, 6 displaced by +0.1 along x
    bool velocityX;  // vertices 1, 2, 5, 6 moving at (1, 0, 0)
    vectord3 at0, at1;
  };
  const TCase cases[] = {
      {"stretched", true, false, {0.6363, 0.4990, 0.4990}, {-0.6363, 0.4990, 0.4990}},
      {"moving", false, true, {15.8333, 8.3333, 8.3333}, {-15.8333, 8.3333, 8.3333}},
  };
  for (const TCase& c : cases) {
    TSoftBody body;
    BuildUnitCube(body);
    for (size_t k : {1, 2, 5, 6}) {
      if (c.moveFaceX) body.vertices[k].pos[0] += 0.1f;
      if (c.velocityX) body.vertices[k].vel = {1, 0, 0};
    }
    THexaSoft& h = body.hexas[0];
    h.ComputeForces();
    vectord3 sum{0, 0, 0};
    for (size_t a = 0; a < 3; ++a) {
      EXPECT_NEAR(h.forces[0][a], c.at0[a], 1e-4) << c.what;
      EXPECT_NEAR(h.forces[1][a], c.at1[a], 1e-4) << c.what;
      for (const vectord3& f : h.forces) sum[a] += f[a];
    }
    for (double s : sum) EXPECT_NEAR(s, 0, 1e-5) << c.what;
  }
}

// The undamped forces equal the damped ones at rest velocity and ignore any velocity.
TEST(HexaSoft, StaticForcesLeaveOutTheDamping)
{
  TSoftBody body;
  BuildUnitCube(body);
  for (size_t k : {1, 2, 5, 6}) {
    body.vertices[k].pos[0] += 0.1f;
    body.vertices[k].vel = {1, 0, 0};
  }
  THexaSoft& h = body.hexas[0];
  h.ComputeStaticForces();
  const vectord3 at0{0.6363, 0.4990, 0.4990}, at1{-0.6363, 0.4990, 0.4990};
  for (size_t a = 0; a < 3; ++a) {
    EXPECT_NEAR(h.forces[0][a], at0[a], 1e-4);
    EXPECT_NEAR(h.forces[1][a], at1[a], 1e-4);
  }
}

// The top of the unit cube sheared by 0.2 along y tilts axis 2 to (0, 0.2, 1) and leaves
// axes 0 and 1 square to it and to each other: only the spring of the angle between axes 1
// and 2 acts, f = -10 * 0.2 / sqrt 1.04, pushing the faces of axis 1 along axis 2 and
// those of axis 2 along axis 1, a quarter to each corner, against the shear.
TEST(HexaSoft, ShearOfTwoAxesIsResistedByTheirAngleSpring)
{
  TSoftBody body;
  BuildUnitCube(body);
  for (size_t k = 4; k < 8; ++k) body.vertices[k].pos[1] += 0.2f;
  THexaSoft& h = body.hexas[0];
  h.ComputeStaticForces();
  const std::array<vectord3, 8> with = h.forces;
  h.kStiff[5] = 0;
  h.ComputeStaticForces();
  const double f = -10 * 0.2 / std::sqrt(1.04);
  const double alongAxis2 = 0.25 * f / std::sqrt(1.04), alongAxis1 = 0.25 * f;
  // Per corner: +1 or -1 on the faces of axis 1 (2 and 3), and on those of axis 2 (4, 5).
  const std::array<std::array<int, 2>, 8> sides{
      {{-1, -1}, {-1, -1}, {1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, 1}, {1, 1}}};
  for (size_t k = 0; k < 8; ++k) {
    const vectord3 want{0, sides[k][0] * alongAxis2 * 0.2 + sides[k][1] * alongAxis1,
                        sides[k][0] * alongAxis2};
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(with[k][a] - h.forces[k][a], want[a], 1e-5) << k << " " << a;
  }
  EXPECT_LT(with[6][1] - h.forces[6][1], 0) << "the top is pushed back";
}

TEST(TetraSoft, ClearForcesZeroesAllTwelve)
{
  TTetraSoft t;
  t.forces[3] = {1, 2, 3};
  t.forces[0] = {-4, 0, 5};
  t.ClearForces();
  for (const vectord3& f : t.forces) EXPECT_EQ(f, (vectord3{0, 0, 0}));
}

TEST(HexaSoft, CommonVelocityIsNotDamped)
{
  TSoftBody body;
  BuildUnitCube(body);
  for (TSBParticle& p : body.vertices) p.vel = {0.3f, -2, 1};
  body.hexas[0].ComputeForces();
  for (const vectord3& f : body.hexas[0].forces)
    for (double c : f) EXPECT_NEAR(c, 0, 1e-5);
}

// The element's force on corner k goes to the particle vIdx[k] and adds to what it holds:
// with the particles stored in reverse order, two transfers give each twice its corner's.
TEST(HexaSoft, TransferAddsEachCornerForceToItsParticle)
{
  TSoftBody body;
  BuildUnitCube(body);
  std::reverse(body.vertices.begin(), body.vertices.end());
  THexaSoft& h = body.hexas[0];
  for (size_t k = 0; k < 8; ++k) h.vIdx[k] = int32_t(7 - k);
  h.InitializeRest();
  for (size_t k : {1, 2, 5, 6}) body.vertices[7 - k].pos[0] += 0.1f;
  h.ComputeStaticForces();
  EXPECT_NEAR(h.forces[0][0], 0.6363, 1e-4) << "corner 0 as in the unit cube";
  h.TransferForcesToParticles();
  h.TransferForcesToParticles();
  for (size_t k = 0; k < 8; ++k)
    for (size_t a = 0; a < 3; ++a)
      EXPECT_DOUBLE_EQ(body.vertices[7 - k].force[a], 2 * h.forces[k][a]) << k << " " << a;
}
