// Shape model evaluation checked against numpy (tests/tools/document_shape_model_reference.py)
// and hand-worked configurations.

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "document/elements/movement.h"
#include "document/elements/tracing_units.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "framework/text/format_settings.h"
#include "math/linalg/linalg_fixture.h"

namespace {

// PCscore and ProcrustesDist answer with text, so tests turn it back into a number here. Parsing
// with the default locale's settings keeps the tests working where the decimal separator is a
// comma.
double LocaleNumber(const std::string& text)
{
  return StrToFloat(text, DefaultLocaleFormatSettings());
}

// One model of the reference file with its dataset held in free-standing points.
struct ReferenceCase {
  // n landmarks of d coordinates each (2 or 3). ReadReference fills these from the case line
  // before any landmark can be built.
  int n = 0, d = 0;
  bool form = false;
  int pc = 0;
  double zscore = 0;
  std::map<std::string, std::vector<double>> values;
  // Owns the points that model.points refers to by raw pointer. Being declared before the model,
  // they are destroyed after it.
  std::vector<std::unique_ptr<TXRPoint>> landmarks;
  TXRPCA model;

  // A key absent from the file throws std::out_of_range, so a misspelt name fails the test and is
  // not compared as an empty list.
  const std::vector<double>& operator[](const std::string& key) const { return values.at(key); }
};

// Each line starts with a key: "case" opens a new case, "movement" gives a component and its
// z-score, and any other key is followed by numbers. A case line must come before the rest,
// because they all write to cases.back(). A file that cannot be opened yields an empty list, which
// the fixture's SetUp reports.
std::vector<std::unique_ptr<ReferenceCase>> ReadReference()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/measure/shape_model_reference.txt");
  std::vector<std::unique_ptr<ReferenceCase>> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "case") {
      cases.push_back(std::make_unique<ReferenceCase>());
      std::string name;
      ls >> name >> cases.back()->n >> cases.back()->d >> cases.back()->form;
    } else if (key == "movement") {
      ls >> cases.back()->pc >> cases.back()->zscore;
    } else {
      // Numbers are appended, so a key repeated on several lines, such as one line per matrix row,
      // builds up a single flat row-by-row list.
      double v;
      while (ls >> v) cases.back()->values[key].push_back(v);
    }
  }
  // The models are built only once the whole file is read, so the keys of a case may come in any
  // order.
  for (auto& c : cases) {
    const auto& lm = (*c)["landmarks"];
    for (int i = 0; i < c->n; ++i) {
      // Coordinates are stored landmark by landmark: with d = 3, landmark 2 starts at entry 6.
      const size_t b = size_t(i * c->d);
      c->landmarks.push_back(TXRPoint::Build3D(lm[b], lm[b + 1], c->d == 3 ? lm[b + 2] : 0.0));
      c->model.points.push_back(c->landmarks.back().get());
    }
    c->model.data3D = c->d == 3;
    c->model.formSpace = c->form;
    c->model.SetDataValid(true);
    c->model.Samples = 20;
    c->model.Consensus = (*c)["consensus"];
    c->model.Variances = (*c)["variances"];
    // The loadings form a square matrix stored flat, one row per variable and one column per
    // component. With 8 columns, row 2 takes entries 16 to 23.
    const auto& l = (*c)["loadings"];
    const size_t cols = c->model.Variances.size();
    for (size_t r = 0; r < cols; ++r)
      c->model.PCs.emplace_back(l.begin() + long(r * cols), l.begin() + long((r + 1) * cols));
  }
  return cases;
}

// The size check comes first because the loop indexes want by got's length. A failed ASSERT leaves
// only this helper, so the calling test carries on.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol,
                const std::string& what)
{
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol) << what << " entry " << i;
}

class ShapeModelReference : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The file is read again for each test, so a test may invalidate landmarks or cut loadings
    // without affecting the next one.
    cases_ = ReadReference();
    // A fatal failure here skips the test body, which matters because some tests index cases_[0]
    // directly.
    ASSERT_EQ(cases_.size(), 2u);
  }
  void TearDown() override { CoordUnitsPerLengthUnit = savedUnits_; }
  std::vector<std::unique_ptr<ReferenceCase>> cases_;

private:
  // Initialised when the fixture is constructed, before a test body changes the global, so
  // TearDown puts back the value found at the start.
  int32_t savedUnits_ = CoordUnitsPerLengthUnit;
};

