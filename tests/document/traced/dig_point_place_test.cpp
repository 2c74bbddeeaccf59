// Computed landmarks placed on curves and objects, and their projection and relocation
// directions.

#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "document/elements/tracing_windows.h"
#include "document/measure/drawing.h"
#include "document/patient/record_types.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "support/fixed_tracing_context.h"

namespace {

// The caller owns the point. Landmarks and graphics take plain pointers to it, so the result has
// to be kept in a variable that outlives their use.
std::unique_ptr<TXRPoint> Point(double x, double y, double z = 0)
{
  return TXRPoint::Build3D(x, y, z);
}

// An arch through (0, 0), (10, -8), (20, -10), (30, -8), (40, 0): its top (smallest y)
// is at (20, -10), the middle of its length.
void Arch(TDigSnake& c)
{
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, -8.0}, {20.0, -10.0}, {30.0, -8.0}, {40.0, 0.0}})
    c.AddPoint(x, y, 0, -1);
  // Constructions refuse a curve that is not digitized, so without this the landmarks would stay
  // where they were.
  c.isDirty = true;
}

TEST(DigPointPlace, CurveKindsPassTheirSlotsAndParameters)
{
  TDigSnake arch;
  Arch(arch);
  const auto startP = Point(0, 0), endP = Point(40, 0), belowP = Point(21, 20), up1P = Point(0, 0),
             up2P = Point(0, -5);
  TXRPoint *start = startP.get(), *end = endP.get(), *below = belowP.get(), *up1 = up1P.get(),
           *up2 = up2P.get();
  // The slots hold the curve, two points that bound or direct the search, and two points whose
  // difference gives the upward direction, here (0, -5), towards smaller y. The value aux1 is in
  // tenths: 900 turns that direction by 90 degrees, so the extreme moves from the top to the end
  // at (40, 0), and 500 walks 50 % of the length. The centred landmark lies midway in the arch's
  // extent, at x = (0 + 40) / 2 and y = (-10 + 0) / 2.
  const struct {
    TDigPointKind kind;
    std::array<TXRayElement*, 5> slots;
    double aux1, aux2;
    double x, y, tolerance;
  } cases[] = {
      {dk_Extreme, {&arch, start, end, up1, up2}, 0, 0, 20, -10, 0.5},
      {dk_FirstExtreme, {&arch, start, end, up1, up2}, 0, 0, 20, -10, 0.5},
      {dk_Extreme, {&arch, start, end, up1, up2}, 900, 0, 40, 0, 1e-6},  // turned to +x
      {dk_Centered, {&arch, start, end, nullptr, nullptr}, 0, 0, 20, -5, 1e-6},
      {dk_Intersection, {&arch, below, nullptr, up1, up2}, 0, 0, 21, -10, 0.05},
      {dk_WalkPercent, {&arch, start, end, nullptr, nullptr}, 500, 0, 20, -10, 0.1},
      {dk_WalkAbsolute, {&arch, end, start, nullptr, nullptr}, 0, 1, 40, 0, 1e-6},  // reversed, no
                                                                                    // distance
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << int(k.kind) << " aux1 " << k.aux1);
    TDigPoint p;
    p.SetKind(k.kind);
    // Slots and numbers may be assigned without MakeDirty here, because nothing has read the
    // landmark yet and it is still to be computed.
    p.points = k.slots;
    p.aux1 = k.aux1;
    p.aux2 = k.aux2;
    // This first read runs the construction, which leaves the landmark clean.
    ASSERT_TRUE(p.GetValid());
    EXPECT_NEAR(p.GetX(), k.x, k.tolerance);
    EXPECT_NEAR(p.GetY(), k.y, k.tolerance);
    EXPECT_FALSE(p.IsDirty());
  }
}

TEST(DigPointPlace, FailedConstructionKeepsTheLandmark)
{
  TDigSnake untraced;
  Arch(untraced);
  untraced.isDirty = false;
  for (TXRayElement* element :
       {static_cast<TXRayElement*>(nullptr), static_cast<TXRayElement*>(&untraced)}) {
    TDigPoint p;
    // The coordinates are given first, as the place to fall back on when the construction fails.
    p.SetXYZ(3, 4, 5);
    p.SetKind(dk_Centered);
    p.points[0] = element;
    EXPECT_EQ(p.GetX(), 3);
    EXPECT_TRUE(p.GetValid());
    // A failed construction also clears the dirty flag, so later reads do not try again until
    // something marks the landmark dirty.
    EXPECT_FALSE(p.IsDirty());
  }
}

TEST(DigPointPlace, PresetAndDuplicateStoreTheirCoordinatesAsValid)
{
  TDigPoint flat;
  flat.is3D = false;
  flat.SetKind(dk_Preset);
  flat.aux1 = 7, flat.aux2 = -2, flat.aux3 = 5;
  EXPECT_EQ(flat.GetX(), 7);
  EXPECT_EQ(flat.GetY(), -2);
  EXPECT_EQ(flat.GetZ(), 0);  // a 2D landmark keeps z = 0

  TXRPoint invalidSource;
  invalidSource.SetXYZ(4, 5, 6);
  // The source's validity is not copied: the duplicate takes the coordinates and is itself valid.
  invalidSource.SetValid(false);
  TDigPoint copy;
  copy.SetKind(dk_Duplicate);
  copy.points[0] = &invalidSource;
  EXPECT_TRUE(copy.GetValid());
  EXPECT_EQ(copy.GetX(), 4);
  EXPECT_EQ(copy.GetZ(), 6);
}

