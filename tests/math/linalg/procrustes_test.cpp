#include "math/linalg/procrustes.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "linalg_fixture.h"

namespace {

double Norm(const T2DRealArray& m)
{
  double s = 0;
  for (const auto& row : m)
    for (double v : row) s += v * v;
  return std::sqrt(s);
}

const T2DRealArray kTriangle2D{{0, 0}, {4, 0}, {1, 3}, {-1, 2}};
const T2DRealArray kSolid3D{{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 1, 1}};

}  // namespace

TEST(ProcrustesFit, MatchesScipyStandardisedConfigurations)
{
  // scipy scales the fitted configuration by the optimal factor; ours has unit size.
  for (const char* name : {"proc2", "proc3"}) {
    SCOPED_TRACE(name);
    T2DRealArray a = LinalgFixture(std::string(name) + "_a");
    T2DRealArray b = LinalgFixture(std::string(name) + "_b");
    const T2DRealArray fitA = LinalgFixture(std::string(name) + "_fit_a");
    T2DRealArray fitB = LinalgFixture(std::string(name) + "_fit_b");
    const double nb = Norm(fitB);
    for (auto& row : fitB)
      for (double& v : row) v /= nb;
    T2DRealArray r;
    double sizeA, sizeB;
    ProcrustesFit(a, b, r, sizeA, sizeB, 0);
    ExpectMatrixNear(a, fitA, 1e-12);
    ExpectMatrixNear(b, fitB, 1e-12);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_GT(RealMatrixDeterminant({{r[0][0], r[0][1], r[0][2]},
                                     {r[1][0], r[1][1], r[1][2]},
                                     {r[2][0], r[2][1], r[2][2]}}) +
                  (a[0].size() == 2 ? 1 : 0),
              0.5);
  }
}

TEST(ProcrustesFit, RotatedScaledCopyFitsBackOntoTheReference)
{
  const double t = M_PI / 6, c = std::cos(t), s = std::sin(t);
  T2DRealArray a = kTriangle2D, b;
  for (const auto& p : kTriangle2D)
    b.push_back({2 * (p[0] * c - p[1] * s) + 5, 2 * (p[0] * s + p[1] * c) - 1});
  T2DRealArray r;
  double sizeA, sizeB;
  ProcrustesFit(a, b, r, sizeA, sizeB, 0);
  EXPECT_NEAR(sizeB, 2 * sizeA, 1e-12);
  ExpectMatrixNear(b, a, 1e-12);
  EXPECT_NEAR(Norm(a), 1.0, 1e-12);
  // b = a*Rot + t, so R undoes the rotation; a 2D fit leaves row 2 and column 2 zero.
  ExpectMatrixNear({r[0], r[1], r[2]}, {{c, -s, 0}, {s, c, 0}, {0, 0, 0}}, 1e-12);
  EXPECT_NEAR(r[3][0], 5 + 2 * (c - 1.25 * s), 1e-12);  // centroid of B as passed
  EXPECT_EQ(r[4], (T1DRealVector{1.0, 1.25, 0.0}));  // centroid of A
}

// Squares and products of coordinates below 1e-154 or above 1e154 leave the double
// range; such configurations must fit exactly like their unit-sized copies, also near
// the ends of the range, where the scaling power of two is itself out of range.
TEST(ProcrustesFit, TinyAndHugeConfigurationsFitLikeOrdinaryOnes)
{
  const double t = M_PI / 6, c = std::cos(t), s = std::sin(t);
  for (double scale : {1e-170, 1e170, 1e-305, 1e300}) {
    for (int32_t options : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " options " << options);
      T2DRealArray a, b, r;
      for (const auto& p : kTriangle2D) {
        a.push_back({p[0] * scale, p[1] * scale});
        b.push_back(
            {(2 * (p[0] * c - p[1] * s) + 5) * scale, (2 * (p[0] * s + p[1] * c) - 1) * scale});
      }
      double sizeA = 0, sizeB = 0;
      ProcrustesFit(a, b, r, sizeA, sizeB, options);
      // Offsets from the centroid (1, 1.25): (-1, -1.25), (3, -1.25), (0, 1.75), (-2, 0.75).
      const double unitSizeA = std::sqrt(20.75);
      EXPECT_NEAR(sizeA / (unitSizeA * scale), 1.0, 1e-12);
      EXPECT_NEAR(sizeB / (2 * unitSizeA * scale), 1.0, 1e-12);
      ASSERT_EQ(r.size(), 5u);
      ExpectMatrixNear({r[0], r[1]}, {{c, -s, 0}, {s, c, 0}}, 1e-12);
      const double unit = options == 0 ? 1.0 : sizeA;  // both at unit size, or at A's size
      for (size_t i = 0; i < a.size(); ++i)
        for (int j = 0; j < 2; ++j)
          EXPECT_NEAR(b[i][j] / unit, a[i][j] / unit, 1e-12) << i << "," << j;
    }
  }
}

