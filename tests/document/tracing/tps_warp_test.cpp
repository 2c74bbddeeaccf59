/*
 * Runs ApplyTPS on small records and checks how the affected points move with the spline that
 * carries the reference's fixed landmarks onto the record's own. The first test takes its expected
 * positions from a text fixture parsed by ReadCases; the others use rows simple enough to work out
 * by hand. Fixed and affected points are named by their position in the record. A result of 0
 * means warped and -1 means refused with the record unchanged, while a position outside the record
 * throws.
 */
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/traced/dig_point.h"
#include "shape_records.h"
#include "support/nan_value.h"

namespace {

// One case of the fixture written by tests/tools/document_tracing_tps_warp.py.
struct TWarpCase {
  int dims = 2;
  double amount = 1;
  TRows S, T, Q, warped;
};

std::vector<TWarpCase> ReadCases()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/tracing/tps_warp.txt");
  std::vector<TWarpCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    // Read as doubles so that a count written as 2.0 parses whole; an integer read would stop at
    // the point and shift the values after it.
    double dims = 0, n = 0, q = 0;
    TWarpCase c;
    s >> dims >> n >> q >> c.amount;
    c.dims = static_cast<int>(dims);
    const auto rows = [&](size_t count) {
      TRows out(count, {0, 0, 0});
      for (auto& r : out)
        for (int k = 0; k < c.dims; ++k) s >> r[static_cast<size_t>(k)];
      return out;
    };
    // Each call reads on from where the last one stopped, so this order is the layout of the line.
    c.S = rows(static_cast<size_t>(n));
    c.T = rows(static_cast<size_t>(n));
    c.Q = rows(static_cast<size_t>(q));
    c.warped = rows(static_cast<size_t>(q));
    cases.push_back(c);
  }
  return cases;
}

// Half-open: Range(4, 6) gives {4, 5}, and equal bounds give an empty list.
T1DIntegerArray Range(size_t from, size_t to)
{
  T1DIntegerArray r;
  for (size_t i = from; i < to; ++i) r.push_back(static_cast<int32_t>(i));
  return r;
}

TEST(ApplyTPS, WarpsAffectedPointsLikeTheReferenceSpline)
{
  const auto cases = ReadCases();
  // A fixture that can't be opened yields no cases, and the loop below would then pass without
  // testing anything.
  ASSERT_EQ(cases.size(), 3u);
  for (const TWarpCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dims) + "D, amount " + std::to_string(c.amount));
    // Reference: fixed landmarks S, then the affected points' reference positions Q. The
    // dataset holds T and, for the affected points, positions off the plane that a plane
    // spline must keep in z.
    TRows reference = c.S, own = c.T;
    reference.insert(reference.end(), c.Q.begin(), c.Q.end());
    for (size_t i = 0; i < c.Q.size(); ++i) own.push_back({0, 0, 7});
    // The 3D case warps from the template's default shape, the plane ones from a dataset.
    auto t = MakeShapeTemplate(c.dims == 3 ? reference : TRows(reference.size(), {0, 0, 0}), {});
    auto refSet = MakeShapeDataset(*t, reference);
    TRadiograph* ref = c.dims == 3 ? static_cast<TRadiograph*>(t.get()) : refSet.get();
    auto d = MakeShapeDataset(*t, own);
    T2DRealArray Xinit, W;
    ASSERT_EQ(d->ApplyTPS(ref, Range(0, c.S.size()), Range(c.S.size(), reference.size()), Xinit, W,
                          c.amount, false),
              0);
    for (size_t i = 0; i < c.Q.size(); ++i) {
      TDigPoint& p = *d->Points[c.S.size() + i];
      EXPECT_NEAR(p.GetX(), c.warped[i][0], 1e-8) << i;
      EXPECT_NEAR(p.GetY(), c.warped[i][1], 1e-8) << i;
      EXPECT_NEAR(p.GetZ(), c.dims == 3 ? c.warped[i][2] : 7, 1e-8) << i;
    }
    // The fixed landmarks stay, and the spline is left for warping other records.
    EXPECT_EQ(d->Points[0]->GetX(), c.T[0][0]);
    ASSERT_EQ(Xinit.size(), c.S.size());
    EXPECT_EQ(Xinit[1].size(), static_cast<size_t>(c.dims));
    EXPECT_EQ(Xinit[1][0], c.S[1][0]);
    // One row per fixed landmark, then the affine part: a constant and one row per axis. Four
    // landmarks in the plane make 4 + 2 + 1 = 7.
    EXPECT_EQ(W.size(), c.S.size() + static_cast<size_t>(c.dims) + 1);
    EXPECT_TRUE(d->Dirty);
  }
}