TEST(DigPointPlace, EmptyElementSlotLeavesEveryCurveKindAsItWas)
{
  for (TDigPointKind kind :
       {dk_Duplicate, dk_Extreme, dk_FirstExtreme, dk_SelfExtreme, dk_SelfFirstExtreme,
        dk_LowestCurvature, dk_HighestCurvature, dk_Intersection, dk_WalkPercent,
        dk_WalkAbsolute}) {
    SCOPED_TRACE(int(kind));
    TDigPoint p;
    p.SetXYZ(3, 4, 5);
    // Setting coordinates makes a point valid, so this has to come second. Together with the test
    // of failed constructions, which starts valid, it shows that a failure keeps either state.
    p.SetValid(false);
    p.SetKind(kind);
    EXPECT_EQ(p.GetX(), 3);
    EXPECT_FALSE(p.GetValid());
    EXPECT_FALSE(p.IsDirty());
  }
}

TEST(DigPointPlace, FixedPointFollowsItsObject)
{
  TXRayType moved;
  // The translation is in elements 12 to 14, so the stored (1, 2, 3) lands at x = 1 + 10 = 11 with
  // y and z unchanged.
  moved.theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  TDigPoint p;
  p.SetXYZ(-1, -1, -1);
  p.SetKind(dk_ObjFixed);
  p.aux1 = 1, p.aux2 = 2, p.aux3 = 3;
  EXPECT_EQ(p.GetX(), -1);  // no object at all
  p.refObject = &moved;
  // The read above left the landmark clean, and assigning refObject directly does not change that;
  // without this call the old -1 would be returned.
  p.MakeDirty();
  EXPECT_EQ(p.GetX(), 11);
  EXPECT_EQ(p.GetY(), 2);
  EXPECT_EQ(p.GetZ(), 3);

  TXRayType scaled;  // the reference object, scaling by 2 with w = 2
  scaled.theMatrix = {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 2};
  TFixedTracingContext context;
  // Used when the landmark has no object of its own.
  context.referenceObject = &scaled;
  InstallTracingWindows({.context = &context});
  p.refObject = nullptr;
  p.MakeDirty();
  // The result is divided by w: 4 x 1 / 2 = 2, and for z 4 x 3 / 2 = 6.
  EXPECT_EQ(p.GetX(), 2);
  EXPECT_EQ(p.GetZ(), 6);
  // The context is a local variable, so the installed pointer must be withdrawn before the test
  // ends.
  InstallTracingWindows({});
}

TEST(DigPointPlace, SurfaceDirectionNeedsTwoValidPoints)
{
  const auto aP = Point(1, 1, 1), bP = Point(1, 4, 5), cP = Point(1, 1, 1);
  TXRPoint &a = *aP, &b = *bP, &c = *cP;
  TDigPoint p;
  vectord3 d{9, 9, 9};
  EXPECT_FALSE(p.calcSurfaceDir(d));
  p.surfDir1 = &a;
  p.surfDir2 = &b;
  ASSERT_TRUE(p.calcSurfaceDir(d));
  // The difference of the points is (0, 3, 4), of length 5.
  EXPECT_NEAR(d[1], 0.6, 1e-12);
  EXPECT_NEAR(d[2], 0.8, 1e-12);
  p.surfDir2 = &c;
  ASSERT_TRUE(p.calcSurfaceDir(d));
  // Two points in the same place still count as an answer, but with a zero vector, so a caller
  // must not take true to mean unit length.
  EXPECT_EQ(d, (vectord3{0, 0, 0}));
  b.SetValid(false);
  p.surfDir2 = &b;
  EXPECT_FALSE(p.calcSurfaceDir(d));
}