TEST(ProcrustesFit, MirrorImageGetsAProperRotation)
{
  T2DRealArray a = kSolid3D, b = kSolid3D;
  for (auto& p : b) p[0] = -p[0];
  T2DRealArray r;
  double sizeA, sizeB;
  ProcrustesFit(a, b, r, sizeA, sizeB, 0);
  EXPECT_NEAR(RealMatrixDeterminant({r[0], r[1], r[2]}), 1.0, 1e-12);
}

TEST(ProcrustesFit, FlatConfigurationStaysInItsPlane)
{
  T2DRealArray a, b;
  for (const auto& p : kTriangle2D) {
    a.push_back({p[0], p[1], 0});
    b.push_back({-p[0] + 0.1 * p[1], p[1], 0});  // mirrored in x: best 2D fit is a reflection
  }
  T2DRealArray r;
  double sizeA, sizeB;
  ProcrustesFit(a, b, r, sizeA, sizeB, 0);
  EXPECT_EQ(r[2], (T1DRealVector{0, 0, 1}));
  EXPECT_EQ(r[0][2], 0);
  EXPECT_EQ(r[1][2], 0);
  for (const auto& p : b) EXPECT_EQ(p[2], 0);
  EXPECT_NEAR(RealMatrixDeterminant({r[0], r[1], r[2]}), 1.0, 1e-12);
}

TEST(ProcrustesFit, OptionsForSizeAndPosition)
{
  // A rigid motion of the reference.
  const double t = 0.4, c = std::cos(t), s = std::sin(t);
  T2DRealArray moved;
  for (const auto& p : kSolid3D)
    moved.push_back({p[0] * c - p[1] * s + 2, p[0] * s + p[1] * c, p[2] - 3});
  const vectord3 centroid{0.8, 0.6, 0.4};
  struct Case {
    int32_t options;
    bool unitSize;  // A and B end at unit size
    bool bAtCentroid;  // B ends around A's original centroid
    bool aAtCentroid;  // A ends around its original centroid
  };
  for (const Case& k : {Case{6, false, false, false}, Case{1, true, true, false},
                        Case{9, true, true, true}, Case{2, false, false, false}}) {
    SCOPED_TRACE(k.options);
    T2DRealArray a = kSolid3D, b = moved, r;
    double sizeA, sizeB;
    ProcrustesFit(a, b, r, sizeA, sizeB, k.options);
    EXPECT_NEAR(sizeA, sizeB, 1e-12);
    T2DRealArray expectA = kSolid3D, expectB = kSolid3D;
    for (size_t i = 0; i < expectA.size(); ++i)
      for (int j = 0; j < 3; ++j) {
        const double centred = (kSolid3D[i][j] - centroid[j]) / (k.unitSize ? sizeA : 1.0);
        expectA[i][j] = centred + (k.aAtCentroid ? centroid[j] : 0.0);
        expectB[i][j] = centred + (k.bAtCentroid ? centroid[j] : 0.0);
      }
    ExpectMatrixNear(a, expectA, 1e-12);
    ExpectMatrixNear(b, expectB, 1e-12);
  }
}

TEST(ProcrustesFit, DegenerateAndInvalidInput)
{
  T2DRealArray a = kTriangle2D, b(4, T1DRealVector{3, 3}), r{{7}};
  double sizeA = -1, sizeB = -1;
  ProcrustesFit(a, b, r, sizeA, sizeB, 0);
  EXPECT_EQ(sizeB, 0);
  EXPECT_GT(sizeA, 0);
  EXPECT_EQ(r, (T2DRealArray{{7}}));  // untouched
  EXPECT_EQ(b, T2DRealArray(4, T1DRealVector{0, 0}));

  T2DRealArray none, none2;
  ProcrustesFit(none, none2, r, sizeA, sizeB, 0);
  EXPECT_EQ(sizeA, 0);

  T2DRealArray fewer{{0, 0}, {1, 0}}, four(2, T1DRealVector(4, 1.0)), four2 = four;
  EXPECT_THROW(ProcrustesFit(a, fewer, r, sizeA, sizeB, 0), std::out_of_range);
  EXPECT_THROW(ProcrustesFit(four, four2, r, sizeA, sizeB, 0), std::out_of_range);
}

