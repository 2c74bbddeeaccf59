// Value texts, hit tests and hint drawings of measurements, checked by their texts and
// colours and by pixels on a canvas and in an off-screen OpenGL view.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../../render/primitives/primitive_test_fixture.h"
#include "../calc/calc_fixture.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/presentation_slide.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/patient/display_defaults.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/opengl_font.h"
#include "render/render_foundation.h"
#include "render/shapes2d/shape_canvas.h"
#include "support/opaque_colours.h"

namespace {

uint32_t SchemeColour(int deviationClass)
{
  return DeviationColors.at(size_t(DeviationColorScheme)).at(size_t(deviationClass + 3));
}

// A distance of 2.5 mm between A (0, 0) and B (25, 0) of a male patient's dataset.
class VariableText : public ::testing::Test, public CalcFixture {
protected:
  void SetUp() override
  {
    Set(0, 0, 0);
    Set(1, 25, 0);
    d = Var("d", "Distance1", {L(0), L(1)});
    d->numFormat = "0.#";
    patient.Sex = false;
    patient.DateOfBirth = 36000;
    set->DateTaken = 36000 + 10 * 365.2425;
    set->TransferTo();
  }
  // A norm that puts 2.5 at z = -2.5, deviation class -2.
  void AddNorm()
  {
    auto n = std::make_unique<TNormalValue>();
    *n = TNormalValue{0, 100, 5, 1};
    d->maleNormals.push_back(std::move(n));
  }
  TXRVariable* d = nullptr;
};

TEST_F(VariableText, DeviationModesChooseMarksAndColours)
{
  DeviationDisplayMode = 2;
  TColorString cs = d->GetColorString(set.get());
  EXPECT_EQ(cs.str, "2.5");
  EXPECT_EQ(uint32_t(cs.color), SchemeColour(4));
  AddNorm();
  const struct {
    int mode;
    const char* text;
    int colourClass;
  } cases[] = {{2, "2.5-**", -2}, {0, "2.5", -2}, {1, "2.5-**", 4}};
  for (const auto& c : cases) {
    DeviationDisplayMode = c.mode;
    cs = d->GetColorString(set.get());
    EXPECT_EQ(cs.str, c.text) << c.mode;
    EXPECT_EQ(uint32_t(cs.color), SchemeColour(c.colourClass)) << c.mode;
  }
  // An invalid value shows the not-available text, with marks when asked for.
  DeviationDisplayMode = 2;
  Invalidate(1);
  set->TransferTo();
  EXPECT_EQ(d->GetColorString(set.get()).str, InvalidValueText);
}

TEST_F(VariableText, RunsCompareOtherDatasets)
{
  DeviationDisplayMode = 0;
  d->showName = true;
  d->textAfter = " mm";
  auto second = MakeDataset(*t);
  second->Points.at(0)->SetXYZ(0, 0, 0);
  second->Points.at(1)->SetXYZ(0, 40, 0);
  auto third = MakeDataset(*t);  // no valid points: not available
  const std::vector<TElementHost*> others{second.get(), third.get()};
  int32_t last = 0;
  const TColorStringArray runs = d->ValueRuns(set.get(), &others, last);
  ASSERT_EQ(runs.size(), 6u);
  const char* texts[] = {"d: 2.5", " | ", "4", " | ", "N/A", " mm"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(runs[i].str, texts[i]) << i;
  EXPECT_EQ(uint32_t(runs[1].color), SchemeColour(4));
  // The measured dataset holds the template again afterwards.
  EXPECT_EQ(L(1)->GetX(), 25);
}

// A canvas of one unit per pixel with a grey background, so opaque text cells show.
class VariableCanvas : public VariableText {
protected:
  void SetUp() override
  {
    VariableText::SetUp();
    CanvasUnitScale = 1;
    Fresh(kGrey);
  }
  // A new picture of one colour.
  void Fresh(uint32_t background)
  {
    picture_ = Bitmap(400, 300, background);
    graphics_ = std::make_unique<TGPGraphics>(picture_);
    canvas_ = TShapeCanvas{graphics_.get(), &picture_, 1.0, {}};
    canvas_.font.size = 14;
  }
  void TearDown() override
  {
    CanvasUnitScale = savedScale_;
    FontTransparent = savedTransparent_;
    FontOutline2D = savedOutline_;
    FontOutlineColor2D = savedOutlineColor_;
  }
  uint32_t Px(int x, int y) const { return picture_.Pixel(x, y); }
  // A variable of the kind measuring P1 and P2 against the base line y = 200 (from x 20 to
  // 220), its hint drawn on a white picture.
  void DrawHintOverTheBaseLine(const char* name, const char* kind, TFloatPoint p1, TFloatPoint p2)
  {
    d = Var(name, kind, {L(0), L(1), L(2), L(3)});
    Set(0, p1.x, p1.y);
    Set(1, p2.x, p2.y);
    Set(2, 20, 200);
    Set(3, 220, 200);
    Calc(d);
    ASSERT_TRUE(d->GetValid());
    d->textRect = {300, 20, 340, 40};
    Fresh(kWhite);
    d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  }
  // Box of the pixels of a colour (left, top, right, bottom; right and bottom exclusive).
  TRect BoxOf(uint32_t colour) const
  {
    TRect r{picture_.Width(), picture_.Height(), -1, -1};
    for (int y = 0; y < picture_.Height(); ++y)
      for (int x = 0; x < picture_.Width(); ++x)
        if (Px(x, y) == colour) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
  }
  int Count(uint32_t colour) const
  {
    int n = 0;
    for (int y = 0; y < picture_.Height(); ++y)
      for (int x = 0; x < picture_.Width(); ++x) n += Px(x, y) == colour;
    return n;
  }

  TShapeCanvas canvas_;
  Bitmap picture_;

private:
  int32_t savedScale_ = CanvasUnitScale;
  bool savedTransparent_ = FontTransparent;
  bool savedOutline_ = FontOutline2D;
  uint32_t savedOutlineColor_ = FontOutlineColor2D;
  std::unique_ptr<TGPGraphics> graphics_;
};

TEST_F(VariableCanvas, TextSitsAtTheAnchorAndRecordsItsRectangle)
{
  FontTransparent = false;
  FontOutline2D = false;
  d->anchor = L(1);
  d->anchorOffset = {100, 150, 0};
  for (int align : {0, 1, 2}) {
    Fresh(kGrey);
    d->align = align;
    d->DrawAll(&canvas_, set.get(), nullptr);
    const TRect& r = d->textRect;
    const int w = r.Right - r.Left;
    EXPECT_GT(w, 10);
    EXPECT_EQ(r.Top, 150);
    const int expectedLeft[] = {125, 125 - w / 2, 125 - w};
    EXPECT_EQ(r.Left, expectedLeft[align]) << align;
    // The opaque white cell behind the text is the recorded rectangle.
    const TRect cell = BoxOf(0xFFFFFFFFu);
    EXPECT_NEAR(cell.Left, r.Left, 1) << align;
    EXPECT_NEAR(cell.Right, r.Right, 1) << align;
    EXPECT_NEAR(cell.Top, r.Top, 1) << align;
    EXPECT_NEAR(cell.Bottom, r.Bottom, 1) << align;
  }
  EXPECT_TRUE(d->Contains(d->textRect.Left + 1, d->textRect.Top + 1));
  EXPECT_FALSE(d->Contains(d->textRect.Left, d->textRect.Top + 1));
  EXPECT_FALSE(d->Contains(d->textRect.Left + 1, d->textRect.Bottom));
  d->displayMode = 4;
  EXPECT_FALSE(d->Contains(d->textRect.Left + 1, d->textRect.Top + 1));
}

TEST_F(VariableCanvas, PresentationExportGetsOneTextBoxPerRun)
{
  d->textAfter = " mm";
  d->anchorOffset = {100, 150, 0};
  TPresentationSlide slide;
  {
    TDrawPassScope pass;
    pass->PresentationSlide = &slide;
    pass->PassMode = 0;
    pass->ShapeCount = 0;
    d->DrawAll(&canvas_, set.get(), nullptr);
    EXPECT_EQ(DrawPass.ShapeCount, 2);
    EXPECT_TRUE(slide.Shapes.empty());
    pass->PassMode = 1;
    d->DrawAll(&canvas_, set.get(), nullptr);
  }
  ASSERT_EQ(slide.Shapes.size(), 2u);
  const TSlideEntry& value = slide.Shapes[0];
  ASSERT_TRUE(value.shape.TextFrame);
  EXPECT_EQ(value.shape.TextFrame->Text, "2.5");
  EXPECT_FLOAT_EQ(value.left, 100 * PresentationPointsPerUnit);
  EXPECT_FLOAT_EQ(value.top, 150 * PresentationPointsPerUnit);
  ASSERT_TRUE(slide.Shapes[1].shape.TextFrame);
  EXPECT_EQ(slide.Shapes[1].shape.TextFrame->Text, " mm");
  EXPECT_GT(slide.Shapes[1].left, value.left);
}

TEST_F(VariableCanvas, NothingWithoutTheDisplayBitOrWithAnInvalidAnchor)
{
  d->displayMode = 2;
  d->DrawAll(&canvas_, set.get(), nullptr);
  d->displayMode = 1;
  d->anchor = L(2);  // C was never digitized
  d->DrawAll(&canvas_, set.get(), nullptr);
  EXPECT_EQ(Count(kGrey), 400 * 300);
}

TEST_F(VariableCanvas, OutlineOnlyAtTheDiagonals)
{
  FontTransparent = true;
  FontOutline2D = true;
  FontOutlineColor2D = 0x00FF00;  // 0x00BBGGRR green
  d->DrawAll(&canvas_, set.get(), nullptr);
  const TRect text = d->textRect;
  const TRect green = BoxOf(0xFF00FF00u);
  ASSERT_GT(Count(0xFF00FF00u), 0);
  // The outline copies lie one unit up-left and down-right of the text at most.
  EXPECT_GE(green.Left, text.Left - 1);
  EXPECT_LE(green.Right, text.Right + 1);
  EXPECT_GE(green.Top, text.Top - 1);
  EXPECT_LE(green.Bottom, text.Bottom + 1);
}

TEST_F(VariableCanvas, HintFrameAndDistanceLines)
{
  d->textRect = {100, 100, 160, 120};
  Set(0, 20, 200);
  Set(1, 220, 200);
  set->TransferTo();
  d->MakeDirty();
  d->calcValue(set.get());
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  // The red measured line, 5 units wide.
  EXPECT_EQ(Px(120, 200), kRed);
  EXPECT_EQ(Px(120, 202), kRed);
  EXPECT_NE(Px(120, 205), kRed);
  // The dotted grey frame from (92, 97) to (168, 123), seen on white.
  Fresh(0xFFFFFFFFu);
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  const TRect grey = BoxOf(kGrey);
  EXPECT_EQ(grey.Left, 92);
  EXPECT_EQ(grey.Top, 97);
  EXPECT_EQ(grey.Right, 169);
  EXPECT_EQ(grey.Bottom, 124);
}

TEST_F(VariableCanvas, ComponentHintShowsTheMeasuredComponent)
{
  // A square model: component 2 moves the right-hand corners down, component 3 to the
  // right, each by 36 units at 3 standard deviations on the square of side 60 at (20, 20).
  t->AddElement("shape", xrPCA);
  auto* model = static_cast<TXRPCA*>(t->ElementList(xrPCA).back().get());
  model->points = {L(0), L(1), L(2), L(3)};
  model->SetDataValid(true);
  model->Samples = 5;
  model->Consensus = {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5};
  model->Variances.assign(8, 0.0);
  model->Variances[1] = model->Variances[2] = 0.04;
  model->PCs.assign(8, std::vector<double>(8, 0.0));
  model->PCs[3][1] = model->PCs[5][1] = std::sqrt(0.5);
  model->PCs[2][2] = model->PCs[4][2] = std::sqrt(0.5);
  Set(0, 20, 20);
  Set(1, 80, 20);
  Set(2, 80, 80);
  Set(3, 20, 80);
  TXRVariable* pc = Var("pc", "Principal Component", {model});
  // Halves round to even, as for the value: 2.5 measures component 2.
  pc->aux1 = 2.5;
  std::string second;
  set->TransferTo();
  ASSERT_TRUE(model->PCscore(3, 2, second));
  ASSERT_EQ(Calc(pc)->GetValue(), second);
  Fresh(kWhite);
  pc->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Px(80, 100), kBlue);  // corner (80, 80) towards +3 SD at (80, 116)
  EXPECT_NE(Px(100, 80), kBlue);
  pc->aux1 = 3.4;
  Calc(pc);
  Fresh(kWhite);
  pc->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Px(100, 80), kBlue);  // towards (116, 80)
  EXPECT_NE(Px(80, 100), kBlue);
}

