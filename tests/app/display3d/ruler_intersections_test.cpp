// The 3D ruler's crossings against VTK's OBB tree on the torus fixture, the eye
// intersection, and the placement of the crossing labels worked by hand.

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/ruler_intersections.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

struct TCrossingCase {
  std::array<float, 6> ruler{};
  std::vector<vectord3> crossings;  // along the ruler's direction
};

// tests/tools/display3d_ruler_crossings.py wrote them.
std::vector<TCrossingCase> ReferenceCases()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/app/display3d/torus_ruler_crossings.txt");
  std::vector<TCrossingCase> cases;
  std::string word;
  while (in >> word) {
    TCrossingCase c;
    size_t n = 0;
    for (float& v : c.ruler) in >> v;
    in >> n;
    for (size_t i = 0; i < n; ++i) {
      vectord3 p;
      in >> p[0] >> p[1] >> p[2];
      c.crossings.push_back(p);
    }
    cases.push_back(c);
  }
  return cases;
}

class RulerCrossings : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetView3DGlobals();
    const int32_t units = MeshDefaultUnits;
    MeshDefaultUnits = 0;  // the file's own numbers, as VTK read them
    auto mesh = std::make_unique<TMeshSurface>();
    const TReturnStruct loaded =
        mesh->LoadFromFile(std::string(MORVANE_TEST_DATA) + "/mesh/torus.off", nullptr, true);
    MeshDefaultUnits = units;
    ASSERT_NE(loaded.returnType, rtFatal);
    mesh_ = mesh.get();
    auto patient = std::make_unique<TQXPatient>();
    patient->InsertChildLastPos(std::move(mesh));
    ASSERT_TRUE(open_.PlacePatient(0, patient));
  }
  void TearDown() override
  {
    Ruler3DPoints = {};
    ResetView3DGlobals();
    View3DSettings.axisPlanes = {};
  }

  TOpenPatients open_;
  TMeshSurface* mesh_ = nullptr;
};

TEST_F(RulerCrossings, AgreeWithVtkAlongTheWholeLineSortedBySignedDistance)
{
  const std::vector<TCrossingCase> cases = ReferenceCases();
  ASSERT_EQ(cases.size(), 5u);
  for (const TCrossingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ruler));
    Ruler3DPoints = c.ruler;
    RulerIntersections = {TRulerIntersection{}};
    CalcRuler3DIntersections(open_);
    ASSERT_EQ(RulerIntersections.size(), c.crossings.size());
    const vectord3 p0{c.ruler[0], c.ruler[1], c.ruler[2]};
    const vectord3 d{c.ruler[3] - p0[0], c.ruler[4] - p0[1], c.ruler[5] - p0[2]};
    for (size_t i = 0; i < c.crossings.size(); ++i) {
      const TRulerIntersection& hit = RulerIntersections[i];
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(hit.coords[k], c.crossings[i][k], 1e-4);
      double along = 0, length = 0;
      for (int k = 0; k < 3; ++k) {
        along += (c.crossings[i][k] - p0[k]) * d[k];
        length += (c.crossings[i][k] - p0[k]) * (c.crossings[i][k] - p0[k]);
      }
      EXPECT_NEAR(hit.distance, std::copysign(std::sqrt(length), along), 1e-4);
      if (i > 0) {
        EXPECT_LE(RulerIntersections[i - 1].distance, hit.distance);
      }
    }
  }
}

TEST_F(RulerCrossings, AZeroRulerKeepsTheListAndHiddenRecordsAreNotCrossed)
{
  Ruler3DPoints = {1, 2, 3, 1, 2, 3};
  RulerIntersections = {TRulerIntersection{}};
  CalcRuler3DIntersections(open_);
  EXPECT_EQ(RulerIntersections.size(), 1u);
  Ruler3DPoints = {-20, 0, 0.5f, 20, 0, 0.5f};
  mesh_->SetVisible(false);
  CalcRuler3DIntersections(open_);
  EXPECT_TRUE(RulerIntersections.empty());
}