TEST(DigPointPlace, RelocationDirections)
{
  TDigSnake line;  // along y = 0 under the landmark at (20, 10)
  for (double x : {0.0, 20.0, 40.0}) line.AddPoint(x, 0, 0, -1);
  line.isDirty = true;
  const auto r1P = Point(20, 0), r2P = Point(23, 4), sameP = Point(20, 10);
  TXRPoint &r1 = *r1P, &r2 = *r2P, &same = *sameP;
  const struct {
    int32_t kind;
    TXRayElement *p1, *p2;
    int32_t result;
    vectord3 dir;
  } cases[] = {
      {0, &r1, &r2, -1, {}},
      {1, &r1, &r2, 0, {0.6, 0.8, 0}},
      {1, &r1, nullptr, -1, {}},
      {2, &r1, nullptr, 0, {0, 1, 0}},
      {3, &r1, nullptr, 0, {0, -1, 0}},
      {2, &same, nullptr, -1, {}},  // the landmark itself: no direction
      {4, &line, nullptr, 0, {0, 1, 0}},
      {5, &line, nullptr, 0, {0, -1, 0}},
      {4, &r1, nullptr, -1, {}},  // a point has no outline
  };
  // Kind 1 runs from the first point to the second: (3, 4) / 5. Kind 2 leads from the reference to
  // the landmark, from (20, 0) to (20, 10), and kind 3 the opposite way. Kinds 4 and 5 do the same
  // with the outline of an element.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    TDigPoint p;
    p.SetXYZ(20, 10, 0);
    p.refineKind = k.kind;
    p.refineP1 = k.p1;
    p.refineP2 = k.p2;
    vectord3 d{};
    ASSERT_EQ(p.calcRelocationDir(d), k.result);
    if (k.result == 0) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[size_t(i)], k.dir[size_t(i)], 1e-9) << i;
    }
  }
  // Every outline point as far from the landmark as the farthest: all weights are 0, so
  // the landmark has no direction although the points pull it up and to the left.
  const auto belowP = Point(20, 0), rightP = Point(30, 10);
  TXRGraphic equidistant;
  equidistant.SetGraphicKind(gk_Line);
  // Both points are 10 units from the landmark at (20, 10).
  equidistant.points = {belowP.get(), rightP.get()};
  for (int32_t kind : {4, 5}) {
    TDigPoint p;
    p.SetXYZ(20, 10, 0);
    p.refineKind = kind;
    p.refineP1 = &equidistant;
    vectord3 d{};
    EXPECT_EQ(p.calcRelocationDir(d), -1) << kind;
  }
  // Never given coordinates, this landmark is invalid, and that alone must stop a kind that works
  // above with the same reference.
  TDigPoint invalid;
  invalid.refineKind = 2;
  invalid.refineP1 = &r1;
  vectord3 d{};
  EXPECT_EQ(invalid.calcRelocationDir(d), -1);
}

// The plane z = 0 as a mesh of mean edge length 4: closest points drop z.
class TFlatSurface : public TGenericRecord, public TMeshSurfaceProjector {
public:
  bool ClosestToPtNN(const vectord3& p, const vectord3&, vectord3& closest) override
  {
    closest = {p[0], p[1], 0};
    return true;
  }
  vectord3 ClosestToPt(const vectord3& p) override { return {p[0], p[1], 0}; }
  float AverageTriangleSize() override { return 4; }
};

TEST(DigPointPlace, RelocationStepsHalfAnEdgeAlongTheDirectionOntoTheMesh)
{
  // From (3, 4, 10) along (3, 0, -4) / 5 by half the edge length 2: (4.2, 4, 8.4), whose
  // closest point on the plane is (4.2, 4, 0).
  const auto fromP = Point(0, 0, 4), toP = Point(3, 0, 0);
  TFlatSurface plane;
  TGenericRecord notAMesh;
  TDigPoint p;
  // A 2D landmark would keep z = 0, and the test could not see it drop from 10 onto the plane.
  p.is3D = true;
  p.SetXYZ(3, 4, 10);
  p.refineKind = 1;
  p.refineP1 = fromP.get();
  p.refineP2 = toP.get();
  // A record that cannot search a mesh gives -1, unlike the absent direction further down, which
  // gives 0.
  EXPECT_EQ(p.Relocate(&notAMesh), -1);
  EXPECT_EQ(p.GetZ(), 10) << "no mesh: the landmark stays";
  EXPECT_EQ(p.Relocate(&plane), 0);
  EXPECT_NEAR(p.GetX(), 4.2, 1e-12);
  EXPECT_NEAR(p.GetY(), 4, 1e-12);
  EXPECT_NEAR(p.GetZ(), 0, 1e-12);
  // Without a direction the landmark stays, and the answer is still 0.
  p.SetXYZ(3, 4, 10);
  p.refineKind = 0;
  EXPECT_EQ(p.Relocate(&plane), 0);
  EXPECT_EQ(p.GetZ(), 10);
}

TEST(DigPointPlace, EdgeAngleTurnsWithTheAuxiliaryPoints)
{
  const double pi = std::numbers::pi;
  const auto aP = Point(0, 0), upP = Point(0, -10);
  TXRPoint &a = *aP, &up = *upP;
  TDigPoint p;
  p.edgeAngle = 1;
  EXPECT_EQ(p.TotalEdgeAngle(5, 5), 1);
  p.auxP1 = &a;
  // The angle of the direction is taken off edgeAngle: from (0, 0) to (-10, 0) is half a turn from
  // +x.
  EXPECT_NEAR(p.TotalEdgeAngle(-10, 0), 1 - pi, 1e-12);  // towards (x, y)
  p.auxP2 = &up;
  // A second point replaces (x, y) as the target. The direction to (0, -10) is a quarter turn,
  // although the arguments are the same.
  EXPECT_NEAR(p.TotalEdgeAngle(-10, 0), 1 - pi / 2, 1e-12);
  up.SetValid(false);
  // An invalid second point drops the turn completely; falling back on (x, y) would give 1 - pi.
  EXPECT_EQ(p.TotalEdgeAngle(-10, 0), 1);
}

}  // namespace
