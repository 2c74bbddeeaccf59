#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

using std::numbers::pi;

namespace {

using TMoveList = std::vector<std::unique_ptr<TMovement>>;
using P3 = std::array<double, 3>;

constexpr double kTol = 1e-4;

// One case of the scipy fixture: the configuration registered onto (C), the one moved
// (O) and where O should end (E).
struct TRegistrationCase {
  std::vector<P3> C, O, E;
};

std::map<std::string, TRegistrationCase> ReadRegistrations()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/analysis/registrations.txt");
  std::map<std::string, TRegistrationCase> cases;
  std::string line, current;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "case") {
      s >> current;
      continue;
    }
    P3 p{};
    s >> p[0] >> p[1] >> p[2];
    auto& c = cases[current];
    (tag == "C" ? c.C : tag == "O" ? c.O : c.E).push_back(p);
  }
  return cases;
}

// A template with ten landmarks L0..L9, and two datasets on it: the current one and the
// other one that the movements act on.
class Registration : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (int i = 0; i < 10; ++i) t.AddElement("L" + std::to_string(i), xrDigPoint);
    for (TXRay* d : {&cur, &other}) {
      d->xRType = &t;
      d->InitializeType();
    }
  }
  TDigPoint* L(int i) { return t.DigPointAt(static_cast<size_t>(i)); }
  static void Place(TXRay& d, int first, const std::vector<P3>& points)
  {
    for (size_t i = 0; i < points.size(); ++i)
      d.Points[static_cast<size_t>(first) + i]->SetXYZ(points[i][0], points[i][1], points[i][2]);
  }
  static P3 At(TXRay& d, int i)
  {
    TDigPoint& p = *d.Points[static_cast<size_t>(i)];
    return {p.GetX(), p.GetY(), p.GetZ()};
  }
  static void Apply(const TMoveList& moves, TXRay& d)
  {
    for (const auto& m : moves) m->Redo(d);
  }
  static void ExpectNear(const P3& a, const P3& b, const std::string& what)
  {
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], kTol) << what << " coordinate " << k;
  }
  TXRGraphic& Drawing(const std::string& name, std::vector<TXRayElement*> refs)
  {
    t.AddElement(name, xrDrawing);
    auto& g = static_cast<TXRGraphic&>(*t.FindElement(name, xrDrawing));
    g.points = std::move(refs);
    return g;
  }
  TXRSupimp& Supimp(int kind, std::vector<TXRayElement*> refs)
  {
    t.AddElement("S" + std::to_string(t.Supimps.size()), xrSupImp);
    auto& s = static_cast<TXRSupimp&>(*t.Supimps.back());
    s.SetKind(kind);
    refs.resize(4);
    s.points = refs;
    return s;
  }
  TXROrient& Orient(int kind, std::vector<TXRayElement*> refs)
  {
    t.AddElement("O" + std::to_string(t.Orients.size()), xrOrient);
    auto& o = static_cast<TXROrient&>(*t.Orients.back());
    o.SetKind(kind);
    refs.resize(4);
    o.points = refs;
    return o;
  }
  TXRayType t;
  TXRay cur, other;
};

// Superimpositions by least squares, against scipy's orthogonal Procrustes solution:
// "Best fit" on a drawing and "Procrustes" on a shape model, rigid and with scaling.
TEST_F(Registration, LeastSquaresKindsMatchScipy)
{
  const auto cases = ReadRegistrations();
  ASSERT_EQ(cases.size(), 4u);
  std::vector<TXRayElement*> five = {L(0), L(1), L(2), L(3), L(4)};
  TXRGraphic& g = Drawing("Five", five);
  t.AddElement("Shape", xrPCA);
  static_cast<TXRPCA&>(*t.PCAs.back()).points = five;
  struct Row {
    const char* fixture;
    int kind;
    size_t count;
  };
  const Row rows[] = {
      {"flat-rigid", 3, 3}, {"flat-scaled", 4, 4}, {"space-rigid", 3, 3}, {"space-scaled", 5, 4}};
  for (const Row& r : rows) {
    const TRegistrationCase& c = cases.at(r.fixture);
    Place(cur, 0, c.C);
    Place(other, 0, c.O);
    TXRSupimp& s =
        Supimp(r.kind, {r.kind == 5 ? static_cast<TXRayElement*>(t.PCAs.back().get()) : &g});
    ASSERT_TRUE(s.ValidPoints(&cur)) << r.fixture;
    TMoveList moves;
    ASSERT_TRUE(s.Movements(cur, other, moves)) << r.fixture;
    ASSERT_EQ(moves.size(), r.count) << r.fixture;
    EXPECT_EQ(moves.front()->moveType, mTransAll);
    EXPECT_EQ(moves[r.count - 2]->moveType, mRotAll);
    if (r.count == 4) {
      EXPECT_EQ(moves[1]->moveType, mScale);
    }
    Apply(moves, other);
    for (int i = 0; i < 5; ++i)
      ExpectNear(At(other, i), c.E[static_cast<size_t>(i)],
                 std::string(r.fixture) + " L" + std::to_string(i));
  }
}

