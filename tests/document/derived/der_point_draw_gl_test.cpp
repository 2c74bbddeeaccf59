// The direction arrow of extreme derived points in an OpenGL view (flat shading: exact
// colours; object x, y are window pixels, y up).

#include <memory>
#include <vector>

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/derived/der_point.h"
#include "document/measure/drawing.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"

namespace {

class DerPointDrawGL : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    MarkerNormalSize = 1;  // spheres of radius 6, arrows 50 long with heads of 5
    for (auto [x, y] : {std::pair{10.0, 64.0}, {40.0, 64.0}, {40.0, 100.0}, {10.0, 100.0}}) {
      corners_.push_back(TXRPoint::Build(x, y));
      outline_.points.push_back(corners_.back().get());
    }
  }
  void TearDown() override
  {
    MarkerNormalSize = savedMarker_;
    PrimitiveTest::TearDown();
  }

  TXRGraphic outline_;
  const vector3 eye_{0, 0, 1000};

private:
  double savedMarker_ = MarkerNormalSize;
  std::vector<std::unique_ptr<TXRPoint>> corners_;
};

// The extreme along +x is (40, 64): a yellow sphere there and a red arrow to (90, 64).
TEST_F(DerPointDrawGL, ExtremeDrawsItsArrowBesideTheSphere)
{
  TDerPoint p;
  p.SetKind(ek_Extreme);
  p.SetRef(0, &outline_);
  p.DrawHighlight(nullptr, nullptr, false, eye_);
  Read();
  EXPECT_EQ(Pixel(40, 64), 0xFFFF00u);
  EXPECT_GT(Count(55, 62, 80, 67, 0xFF0000u), 10);
  EXPECT_EQ(Count(55, 70, 80, 90, 0xFF0000u), 0);

  Clear();
  p.SetKind(ek_Average);
  p.DrawHighlight(nullptr, nullptr, false, eye_);
  Read();
  EXPECT_EQ(Count(0, 0, 255, 127, 0xFF0000u), 0);
}

}  // namespace