TEST_F(ShapeModelReference, SizesDistancesAndResiduals)
{
  // The reference centroid sizes are compared in displayed units, at ten coordinate units per
  // length unit.
  CoordUnitsPerLengthUnit = 10;
  for (auto& c : cases_) {
    SCOPED_TRACE(c->d);
    double cs = 0, ncs = 0;
    ASSERT_TRUE(c->model.CentroidSize(0, cs, true));
    ASSERT_TRUE(c->model.CentroidSize(1, ncs, true));
    ExpectNear({cs, ncs}, (*c)["centroid_size"], 1e-9, "centroid size");

    std::string text;
    // Code 2 asks for the Procrustes distance and takes component 0; codes 3 (score) and 4
    // (z-score) refuse that number.
    ASSERT_TRUE(c->model.PCscore(2, 0, text));
    EXPECT_NEAR(LocaleNumber(text), (*c)["procrustes_distance"][0], 1e-12);

    T1DRealVector resid;
    ASSERT_TRUE(c->model.PCResiduals(resid));
    ExpectNear(resid, (*c)["residuals"], 1e-12, "residuals");

    ASSERT_TRUE(c->model.ProcrustesDist((*c)["other"], text));
    EXPECT_NEAR(LocaleNumber(text), (*c)["other_distance"][0], 1e-12);
    // A configuration one value short of n * d must be refused.
    EXPECT_FALSE(c->model.ProcrustesDist(T1DRealVector(size_t(c->n * c->d - 1), 0.0), text));
  }
}

TEST_F(ShapeModelReference, ScoresWithAllLandmarks)
{
  for (auto& c : cases_) {
    SCOPED_TRACE(c->d);
    const int K = int(c->model.Variances.size());
    std::vector<double> proj, projZ;
    // Components are numbered from 1 to K, while the result vectors are indexed from 0.
    for (int pc = 1; pc <= K; ++pc) {
      std::string s3, s4;
      ASSERT_TRUE(c->model.PCscore(3, pc, s3));
      ASSERT_TRUE(c->model.PCscore(4, pc, s4));
      proj.push_back(LocaleNumber(s3));
      projZ.push_back(LocaleNumber(s4));
    }
    ExpectNear(proj, (*c)["projection_scores"], 1e-12, "projections");
    // The tolerance is wider than for the plain scores because dividing by a small standard
    // deviation magnifies rounding errors.
    ExpectNear(projZ, (*c)["projection_z"], 1e-9, "projection z-scores");

    T1DRealVector z, plain;
    // Flag 1 asks for z-scores and flag 0 for plain scores; the two must differ by the factor
    // sqrt(variance), which the loop below checks.
    ASSERT_TRUE(c->model.AllPCscores(1, z));
    ASSERT_TRUE(c->model.AllPCscores(0, plain));
    ExpectNear(z, (*c)["lstsq_z"], 1e-8, "least-squares z-scores");
    for (int k = 0; k < K; ++k)
      EXPECT_NEAR(plain[size_t(k)], z[size_t(k)] * std::sqrt(c->model.Variances[size_t(k)]), 1e-12);
  }
  // Orthonormal loadings with every variance positive: least squares equals projection.
  const ReferenceCase& ortho = *cases_[0];
  T1DRealVector plain;
  ASSERT_TRUE(cases_[0]->model.AllPCscores(0, plain));
  // The last component is left out: with variance 0 its least-squares score is z * 0 = 0, whatever
  // its projection on the loading may be.
  for (size_t k = 0; k + 1 < plain.size(); ++k)
    EXPECT_NEAR(plain[k], ortho["projection_scores"][k], 1e-12) << k;
}

TEST_F(ShapeModelReference, MissingLandmarkGivesLeastSquaresScores)
{
  for (auto& c : cases_) {
    SCOPED_TRACE(c->d);
    // With a landmark gone the projection lacks some coordinates, so PCscore codes 3 and 4 must
    // now agree with the least-squares fit over the remaining ones.
    c->landmarks[1]->SetValid(false);
    const int K = int(c->model.Variances.size());
    std::string text;
    ASSERT_TRUE(c->model.PCscore(2, 0, text));
    EXPECT_NEAR(LocaleNumber(text), (*c)["partial_distance"][0], 1e-12);
    std::vector<double> scores, zs;
    for (int pc = 1; pc <= K; ++pc) {
      std::string s3, s4;
      ASSERT_TRUE(c->model.PCscore(3, pc, s3));
      ASSERT_TRUE(c->model.PCscore(4, pc, s4));
      scores.push_back(LocaleNumber(s3));
      zs.push_back(LocaleNumber(s4));
    }
    ExpectNear(scores, (*c)["partial_scores"], 1e-9, "partial scores");
    // The last component has variance 0: its z-score reads "0".
    EXPECT_EQ(zs.back(), 0.0);
    // The "0" was checked just above, while the reference keeps its own least-squares value for
    // this entry. Overwriting it lets the other entries go through ExpectNear; AllPCscores below
    // is compared with the reference unaltered.
    zs.back() = (*c)["partial_z"].back();
    ExpectNear(zs, (*c)["partial_z"], 1e-8, "partial z-scores");

    T1DRealVector all;
    ASSERT_TRUE(c->model.AllPCscores(1, all));
    ExpectNear(all, (*c)["partial_z"], 1e-8, "all scores");
    // Every coordinate must be present for these.
    double cs = 0;
    T1DRealVector resid;
    EXPECT_FALSE(c->model.CentroidSize(0, cs, true));
    EXPECT_FALSE(c->model.PCResiduals(resid));
    EXPECT_TRUE(c->model.ConsensusPoints().empty());
    EXPECT_TRUE(c->model.Movements(nullptr, 1, 1.0).empty());
  }
}