TEST_F(VariableCanvas, FlaggedSlotsComeFromTheReferenceDataset)
{
  Set(0, 20, 200);
  Set(1, 220, 200);
  Calc(d);
  auto reference = MakeDataset(*t);
  reference->Points.at(0)->SetXYZ(20, 100, 0);
  reference->Points.at(1)->SetXYZ(0, 0, 0);
  context.reference = reference.get();
  d->pointFlags[0] = 1;
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Px(120, 150), kRed);  // from the reference's A to the dataset's B
  EXPECT_NE(Px(120, 200), kRed);
  EXPECT_EQ(L(0)->GetY(), 200);  // the dataset is transferred back
}

TEST_F(VariableCanvas, PointToLineHintNeedsALine)
{
  d = Var("d2", "Distance2", {L(0), L(1), L(2)});
  Set(0, 100, 50);
  Set(1, 20, 200);
  Set(2, 220, 200);
  Calc(d);
  ASSERT_TRUE(d->GetValid());
  d->textRect = {300, 20, 340, 40};
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Px(100, 120), kRed);  // P1 to its foot (100, 200)
  EXPECT_EQ(Px(60, 200), kBlue);  // the base line
  EXPECT_EQ(Px(100, 190), kRed);
  // P2 = P3: no line, so only the frame.
  Fresh(kGrey);
  Set(2, 20, 200);
  Calc(d);
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Count(kRed) + Count(kBlue), 0);
}

