/*
 * Tests RandomizePoints on one small record: an arc of three vertices and six points with
 * different sliding modes. Each test builds a fresh TArcRecord, whose constructor copies the
 * dataset into its template, then randomizes with fixed seeds and reads the points back. Places
 * along the curve are measured on the template's curve as fractions of its length, so that copy
 * has to come before Fraction is called.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "shape_records.h"
#include "support/nan_value.h"

namespace {

const TRows kArc = {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};

// Entries 0-2 slide on the arc (given out of order along it), 3 has no curve, 4 slides on
// the surface, 5 is invalid.
struct TArcRecord {
  std::unique_ptr<TXRayType> t = MakeShapeTemplate(TRows(6, {0, 0, 0}), {{}});
  std::unique_ptr<TXRay> d = MakeShapeDataset(
      *t, {{8, 2, 0}, {2, 2, 0}, {5, 6, 0}, {1, 1, 0}, {4, 4, 0}, {kNaN, 0, 0}}, {kArc});
  // Refers to the template's curve, not the dataset's. Members initialize in declaration order, so
  // t has to stand above arc, and arc above curves.
  TDigSnake& arc = *t->DigSnakeAt(0);
  std::vector<TXRayElement*> curves = {&arc, &arc, &arc, nullptr, &arc, &arc};
  T1DIntegerArray modes = {1, 1, 1, 1, 2, 1};

  TArcRecord() { d->TransferTo(); }
  int32_t Randomize(uint64_t seed)
  {
    return d->RandomizePoints({0, 1, 2, 3, 4, 5}, modes, curves, nullptr, nullptr, seed);
  }
  // The fraction of the arc's length at which point i lies, and its distance from the arc.
  double Fraction(size_t i, double& offCurve)
  {
    TDigPoint& p = *d->Points[i];
    vector3 v{};
    float length = 0, total = 0;
    EXPECT_TRUE(arc.LengthAtPt(p.GetX(), p.GetY(), p.GetZ(), v, length, total));
    offCurve = std::hypot(p.GetX() - v[0], p.GetY() - v[1], p.GetZ() - v[2]);
    return length / total;
  }
};

TEST(RandomizePoints, KeepsTheOrderAlongTheCurveAndStaysOnIt)
{
  std::vector<double> firstFractions;
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    TArcRecord r;
    ASSERT_EQ(r.Randomize(seed), 0);
    double off0 = 0, off1 = 0, off2 = 0;
    // The points start at x 8, 2 and 5, so their order along the arc is 1, 2, 0 and not the order
    // of their indices.
    const double u0 = r.Fraction(0, off0), u1 = r.Fraction(1, off1), u2 = r.Fraction(2, off2);
    EXPECT_LT(std::max({off0, off1, off2}), 1e-3);
    EXPECT_LE(0, u1);
    EXPECT_LT(u1, u2);
    EXPECT_LT(u2, u0);
    EXPECT_LE(u0, 1);
    firstFractions.push_back(u1);
    EXPECT_EQ(r.d->Points[3]->GetX(), 1);
    EXPECT_EQ(r.d->Points[4]->GetX(), 4);
    EXPECT_FALSE(r.d->Points[5]->GetValid());
    EXPECT_TRUE(r.d->Dirty);
  }
  // The seeds give different placements.
  EXPECT_NE(firstFractions.front(), firstFractions.back());
}

TEST(RandomizePoints, SameSeedSamePlacement)
{
  TArcRecord a, b;
  a.Randomize(77);
  b.Randomize(77);
  EXPECT_EQ(PointSnapshot(*a.d), PointSnapshot(*b.d));
}

TEST(RandomizePoints, LonePointIsUniformAlongTheCurve)
{
  // Mean of 400 uniform fractions: 0.5 with a standard error of 0.0144.
  double sum = 0, lowest = 1, highest = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    TArcRecord r;
    r.modes = {1, 0, 0, 0, 0, 0};
    r.Randomize(seed);
    double off = 0;
    const double u = r.Fraction(0, off);
    sum += u;
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
  }
  // 0.06 is about four standard errors, and the seeds are fixed.
  EXPECT_NEAR(sum / 400, 0.5, 0.06);
  EXPECT_LT(lowest, 0.05);
  EXPECT_GT(highest, 0.95);
}

TEST(RandomizePoints, UndigitizedCurveAndBadPositionsChangeNothing)
{
  TArcRecord r;
  // isDirty false stands for a curve that is not digitized. The second TransferTo carries this to
  // the template's curve, which is the one passed in.
  r.d->Snakes[0]->isDirty = false;
  r.d->TransferTo();
  const auto before = PointSnapshot(*r.d);
  ASSERT_EQ(r.Randomize(3), 0);
  EXPECT_EQ(PointSnapshot(*r.d), before);
  // Index 6 is one past the six points; the call after it gives two indices but one curve.
  EXPECT_THROW(r.d->RandomizePoints({0, 6}, {1, 1}, {&r.arc, &r.arc}, nullptr), std::out_of_range);
  EXPECT_THROW(r.d->RandomizePoints({0, 1}, {1, 1}, {&r.arc}, nullptr), std::out_of_range);
}

}  // namespace