TEST_F(ShapeModelReference, ConsensusLaidOverTheDataset)
{
  for (auto& c : cases_) {
    SCOPED_TRACE(c->d);
    const TPointList pts = c->model.ConsensusPoints();
    ASSERT_EQ(pts.size(), size_t(c->n));
    std::vector<double> got;
    for (const auto& p : pts) {
      EXPECT_TRUE(p->GetValid());
      got.push_back(p->GetX());
      got.push_back(p->GetY());
      if (c->d == 3)
        got.push_back(p->GetZ());
      else
        EXPECT_EQ(p->GetZ(), 0.0);
    }
    ExpectNear(got, (*c)["consensus_points"], 1e-9, "fitted consensus");
  }
}

TEST_F(ShapeModelReference, MovementsDeformAlongAComponent)
{
  for (auto& c : cases_) {
    SCOPED_TRACE(c->d);
    const auto moves = c->model.Movements(nullptr, c->pc, c->zscore);
    ASSERT_EQ(moves.size(), size_t(c->n));
    std::vector<double> got;
    for (int i = 0; i < c->n; ++i) {
      // Each movement is a translation whose area holds exactly one point, the landmark of the
      // same index, so the list can be matched to the dataset by position.
      const TMovement& m = *moves[size_t(i)];
      EXPECT_EQ(m.moveType, mTrans);
      ASSERT_TRUE(m.theArea);
      ASSERT_EQ(m.theArea->size(), 1u);
      EXPECT_EQ((*m.theArea)[0], c->landmarks[size_t(i)].get());
      got.push_back(m.dx);
      got.push_back(m.dy);
      if (c->d == 3)
        got.push_back(m.dz);
      else
        EXPECT_EQ(m.dz, 0.0);
    }
    // The displacements pass through single precision.
    ExpectNear(got, (*c)["displacements"], 1e-4, "displacements");
    // Zero standard deviations must give exact zeros, hence the comparison without a tolerance.
    for (const auto& m : c->model.Movements(nullptr, c->pc, 0.0))
      EXPECT_TRUE(m->dx == 0 && m->dy == 0 && m->dz == 0);
    const int K = int(c->model.Variances.size());
    EXPECT_TRUE(c->model.Movements(nullptr, 0, 1.0).empty());
    EXPECT_TRUE(c->model.Movements(nullptr, K + 1, 1.0).empty());
  }
}

TEST_F(ShapeModelReference, RefusedCodesAndComponents)
{
  TXRPCA& m = cases_[0]->model;
  const int K = int(m.Variances.size());
  std::string text = "kept";
  // Codes 3 and 4 need a component from 1 to K. Codes 0, 1 and 5 are refused by PCscore even with
  // a valid component, although 0 and 1 are valid for CentroidSize.
  const std::initializer_list<std::pair<int, int>> refused = {{3, 0}, {3, K + 1}, {4, 0},
                                                              {5, 1}, {1, 1},     {0, 1}};
  for (auto [flag, pc] : refused) EXPECT_FALSE(m.PCscore(flag, pc, text)) << flag << " " << pc;
  // A refused call leaves the caller's text as it was.
  EXPECT_EQ(text, "kept");
  double cs = -1;
  EXPECT_FALSE(m.CentroidSize(2, cs, true));
  // A model whose loadings are shorter than its landmarks need answers false.
  m.PCs.resize(3);
  EXPECT_FALSE(m.PCscore(3, 1, text));
  EXPECT_EQ(text, "kept");
  m.SetDataValid(false);
  T1DRealVector v;
  EXPECT_FALSE(m.PCscore(2, 0, text));
  EXPECT_FALSE(m.AllPCscores(1, v));
  EXPECT_FALSE(m.PCResiduals(v));
  EXPECT_TRUE(m.ConsensusPoints().empty());
}

