#include "document/traced/element_transform.h"

#include <memory>

#include <gtest/gtest.h>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"

namespace {

TEST(ElementTransform, PointsAndCurveVerticesMoveInSinglePrecision)
{
  // Row vector times M: x doubled, then (1, 2, 3) added; M[3][3] = 2 halves it all.
  TMatrix4d m{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 2};
  TDigPoint landmark;
  landmark.SetXYZ(0.1, 1, 1);
  TXRPoint hidden;
  hidden.SetXYZ(5, 5, 5);
  hidden.InvalidateZ();
  TDigSnake curve;
  for (double x : {1.0, 3.0}) {
    curve.allPoints.push_back(std::make_unique<TXROwnedPoint>());
    curve.allPoints.back()->SetXYZ(x, 0, 0);
  }
  curve.activePoints.push_back(curve.allPoints[0].get());  // the second is a reserve
  TransformElementPoints({&landmark, nullptr, &hidden, &curve}, m);

  EXPECT_EQ(landmark.GetX(), double((static_cast<float>(0.2 + 1) / 2.0f)));
  EXPECT_NE(landmark.GetX(), 0.6);  // Single, not Double, precision
  EXPECT_EQ(landmark.GetY(), 1.5);
  EXPECT_EQ(landmark.GetZ(), 2);
  EXPECT_EQ(hidden.StoredX(), 5);
  EXPECT_EQ(curve.activePoints[0]->GetX(), 1.5);
  EXPECT_EQ(curve.activePoints[0]->GetY(), 1);
  EXPECT_EQ(curve.allPoints[1]->GetX(), 3);
}

}  // namespace
