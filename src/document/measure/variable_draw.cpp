// The value text of a measurement on a canvas or in the 3D view, and its hit test.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "document/elements/element_view_settings.h"
#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "document/measure/variable.h"
#include "document/patient/display_defaults.h"
#include "framework/graphics/presentation_style.h"
#include "math/geometry/matrix_ops.h"
#include "platform/drawing_graphics.h"
#include "render/draw_color.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shapes2d/plain_drawing.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The class is shifted by 3 to form the index, which puts class -3 at index 0 and class 4 at index
// 7.
constexpr size_t kNoNormClass = 4 + 3;  // index of class 4 (no norm) in a scheme

uint32_t NoNormColor()
{
  return DeviationColors.at(size_t(DeviationColorScheme)).at(kNoNormClass);
}

// The cell TextOut fills behind a text, in world units.
TFloatPoint TextExtent(const TCanvasFont& font, const std::string& text)
{
  const TTextCell cell = TGPGraphics::MeasureText(font, text);
  return {cell.width, cell.height};
}

// Turns a world length into whole canvas units, rounded to the nearest. With a CanvasUnitScale of
// 0.5, a length of 3.2 becomes 6.4 and then 6. The drawing code multiplies by the same scale to go
// back to world units.
int DisplayUnits(double worldUnits)
{
  return int(std::lround(worldUnits / CanvasUnitScale));
}

// Joins the runs into one string so that the whole text can be measured at once, for alignment and
// for the recorded 3D label.
std::string Joined(const TColorStringArray& runs)
{
  std::string all;
  for (const TColorString& p : runs) all += p.str;
  return all;
}

}  // namespace

// DeviationDisplayMode selects how the deviation shows: 0 by colour, 1 by stars, 2 by both. A
// class of -2 appends "-**" to the value, a class of 2 appends "**".
TColorString TXRVariable::GetColorString(TElementHost* aXR)
{
  // TextPlain computes the value and formats it with numFormat (text kinds as they are).
  TColorString cs{TextPlain(aXR, -1), 0};
  if (DeviationDisplayMode == 1 || DeviationDisplayMode == 2) {
    int z = zDeviate(aXR);
    // Class 4 stands for no norm, so it must be cleared here or it would be written as four stars.
    if (z == 4) z = 0;
    if (z < 0) cs.str += "-";
    cs.str += std::string(size_t(std::abs(z)), '*');
  }
  cs.color = int32_t(DeviationDisplayMode == 0 || DeviationDisplayMode == 2 ? TextDrawColor(aXR)
                                                                            : NoNormColor());
  return cs;
}

// Builds the text as before-text and value, then " | " and a value for each other record, then the
// after-text. The after-text takes this record's colour, while lastColor returns the colour of the
// last value added.
TColorStringArray TXRVariable::ValueRuns(TElementHost* aXR,
                                         const std::vector<TElementHost*>* theOthers,
                                         int32_t& lastColor)
{
  const TColorString cs = GetColorString(aXR);
  TColorStringArray runs;
  runs.push_back(
      {(showName ? name + ": " : std::string()) + expandText(true, aXR) + cs.str, cs.color});
  lastColor = cs.color;
  if (theOthers && !theOthers->empty()) {
    for (TElementHost* other : *theOthers) {
      // The other record's data has to be in place before its variable is looked up and computed.
      other->TransferTo();
      // A record without a variable of this name adds an empty run in the preceding colour, so its
      // separator still marks its position.
      TColorString found{"", lastColor};
      if (auto* v = dynamic_cast<TXRVariable*>(other->FindElement(name, xrVariable)))
        found = v->GetColorString(other);
      runs.push_back({" | ", int32_t(NoNormColor())});
      runs.push_back(found);
      lastColor = found.color;
    }
    // Puts this record's data back, since the loop left the last other record transferred and the
    // after-text is expanded for aXR.
    if (aXR) aXR->TransferTo();
  }
  runs.push_back({expandText(false, aXR), cs.color});
  return runs;
}

void TXRVariable::DrawAll(TShapeCanvas* aCanvas, TElementHost* aXR,
                          const std::vector<TElementHost*>* theOthers)
{
  // A null canvas means the 3D view, so bit 1 is tested for a canvas and bit 2 for 3D. An anchor
  // that is set but not valid suppresses the text; no anchor at all does not.
  if ((displayMode & (aCanvas ? 1 : 2)) == 0 || (anchor && !anchor->GetValid())) return;
  int32_t lastColor = 0;
  const TColorStringArray runs = ValueRuns(aXR, theOthers, lastColor);
  if (aCanvas)
    DrawTextOnCanvas(*aCanvas, runs);
  else
    DrawTextIn3D(runs, lastColor);
}