TEST_F(RulerCrossings, TheEyeIntersectionTakesTheFirstCrossingInFrontNeverOneBehind)
{
  // From inside the hole looking along +x: crossings at x = -12.86, -7.02 lie behind.
  TRulerIntersection found;
  ASSERT_EQ(Calc3DEyeIntersection(open_, {0, 0.3, 0.2}, {1, 0, 0}, found), 0);
  EXPECT_NEAR(found.coords[0], 7.0231690406799316, 1e-4);
  EXPECT_GT(found.distance, 0);

  TRulerIntersection untouched;
  untouched.idx = 77;
  EXPECT_EQ(Calc3DEyeIntersection(open_, {0, 0, 10}, {0, 0, 1}, untouched), -1);
  EXPECT_EQ(untouched.idx, 77);

  // A shown axis plane is a target too: the z = 0 plane ahead of a point above it.
  View3DSettings.axisPlanes[2] = true;
  View3DSettings.axisPlaneSizes[2] = 1500;
  ASSERT_EQ(Calc3DEyeIntersection(open_, {100, 100, 100}, {0, 0, -1}, found), 0);
  EXPECT_NEAR(found.coords[2], 0.0, 1e-9);
  EXPECT_NEAR(found.distance, 100.0, 1e-9);
}

TRulerLabelBox Box(int left, int top, int width, double ax, double ay)
{
  return {TRect{left, top, left + width, top + 20}, vectord2{ax, ay}, double(width)};
}

TEST(RulerLabels, AnEndOnRulerPlacesLabelsSideBySideAndPushesThemApart)
{
  ResetView3DGlobals();
  RulerIntersectionsShown = true;
  RulerIntersections.assign(3, TRulerIntersection{});
  // All anchors at one screen point: the side direction is (1, 0).
  const std::vector<TRulerLabelBox> boxes(3, Box(100, 90, 50, 100, 100));
  RearrangeRulerIntersectionLabels(boxes, Box(100, 90, 60, 100, 100));
  // Even entries 20 px right, odd ones 20 px left and right-aligned.
  EXPECT_EQ(RulerIntersections[0].curOffset, (vectord2{20, 0}));
  EXPECT_EQ(RulerIntersections[0].align, 0);
  EXPECT_EQ(RulerIntersections[1].curOffset, (vectord2{-20, 0}));
  EXPECT_EQ(RulerIntersections[1].align, 2);
  // Entry 2 first stands on entry 0 ([120, 170]) and moves right until it clears it.
  EXPECT_EQ(RulerIntersections[2].curOffset, (vectord2{70, 0}));
  // The length label is entry 3 (odd: to the left), clearing entry 1's [30, 80].
  EXPECT_EQ(RulerLengthLabelAlign, 2);
  EXPECT_EQ(RulerLengthLabelOffset, (vectord2{-20 - 50, 0}));
  ResetView3DGlobals();
}

TEST(RulerLabels, OneCrossingOrTheSwitchOffLeavesThePlacesAlone)
{
  ResetView3DGlobals();
  RulerIntersectionsShown = true;
  RulerIntersections.assign(1, TRulerIntersection{});
  RearrangeRulerIntersectionLabels({Box(0, 0, 50, 0, 0)}, Box(0, 0, 50, 0, 0));
  EXPECT_EQ(RulerIntersections[0].curOffset, (vectord2{0, 0}));
  EXPECT_EQ(RulerLengthLabelOffset, (vectord2{15, 15}));
  RulerIntersections.assign(2, TRulerIntersection{});
  RulerIntersectionsShown = false;
  RearrangeRulerIntersectionLabels(std::vector<TRulerLabelBox>(2, Box(0, 0, 50, 0, 0)),
                                   Box(0, 0, 50, 0, 0));
  EXPECT_EQ(RulerIntersections[1].curOffset, (vectord2{0, 0}));
  ResetView3DGlobals();
}

}  // namespace
