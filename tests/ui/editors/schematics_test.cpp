/*
 * Renders the construction and variable schematics into in-memory images and judges them by
 * comparing whole pictures or counting pixels of a colour. No reference images are kept: a picture
 * is set against another one from the same painter, and the picture of the None kind stands for
 * the bare background. One test drives the scene class directly to check the order in which things
 * end up on top.
 */
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "ui/editors/points/der_point_schematic.h"
#include "ui/editors/variables/variable_schematic.h"
#include "ui/editors/widgets/schematic_scene.h"

namespace {

constexpr int kSize = 200;

QImage DerPicture(TDerPointKind kind, double angle = 0)
{
  // A new QImage holds undefined pixels, so the fill is what makes two renders comparable wherever
  // the painter leaves a pixel alone.
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  PaintDerPointSchematic(painter, kSize, kSize, kind, angle);
  return image;
}

QImage VarPicture(TVarKind kind, double angle = 0)
{
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  PaintVariableSchematic(painter, kSize, kSize, kind, angle);
  return image;
}

// Pixels of the result colour (cyan), found only where a result or a construction line is.
int CyanPixels(const QImage& image)
{
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Little red, with green and blue both strong and within 40 of each other: (0, 200, 220)
      // counts, while white fails on red and pure blue fails on green.
      if (c.red() < 100 && c.green() > 140 && c.blue() > 140 && std::abs(c.green() - c.blue()) < 40)
        ++count;
    }
  return count;
}

TEST(DerPointSchematic, EveryConstructionDrawsOnTheBackgroundExceptThoseWithoutAPicture)
{
  const QImage background = DerPicture(ek_None);
  const std::set<TDerPointKind> plain{ek_Sum, ek_Difference, ek_Product, ek_DecimateCurve};
  // The kinds are walked by their enum numbers, so only those from ek_Fixed to ek_CrossProduct are
  // checked. The comparison works both ways: a kind in the set must equal the background, and one
  // outside it must differ.
  for (int k = ek_Fixed; k <= ek_CrossProduct; ++k) {
    const auto kind = static_cast<TDerPointKind>(k);
    EXPECT_EQ(DerPicture(kind) == background, plain.count(kind) == 1) << "kind " << k;
  }
}

TEST(DerPointSchematic, KindsThatConstructDifferentlyLookDifferent)
{
  const std::pair<TDerPointKind, TDerPointKind> pairs[] = {
      {ek_Midpoint, ek_Interpolation},           {ek_Extension, ek_Perpendicular},
      {ek_LowestCurvature, ek_HighestCurvature}, {ek_BestFitPlane, ek_BestFitPlaneNormal},
      {ek_BestFitLine, ek_BestFitPlane},         {ek_Projection, ek_Mirror},
  };
  for (const auto& [a, b] : pairs) EXPECT_NE(DerPicture(a), DerPicture(b)) << a << " " << b;
}

TEST(DerPointSchematic, CurveKindsFindTheirResultOnTheSampleCurve)
{
  // These pictures draw no cyan line: cyan is there only when the construction succeeded.
  for (TDerPointKind kind : {ek_WalkPercent, ek_LowestCurvature, ek_HighestCurvature})
    EXPECT_GT(CyanPixels(DerPicture(kind)), 20) << kind;
}

TEST(DerPointSchematic, TurnsWithTheAngleAndStandsStillBetweenFrames)
{
  // Two renders at one angle must agree pixel for pixel, so nothing may carry over from one paint
  // to the next.
  EXPECT_EQ(DerPicture(ek_Average, 40), DerPicture(ek_Average, 40));
  EXPECT_NE(DerPicture(ek_Midpoint, 0), DerPicture(ek_Midpoint, 90));
}

// Labels stay readable: a marker drawn after a label does not cover it.
TEST(SchematicScene, LabelsAreDrawnInFrontOfWhatFollowsThem)
{
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    // The scene is destroyed before the painter, and both are gone before the pixels are read
    // below.
    QPainter painter(&image);
    TSchematicScene scene(painter, kSize, kSize, 0, 0);
    scene.Label({0, 0, 0}, QStringLiteral("WWW"));
    scene.Marker({10, 10, 0}, QColor(0, 0, 255), 40);
  }
  // A lightness above 230 leaves only near-white strokes: the pure blue marker has a lightness of
  // about 127 and the black fill 0.
  int white = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (image.pixelColor(x, y).lightness() > 230) ++white;
  EXPECT_GT(white, 10);
}

TEST(VariableSchematic, KindsWithAPictureDrawOnTheGround)
{
  const QImage ground = VarPicture(vk_None);
  const std::set<TVarKind> pictured{
      vk_Constant,       vk_Angle_180, vk_Angle_360, vk_3D_Angle_180, vk_3D_Angle_90,
      vk_3D_AngleSigned, vk_Distance1, vk_Distance2, vk_Distance3,    vk_Distance4,
      vk_Area,           vk_Area_Semi, vk_Length};
  // Here the set names the kinds that do draw, so a kind in this range that gains or loses its
  // picture must be added or removed there.
  for (int k = vk_Label; k <= vk_Comments; ++k) {
    const auto kind = static_cast<TVarKind>(k);
    EXPECT_EQ(VarPicture(kind) != ground, pictured.count(kind) == 1) << "kind " << k;
  }
  // A reference kind draws its plain twin.
  EXPECT_EQ(VarPicture(vk_R_Area), VarPicture(vk_Area));
  EXPECT_NE(VarPicture(vk_Angle_180), VarPicture(vk_Angle_360));
  EXPECT_NE(VarPicture(vk_3D_Angle_180), VarPicture(vk_3D_AngleSigned));
  // The angle turns the spatial picture but must leave the plain distance unchanged.
  EXPECT_NE(VarPicture(vk_3D_Angle_90, 0), VarPicture(vk_3D_Angle_90, 60));
  EXPECT_EQ(VarPicture(vk_Distance1, 0), VarPicture(vk_Distance1, 60));
}

}  // namespace