TEST_F(VariableCanvas, AngleArcKeepsItsSmallestRadius)
{
  // Lines through V (200, 150): A -> B to the right, C -> D downwards, all within 50.
  d = Var("a", "Angle 180", {L(0), L(1), L(2), L(3)});
  Set(0, 160, 150);
  Set(1, 240, 150);
  Set(2, 200, 110);
  Set(3, 200, 190);
  Calc(d);
  ASSERT_TRUE(d->GetValid());
  d->textRect = {0, 0, 10, 10};
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  // The arc of radius 120 runs clockwise on the screen from +x to +y (down).
  const double c = 120 / std::sqrt(2.0);
  EXPECT_EQ(Px(int(200 + c), int(150 + c)), kRed);
  EXPECT_EQ(Px(200 + 120, 150 + 5), kRed);
  EXPECT_NE(Px(int(200 - c), int(150 - c)), kRed);
  EXPECT_NE(Px(int(200 + c), int(150 - c)), kRed);
  EXPECT_EQ(Px(180, 150), kBlue);  // the base lines
  EXPECT_EQ(Px(200, 130), kBlue);

  // Measured in space: a canvas gets only the frame.
  d = Var("a3", "3D Angle 180", {L(0), L(1), L(2), L(3)});
  Calc(d);
  Fresh(kGrey);
  d->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Count(kRed) + Count(kBlue), 0);
}

