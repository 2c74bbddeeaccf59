#include "ui/digitize/active_shape.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

namespace {

struct TFitCase {
  std::vector<double> shape, found, fitted;
};

// Cases of tests/tools/ui_digitize_similarity_fit.py (scipy.spatial.procrustes).
std::vector<TFitCase> ReadFitCases()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/ui/digitize/similarity_fit.txt");
  std::vector<TFitCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    double n;
    row >> n;
    TFitCase c;
    for (auto* list : {&c.shape, &c.found, &c.fitted}) {
      list->resize(2 * static_cast<size_t>(n));
      for (double& v : *list) row >> v;
    }
    cases.push_back(c);
  }
  return cases;
}

// Points at the given coordinates (x0 y0 x1 y1 ...), owned by the caller.
std::vector<std::unique_ptr<TXRPoint>> Points(const std::vector<double>& xy)
{
  std::vector<std::unique_ptr<TXRPoint>> points;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back(TXRPoint::Build(xy[i], xy[i + 1]));
  return points;
}

std::vector<TXRPoint*> Raw(const std::vector<std::unique_ptr<TXRPoint>>& points)
{
  std::vector<TXRPoint*> raw;
  for (const auto& p : points) raw.push_back(p.get());
  return raw;
}

void SetFound(TActiveShape& shape, const std::vector<double>& xy)
{
  for (size_t i = 0; i < shape.foundPoints.size(); ++i)
    shape.foundPoints[i]->SetXYZ(xy[2 * i], xy[2 * i + 1], 0);
}

TEST(ActiveShapeFit, MatchesTheLeastSquaresSimilarityOfScipy)
{
  const auto cases = ReadFitCases();
  ASSERT_EQ(cases.size(), 5u);
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k));
    const auto points = Points(cases[k].shape);
    TActiveShape shape;
    shape.Initialize(Raw(points));
    SetFound(shape, cases[k].found);
    shape.BestFit();
    for (size_t i = 0; i < shape.points.size(); ++i) {
      EXPECT_NEAR(shape.points[i]->GetX(), cases[k].fitted[2 * i], 1e-6);
      EXPECT_NEAR(shape.points[i]->GetY(), cases[k].fitted[2 * i + 1], 1e-6);
    }
  }
}

TEST(ActiveShapeFit, UsesOnlyThePositionsFoundInTheLastSearch)
{
  const auto c = ReadFitCases().at(0);
  const auto all = Points(c.shape);
  TActiveShape withLost;
  withLost.Initialize(Raw(all));
  SetFound(withLost, c.found);
  // Found once far away, then not found again: it must take no part.
  withLost.foundPoints.back()->SetXYZ(5000, -5000, 0);
  withLost.foundPoints.back()->SetValid(false);
  withLost.BestFit();

  const std::vector<double> fewerShape(c.shape.begin(), c.shape.end() - 2);
  const std::vector<double> fewerFound(c.found.begin(), c.found.end() - 2);
  const auto fewer = Points(fewerShape);
  TActiveShape without;
  without.Initialize(Raw(fewer));
  SetFound(without, fewerFound);
  without.BestFit();
  for (size_t i = 0; i < without.points.size(); ++i) {
    EXPECT_NEAR(withLost.points[i]->GetX(), without.points[i]->GetX(), 1e-9);
    EXPECT_NEAR(withLost.points[i]->GetY(), without.points[i]->GetY(), 1e-9);
  }
}

TEST(ActiveShapeFit, LeavesTheShapeWithoutTwoFoundPoints)
{
  const auto points = Points({10, 20, 30, 25, 50, 60});
  for (int valid : {0, 1}) {
    TActiveShape shape;
    shape.Initialize(Raw(points));
    if (valid) shape.foundPoints[1]->SetXYZ(90, 90, 0);
    shape.BestFit();
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(shape.points[i]->GetX(), points[i]->GetX());
      EXPECT_EQ(shape.points[i]->GetY(), points[i]->GetY());
    }
  }
}

