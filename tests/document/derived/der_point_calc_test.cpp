#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/derived/der_point_kinds.h"
#include "document/elements/tracing_units.h"

namespace {

struct RefPoint {
  double x, y, z;
};

// A derived point of the kind with its references set to fresh valid points (slots the
// kind does not use stay empty) and the parameters given.
class Construction {
public:
  Construction(TDerPointKind kind, std::vector<RefPoint> refs, double aux1 = 0, double aux2 = 0,
               double aux3 = 0)
  {
    p.SetKind(kind);
    p.aux1 = aux1;
    p.aux2 = aux2;
    p.aux3 = aux3;
    const array5ElementType slots = p.GetPointsTypes();
    for (size_t i = 0; i < refs.size(); ++i) {
      owned_.push_back(TXRPoint::Build3D(refs[i].x, refs[i].y, refs[i].z));
      if (slots[i] != xrNone) p.SetRef(static_cast<int>(i), owned_.back().get());
    }
  }
  TXRPoint& Ref(size_t i) { return *owned_.at(i); }

  TDerPoint p;

private:
  std::vector<std::unique_ptr<TXRPoint>> owned_;
};

void ExpectAt(TDerPoint& p, RefPoint e, double tol, const std::string& what)
{
  ASSERT_TRUE(p.GetValid()) << what;
  EXPECT_NEAR(p.GetX(), e.x, tol) << what;
  EXPECT_NEAR(p.GetY(), e.y, tol) << what;
  EXPECT_NEAR(p.GetZ(), e.z, tol) << what;
}

// Hand-worked positions of the point kinds; z is 0 for the 2D kinds, which do not write it.
TEST(DerPointCalc, PointKindsGiveHandWorkedPositions)
{
  const double h = 10 / std::sqrt(2.0);
  struct Case {
    const char* what;
    TDerPointKind kind;
    std::vector<RefPoint> refs;
    double aux1, aux2, aux3;
    RefPoint expected;
  };
  const Case cases[] = {
      {"fixed, whatever the slots", ek_Fixed, {{9, 9, 9}}, 100, 250, 0, {100, 250, 0}},
      {"midpoint", ek_Midpoint, {{0, 0, 0}, {10, 0, 4}}, 0, 0, 0, {5, 0, 2}},
      {"projection", ek_Projection, {{3, 7, 0}, {0, 0, 0}, {10, 0, 0}}, 0, 0, 0, {3, 0, 0}},
      {"intersection",
       ek_Intersection,
       {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}},
       0,
       0,
       0,
       {5, 5, 0}},
      {"sweep 90 degrees turns right to down",
       ek_SweepAngle,
       {{1, 1, 0}, {11, 1, 0}},
       900,
       0,
       0,
       {1, 11, 0}},
      {"circle through r2 about r1, far side",
       ek_CircleIntersection,
       {{0, 0, 0}, {10, 0, 0}, {0, -3, 0}, {0, 1, 0}},
       0,
       0,
       0,
       {0, 10, 0}},
      {"extension of r3 along r1-r2",
       ek_Extension,
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
       50,
       0,
       0,
       {50, 10, 0}},
      {"perpendicular from r3 towards r1-r2",
       ek_Perpendicular,
       {{0, 0, 0}, {10, 0, 0}, {3, 7, 0}},
       3,
       0,
       0,
       {3, 4, 0}},
      {"sum", ek_Sum, {{1, 2, 3}, {4, 5, 6}}, 0, 0, 0, {5, 7, 9}},
      {"difference", ek_Difference, {{1, 2, 3}, {4, 5, 6}}, 0, 0, 0, {-3, -3, -3}},
      {"product", ek_Product, {{1, 2, 3}, {4, 5, 6}}, 0, 0, 0, {4, 10, 18}},
      {"circle centre", ek_Circle, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, 0, 0, 0, {5, 5, 0}},
      {"bisector of right and up",
       ek_AngleBisector,
       {{-10, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, -10, 0}},
       0,
       0,
       0,
       {h, -h, 0}},
      {"mirror", ek_Mirror, {{3, 7, 0}, {0, 0, 0}, {10, 0, 0}}, 0, 0, 0, {3, -7, 0}},
      {"interpolation 50 %", ek_Interpolation, {{0, 0, 0}, {10, 4, 2}}, 7, 500, 0, {5, 2, 1}},
      {"interpolation 150 %", ek_Interpolation, {{0, 0, 0}, {10, 4, 2}}, 0, 1500, 0, {15, 6, 3}},
      {"cross product 20 units",
       ek_CrossProduct,
       {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {4, 2, 0}},
       20,
       0,
       0,
       {4, 2, 20}},
      {"cross product unscaled",
       ek_CrossProduct,
       {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {4, 2, 0}},
       0,
       0,
       0,
       {4, 2, 100}},
  };
  for (const Case& c : cases) {
    Construction k(c.kind, c.refs, c.aux1, c.aux2, c.aux3);
    ExpectAt(k.p, c.expected, 1e-12, c.what);
    EXPECT_FALSE(k.p.IsDirty()) << c.what;
  }
}

