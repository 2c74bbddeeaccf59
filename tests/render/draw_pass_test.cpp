// The draw-pass context: a scope puts every mode back however it ends, and the
// shapes a counting pass counts survive the scopes it runs through.

#include "render/draw_pass.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Stand-ins for the recorder and slide: only their addresses matter here.
VDrawCanvas* const kCanvas = reinterpret_cast<VDrawCanvas*>(0x1000);
TPresentationSlide* const kSlide = reinterpret_cast<TPresentationSlide*>(0x2000);

void ExpectModes(const TDrawPass& expected)
{
  EXPECT_EQ(DrawPass.PickingPass, expected.PickingPass);
  EXPECT_EQ(DrawPass.ShadowPass, expected.ShadowPass);
  EXPECT_EQ(DrawPass.ShadingMode, expected.ShadingMode);
  EXPECT_EQ(DrawPass.CurrentColor, expected.CurrentColor);
  EXPECT_EQ(DrawPass.vdRecording, expected.vdRecording);
  EXPECT_EQ(DrawPass.vdCanvas, expected.vdCanvas);
  EXPECT_EQ(DrawPass.PresentationSlide, expected.PresentationSlide);
  EXPECT_EQ(DrawPass.PassMode, expected.PassMode);
}

TEST(DrawPass, ExceptionInsideAPassRestoresEveryModeOfTheEnclosingPass)
{
  TDrawPassScope outer;  // a presentation counting pass with its own colour
  outer->ShadingMode = 1;
  outer->CurrentColor = {0.25f, 0.5f, 0.75f, 1};
  outer->PresentationSlide = kSlide;
  outer->PassMode = 0;
  outer->ShapeCount = 0;
  const TDrawPass before = DrawPass;

  auto failingPass = [] {
    TDrawPassScope pass;
    pass->PickingPass = true;
    pass->ShadowPass = true;
    pass->ShadingMode = 0;
    pass->CurrentColor = {1, 0, 0, 1};
    pass->vdRecording = true;
    pass->vdCanvas = kCanvas;
    pass->PresentationSlide = nullptr;
    pass->PassMode = 1;
    ++pass->ShapeCount;
    throw std::runtime_error("drawing failed");
  };
  EXPECT_THROW(failingPass(), std::runtime_error);

  ExpectModes(before);
  EXPECT_EQ(DrawPass.ShapeCount, 1);  // what was counted stays counted
}

TEST(DrawPass, NestedScopesUnwindInOrderAndTheCountRunsThrough)
{
  const TDrawPass start = DrawPass;
  {
    TDrawPassScope pass;
    pass->PresentationSlide = kSlide;
    pass->ShapeCount = 0;
    ++pass->ShapeCount;
    {
      TDrawPassScope colour;
      colour->CurrentColor = {0, 1, 0, 1};
      ++colour->ShapeCount;
      {
        TDrawPassScope picking;
        picking->PickingPass = true;
        EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0, 1, 0, 1}));  // inner scopes see outer modes
      }
      EXPECT_FALSE(DrawPass.PickingPass);
      EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0, 1, 0, 1}));
    }
    EXPECT_EQ(DrawPass.CurrentColor, start.CurrentColor);
    EXPECT_EQ(DrawPass.PresentationSlide, kSlide);
    EXPECT_EQ(DrawPass.ShapeCount, 2);
  }
  ExpectModes(start);
}

}  // namespace
