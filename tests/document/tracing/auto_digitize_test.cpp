#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "support/nan_value.h"

namespace {

using TRows = std::vector<vectord3>;

// Sets a point; a row starting with NaN leaves it invalid.
void Place(TXRPoint& p, const vectord3& row)
{
  if (std::isnan(row[0]))
    p.SetValid(false);
  else
    p.SetXYZ(row[0], row[1], row[2]);
}

void Trace(TDigSnake& c, const TRows& rows, bool digitized)
{
  c.SetNumberOfPoints(static_cast<int>(rows.size()));
  for (size_t j = 0; j < rows.size(); ++j)
    c.activePoints[j]->SetXYZ(rows[j][0], rows[j][1], rows[j][2]);
  c.isDirty = digitized;
}

// A template "Shape" with one landmark per point row and one curve per curve list, placed
// there by default.
std::unique_ptr<TXRayType> MakeTemplate(const TRows& points, const std::vector<TRows>& curves,
                                        const std::string& name = "Shape")
{
  auto t = std::make_unique<TXRayType>();
  t->name = name;
  for (size_t i = 0; i < points.size(); ++i) {
    t->AddElement("L" + std::to_string(i), xrDigPoint);
    t->DigPointAt(i)->is3D = true;
    Place(*t->DigPointAt(i), points[i]);
  }
  for (size_t i = 0; i < curves.size(); ++i) {
    t->AddElement("C" + std::to_string(i), xrDigSnake);
    if (!curves[i].empty()) Trace(*t->DigSnakeAt(i), curves[i], true);
  }
  t->RebuildWorkingCopies();
  return t;
}

std::unique_ptr<TXRay> MakeDataset(TXRayType& t, const TRows& points,
                                   const std::vector<TRows>& curves)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &t;
  d->InitializeType();
  for (size_t i = 0; i < points.size(); ++i) Place(*d->Points[i], points[i]);
  for (size_t i = 0; i < curves.size(); ++i)
    if (!curves[i].empty()) Trace(*d->Snakes[i], curves[i], true);
  d->Dirty = false;
  return d;
}

// Every coordinate and mark of a dataset: per point valid, x, y, z; per curve its
// digitized mark, point count and coordinates.
std::vector<double> Snapshot(TXRay& d)
{
  std::vector<double> s;
  for (auto& p : d.Points) {
    s.push_back(p->GetValid());
    if (p->GetValid()) s.insert(s.end(), {p->GetX(), p->GetY(), p->GetZ()});
  }
  for (auto& c : d.Snakes) {
    s.push_back(c->isDirty);
    s.push_back(static_cast<double>(c->activePoints.size()));
    for (TXROwnedPoint* p : c->activePoints) s.insert(s.end(), {p->GetX(), p->GetY(), p->GetZ()});
  }
  return s;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tol)
{
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tol) << "entry " << i;
}

TRows Shifted(const TRows& rows, double dx, double dy)
{
  TRows out;
  for (const auto& r : rows) out.push_back({r[0] + dx, r[1] + dy, r[2]});
  return out;
}

// Reference: five landmarks, a sixth only in the reference, a seventh nowhere; the curve
// C0 digitized in both, C1 only in the reference. The dataset is the reference moved by
// (20, -5), so whatever the spline places lands on the moved reference.
constexpr double kDx = 20, kDy = -5;
const TRows kPoints = {{0, 0, 0}, {10, 1, 0}, {12, 9, 0},  {3, 11, 0},
                       {6, 5, 0}, {4, 3, 0},  {kNaN, 0, 0}};
const std::vector<TRows> kCurves = {{{0, -6, 0}, {3, -4, 0}, {6, -3.5, 0}, {9, -5, 0}},
                                    {{1, 14, 0}, {4, 16, 0}, {8, 15, 0}}};

struct TFixture {
  TRows refPoints = kPoints, ownPoints;
  std::vector<TRows> refCurves = kCurves, ownCurves;
  bool refIsDataset = false, otherTemplate = false;

  TFixture()
  {
    ownPoints = Shifted(kPoints, kDx, kDy);
    ownPoints[5] = ownPoints[6] = {kNaN, 0, 0};
    ownCurves = {Shifted(kCurves[0], kDx, kDy), {}};
  }
};

struct TAutoDigitizeCase {
  const char* what;
  uint8_t mode;
  std::function<void(TFixture&)> change;
  bool pointPlaced, curvePlaced;
  // The spline was built, so the dataset is marked changed even with nothing to place.
  bool dirty = pointPlaced || curvePlaced;
};