// The point kinds, checked by where the other tracing's points end: a rigidly moved copy
// of the current points lands on them exactly.
TEST_F(Registration, PointKindsBringARigidCopyOntoTheCurrentPoints)
{
  const std::vector<P3> current = {{10, 20, 0}, {110, 20, 0}, {30, 90, 0}};
  // The copy: turned by 90 degrees about x, then by 40 degrees about z, then shifted.
  std::vector<P3> moved;
  const double c = std::cos(0.7), s = std::sin(0.7);
  for (const P3& p : current) {
    const P3 q = {p[0], -p[2], p[1]};
    moved.push_back({q[0] * c - q[1] * s + 5, q[0] * s + q[1] * c - 7, q[2] + 12});
  }
  struct Row {
    int kind;
    int points;
    size_t count;
  };
  for (const Row& r : {Row{0, 2, 2}, Row{2, 3, 3}}) {
    Place(cur, 0, current);
    Place(other, 0, moved);
    TXRSupimp& sup = Supimp(r.kind, {L(0), L(1), L(2)});
    TMoveList moves;
    ASSERT_TRUE(sup.Movements(cur, other, moves)) << r.kind;
    EXPECT_EQ(moves.size(), r.count) << r.kind;
    Apply(moves, other);
    for (int i = 0; i < r.points; ++i)
      ExpectNear(At(other, i), current[static_cast<size_t>(i)], "kind " + std::to_string(r.kind));
  }
}

// "Centred angle": the bisectors of the angles at the first point coincide. The current
// arms point at 0 and 90 degrees (bisector 45), the other's at 30 and 100 degrees
// (bisector 65), so the other's arms end at 10 and 80 degrees from the current vertex.
TEST_F(Registration, CentredAngleAlignsTheBisectors)
{
  auto polar = [](double x, double y, double r, double degrees) {
    return P3{x + r * std::cos(degrees * pi / 180), y + r * std::sin(degrees * pi / 180), 0};
  };
  Place(cur, 0, {{10, 20, 0}, polar(10, 20, 100, 0), polar(10, 20, 60, 90)});
  Place(other, 0, {{50, 60, 0}, polar(50, 60, 80, 30), polar(50, 60, 40, 100)});
  TXRSupimp& sup = Supimp(1, {L(0), L(1), L(2)});
  TMoveList moves;
  ASSERT_TRUE(sup.Movements(cur, other, moves));
  ASSERT_EQ(moves.size(), 2u);
  Apply(moves, other);
  ExpectNear(At(other, 0), {10, 20, 0}, "vertex");
  ExpectNear(At(other, 1), polar(10, 20, 80, 10), "first arm");
  ExpectNear(At(other, 2), polar(10, 20, 40, 80), "second arm");
}

TEST_F(Registration, PointToPointTurnsParallelAndOppositeLines)
{
  Place(cur, 0, {{10, 20, 0}, {110, 20, 0}});
  TXRSupimp& sup = Supimp(0, {L(0), L(1)});
  // Same direction: the turn has no axis and changes nothing.
  Place(other, 0, {{50, 60, 0}, {70, 60, 0}});
  TMoveList same;
  ASSERT_TRUE(sup.Movements(cur, other, same));
  ASSERT_EQ(same.size(), 2u);
  EXPECT_EQ(same[1]->moveType, mNone);
  // Opposite direction: a half turn in the drawing plane.
  Place(other, 0, {{50, 60, 0}, {-30, 60, 0}});
  TMoveList opposite;
  ASSERT_TRUE(sup.Movements(cur, other, opposite));
  ASSERT_EQ(opposite.size(), 2u);
  EXPECT_EQ(opposite[1]->moveType, mRotAll);
  Apply(opposite, other);
  ExpectNear(At(other, 0), {10, 20, 0}, "first");
  ExpectNear(At(other, 1), {90, 20, 0}, "second");
}