// Projected distance: P1 (40, 50) and P2 (160, 80) drop on the base line y = 200 at
// F1 (40, 200) and F2 (160, 200); the measured part F1-F2 is red, the rest blue.
TEST_F(VariableCanvas, ProjectionHintDropsBothPointsOnTheBaseLine)
{
  ASSERT_NO_FATAL_FAILURE(DrawHintOverTheBaseLine("d3", "Distance3", {40, 50}, {160, 80}));
  EXPECT_EQ(Px(100, 200), kRed);
  EXPECT_EQ(Px(30, 200), kBlue);
  EXPECT_EQ(Px(200, 200), kBlue);
  int down1 = 0, down2 = 0;
  for (int y = 60; y < 190; ++y) {
    down1 += Px(40, y) == kBlue;
    down2 += Px(160, y) == kBlue;
  }
  // Dotted perpendiculars: ink and gaps.
  EXPECT_GT(down1, 20);
  EXPECT_LT(down1, 130);
  EXPECT_GT(down2, 20);
  EXPECT_LT(down2, 110);
  EXPECT_NE(Px(160, 70), kBlue);  // the second perpendicular starts at P2 (y 80)
}

// Difference of distances: P1 (60, 50) has its foot F1 (60, 200) on the base line y = 200;
// P2 (160, 120) drops on the normal x = 60 at F2 (60, 120). Red runs from P1 to F2 only.
TEST_F(VariableCanvas, DifferenceHintMeasuresAlongTheNormal)
{
  ASSERT_NO_FATAL_FAILURE(DrawHintOverTheBaseLine("d4", "Distance4", {60, 50}, {160, 120}));
  EXPECT_EQ(Px(60, 85), kRed);
  EXPECT_EQ(Px(60, 110), kRed);
  int redBelow = 0, blueAcross = 0;
  for (int y = 130; y < 195; ++y) redBelow += Px(60, y) == kRed;
  for (int x = 70; x < 150; ++x) blueAcross += Px(x, 120) == kBlue;
  EXPECT_EQ(redBelow, 0);
  EXPECT_GT(blueAcross, 15);
  EXPECT_LT(blueAcross, 80);
  EXPECT_EQ(Px(120, 200), kBlue);
}

// Length of a drawing: the drawing is redrawn in the red highlight pen whatever its own
// colour.
TEST_F(VariableCanvas, LengthHintRedrawsTheDrawingInRed)
{
  t->AddElement("path", xrDrawing);
  auto* path = static_cast<TXRGraphic*>(t->Xgraphics.back().get());
  path->SetGraphicKind(gk_Line);
  path->color = 0x00FF00;
  path->points = {L(0), L(1), L(2)};
  Set(0, 40, 100);
  Set(1, 200, 100);
  Set(2, 200, 250);
  TXRVariable* length = Var("len", "Length", {path});
  Calc(length);
  ASSERT_TRUE(length->GetValid());
  length->textRect = {300, 20, 340, 40};
  Fresh(kWhite);
  length->DrawHintDrawing(&canvas_, set.get(), {0, 0, 1});
  EXPECT_EQ(Px(120, 100), kRed);
  EXPECT_EQ(Px(200, 180), kRed);
  EXPECT_EQ(Count(0xFF00FF00u), 0);
}

}  // namespace