TEST(AutoDigitizeTPS, CasesOfModeAndLandmarks)
{
  const auto none = [](TFixture&) {};
  const TAutoDigitizeCase cases[] = {
      {"points and curves as landmarks, both placed", 15, none, true, true},
      {"point landmarks place points", 5, none, true, false},
      {"curve landmarks place curves", 10, none, false, true},
      {"curve landmarks place points", 6, none, true, false},
      {"point landmarks place curves", 9, none, false, true},
      {"only a landmark bit", 3, none, false, false},
      {"only point landmarks", 1, none, false, false},
      {"only placing bits", 12, none, false, false},
      {"placing points alone", 4, none, false, false},
      {"reference dataset instead of the template defaults", 15,
       [](TFixture& f) { f.refIsDataset = true; }, true, true},
      {"reference of another template", 15, [](TFixture& f) { f.otherTemplate = true; }, false,
       false},
      {"reference dataset of another template", 15,
       [](TFixture& f) {
         f.refIsDataset = true;
         f.otherTemplate = true;
       },
       false, false},
      {"three point pairs and no curve", 5,
       [](TFixture& f) {
         f.ownPoints[3] = f.ownPoints[4] = {kNaN, 0, 0};
       },
       false, false},
      {"four pairs, one on an earlier reference position", 5,
       [](TFixture& f) {
         f.ownPoints[4] = {kNaN, 0, 0};
         f.refPoints[1] = f.refPoints[0];
       },
       false, false},
      {"five pairs, one on an earlier reference position", 5,
       [](TFixture& f) {
         f.refPoints[1] = f.refPoints[0];
         f.ownPoints[1] = f.ownPoints[0];
       },
       true, false},
      {"curve digitized here but empty in the reference gives no landmarks", 10,
       [](TFixture& f) { f.refCurves[0] = {}; }, false, false},
      {"curve digitized here but empty in the reference is not placed", 15,
       [](TFixture& f) { f.refCurves[0] = {}; }, true, true},
      {"a point missing in the reference is not placed", 5,
       [](TFixture& f) {
         f.refPoints[5] = {kNaN, 0, 0};
       },
       false, false, true},
  };
  for (const TAutoDigitizeCase& k : cases) {
    SCOPED_TRACE(k.what);
    TFixture f;
    k.change(f);
    auto own = MakeTemplate(f.refPoints, f.refCurves);
    auto foreign = MakeTemplate(f.refPoints, f.refCurves, "Shape 2");
    TXRayType& refType = f.otherTemplate ? *foreign : *own;
    auto refSet = MakeDataset(refType, f.refPoints, f.refCurves);
    TRadiograph* ref = nullptr;
    if (f.refIsDataset)
      ref = refSet.get();
    else if (f.otherTemplate)
      ref = foreign.get();
    auto d = MakeDataset(*own, f.ownPoints, f.ownCurves);

    TFixture expectedRows = f;
    if (k.pointPlaced) expectedRows.ownPoints[5] = Shifted({f.refPoints[5]}, kDx, kDy)[0];
    auto expected = MakeDataset(*own, expectedRows.ownPoints, expectedRows.ownCurves);
    if (k.curvePlaced) Trace(*expected->Snakes[1], Shifted(f.refCurves[1], kDx, kDy), false);

    d->AutoDigitizeTPSWithCurves(ref, k.mode);
    ExpectNear(Snapshot(*d), Snapshot(*expected), 1e-4);
    EXPECT_EQ(d->Dirty, k.dirty);
    // The template holds the placed coordinates afterwards.
    if (k.pointPlaced) {
      EXPECT_EQ(own->DigPointAt(5)->GetX(), d->Points[5]->GetX());
    }
  }
}