TEST_F(Registration, SuperimpositionFailsWithoutChangingTheList)
{
  Place(cur, 0, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  Place(other, 0, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  TMoveList moves;
  moves.push_back(TMovement::BuildTranslation(mTransAll, nullptr, 1, 2, 3));
  // A reference point the other tracing does not hold validly.
  other.Points[1]->SetValid(false);
  EXPECT_FALSE(Supimp(0, {L(0), L(1)}).Movements(cur, other, moves));
  // A drawing with no valid point on the current tracing.
  TXRGraphic& empty = Drawing("Empty", {L(7), L(8)});
  EXPECT_FALSE(Supimp(3, {&empty}).Movements(cur, other, moves));
  // Fewer of the drawing's points valid on the other tracing.
  TXRGraphic& three = Drawing("Three", {L(0), L(1), L(2)});
  EXPECT_FALSE(Supimp(4, {&three}).Movements(cur, other, moves));
  // A configuration of one point has no size to fit.
  TXRGraphic& one = Drawing("One", {L(0)});
  EXPECT_FALSE(Supimp(3, {&one}).Movements(cur, other, moves));
  // The other tracing's template lacks the reference's name.
  TXRayType renamed;
  renamed.AddElement("Other name", xrDigPoint);
  renamed.AddElement("L1", xrDigPoint);
  TXRay stranger;
  stranger.xRType = &renamed;
  stranger.InitializeType();
  stranger.Points[0]->SetXYZ(1, 1, 0);
  stranger.Points[1]->SetXYZ(2, 2, 0);
  EXPECT_FALSE(Supimp(0, {L(0), L(1)}).Movements(cur, stranger, moves));
  EXPECT_EQ(moves.size(), 1u);
}

class Orientation : public Registration {
protected:
  // Direction angle of L(a) -> L(b) of the dataset in degrees, atan2 of the raw
  // coordinates (y runs down the screen).
  double Direction(int a, int b)
  {
    const P3 p = At(other, a), q = At(other, b);
    return std::atan2(q[1] - p[1], q[0] - p[0]) * 180 / pi;
  }
};

TEST_F(Orientation, LineKindsTurnAboutTheMeanOfTheLandmarks)
{
  struct Row {
    int kind;
    double aux1;
    double degrees;  // the line's direction afterwards
  };
  const Row rows[] = {{0, 0, 0}, {1, 0, 90}, {2, 30, 30}, {2, -45, -45}};
  for (const Row& r : rows) {
    Place(other, 0, {{10, 20, 0}, {60, -10, 0}, {100, 100, 0}});
    TXROrient& o = Orient(r.kind, {L(0), L(1)});
    o.aux1 = r.aux1;
    ASSERT_TRUE(o.ValidPoints(&other));
    const TMoveList moves = o.Movements(other);
    ASSERT_EQ(moves.size(), 1u) << r.kind;
    EXPECT_EQ(moves[0]->moveType, mRotAll);
    Apply(moves, other);
    EXPECT_NEAR(Direction(0, 1), r.degrees, 1e-4) << r.kind << " " << r.aux1;
    // The mean of the three landmarks (170 / 3, 110 / 3) stays in place.
    double mx = 0, my = 0;
    for (int i = 0; i < 3; ++i) {
      mx += At(other, i)[0] / 3;
      my += At(other, i)[1] / 3;
    }
    EXPECT_NEAR(mx, 170.0 / 3, kTol);
    EXPECT_NEAR(my, 110.0 / 3, kTol);
  }
}

TEST_F(Orientation, SetToAngleNinetyGivesTheMovementsOfSetVertical)
{
  Place(other, 0, {{10, 20, 0}, {60, -30, 0}});
  TXROrient& vertical = Orient(1, {L(0), L(1)});
  TXROrient& ninety = Orient(2, {L(0), L(1)});
  ninety.aux1 = 90;
  const TMoveList a = vertical.Movements(other), b = ninety.Movements(other);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(a[0]->theMatrix[k], b[0]->theMatrix[k], 1e-6) << k;
}

TEST_F(Orientation, LinesAlreadyInPlaceAddNothing)
{
  Place(other, 0, {{10, 20, 0}, {60, 20, 0}, {10, 20, 0}, {90, 20, 0}});
  EXPECT_TRUE(Orient(0, {L(0), L(1)}).Movements(other).empty());
  EXPECT_TRUE(Orient(3, {L(0), L(1), L(2), L(3)}).Movements(other).empty());
  // Pointing left is turned right by a half turn.
  Place(other, 0, {{60, 20, 0}, {10, 20, 0}});
  const TMoveList half = Orient(0, {L(0), L(1)}).Movements(other);
  ASSERT_EQ(half.size(), 1u);
  Apply(half, other);
  EXPECT_NEAR(Direction(0, 1), 0, 1e-4);
  EXPECT_NEAR(At(other, 1)[1], 20, kTol);
}

TEST_F(Orientation, FixOnPointsMovesTheFirstLineOntoTheSecond)
{
  // P1 (10, 20) -> P3 (50, 50); P1P2 along 0 degrees turned onto P3P4 along 90.
  Place(other, 0, {{10, 20, 0}, {40, 20, 0}, {50, 50, 0}, {50, 100, 0}});
  TXROrient& o = Orient(3, {L(0), L(1), L(2), L(3)});
  o.affectFl = 1;
  TMoveList moves = o.Movements(other);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0]->moveType, mTrans);
  EXPECT_EQ(moves[1]->moveType, mRot);
  EXPECT_EQ(moves[0]->theArea, nullptr);
  // Move the first two points only, as a selection would.
  other.currentArea = {other.xRType->DigPoints[0].get(), other.xRType->DigPoints[1].get()};
  for (const auto& m : moves) m->Redo(other);
  ExpectNear(At(other, 0), {50, 50, 0}, "P1");
  ExpectNear(At(other, 1), {50, 80, 0}, "P2");
  ExpectNear(At(other, 2), {50, 50, 0}, "P3 stays");
}

