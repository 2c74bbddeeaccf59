// The picks of the tracing-alignment window as the 3D view draws them, off screen with
// object x, y as window pixels.

#include <memory>

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "render/shapes2d/marker.h"
#include "ui/digitize/align_tracing_dlg.h"

namespace {

class AlignTracingPicks3D : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    savedSize_ = MarkerNormalSize;
    MarkerNormalSize = 3;  // crosses 15 pixels either side of the pick
    type_.name = "Pair";
    for (const char* name : {"A", "B"}) type_.AddElement(name, xrDigPoint);
    type_.RebuildWorkingCopies();
    auto own = std::make_unique<TXRay>();
    own->xRType = &type_;
    own->InitializeType();
    dataset_ = own.get();
    patient_.InsertChildLastPos(std::move(own));
    window_.reset(CreateForm<TAlignTracingDlg>(*dataset_, TAlignMoves{}, nullptr));
  }
  void TearDown() override
  {
    window_.reset();
    MarkerNormalSize = savedSize_;
    PrimitiveTest::TearDown();
  }

  double savedSize_ = 0;
  TXRayType type_;
  TQXPatient patient_;
  TXRay* dataset_ = nullptr;
  std::unique_ptr<TAlignTracingDlg> window_;
};

TEST_F(AlignTracingPicks3D, EachPickIsARedCrossOfFiveMarkerSizes)
{
  window_->DrawPoints(nullptr);
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);  // no pick yet

  window_->AddPoint(100.5, 64.5, 0);  // the first pick waits for the second
  Clear();
  window_->DrawPoints(nullptr);
  Read();
  for (const auto& [x, y] : {std::pair{100, 64}, {110, 64}, {90, 64}, {100, 74}, {100, 54}})
    EXPECT_EQ(Pixel(x, y), 0xFF0000u) << x << "," << y;
  EXPECT_EQ(Pixel(120, 64), 0u);  // beyond the arm
  EXPECT_EQ(Pixel(110, 74), 0u);  // between the arms

  Clear();
  pass_->PickingPass = true;
  window_->DrawPoints(nullptr);
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
}

}  // namespace