// A curve holding points but not marked digitized is replaced and keeps its mark; one
// marked digitized is never touched, even when the reference has it elsewhere.
TEST(AutoDigitizeTPS, CurvesNotDigitizedAreReplaced)
{
  TFixture f;
  auto t = MakeTemplate(f.refPoints, f.refCurves);
  auto d = MakeDataset(*t, f.ownPoints, f.ownCurves);
  Trace(*d->Snakes[1], {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, false);
  d->AutoDigitizeTPSWithCurves(nullptr, 5 | 8);
  TDigSnake& placed = *d->Snakes[1];
  ASSERT_EQ(placed.activePoints.size(), 3u);
  EXPECT_FALSE(placed.isDirty);
  const TRows want = Shifted(kCurves[1], kDx, kDy);
  for (size_t j = 0; j < want.size(); ++j) {
    EXPECT_NEAR(placed.activePoints[j]->GetX(), want[j][0], 1e-4);
    EXPECT_NEAR(placed.activePoints[j]->GetY(), want[j][1], 1e-4);
  }
  const TRows kept = Shifted(kCurves[0], kDx, kDy);
  ASSERT_EQ(d->Snakes[0]->activePoints.size(), kept.size());
  EXPECT_NEAR(d->Snakes[0]->activePoints[2]->GetX(), kept[2][0], 1e-6);
}

// Plane warps against scipy's RBFInterpolator with the thin-plate-spline kernel
// (tests/tools/document_tracing_auto_digitize.py); every placed point gets z = 0.
TEST(AutoDigitizeTPS, PlaneWarpMatchesTheReference)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/tracing/auto_digitize.txt");
  ASSERT_TRUE(in);
  int cases = 0;
  double n = 0, q = 0;
  const auto read = [&in](size_t count) {
    TRows rows(count, vectord3{0, 0, 0});
    for (auto& r : rows) in >> r[0] >> r[1];
    return rows;
  };
  while (in >> n >> q) {
    SCOPED_TRACE(cases);
    const TRows S = read(static_cast<size_t>(n)), T = read(static_cast<size_t>(n));
    const TRows Q = read(static_cast<size_t>(q)), warped = read(static_cast<size_t>(q));
    TRows refRows = S, ownRows = T;
    refRows.insert(refRows.end(), Q.begin(), Q.end());
    ownRows.resize(refRows.size(), vectord3{kNaN, 0, 0});
    auto t = MakeTemplate(refRows, {});
    auto refSet = MakeDataset(*t, refRows, {});
    for (TRadiograph* ref :
         {static_cast<TRadiograph*>(nullptr), static_cast<TRadiograph*>(refSet.get())}) {
      auto d = MakeDataset(*t, ownRows, {});
      d->AutoDigitizeTPSWithCurves(ref, 5);
      for (size_t i = 0; i < S.size(); ++i) EXPECT_EQ(d->Points[i]->GetX(), T[i][0]);
      for (size_t i = 0; i < Q.size(); ++i) {
        TDigPoint& p = *d->Points[S.size() + i];
        ASSERT_TRUE(p.GetValid());
        EXPECT_NEAR(p.GetX(), warped[i][0], 1e-9);
        EXPECT_NEAR(p.GetY(), warped[i][1], 1e-9);
        EXPECT_EQ(p.GetZ(), 0);
      }
    }
    ++cases;
  }
  EXPECT_EQ(cases, 2);
}

// One non-zero z makes the spline 3D; an affine map of space is reproduced exactly.
TEST(AutoDigitizeTPS, SpaceWarpReproducesAnAffineMap)
{
  const auto affine = [](const vectord3& p) {
    return vectord3{2 * p[0] + p[2] + 1, p[1] - p[0] + 3, 0.5 * p[2] + p[1] - 2};
  };
  const TRows ref = {{0, 0, 0}, {10, 0, 0}, {0, 12, 0}, {1, 2, 9},
                     {8, 9, 7}, {5, 4, 3},  {-3, 6, 2}};
  TRows own;
  for (const auto& r : ref) own.push_back(affine(r));
  own[5] = own[6] = {kNaN, 0, 0};
  auto t = MakeTemplate(ref, {});
  auto d = MakeDataset(*t, own, {});
  d->AutoDigitizeTPSWithCurves(nullptr, 5);
  for (size_t i : {5u, 6u}) {
    SCOPED_TRACE(i);
    const vectord3 want = affine(ref[i]);
    ASSERT_TRUE(d->Points[i]->GetValid());
    EXPECT_NEAR(d->Points[i]->GetX(), want[0], 1e-9);
    EXPECT_NEAR(d->Points[i]->GetY(), want[1], 1e-9);
    EXPECT_NEAR(d->Points[i]->GetZ(), want[2], 1e-9);
  }
}

// Coordinates so large that the spline's kernel overflows change nothing: no NaN or
// infinity is ever written into the dataset.
TEST(AutoDigitizeTPS, OverflowingCoordinatesChangeNothing)
{
  TRows ref = kPoints, own = Shifted(kPoints, kDx, kDy);
  for (auto& r : ref) r = {r[0] * 1e160, r[1] * 1e160, 0};
  own[5] = own[6] = {kNaN, 0, 0};
  auto t = MakeTemplate(ref, kCurves);
  auto d = MakeDataset(*t, own, {});
  const auto before = Snapshot(*d);
  d->AutoDigitizeTPSWithCurves(nullptr, 15);
  ExpectNear(Snapshot(*d), before, 0);
  EXPECT_FALSE(d->Dirty);
}

}  // namespace

// The same straight curve traced with three vertices in the reference and two in the
// dataset: paired by arc length its samples are the moved reference's, so the spline stays
// the move; paired by vertex index they would bend it.
TEST(AutoDigitizeTPS, CurvesArePairedByArcLength)
{
  TFixture f;
  f.refCurves[0] = {{0, -6, 0}, {2, -6, 0}, {12, -6, 0}};
  f.ownCurves[0] = Shifted({{0, -6, 0}, {12, -6, 0}}, kDx, kDy);
  auto t = MakeTemplate(f.refPoints, f.refCurves);
  auto d = MakeDataset(*t, f.ownPoints, f.ownCurves);
  d->AutoDigitizeTPSWithCurves(nullptr, 1 | 2 | 4);
  ASSERT_TRUE(d->Points[5]->GetValid());
  EXPECT_NEAR(d->Points[5]->GetX(), kPoints[5][0] + kDx, 1e-3);
  EXPECT_NEAR(d->Points[5]->GetY(), kPoints[5][1] + kDy, 1e-3);
}
