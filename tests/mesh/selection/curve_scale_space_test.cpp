// Curvature scale space against a numpy reference with the same kernel
// (tests/data/mesh/curve_scale_space.txt, from tests/tools/curve_scale_space_reference.py),
// the kernels by hand, and the refusals of a kernel outside the curve.

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "mesh/selection/curve_scale_space.h"

namespace {

// One case of the reference data: kappa and zeros are compared with the result of Process(0),
// crossings and normals with that of Process(1).
struct ScaleSpaceReference {
  std::string name;
  double sigma = 0;
  TVd3Array curve;
  T1DDoubleVector kappa;
  T1DIntegerArray zeros, crossings;
  std::vector<double> normals;  // x, y per crossing
};

// Skips the leading keyword, then reads numbers until extraction fails: "zeros 4 9" gives {4, 9},
// and a keyword alone gives an empty vector.
template <class T>
std::vector<T> Values(const std::string& line)
{
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::vector<T> values;
  for (T v; in >> v;) values.push_back(v);
  return values;
}

// A "case" line opens a new entry and the lines after it fill refs.back(), so it has to come
// first. "p" lines append one point each; the other kinds replace their whole vector.
std::vector<ScaleSpaceReference> ReadReferences()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/curve_scale_space.txt");
  if (!in) throw std::runtime_error("missing curve_scale_space.txt");
  std::vector<ScaleSpaceReference> refs;
  for (std::string line; std::getline(in, line);) {
    // Without a space, find returns npos and substr yields the whole line, so a list with no
    // values is still recognised.
    const std::string kind = line.substr(0, line.find(' '));
    if (kind == "case") {
      std::istringstream words(line);
      ScaleSpaceReference r;
      size_t n;
      words >> line >> r.name >> r.sigma >> n;
      refs.push_back(r);
    } else if (kind == "p") {
      const std::vector<double> p = Values<double>(line);
      refs.back().curve.push_back({p[0], p[1], p[2]});
    } else if (kind == "kappa") {
      refs.back().kappa = Values<double>(line);
    } else if (kind == "zeros") {
      refs.back().zeros = Values<int32_t>(line);
    } else if (kind == "crossings") {
      refs.back().crossings = Values<int32_t>(line);
    } else if (kind == "normals") {
      refs.back().normals = Values<double>(line);
    }
  }
  return refs;
}

}  // namespace

TEST(CurveScaleSpace, MatchesTheNumpyReference)
{
  const std::vector<ScaleSpaceReference> refs = ReadReferences();
  ASSERT_EQ(refs.size(), 2u);
  for (const ScaleSpaceReference& ref : refs) {
    SCOPED_TRACE(ref.name);
    TCurveSS css;
    css.GSigma = ref.sigma;
    css.CurveA = ref.curve;
    css.Process(0);
    ASSERT_EQ(css.kappaA.size(), ref.kappa.size());
    // The absolute term keeps the tolerance above zero where the curvature vanishes: a reference
    // of 0.5 allows 5e-10 + 1e-12, a reference of 0 allows 1e-12.
    for (size_t k = 0; k < ref.kappa.size(); ++k)
      EXPECT_NEAR(css.kappaA[k], ref.kappa[k], 1e-9 * std::fabs(ref.kappa[k]) + 1e-12);
    EXPECT_EQ(css.zeroCrossingsA, ref.zeros);
    EXPECT_EQ(css.CurveAgauss.size(), ref.curve.size());
    EXPECT_EQ(css.CurveAgauss[0][2], 0);  // z is not smoothed
    if (ref.name != "peanut") continue;  // the circle's mean crossings are rounding noise
    TCurveSS constant;
    constant.GSigma = ref.sigma;
    constant.CurveA = ref.curve;
    constant.Process(1);
    EXPECT_EQ(constant.zeroCrossingsA, ref.crossings);
    // Normals are stored flat, x then y, so crossing 3 is at entries 6 and 7.
    ASSERT_EQ(constant.normalsA.size() * 2, ref.normals.size());
    for (size_t i = 0; i < constant.normalsA.size(); ++i) {
      EXPECT_NEAR(constant.normalsA[i][0], ref.normals[2 * i], 1e-9);
      EXPECT_NEAR(constant.normalsA[i][1], ref.normals[2 * i + 1], 1e-9);
    }
  }
}

