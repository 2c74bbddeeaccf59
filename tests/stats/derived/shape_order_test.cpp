#include <memory>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "stats/derived/shape_order.h"
#include "stats/stats_reference.h"

namespace {

class ShapeOrderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterDatasetRecordKind();
    type.FileName = std::string(MORVANE_TEST_DATA) + "/stats/average_plane.qxrx";
    ASSERT_TRUE(type.ReadFromFile(type.FileName));
  }
  TXRay& Dataset(const T1DRealVector& coords)
  {
    auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
    x.xRType = &type;
    x.InitializeType();
    x.Initialize();
    for (size_t p = 0; 2 * p < coords.size(); ++p)
      x.Points.at(p)->SetXYZ(coords[2 * p], coords[2 * p + 1], 0);
    return x;
  }
  TXRayType type;
  TQXPatient holder;
};

// The Procrustes distances of the shape "Outline" to the reference dataset's equal
// numpy's partial Procrustes distances, and sorting them gives numpy's stable order. A
// dataset missing a shape point is not measured.
TEST_F(ShapeOrderTest, DistancesAndOrderEqualNumpy)
{
  auto ref = LoadReference("shape_order");
  const T1DRealVector reference = ShapeReferenceCoordinates(Dataset(ref["reference"][0]), "Outline");
  ASSERT_EQ(reference.size(), 10u);
  std::vector<TDistIndex> distances;
  for (size_t i = 0; i < ref["configs"].size(); ++i) {
    double d = 0;
    ASSERT_TRUE(ShapeDistance(Dataset(ref["configs"][i]), "Outline", reference, d));
    EXPECT_NEAR(d, ref["distances"][0][i], 1e-5 * ref["distances"][0][i]) << i;
    distances.push_back({d, static_cast<int32_t>(i + 1), -1, {}});
  }
  SortByDistance(distances);
  for (size_t k = 0; k < distances.size(); ++k)
    EXPECT_EQ(distances[k].fileIndex, ref["order"][0][k] + 1) << k;

  TXRay& incomplete = Dataset(ref["configs"][0]);
  incomplete.Points[2]->SetValid(false);
  double d = 0;
  EXPECT_FALSE(ShapeDistance(incomplete, "Outline", reference, d));
  EXPECT_FALSE(ShapeDistance(Dataset(ref["configs"][0]), "No such shape", reference, d));
}

// After the rigid fit "Fit" of each dataset onto the current one, the distance of the
// drawing "Frame" (A-D) is the root of the summed squared residuals of numpy's
// least-squares fit. A point invalid on either side is left out; a dataset whose fit
// points are not all valid, or a missing superimposition or drawing, cannot be measured.
TEST_F(ShapeOrderTest, SuperimposedDistancesEqualNumpy)
{
  auto ref = LoadReference("shape_order");
  TXRay& current = Dataset(ref["reference"][0]);
  std::vector<TDrawingPoint> frame;
  ASSERT_TRUE(DrawingReferencePoints(current, "Frame", frame));
  ASSERT_EQ(frame.size(), 4u);
  for (size_t i = 0; i < ref["configs"].size(); ++i) {
    double d = 0;
    ASSERT_TRUE(SuperimposedDistance(current, Dataset(ref["configs"][i]), "Fit", "Frame", frame, d));
    EXPECT_NEAR(d, ref["fitted"][0][i], 1e-4 * ref["fitted"][0][i]) << i;
  }

  // A reference point left out of the sum (D) only lowers the distance; the current
  // dataset against itself is at 0.
  std::vector<TDrawingPoint> partial = frame;
  partial[3].valid = false;
  double d = -1;
  ASSERT_TRUE(SuperimposedDistance(current, Dataset(ref["configs"][0]), "Fit", "Frame", partial, d));
  EXPECT_GT(d, 0);
  EXPECT_LT(d, ref["fitted"][0][0]);
  ASSERT_TRUE(SuperimposedDistance(current, Dataset(ref["reference"][0]), "Fit", "Frame", frame, d));
  EXPECT_NEAR(d, 0, 1e-3);
  TXRay& incomplete = Dataset(ref["configs"][0]);
  incomplete.Points[1]->SetValid(false);
  EXPECT_FALSE(SuperimposedDistance(current, incomplete, "Fit", "Frame", frame, d));
  EXPECT_FALSE(SuperimposedDistance(current, Dataset(ref["configs"][0]), "None", "Frame", frame, d));
  EXPECT_FALSE(SuperimposedDistance(current, Dataset(ref["configs"][0]), "Fit", "None", frame, d));
  EXPECT_FALSE(DrawingReferencePoints(current, "None", frame));
}

// Equal distances keep their scan order; the delivery takes the best or worst first, at
// most the count asked for except when all are written.
TEST(ShapeOrder, TiesAndDeliveryOrder)
{
  std::vector<TDistIndex> d{{2, 1, -1, ""}, {1, 2, -1, ""}, {2, 3, -1, ""}, {1, 4, -1, ""}};
  SortByDistance(d);
  std::vector<int32_t> files;
  for (const auto& e : d) files.push_back(e.fileIndex);
  EXPECT_EQ(files, (std::vector<int32_t>{2, 4, 1, 3}));

  using O = TShapeDelivery;
  const std::vector<std::tuple<O, int32_t, std::vector<size_t>>> cases{
      {O::LoadBest, 3, {0, 1, 2}},     {O::LoadWorst, 3, {7, 6, 5}},
      {O::WriteAll, 3, {0, 1, 2, 3, 4, 5, 6, 7}}, {O::WriteBest, 5, {0, 1, 2, 3, 4}},
      {O::WriteWorst, 5, {7, 6, 5, 4, 3}}, {O::WriteBest, 100, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const auto& [option, count, expected] : cases)
    EXPECT_EQ(DeliveryOrder(8, option, count), expected) << static_cast<int>(option) << " " << count;
}

// The list's number form: 23 characters, sign or blank, 14 decimals, four exponent
// digits; a line is entry, description, distance, CR LF.
TEST(ShapeOrder, FixedScientificForm)
{
  EXPECT_EQ(FixedScientific(1.5), " 1.50000000000000E+0000");
  EXPECT_EQ(FixedScientific(-0.000123), "-1.23000000000000E-0004");
  EXPECT_EQ(FixedScientific(0), " 0.00000000000000E+0000");
  EXPECT_EQ(FixedScientific(6.02e23).size(), 23u);
  EXPECT_EQ(SortedListLine({0.25, 12, -1, " \"7\"  \"Ann\" F 1/2/2000 "}),
            "12 \"7\"  \"Ann\" F 1/2/2000  2.50000000000000E-0001\r\n");
}

}  // namespace
