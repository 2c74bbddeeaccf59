#include "ui/digitize/reference_coords.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "digitize_fixture.h"
#include "document/elements/area_protocol.h"
#include "document/patient/patient.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

namespace {

// A template with stored positions for A to D and a protocol of A, B and C, and a
// dataset in which only A is digitized.
class ReferenceCoordsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    type = std::make_unique<TXRayType>();
    type->name = "Four";
    const double stored[4][2] = {{10, 10}, {20, 40}, {30, 50}, {70, 80}};
    for (size_t i = 0; i < 4; ++i) {
      type->AddElement(std::string(1, char('A' + i)), xrDigPoint);
      type->DigPointAt(i)->SetXYZ(stored[i][0], stored[i][1], 0);
    }
    type->RebuildWorkingCopies();
    type->AddElement("Steps", xrProtocol);
    protocol = dynamic_cast<TXRProtocol*>(type->FindElement("Steps", xrProtocol));
    for (size_t i = 0; i < 3; ++i) protocol->points.push_back(type->DigPointAt(i));
    dataset = Dataset();
    dataset->Points[0]->SetXYZ(1, 2, 0);
  }

  std::unique_ptr<TXRay> Dataset()
  {
    auto d = std::make_unique<TXRay>();
    d->xRType = type.get();
    d->InitializeType();
    return d;
  }

  std::unique_ptr<TXRayType> type;
  TXRProtocol* protocol = nullptr;
  std::unique_ptr<TXRay> dataset;
};

TEST_F(ReferenceCoordsTest, GetAllTakesTheMissingProtocolPointsFromTheSource)
{
  TPlacedPoints placed = GetAllPointsNotDigitised(*dataset, nullptr, *protocol);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].first, 1u);
  EXPECT_DOUBLE_EQ(dataset->Points[1]->GetY(), 40);
  EXPECT_DOUBLE_EQ(dataset->Points[2]->GetX(), 30);
  EXPECT_DOUBLE_EQ(dataset->Points[0]->GetX(), 1) << "a digitized point stays";
  EXPECT_FALSE(dataset->Points[3]->GetValid()) << "D is not in the protocol";

  // From a reference dataset only its valid points count.
  auto fresh = Dataset();
  auto reference = Dataset();
  reference->Points[1]->SetXYZ(5, 6, 7);
  placed = GetAllPointsNotDigitised(*fresh, reference.get(), *protocol);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_DOUBLE_EQ(fresh->Points[1]->GetZ(), 7);
  EXPECT_FALSE(fresh->Points[2]->GetValid());
  EXPECT_EQ(SourcePointOf(*fresh, reference.get(), "C"), reference->Points[2].get());
  EXPECT_EQ(SourcePointOf(*fresh, reference.get(), "nothing"), nullptr);
}

TEST_F(ReferenceCoordsTest, ProjectionPutsTheProtocolPointsOnATiltedImagePlane)
{
  TRawImage image;
  image.RI_bitmap = Bitmap(100, 100);
  const double t = std::numbers::pi / 6;
  image.theMatrix = MatrixRotationAxis4x4D(t, 1, 0, 0);
  dataset->Points[1]->SetXYZ(20, 40, 0);
  dataset->Points[3]->SetXYZ(70, 80, 0);
  TPlacedPoints placed;
  ASSERT_EQ(PointsProject(*dataset, &image, *protocol, false, placed), TProjectResult::Done);
  ASSERT_EQ(placed.size(), 2u) << "the valid protocol points A and B";
  // The plane holds the x axis and (0, cos t, ±sin t): the foot of (x, y, 0) is
  // (x, y cos² t, ±y cos t sin t).
  const double c = std::cos(t), s = std::sin(t);
  EXPECT_NEAR(dataset->Points[1]->GetX(), 20, 1e-4);
  EXPECT_NEAR(dataset->Points[1]->GetY(), 40 * c * c, 1e-4);
  EXPECT_NEAR(std::abs(dataset->Points[1]->GetZ()), 40 * c * s, 1e-4);
  EXPECT_DOUBLE_EQ(dataset->Points[3]->GetY(), 80) << "D is not in the protocol";

  TXRay notAnObject;
  EXPECT_EQ(PointsProject(*dataset, &notAnObject, *protocol, false, placed),
            TProjectResult::NoTarget);
  EXPECT_EQ(RelocateOnSurface(*dataset, &image, *protocol, placed), TRelocateResult::NoMesh);
}

