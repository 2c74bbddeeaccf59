// The points collected to warp an image by a dataset's landmarks.

#include "document/tracing/morph_points.h"

#include <optional>

#include <gtest/gtest.h>

#include "document/measure/drawing.h"
#include "document/patient/image_plane.h"
#include "document/traced/dig_point.h"
#include "tracing_samples.h"

namespace {

// An image whose corners are given; nothing else is asked of it.
class TCornersOnly : public TImagePlane {
public:
  TMatrix4d Placement() const override { return {}; }
  void ProjectPtOnPlane(double, double, double, vectord3&) const override {}
  void CornerCoords(T2DSingleArray& theCorners) const override
  {
    theCorners = {{0, 0, 0}, {64, 0, 0}, {64, 48, 0}, {0, 48, 0}};
  }
  double DisplayGreyAt(double, double) const override { return 0; }
};

TXRGraphic& AddLine(TXRayType& t, const char* name, std::vector<TXRayElement*> points,
                    bool morphing)
{
  t.AddElement(name, xrDrawing);
  auto& g = static_cast<TXRGraphic&>(*t.Xgraphics.back());
  g.SetGraphicKind(gk_Line);
  g.points = std::move(points);
  g.morphing = morphing;
  return g;
}

TEST(MorphPoints, MorphingDrawingsOfTheDatasetThenTheImageCorners)
{
  auto t = MakeSampleTemplate();
  AddLine(*t, "S-Me-N", {&Landmark(*t, 0), &Landmark(*t, 2), &Landmark(*t, 1)}, true);
  AddLine(*t, "N-S", {&Landmark(*t, 1), &Landmark(*t, 0)}, false);
  AddLine(*t, "N", {&Landmark(*t, 1)}, true);
  auto d = MakeSampleDataset(*t, 100, 200);
  const TCornersOnly image;

  auto points = CollectMorphPoints(d.get(), image);
  // S and N of the dataset with the invalid Me breaking the line, a separator after each
  // morphing drawing, then the corners.
  const std::vector<std::optional<vectord3>> expected{
      vectord3{100, 200, 0}, std::nullopt,      vectord3{1, 2, 3}, std::nullopt,
      vectord3{1, 2, 3},     std::nullopt,      vectord3{0, 0, 0}, vectord3{64, 0, 0},
      vectord3{64, 48, 0},   vectord3{0, 48, 0}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    ASSERT_EQ(points[i] == nullptr, !expected[i]) << i;
    if (!points[i]) continue;
    EXPECT_EQ((vectord3{points[i]->GetX(), points[i]->GetY(), points[i]->GetZ()}), *expected[i])
        << i;
    EXPECT_TRUE(points[i]->GetValid()) << i;
    EXPECT_EQ(dynamic_cast<TDigPoint*>(points[i].get()), nullptr) << i;
  }

  EXPECT_TRUE(CollectMorphPoints(nullptr, image).empty());
}

}  // namespace