TEST(ActiveShapeEdges, StrongestEdgeIndexTakesTheFirstStrictMaximum)
{
  const int c = kEdgeKernelHalfWidth;
  // Ramps centred on sample 20 (up) and sample 38 (down) of equal height.
  std::vector<double> twoEdges(51, 0.0);
  for (int w = 0; w < 51; ++w)
    twoEdges[w] = (w < 20 || w > 38) ? 0.0 : (w == 20 || w == 38) ? 50.0 : 100.0;
  EXPECT_EQ(StrongestEdgeIndex(twoEdges), 20 - c);

  std::vector<double> oneEdge(51, 10.0);
  for (int w = 33; w < 51; ++w) oneEdge[w] = 200.0;
  oneEdge[32] = 105.0;
  EXPECT_EQ(StrongestEdgeIndex(oneEdge), 32 - c);

  EXPECT_EQ(StrongestEdgeIndex(std::vector<double>(51, 80.0)), 0);
  // A search half-length of 1: three responses, only the middle can win.
  std::vector<double> shortProfile(23, 0.0);
  for (int w = 11; w < 23; ++w) shortProfile[w] = 100.0;
  shortProfile[11] = 50.0;
  EXPECT_EQ(StrongestEdgeIndex(shortProfile), 1);
}

// A white 200 x 200 image with a black disc of radius 50 about (100, 100) whose rim
// brightens over 8 pixels, as edges on radiographs do; one pixel a tracing unit.
std::unique_ptr<TRawImage> DiscImage()
{
  auto image = std::make_unique<TRawImage>();
  image->RI_bitmap = Bitmap(200, 200, 0xFFFFFFFFu);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const double t = std::clamp((std::hypot(x - 100.0, y - 100.0) - 46) / 8, 0.0, 1.0);
      const auto grey = static_cast<uint32_t>(std::lround(255 * t));
      image->RI_bitmap.SetPixel(x, y, 0xFF000000u | grey << 16 | grey << 8 | grey);
    }
  image->theMatrix = MatrixIdentity4x4D();
  return image;
}

std::vector<std::unique_ptr<TXRPoint>> Circle(double cx, double cy, double r, int n)
{
  std::vector<double> xy;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  return Points(xy);
}

TEST(ActiveShapeEdges, FindsTheEdgesOfAnImageAndFitsTheShapeToThem)
{
  const auto image = DiscImage();
  // Every rim point lies within the 13 units about each point that the responses cover
  // (the kernel's margins take the rest of the 20 units each way).
  const auto points = Circle(103, 97, 42, 16);
  TActiveShape shape;
  shape.maxRange = 20;
  shape.Initialize(Raw(points));
  std::vector<double> segmentLengths;
  shape.AlignToImage(*image, [&](double x0, double y0, double x1, double y1) {
    segmentLengths.push_back(std::hypot(x1 - x0, y1 - y0));
  });
  ASSERT_EQ(segmentLengths.size(), 16u);
  for (double length : segmentLengths) EXPECT_NEAR(length, 40, 1.5);
  int found = 0;
  for (const auto& f : shape.foundPoints) {
    if (!f->GetValid()) continue;
    ++found;
    EXPECT_NEAR(std::hypot(f->GetX() - 100, f->GetY() - 100), 50, 2.5);
  }
  EXPECT_EQ(found, 16);
  for (int round = 0; round < 5; ++round) {
    shape.AlignToImage(*image);
    shape.BestFit();
  }
  double cx = 0, cy = 0;
  for (const auto& p : shape.points) {
    cx += p->GetX() / 16;
    cy += p->GetY() / 16;
  }
  EXPECT_NEAR(cx, 100, 1.0);
  EXPECT_NEAR(cy, 100, 1.0);
  for (const auto& p : shape.points)
    EXPECT_NEAR(std::hypot(p->GetX() - 100, p->GetY() - 100), 50, 1.5);
}

TEST(ActiveShapeEdges, AFlatImageFindsNothing)
{
  auto image = DiscImage();
  image->RI_bitmap.Fill(0xFF808080u);
  const auto points = Circle(100, 100, 50, 8);
  TActiveShape shape;
  shape.Initialize(Raw(points));
  shape.foundPoints[0]->SetXYZ(1, 2, 0);
  shape.AlignToImage(*image);
  EXPECT_EQ(shape.maxRange, 1);
  EXPECT_FALSE(shape.CheckFoundPoints());
}

}  // namespace
