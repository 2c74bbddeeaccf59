#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "stats/derived/average_dataset.h"
#include "stats/stats_reference.h"

namespace {

// Datasets of the templates "Average Plane" and "Average Solid": points A to E, the
// superimposition "Fit" (best rigid fit of the drawing A-B-C-D).
class AverageDatasetTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterDatasetRecordKind(); }

  TXRayType& Template(const char* file)
  {
    types.push_back(std::make_unique<TXRayType>());
    TXRayType& type = *types.back();
    type.FileName = std::string(MORVANE_TEST_DATA) + "/stats/" + file;
    EXPECT_TRUE(type.ReadFromFile(type.FileName));
    return type;
  }
  // A dataset of the coordinates (template units, point by point; NaN: not digitized).
  TXRay& Dataset(const T1DRealVector& coords, int d, double dateTaken = 0)
  {
    auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
    x.xRType = types.back().get();
    x.InitializeType();
    x.Initialize();
    x.DateTaken = dateTaken;
    for (size_t p = 0; p * d < coords.size(); ++p)
      if (!std::isnan(coords[p * d]))
        x.Points.at(p)->SetXYZ(coords[p * d], coords[p * d + 1], d == 3 ? coords[p * d + 2] : 0);
    return x;
  }

  std::vector<std::unique_ptr<TXRayType>> types;
  TQXPatient holder;
};

// Every dataset is fitted onto the first by "Fit" and each point averaged where it is
// valid: the same as numpy's rigid least-squares fits and nan-mean
// (tests/tools/stats_derived_reference.py), in the plane and in space. N is the count of
// the most often valid point; point E, missing twice, is averaged over four.
TEST_F(AverageDatasetTest, SuperimposedMeanEqualsNumpy)
{
  for (const auto& [file, name, d] : {std::tuple{"average_plane.qxrx", "average_2d", 2},
                                      std::tuple{"average_solid.qxrx", "average_3d", 3}}) {
    SCOPED_TRACE(name);
    Template(file);
    auto ref = LoadReference(name);
    TAverageBuilder builder("Fit", nullptr);
    for (const auto& config : ref["configs"]) ASSERT_TRUE(builder.Add(Dataset(config, d)));
    int32_t n = 0;
    auto average = builder.Finish(n);
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(average->name, "Average Dataset");
    EXPECT_EQ(average->Comments, "Average of 6 datasets");
    for (size_t p = 0; p < 5; ++p) {
      TDigPoint& point = *average->Points[p];
      ASSERT_TRUE(point.GetValid()) << p;
      EXPECT_NEAR(point.GetX(), ref["mean"][0][p * d], 2e-3) << p;
      EXPECT_NEAR(point.GetY(), ref["mean"][0][p * d + 1], 2e-3) << p;
      if (d == 3) {
        EXPECT_NEAR(point.GetZ(), ref["mean"][0][p * d + 2], 2e-3) << p;
      }
    }
    EXPECT_EQ(ref["counts"][0][4], 4);
  }
}

// Hand-worked sums without a superimposition: A valid in both gives the mean, B valid in
// the first only keeps its place, E valid nowhere is invalid at the origin; N is 2 and
// the date taken is the mean date. A dataset whose fit points are missing is refused,
// adds nothing and, coming first, does not become the target of the fit.
TEST_F(AverageDatasetTest, MissingPointsAndRefusals)
{
  Template("average_plane.qxrx");
  const double nan = std::nan("");
  TAverageBuilder plain("", nullptr);
  ASSERT_TRUE(plain.Add(Dataset({10, 20, 30, 40, 0, 0, 0, 0, nan, nan}, 2, 100)));
  ASSERT_TRUE(plain.Add(Dataset({30, 60, nan, nan, 2, 2, 0, 0, nan, nan}, 2, 110)));
  int32_t n = 0;
  auto average = plain.Finish(n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(average->Comments, "Average of 2 datasets");
  EXPECT_DOUBLE_EQ(average->DateTaken, 105);
  EXPECT_DOUBLE_EQ(average->Points[0]->GetX(), 20);
  EXPECT_DOUBLE_EQ(average->Points[0]->GetY(), 40);
  EXPECT_DOUBLE_EQ(average->Points[1]->GetX(), 30);
  EXPECT_DOUBLE_EQ(average->Points[1]->GetY(), 40);
  EXPECT_DOUBLE_EQ(average->Points[2]->GetX(), 1);
  EXPECT_FALSE(average->Points[4]->GetValid());
  EXPECT_EQ(average->Points[4]->GetX(), 0);

  TAverageBuilder fitted("Fit", nullptr);
  ASSERT_TRUE(fitted.Add(Dataset({0, 0, 10, 0, 10, 10, 0, 10, 5, 5}, 2)));
  EXPECT_FALSE(fitted.Add(Dataset({0, 0, nan, nan, 10, 10, 0, 10, 7, 7}, 2)));
  auto single = fitted.Finish(n);
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(single->Points[4]->GetX(), 5);
  EXPECT_EQ(fitted.Finish(n), nullptr);

  // A first dataset without the fit's points does not become the target: the next one
  // does, and a later one (the same square moved by 5, 5) is fitted onto it.
  TAverageBuilder late("Fit", nullptr);
  EXPECT_FALSE(late.Add(Dataset({0, 0, nan, nan, 10, 10, 0, 10, 7, 7}, 2, 50)));
  EXPECT_FALSE(late.Started());
  ASSERT_TRUE(late.Add(Dataset({0, 0, 10, 0, 10, 10, 0, 10, 5, 5}, 2, 60)));
  ASSERT_TRUE(late.Add(Dataset({5, 5, 15, 5, 15, 15, 5, 15, 10, 10}, 2, 70)));
  auto moved = late.Finish(n);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(moved->DateTaken, 65);
  EXPECT_NEAR(moved->Points[1]->GetX(), 10, 1e-4);
  EXPECT_NEAR(moved->Points[4]->GetY(), 5, 1e-4);
}

}  // namespace