TEST(ProcrustesHelpers, DeterminantOrthonormalizeAndScale)
{
  EXPECT_EQ(RealMatrixDeterminant({{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}), 24);
  EXPECT_EQ(RealMatrixDeterminant({{1, 2, 9}, {3, 4, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}), -2);

  T2DRealArray m{{2, 0}, {0, 0.5}};  // polar factor of a positive diagonal is I
  RealMatrixOrthonormalize(m);
  ExpectMatrixNear(m, {{1, 0}, {0, 1}}, 1e-14);
  T2DRealArray tilted{{0.9, 0.5, 0.1}, {-0.4, 1.1, 0.0}, {0.05, 0.1, 1.2}};
  RealMatrixOrthonormalize(tilted);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int t = 0; t < 3; ++t) s += tilted[t][i] * tilted[t][j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
    }

  T2DRealArray x{{-1, 0}, {1, 0}};  // size sqrt(2); reference size 2*sqrt(2)
  ScaleToCentroidSize({{0, -2}, {0, 2}}, x);
  EXPECT_EQ(x, (T2DRealArray{{-2, 0}, {2, 0}}));
}

TEST(RigidAlignPoints, RecoversTranslationAndRotation)
{
  const TVd3Array p{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {1, 1, 1}};
  TVd3Array q = p;
  for (auto& v : q) v = {v[0] + 1, v[1] + 2, v[2] + 3};
  TMatrix4d m;
  RigidAlignPoints(p, q, m);
  const TMatrix4d expected{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-12) << i;

  // Q = P rotated about z by 0.5 and moved: M maps every Q[i] onto P[i].
  const double c = std::cos(0.5), s = std::sin(0.5);
  for (size_t i = 0; i < p.size(); ++i)
    q[i] = {p[i][0] * c - p[i][1] * s + 4, p[i][0] * s + p[i][1] * c, p[i][2] - 1};
  RigidAlignPoints(p, q, m);
  for (size_t i = 0; i < p.size(); ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(q[i][0] * m[j] + q[i][1] * m[4 + j] + q[i][2] * m[8 + j] + m[12 + j], p[i][j],
                  1e-12);
}

TEST(RigidAlignPoints, TinyAndHugeCoordinatesAlignLikeOrdinaryOnes)
{
  // Q = P rotated about z by 0.5 and moved, all at a scale where products of two
  // coordinates underflow or overflow: the rotation block is the hand-worked Rz(0.5).
  const TVd3Array unit{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {1, 1, 1}};
  const double c = std::cos(0.5), s = std::sin(0.5);
  for (double scale : {1e-170, 1e-300, 1e170, 1e250}) {
    SCOPED_TRACE(scale);
    TVd3Array p, q;
    for (const auto& v : unit) {
      p.push_back({v[0] * scale, v[1] * scale, v[2] * scale});
      q.push_back(
          {(v[0] * c - v[1] * s + 4) * scale, (v[0] * s + v[1] * c) * scale, (v[2] - 1) * scale});
    }
    TMatrix4d m;
    RigidAlignPoints(p, q, m);
    const TMatrix4d rotation{c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(m[i], rotation[i], 1e-12) << i;
    for (size_t i = 0; i < p.size(); ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR((q[i][0] * m[j] + q[i][1] * m[4 + j] + q[i][2] * m[8 + j] + m[12 + j]) / scale,
                    p[i][j] / scale, 1e-12);
  }
}

TEST(RigidAlignPoints, MirrorFlipsTheSmallestAxisEmptyAndMismatch)
{
  // Extents 3, 2 and 1 along x, y and z; Q is P mirrored in z and moved. The best
  // proper rotation flips back the axis of the smallest singular value (z): identity,
  // error 8, where flipping x (the largest) would give error 72 and y 32.
  const TVd3Array p{{3, 0, 0}, {-3, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 1}, {0, 0, -1}};
  TVd3Array q = p;
  for (auto& v : q) v = {v[0] + 1, v[1] + 2, -v[2] + 3};
  TMatrix4d m;
  RigidAlignPoints(p, q, m);
  const TMatrix4d expected{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-12) << i;

  RigidAlignPoints({}, {}, m);
  EXPECT_EQ(m, (TMatrix4d{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_THROW(RigidAlignPoints(p, {{0, 0, 0}}, m), std::out_of_range);
}