TEST(CurveScaleSpace, CircleHasConstantCurvatureSignedByItsOrder)
{
  // counter-clockwise, with z varying: constant negative curvature, no crossing
  TCurveSS ccw, cw;
  ccw.GSigma = cw.GSigma = 3;
  for (int k = 0; k < 200; ++k) {
    const double a = 2 * M_PI * k / 200;
    // The second circle mirrors y, which reverses the direction of travel and flips the
    // curvature's sign. Only the first has z cycling through 0, 1, 2, so equal magnitudes also
    // show that z takes no part.
    ccw.CurveA.push_back({7 * std::cos(a), 7 * std::sin(a), double(k % 3)});
    cw.CurveA.push_back({7 * std::cos(a), -7 * std::sin(a), 0});
  }
  ccw.Process(0);
  cw.Process(0);
  ASSERT_LT(ccw.kappaA[0], 0);
  for (size_t k = 0; k < 200; ++k) {
    EXPECT_NEAR(ccw.kappaA[k], ccw.kappaA[0], 1e-12);
    EXPECT_NEAR(cw.kappaA[k], -ccw.kappaA[0], 1e-12);
  }
  EXPECT_TRUE(ccw.zeroCrossingsA.empty());
}

TEST(CurveScaleSpace, KernelsByHand)
{
  T1DDoubleVector g, g1, g2;
  // The sizes fit a half-width of 4 * sigma rounded, minus 1: sigma 1 gives 3, hence 7 samples
  // centred on index 3. There the Gaussian peaks, its slope is 0 and, for sigma 1, its second
  // derivative is minus the peak.
  TCurveSS::ComputeGaussianDerivs(1, g, g1, g2);
  ASSERT_EQ(g.size(), 7u);
  EXPECT_NEAR(g[3], 1 / std::sqrt(2 * M_PI), 1e-15);
  EXPECT_EQ(g1[3], 0);
  EXPECT_NEAR(g2[3], -1 / std::sqrt(2 * M_PI), 1e-15);
  EXPECT_DOUBLE_EQ(g1[2], -g1[4]);
  // 4 * 0.375 = 1.5 rounds to 2, so the half-width is 1.
  TCurveSS::ComputeGaussianDerivs(0.375, g, g1, g2);
  EXPECT_EQ(g.size(), 3u);
  TCurveSS::ComputeGaussianDerivs(0.625, g, g1, g2);  // 2.5 rounds to even
  EXPECT_EQ(g.size(), 3u);
}

TEST(CurveScaleSpace, RefusesKernelsOutsideTheCurve)
{
  T1DDoubleVector g, g1, g2;
  // 4 * 0.125 = 0.5 rounds to 0, which would leave a half-width of -1.
  EXPECT_THROW(TCurveSS::ComputeGaussianDerivs(0.125, g, g1, g2), std::invalid_argument);
  EXPECT_THROW(TCurveSS::ComputeGaussianDerivs(std::nan(""), g, g1, g2), std::invalid_argument);
  // sigma 3 has a half-width of 11: a curve of 10 samples is refused, nothing written
  TCurveSS css;
  css.GSigma = 3;
  for (int k = 0; k < 10; ++k) css.CurveA.push_back({std::cos(k * 0.6), std::sin(k * 0.6), 0});
  EXPECT_THROW(css.Process(0), std::invalid_argument);
  EXPECT_TRUE(css.CurveAgauss.empty());
  EXPECT_TRUE(css.kappaA.empty());
  // Wrapping index -11 once gives 0 with 11 samples, but -1, still outside, with 10.
  css.CurveA.push_back({1, 1, 0});  // 11 samples: one wrap suffices
  EXPECT_NO_THROW(css.Process(0));
}

TEST(CurveScaleSpace, LoneCrossingGetsTheNormalRoundTheCurve)
{
  TCurveSS css;
  // The smoothed curve is set directly, so FindConstantCrossings runs without Process; the single
  // crossing, at (1, 1, 0), has no second one to pair with.
  css.CurveAgauss = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  T1DIntegerArray zeros{2};
  css.FindConstantCrossings(T1DDoubleVector(4, 1.0), zeros);
  ASSERT_EQ(css.normalsA.size(), 1u);
  EXPECT_FALSE(std::isnan(css.normalsA[0][0]));
}