TEST_F(Orientation, BestFitMovesTheFirstDrawingOntoTheSecond)
{
  const TRegistrationCase c = ReadRegistrations().at("flat-rigid");
  Place(other, 0, c.O);
  Place(other, 5, c.C);
  TXRGraphic& from = Drawing("From", {L(0), L(1), L(2), L(3), L(4)});
  TXRGraphic& onto = Drawing("Onto", {L(5), L(6), L(7), L(8), L(9)});
  t.AddElement("Jaw", xrArea);
  auto* jaw = static_cast<TArea*>(t.Areas.back().get());
  jaw->points = {L(0), L(1), L(2), L(3), L(4)};
  TXROrient& o = Orient(4, {&from, &onto});
  o.affectFl = 2;
  o.affectArea = jaw;
  ASSERT_TRUE(o.ValidPoints(&other));
  const TMoveList moves = o.Movements(other);
  ASSERT_EQ(moves.size(), 3u);
  for (const auto& m : moves) {
    ASSERT_NE(m->theArea, nullptr);
    EXPECT_EQ(*m->theArea, TMoveArea{jaw});
  }
  EXPECT_EQ(moves[1]->moveType, mRot);
  Apply(moves, other);
  for (int i = 0; i < 5; ++i) {
    ExpectNear(At(other, i), c.E[static_cast<size_t>(i)], "fitted L" + std::to_string(i));
    ExpectNear(At(other, 5 + i), c.C[static_cast<size_t>(i)], "target L" + std::to_string(5 + i));
  }
  // Drawings that differ in their number of points have no fit.
  onto.points.pop_back();
  EXPECT_FALSE(o.ValidPoints(&other));
  EXPECT_TRUE(o.Movements(other).empty());
  // The image-alignment preset moves nothing.
  EXPECT_TRUE(Orient(5, {L(0), L(1), &from, &onto}).Movements(other).empty());
}

}  // namespace