TEST_F(ReferenceCoordsTest, RelocatedPointsReportWhereRelocationLeftThem)
{
  // B relocates along A -> C, half a triangle edge (1 unit) a pass.
  TDigPoint& b = *type->DigPointAt(1);
  b.refineKind = 1;
  b.refineP1 = type->DigPointAt(0);
  b.refineP2 = type->DigPointAt(2);
  dataset->Points[0]->SetXYZ(0, 0, 5);
  dataset->Points[1]->SetXYZ(20, 40, 5);
  dataset->Points[2]->SetXYZ(30, 40, 5);
  TPlaneMesh mesh;
  TPlacedPoints placed;
  ASSERT_EQ(RelocateOnSurface(*dataset, &mesh, *protocol, placed), TRelocateResult::Done);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].first, 1u);
  const vectord3 now{dataset->Points[1]->GetX(), dataset->Points[1]->GetY(),
                     dataset->Points[1]->GetZ()};
  EXPECT_GT(std::hypot(now[0] - 20, now[1] - 40), 10) << "B moved over the passes";
  EXPECT_EQ(placed[0].second, now) << "the record holds the new position, not the old";
}

// The warp places the protocol's missing point C; D, outside the protocol, anchors the
// spline but stays missing, and a digitized D stays where it is.
TEST_F(ReferenceCoordsTest, TheWarpPlacesOnlyTheProtocolsMissingPoints)
{
  type->AddElement("E", xrDigPoint);
  type->DigPointAt(4)->SetXYZ(60, 20, 0);
  type->RebuildWorkingCopies();
  protocol->points.push_back(type->DigPointAt(4));
  auto d = Dataset();
  // The dataset is the template shifted by (5, 7): the spline is that shift.
  for (size_t i : {0u, 1u, 4u}) {
    TXRPoint& t = *type->DigPointAt(i);
    d->Points[i]->SetXYZ(t.GetX() + 5, t.GetY() + 7, 0);
  }
  d->Points[3]->SetXYZ(75, 87, 0);
  DigitizeRemainingByTps(*d, nullptr, protocol, 5);
  ASSERT_TRUE(d->Points[2]->GetValid());
  EXPECT_NEAR(d->Points[2]->GetX(), 35, 1e-9);
  EXPECT_NEAR(d->Points[2]->GetY(), 57, 1e-9);

  auto outside = Dataset();
  for (size_t i : {0u, 1u, 2u, 4u}) {
    TXRPoint& t = *type->DigPointAt(i);
    outside->Points[i]->SetXYZ(t.GetX() + 5, t.GetY() + 7, 0);
  }
  DigitizeRemainingByTps(*outside, nullptr, protocol, 5);
  EXPECT_FALSE(outside->Points[3]->GetValid()) << "D is not in the protocol";
  DigitizeRemainingByTps(*outside, nullptr, nullptr, 5);
  EXPECT_FALSE(outside->Points[3]->GetValid()) << "nothing without a protocol";
}

}  // namespace

namespace {

// A protocol curve the warp places counts as digitized afterwards, so that selecting it
// in the digitize window keeps the warped points instead of guessing again.
TEST_F(ReferenceCoordsTest, TheWarpedProtocolCurveIsMarkedDigitized)
{
  type->AddElement("K", xrDigSnake);
  TDigSnake& stored = *type->DigSnakeAt(0);
  for (const auto& [x, y] : {std::pair{15.0, 20.0}, {25.0, 30.0}, {40.0, 35.0}})
    stored.AddPoint(x, y, 0, -1);
  type->RebuildWorkingCopies();
  protocol->points.push_back(type->DigSnakeAt(0));
  auto d = Dataset();
  for (size_t i = 0; i < 4; ++i) {
    TXRPoint& t = *type->DigPointAt(i);
    d->Points[i]->SetXYZ(t.GetX() + 5, t.GetY() + 7, 0);
  }
  DigitizeRemainingByTps(*d, nullptr, protocol, 1 | 8);
  TDigSnake& placed = *d->Snakes[0];
  ASSERT_EQ(placed.activePoints.size(), 3u);
  EXPECT_NEAR(placed.activePoints[1]->GetX(), 30, 1e-6);
  EXPECT_NEAR(placed.activePoints[1]->GetY(), 37, 1e-6);
  EXPECT_TRUE(placed.isDirty);

  auto none = Dataset();
  none->Points[0]->SetXYZ(15, 17, 0);
  DigitizeRemainingByTps(*none, nullptr, protocol, 1 | 8);
  EXPECT_FALSE(none->Snakes[0]->isDirty) << "no warp (one anchor): the curve stays undigitized";
}

}  // namespace