TEST(ApplyTPS, InvalidPointsAndAmountZero)
{
  const TRows reference = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0},  {10, 10, 0},
                           {3, 4, 0}, {5, 5, 0},  {kNaN, 0, 0}};
  // The dataset is the reference moved by (2, 1): every warped point moves alike.
  TRows own = {{2, 1, 0},    {12, 1, 0},   {2, 11, 0},  {12, 11, 0},
               {kNaN, 0, 0}, {kNaN, 0, 0}, {kNaN, 0, 0}};
  auto t = MakeShapeTemplate(TRows(7, {0, 0, 0}), {});
  auto ref = MakeShapeDataset(*t, reference);
  const T1DIntegerArray fixed = {0, 1, 2, 3}, affected = {4, 5, 6};
  T2DRealArray Xinit, W;

  auto d = MakeShapeDataset(*t, own);
  // With the last argument false, an affected point that is invalid in the record stays invalid,
  // and the call still succeeds.
  ASSERT_EQ(d->ApplyTPS(ref.get(), fixed, affected, Xinit, W, 1, false), 0);
  EXPECT_FALSE(d->Points[4]->GetValid());

  // With true it is placed from its reference position: (3, 4) moved by (2, 1) gives (5, 5), and
  // (5, 5) gives (7, 6).
  ASSERT_EQ(d->ApplyTPS(ref.get(), fixed, affected, Xinit, W, 1, true), 0);
  EXPECT_TRUE(d->Points[4]->GetValid());
  EXPECT_NEAR(d->Points[4]->GetX(), 5, 1e-9);
  EXPECT_NEAR(d->Points[4]->GetY(), 5, 1e-9);
  EXPECT_NEAR(d->Points[5]->GetX(), 7, 1e-9);
  EXPECT_FALSE(d->Points[6]->GetValid());  // no reference position

  // Amount 0 puts the points on their reference positions, so point 4 goes back from x = 5 to 3.
  // False is enough here because the call before made points 4 and 5 valid.
  ASSERT_EQ(d->ApplyTPS(ref.get(), fixed, affected, Xinit, W, 0, false), 0);
  EXPECT_NEAR(d->Points[4]->GetX(), 3, 1e-12);
  EXPECT_NEAR(d->Points[5]->GetY(), 5, 1e-12);
}

TEST(ApplyTPS, RefusesWithoutChangingAnything)
{
  const TRows reference = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {3, 4, 0}};
  const TRows own = {{1, 0, 0}, {11, 0, 0}, {1, 10, 0}, {11, 10, 0}, {9, 9, 0}};
  struct TCase {
    const char* what;
    std::function<void(TRows& ref, TRows& own)> change;
    // Cases that stop before this member get these four; an explicit {} gives an empty list
    // instead.
    T1DIntegerArray fixed = {0, 1, 2, 3};
    bool otherTemplate = false, self = false, noReference = false;
  };
  const auto none = [](TRows&, TRows&) {};
  const TCase cases[] = {
      {"reference of another template name", none, {0, 1, 2, 3}, true},
      {"no fixed landmarks", none, {}},
      {"the record as its own reference", none, {0, 1, 2, 3}, false, true},
      {"no reference", none, {0, 1, 2, 3}, false, false, true},
      {"no fixed pair valid in both",
       [](TRows& r, TRows& o) {
         // Each record keeps two valid fixed landmarks, but no position is valid in both, so no
         // pair is left.
         r[0] = r[1] = {kNaN, 0, 0};
         o[2] = o[3] = {kNaN, 0, 0};
       }},
      {"all reference landmarks on one spot",
       [](TRows& r, TRows&) {
         r[0] = r[1] = r[2] = r[3] = {4, 4, 0};
       }},
      {"two reference landmarks on one spot", [](TRows& r, TRows&) { r[2] = r[0]; }},
      {"two reference landmarks on one spot in space",
       [](TRows& r, TRows&) {
         r[0] = {1, 2, 3};
         r[2] = r[0];
       }},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.what);
    TRows refRows = reference, ownRows = own;
    k.change(refRows, ownRows);
    auto t = MakeShapeTemplate(TRows(5, {0, 0, 0}), {});
    auto other = MakeShapeTemplate(TRows(5, {0, 0, 0}), {}, "Shape 2");
    auto ref = MakeShapeDataset(k.otherTemplate ? *other : *t, refRows);
    auto d = MakeShapeDataset(*t, ownRows);
    const auto before = PointSnapshot(*d);
    TRadiograph* aRef = k.noReference ? nullptr : k.self ? d.get() : ref.get();
    T2DRealArray Xinit, W;
    // True lets invalid points be filled too, so the refusal comes from the inputs and not from a
    // lack of points to move.
    EXPECT_EQ(d->ApplyTPS(aRef, k.fixed, {4}, Xinit, W, 1, true), -1);
    EXPECT_EQ(PointSnapshot(*d), before);
    EXPECT_FALSE(d->Dirty);
    // NaN is unequal even to itself, so the comparison above can only hold if snapshots are free
    // of it, also where the record's landmarks 2 and 3 were set to NaN.
    for (const auto& row : PointSnapshot(*d)) EXPECT_FALSE(std::isnan(row));
  }
}

TEST(ApplyTPS, PositionOutsideEitherListThrows)
{
  auto t = MakeShapeTemplate(TRows(4, {0, 0, 0}), {});
  auto ref = MakeShapeDataset(*t, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  auto d = MakeShapeDataset(*t, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  T2DRealArray Xinit, W;
  // The records have positions 0 to 3: 4 is just past the end, -1 just before the start.
  EXPECT_THROW(d->ApplyTPS(ref.get(), {0, 1, 4}, {2}, Xinit, W, 1, false), std::out_of_range);
  EXPECT_THROW(d->ApplyTPS(ref.get(), {0, 1, 2}, {-1}, Xinit, W, 1, false), std::out_of_range);
  EXPECT_FALSE(d->Dirty);
}

}  // namespace