void TXRVariable::DrawTextOnCanvas(TShapeCanvas& canvas, const TColorStringArray& runs)
{
  const TScreenPoint A = anchor ? anchor->AsTPoint() : TScreenPoint{};
  const TFloatPoint extent = TextExtent(canvas.font, Joined(runs));
  const int w = DisplayUnits(extent.x), h = DisplayUnits(extent.y);
  const uint32_t savedColor = canvas.font.color;
  const int y = A.y + anchorOffset.y;
  // The text starts at the anchor plus offset and is then shifted by its width. With the anchor at
  // 100, an offset of 10 and a width of 41, left is 110, 90 when centred and 69 when
  // right-aligned.
  int left = A.x + anchorOffset.x;
  if (align == 1)
    left -= w / 2;
  else if (align == 2)
    left -= w;
  const TShapeBrush background{kWhite, FontTransparent};

  // Writes the runs left to right from (x, y), each in colour or in its own.
  auto writeAt = [&](int x, int yy, const uint32_t* colour, bool exported) {
    // x is a copy, so every call starts again from its own left edge and advances by the rounded
    // width of each run.
    for (const TColorString& run : runs) {
      if (run.str.empty()) continue;
      canvas.font.color = ColorToARGB(colour ? *colour : uint32_t(run.color));
      PlainTextOut(canvas, background, {x * CanvasUnitScale, yy * CanvasUnitScale}, run.str);
      const TFloatPoint e = TextExtent(canvas.font, run.str);
      // Only the final coloured pass is exported; otherwise each outline copy would add its own
      // text boxes to the slide.
      if (exported)
        PresentationShape([&](TPresentationSlide& slide) {
          TSlideEntry& box = slide.AddTextbox(
              1, float(x * CanvasUnitScale) * PresentationPointsPerUnit,
              float(yy * CanvasUnitScale) * PresentationPointsPerUnit,
              float(e.x) * PresentationPointsPerUnit, float(e.y) * PresentationPointsPerUnit);
          const TLabelFont font{canvas.font.name, int32_t(std::lround(canvas.font.size)),
                                uint32_t(run.color), canvas.font.italic, canvas.font.bold};
          PPTSetTextFrame(box.shape, font, run.str);
        });
      x += DisplayUnits(e.x);
    }
  };
  // The outline is four copies shifted one unit diagonally. They are drawn first so that the
  // coloured text lies on top.
  if (FontOutline2D) {
    const uint32_t outline = FontOutlineColor2D;
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
      writeAt(left + dx, y + dy, &outline, false);
  }
  writeAt(left, y, nullptr, true);
  // The rectangle that Contains tests; it leaves out the one-unit margin of the outline.
  textRect = TRect{left, y, left + w, y + h};
  canvas.font.color = savedColor;
}

void TXRVariable::DrawTextIn3D(const TColorStringArray& runs, int32_t lastColor)
{
  // The alignment is narrowed to a byte below, where 300 would silently turn into 44.
  if (align < 0 || align > 255) throw std::out_of_range("Text alignment out of range.");
  TOpenGLFontPrintPos rec;
  if (anchor) {
    rec.x = float(anchor->GetX());
    rec.y = float(anchor->GetY());
    rec.z = float(anchor->GetZ());
  }
  rec.align = uint8_t(align);
  rec.xoff = float(anchorOffset.x);
  rec.yoff = float(anchorOffset.y);
  rec.zoff = float(anchorOffset.z);
  rec.vertAlign = true;
  rec.depthAlways = AnalysisAlwaysFront;
  SetCurrentColorTColor(TColor(lastColor));
  if (!LabelFont3D) return;
  textRect = LabelFont3D->Print(runs, rec);
  // While a recording is running, the same runs are also stored as a label object named after the
  // variable, with origin and extents measured from the joined text.
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    vector3 origin, extents;
    LabelFont3D->TextRect(Joined(runs), rec, origin, extents);
    DrawPass.vdCanvas->AddObject(name, MatrixIdentity4x4D());
    DrawPass.vdCanvas->AddLabel(runs, origin, extents);
    DrawPass.vdCanvas->Close();
  }
}

// The borders do not count as inside: with Left at 90, an x of 90 misses and 91 can hit. Text
// shown in neither 2D nor 3D is never hit.
bool TXRVariable::Contains(double ax, double ay) const
{
  return (displayMode & 3) != 0 && textRect.Left < ax && ax < textRect.Right && textRect.Top < ay &&
         ay < textRect.Bottom;
}

// Draws the inherited highlight first and the text over it. Passing no other records limits the
// text to this record's value.
void TXRVariable::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool, const vector3& eye)
{
  TXRPointElement::DrawHighlight(aCanvas, aXR, false, eye);
  DrawAll(aCanvas, aXR, nullptr);
}