// The sweep angle is read in units of CoordUnitsPerLengthUnit, unlike the curve kinds.
TEST(DerPointCalc, SweepAngleFollowsTheCoordinateUnits)
{
  struct TUnits {
    int32_t saved = CoordUnitsPerLengthUnit;
    ~TUnits() { CoordUnitsPerLengthUnit = saved; }
  } restore;
  CoordUnitsPerLengthUnit = 1;
  Construction k(ek_SweepAngle, {{0, 0, 0}, {10, 0, 0}}, 90);
  ExpectAt(k.p, {0, 10, 0}, 1e-12, "90 entered with one unit per millimetre");
}

// Random 3D configurations computed with numpy by independent methods
// (tests/tools/document_derived_reference.py).
TEST(DerPointCalc, PointKindsMatchNumpyReference)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/derived/point_kinds.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double v[22];
    for (double& x : v) s >> x;
    ASSERT_TRUE(s) << line;
    const TDerPointKindRow& row = DerivedPointKinds[static_cast<int>(v[0])];
    std::vector<RefPoint> refs;
    for (int i = 0; i < 5; ++i) refs.push_back({v[4 + 3 * i], v[5 + 3 * i], v[6 + 3 * i]});
    Construction k(row.kind, refs, v[1], v[2], v[3]);
    ExpectAt(k.p, {v[19], v[20], v[21]}, 1e-8, row.storedName);
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(DerPointCalc, MissingInvalidOrDegenerateReferencesGiveAnInvalidPoint)
{
  struct Case {
    const char* what;
    TDerPointKind kind;
    std::vector<RefPoint> refs;
    int emptySlot;  // slot cleared after setting, or -1
    int invalidSlot;  // slot whose point is made invalid, or -1
  };
  const Case cases[] = {
      {"midpoint without slot 2", ek_Midpoint, {{0, 0, 0}, {1, 1, 1}}, 1, -1},
      {"sum with an invalid point", ek_Sum, {{0, 0, 0}, {1, 1, 1}}, -1, 1},
      {"product without slot 1", ek_Product, {{0, 0, 0}, {1, 1, 1}}, 0, -1},
      {"sweep with an invalid centre", ek_SweepAngle, {{0, 0, 0}, {1, 1, 1}}, -1, 0},
      {"interpolation without slot 2", ek_Interpolation, {{0, 0, 0}, {1, 1, 1}}, 1, -1},
      {"parallel lines", ek_Intersection, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, -1, -1},
      {"collinear circle", ek_Circle, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1, -1},
      {"line missing the circle",
       ek_CircleIntersection,
       {{0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {1, 5, 0}},
       -1,
       -1},
      {"extension along a zero line", ek_Extension, {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}}, -1, -1},
  };
  for (const Case& c : cases) {
    Construction k(c.kind, c.refs, 10, 10, 10);
    if (c.emptySlot >= 0) k.p.SetRefNil(c.emptySlot);
    if (c.invalidSlot >= 0) k.Ref(static_cast<size_t>(c.invalidSlot)).InvalidateZ();
    EXPECT_FALSE(k.p.GetValid()) << c.what;
    EXPECT_FALSE(k.p.IsDirty()) << c.what;
  }
}

