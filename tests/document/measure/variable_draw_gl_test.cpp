// Hint constructions and value texts of measurements in an off-screen OpenGL view (object
// x, y are window pixels, y up; flat shading gives exact colours).

#include <gtest/gtest.h>

#include "../../render/primitives/primitive_test_fixture.h"
#include "../calc/calc_fixture.h"
#include "document/traced/dig_snake.h"
#include "render/draw_color.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"

namespace {

constexpr uint32_t kRgbRed = 0xFF0000u, kRgbBlue = 0x0000FFu;

class VariableGL : public PrimitiveTest, public CalcFixture {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
  }
  void TearDown() override
  {
    LabelFont3D = nullptr;
    PrimitiveTest::TearDown();
  }
  const vector3 eye_{0, 0, 1};
};

TEST_F(VariableGL, PointToLineSegments)
{
  TXRVariable* d = Var("d2", "Distance2", {L(0), L(1), L(2)});
  Set(0, 100, 100);
  Set(1, 20, 30);
  Set(2, 220, 30);
  Calc(d);
  ASSERT_TRUE(d->GetValid());
  d->DrawHintDrawing(nullptr, set.get(), eye_);
  Read();
  // Red from P1 down to its foot (100, 30); blue along the base line on either side.
  EXPECT_GT(Count(98, 60, 102, 60, kRgbRed), 0);
  EXPECT_GT(Count(60, 28, 60, 32, kRgbBlue), 0);
  EXPECT_GT(Count(160, 28, 160, 32, kRgbBlue), 0);
  EXPECT_EQ(Count(150, 60, 250, 120, kRgbRed), 0);
}

TEST_F(VariableGL, PlaneAngleRingLiesBetweenTheLines)
{
  // A -> B along +x and C -> D along +y crossing at V (200, 64); the mean distance of
  // the four points from V is 40, so the ring runs from radius 32 to 40 over 90 degrees.
  TXRVariable* a = Var("a", "Angle 180", {L(0), L(1), L(2), L(3)});
  Set(0, 160, 64);
  Set(1, 240, 64);
  Set(2, 200, 24);
  Set(3, 200, 104);
  Calc(a);
  ASSERT_TRUE(a->GetValid());
  a->DrawHintDrawing(nullptr, set.get(), eye_);
  Read();
  const int ring = Count(203, 67, 245, 109, kRgbRed);
  EXPECT_GT(ring, 30);
  EXPECT_EQ(Count(155, 19, 197, 61, kRgbRed), 0);
  EXPECT_EQ(Count(155, 67, 197, 109, kRgbRed), 0);
  EXPECT_EQ(Count(203, 19, 245, 61, kRgbRed), 0);
  EXPECT_EQ(Count(203, 67, 245, 109, kRgbRed), ring);
  // Nothing red within the inner radius 32.
  EXPECT_EQ(Count(205, 69, 220, 84, kRgbRed), 0);
  EXPECT_GT(Count(170, 62, 190, 66, kRgbBlue), 0);
}

TEST_F(VariableGL, SpaceAngleRingStaysInThePlaneOfTheLines)
{
  // The same lines measured in space: the ring lies in their plane z = 0 about V, a
  // quarter turn between radius 32 and 40.
  TXRVariable* a = Var("a3", "3D Angle 180", {L(0), L(1), L(2), L(3)});
  Set(0, 160, 64);
  Set(1, 240, 64);
  Set(2, 200, 24);
  Set(3, 200, 104);
  Calc(a);
  ASSERT_TRUE(a->GetValid());
  a->DrawHintDrawing(nullptr, set.get(), eye_);
  Read();
  const int red = Count(0, 0, kWidth - 1, kHeight - 1, kRgbRed);
  EXPECT_GT(red, 30);
  EXPECT_EQ(Count(158, 22, 242, 106, kRgbRed), red);
  EXPECT_EQ(Count(205, 69, 220, 84, kRgbRed) + Count(180, 44, 195, 59, kRgbRed), 0);
}

TEST_F(VariableGL, ValueTextRecordsItsWindowRectangle)
{
  TOpenGLFont3D font;
  font.size = 40;
  font.LoadFont(false);
  LabelFont3D = &font;
  TXRVariable* d = Var("d", "Distance1", {L(0), L(1)});
  Set(0, 40, 40);
  Set(1, 90, 40);
  Calc(d);
  d->anchor = L(0);
  d->DrawAll(nullptr, set.get(), nullptr);
  Read();
  font.DeleteTexture();
  const TRect r = d->textRect;
  EXPECT_GT(r.Right - r.Left, 10);
  EXPECT_GT(r.Bottom - r.Top, 5);
  EXPECT_TRUE(d->Contains((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0));
  // Text bit off: nothing drawn, the rectangle stays.
  d->displayMode = 1;
  Clear();
  d->DrawAll(nullptr, set.get(), nullptr);
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
  EXPECT_EQ(d->textRect, r);
}

// The length of a traced curve: the curve is drawn in red whatever colour was current.
TEST_F(VariableGL, CurveHintIsRed)
{
  t->AddElement("c", xrDigSnake);
  set = MakeDataset(*t);
  set->parent = &patient;
  TDigSnake& traced = *set->Snakes.at(0);
  traced.SetNumberOfPoints(3);
  traced.activePoints[0]->SetXYZ(40, 64, 0);
  traced.activePoints[1]->SetXYZ(120, 64, 0);
  traced.activePoints[2]->SetXYZ(200, 64, 0);
  traced.isDirty = true;
  TXRVariable* length = Var("len", "Length", {t->DigSnakeAt(0)});
  Calc(length);
  ASSERT_TRUE(length->GetValid());
  SetCurrentColor4f(0, 1, 0, 1);
  length->DrawHintDrawing(nullptr, set.get(), eye_);
  Read();
  EXPECT_GT(Count(60, 60, 180, 68, kRgbRed), 100);
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0x00FF00u), 0);
}

}  // namespace