// A square model over the square (0, 0), (10, 0), (10, 10), (0, 10).
class SquareModel : public ::testing::Test {
protected:
  void SetUp() override
  {
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& p : xy) {
      pts_.push_back(TXRPoint::Build(p[0], p[1]));
      m_.points.push_back(pts_.back().get());
    }
    m_.SetDataValid(true);
    m_.Samples = 5;
    const double h = 0.5;
    // The corners run in the same order as xy, since consensus point i is matched with landmark i.
    m_.Consensus = {-h, -h, h, -h, h, h, -h, h};
    m_.Variances.assign(8, 0.0);
    // A standard deviation of 0.2; the other seven components have none.
    m_.Variances[0] = 0.04;
    // Rows are coordinates, so x of landmark i is row 2 * i. The two loadings of sqrt(0.5) set
    // below give the column unit length: 0.5 + 0.5 = 1.
    m_.PCs.assign(8, std::vector<double>(8, 0.0));
    // Component 1 pushes the right-hand corners to the right (x of landmarks 1 and 2).
    m_.PCs[2][0] = m_.PCs[4][0] = std::sqrt(0.5);
  }
  void TearDown() override { CoordUnitsPerLengthUnit = savedUnits_; }

  std::vector<std::unique_ptr<TXRPoint>> pts_;
  TXRPCA m_;

private:
  int32_t savedUnits_ = CoordUnitsPerLengthUnit;
};

TEST_F(SquareModel, CentroidSizeInDisplayedUnits)
{
  CoordUnitsPerLengthUnit = 10;
  std::string s0, s1;
  ASSERT_TRUE(m_.CentroidSize(0, s0, true));
  ASSERT_TRUE(m_.CentroidSize(1, s1, true));
  // Each corner lies sqrt(50) from the centre (5, 5), so the size is sqrt(4 * 50) = 14.142, shown
  // as 1.4142 at ten units per length unit. Code 1 gives half of that for these four landmarks,
  // 0.7071.
  EXPECT_NEAR(LocaleNumber(s0), std::sqrt(200.0) / 10, 1e-14);
  EXPECT_NEAR(LocaleNumber(s1), std::sqrt(200.0) / 20, 1e-14);
  double raw = 0;
  // With false the size stays in coordinate units, unaffected by the factor of 10.
  ASSERT_TRUE(m_.CentroidSize(0, raw, false));
  EXPECT_NEAR(raw, std::sqrt(200.0), 1e-12);

  // One landmark coincides with its own centroid and has no extent, so the call must refuse.
  TXRPCA single;
  single.points.push_back(pts_[0].get());
  EXPECT_FALSE(single.CentroidSize(0, raw, true));
}

TEST_F(SquareModel, DatasetEqualToConsensusScoresZero)
{
  // Turned by 90 degrees, scaled and shifted: still the consensus.
  for (size_t i = 0; i < 4; ++i) {
    // Both coordinates are read before SetXY because each new one depends on the other old one:
    // (10, 0) becomes (300, 70) and (0, 10) becomes (270, 40).
    const double x = pts_[i]->GetX(), y = pts_[i]->GetY();
    pts_[i]->SetXY(300 - 3 * y, 40 + 3 * x);
  }
  std::string text;
  ASSERT_TRUE(m_.PCscore(2, 0, text));
  EXPECT_LT(std::fabs(LocaleNumber(text)), 1e-12);
  ASSERT_TRUE(m_.PCscore(3, 1, text));
  EXPECT_LT(std::fabs(LocaleNumber(text)), 1e-12);
  // A component of variance 0: its z-score reads "0", its score is the projection.
  ASSERT_TRUE(m_.PCscore(4, 2, text));
  EXPECT_EQ(text, "0");

  const TPointList fitted = m_.ConsensusPoints();
  ASSERT_EQ(fitted.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(fitted[i]->GetX(), pts_[i]->GetX(), 1e-9);
    EXPECT_NEAR(fitted[i]->GetY(), pts_[i]->GetY(), 1e-9);
  }

  // One standard deviation along component 1 moves landmarks 1 and 2 by
  // S * sigma * loading = 30 * sqrt(2) * 0.2 * sqrt(0.5) = 6, turned by 90 degrees (+y).
  const auto moves = m_.Movements(nullptr, 1, 1.0);
  ASSERT_EQ(moves.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const bool pushed = i == 1 || i == 2;
    EXPECT_NEAR(moves[i]->dx, 0.0, 1e-5) << i;
    EXPECT_NEAR(moves[i]->dy, pushed ? 6.0 : 0.0, 1e-5) << i;
  }
}