// The result, valid or not, stays until the point is marked dirty: moving a reference
// changes nothing before that.
TEST(DerPointCalc, ResultIsCachedUntilMarkedDirty)
{
  Construction k(ek_Midpoint, {{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(k.p.GetX(), 5);
  k.Ref(1).SetX(20);
  EXPECT_EQ(k.p.GetX(), 5);
  k.p.MakeDirty();
  EXPECT_EQ(k.p.GetX(), 10);

  k.Ref(1).SetValid(false);
  k.p.MakeDirty();
  EXPECT_FALSE(k.p.GetValid());
  k.Ref(1).SetValid(true);
  EXPECT_FALSE(k.p.GetValid());
  k.p.MakeDirty();
  EXPECT_TRUE(k.p.GetValid());
}

// A 2D construction leaves z as it was; the other coordinates are recomputed.
TEST(DerPointCalc, TwoDimensionalKindsKeepZ)
{
  Construction k(ek_Fixed, {}, 1, 2, 33);
  EXPECT_EQ(k.p.GetZ(), 33);
  TXRPoint a, b;
  a.SetXYZ(0, 0, 5);
  b.SetXYZ(10, 0, 5);
  k.p.SetKind(ek_SweepAngle);
  k.p.aux1 = 1800;
  k.p.SetRef(0, &a);
  k.p.SetRef(1, &b);
  ExpectAt(k.p, {-10, 0, 33}, 1e-12, "sweep 180 degrees");
}

// Derived points computed from derived points compute on demand, depth first.
TEST(DerPointCalc, ChainsComputeThroughDerivedReferences)
{
  Construction base(ek_Midpoint, {{0, 0, 0}, {10, 20, 0}});
  TDerPoint offset;
  offset.SetKind(ek_Fixed);
  offset.aux1 = 1;
  offset.aux2 = 2;
  offset.aux3 = 3;
  TDerPoint sum;
  sum.SetKind(ek_Sum);
  sum.SetRef(0, &base.p);
  sum.SetRef(1, &offset);
  EXPECT_TRUE(base.p.IsDirty());
  ExpectAt(sum, {6, 12, 3}, 0, "midpoint plus fixed");
  EXPECT_FALSE(base.p.IsDirty());
  EXPECT_FALSE(offset.IsDirty());
}

// A cycle made in memory (editors and files refuse one, but nothing stops a program from
// building it) ends: every point on the cycle reads invalid, whichever is read first,
// and a point that only depends on the cycle reads invalid too.
TEST(DerPointCalc, ReferenceCycleGivesInvalidPointsWithoutEndlessRecursion)
{
  for (int first = 0; first < 3; ++first) {
    TXRPoint origin;
    origin.SetXYZ(1, 1, 1);
    TDerPoint a, b, c, outside;
    for (TDerPoint* p : {&a, &b, &c, &outside}) p->SetKind(ek_Sum);
    a.SetRef(0, &b);
    a.SetRef(1, &origin);
    b.SetRef(0, &c);
    b.SetRef(1, &origin);
    c.SetRef(0, &a);
    c.SetRef(1, &origin);
    outside.SetRef(0, &origin);
    outside.SetRef(1, &a);
    TDerPoint* cycle[] = {&a, &b, &c};
    EXPECT_FALSE(cycle[first]->GetValid()) << first;
    for (TDerPoint* p : cycle) EXPECT_FALSE(p->GetValid()) << first;
    EXPECT_FALSE(outside.GetValid());
    // A point that reads itself.
    TDerPoint self;
    self.SetKind(ek_Midpoint);
    self.SetRef(0, &self);
    self.SetRef(1, &origin);
    EXPECT_FALSE(self.GetValid());
    // Breaking the cycle lets the points compute again.
    c.SetRef(0, &origin);
    a.MakeDirty();
    b.MakeDirty();
    ExpectAt(a, {4, 4, 4}, 0, "after the cycle was broken");
  }
}

}  // namespace