// A component of variance 0 still has its plain score, the projection of the residual on
// its loading; only its z-score reads "0".
TEST_F(SquareModel, ComponentWithoutVarianceKeepsItsPlainScore)
{
  // Moving the corner from (10, 0) to (13, 1) breaks the square, so that the residual is not zero.
  pts_[1]->SetXY(13, 1);
  // With a single loading of 1 in row 2, the projection on component 2 is simply residuals[2].
  m_.PCs[2][1] = 1;  // component 2: x of landmark 1 alone
  T1DRealVector residuals;
  ASSERT_TRUE(m_.PCResiduals(residuals));
  // Without a clearly nonzero residual, the score check below could not tell a projection from a
  // score forced to 0.
  ASSERT_GT(std::fabs(residuals[2]), 0.01);
  std::string text;
  ASSERT_TRUE(m_.PCscore(3, 2, text));
  EXPECT_NEAR(LocaleNumber(text), residuals[2], 1e-12);
  ASSERT_TRUE(m_.PCscore(4, 2, text));
  EXPECT_EQ(text, "0");
}

TEST_F(SquareModel, MovementsTransferTheRecordFirst)
{
  // Its TransferTo makes the invalid landmark valid. Movements can therefore return four entries
  // only if it calls the host before checking the landmarks.
  struct Host : TElementHost {
    TXRPoint* p = nullptr;
    int transfers = 0;
    void TransferTo() override
    {
      ++transfers;
      p->SetValid(true);
    }
  } host;
  host.p = pts_[3].get();
  pts_[3]->SetValid(false);
  EXPECT_EQ(m_.Movements(&host, 1, 1.0).size(), 4u);
  // One call to Movements transfers the record exactly once.
  EXPECT_EQ(host.transfers, 1);
}

// The distance of each specimen from the generalized Procrustes mean of R's shapes
// package (tests/tools/math_shapes_reference.R) is the partial Procrustes distance
// sqrt(2 - 2 cos rho), rho the package's Riemannian distance of the specimen from it.
TEST(ShapeModelShapesReference, DistanceFromTheMeanIsThePartialProcrustesDistance)
{
  struct Set {
    const char* name;
    size_t landmarks, specimens;
  };
  for (const Set& set : {Set{"gorf", 8, 30}, Set{"macaques", 7, 18}}) {
    SCOPED_TRACE(set.name);
    const std::string name = set.name;
    const T2DRealArray raw = LinalgFixture(name + "_raw", "shapes_reference.txt");
    const T2DRealArray mean = LinalgFixture(name + "_mean", "shapes_reference.txt");
    const T1DRealVector rho = LinalgFixtureRow(name + "_rho", "shapes_reference.txt");
    // The loop below indexes rho by specimen, so the lengths must agree first.
    ASSERT_EQ(rho.size(), set.specimens);
    const int d = int(mean[0].size());
    T1DRealVector configuration;
    // The mean is flattened landmark by landmark, the order ProcrustesDist takes its configuration
    // in.
    for (const auto& row : mean) configuration.insert(configuration.end(), row.begin(), row.end());
    for (size_t i = 0; i < set.specimens; ++i) {
      std::vector<std::unique_ptr<TXRPoint>> landmarks;
      // The model gets no consensus, variances or loadings, because ProcrustesDist measures
      // against the configuration passed to it.
      TXRPCA model;
      model.data3D = d == 3;
      for (size_t p = 0; p < set.landmarks; ++p) {
        // The raw rows hold the specimens one after another: with 8 landmarks, landmark 3 of
        // specimen 2 is row 19.
        const T1DRealVector& r = raw[i * set.landmarks + p];
        landmarks.push_back(TXRPoint::Build3D(r[0], r[1], d == 3 ? r[2] : 0.0));
        model.points.push_back(landmarks.back().get());
      }
      std::string text;
      ASSERT_TRUE(model.ProcrustesDist(configuration, text)) << i;
      // The two distances are close but distinct: rho = 0.1 gives 0.09996, a gap far above the
      // tolerance, so returning rho itself would fail.
      EXPECT_NEAR(LocaleNumber(text), std::sqrt(2 - 2 * std::cos(rho[i])), 1e-10) << i;
    }
  }
}

}  // namespace
