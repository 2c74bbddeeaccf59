#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"

// Shapes of a presentation slide as the tracing, label and grid drawing hands them to
// the presentation export, and the helpers that give a shape the program's own pen,
// brush and text style. Colours are presentation colours (red + green·256 + blue·65536
// with bits 24-31 set); property names follow the presentation program's object model.

// Dash styles of a shape's line.
enum : int32_t {
  msoLineSolid = 1,
  msoLineSquareDot = 2,
  msoLineDash = 4,
  msoLineDashDot = 5,
  msoLineDashDotDot = 6
};
// Fill patterns.
enum : int32_t {
  msoPatternHorizontal = 49,
  msoPatternVertical = 50,
  msoPatternCross = 51,
  msoPatternDownwardDiagonal = 52,
  msoPatternUpwardDiagonal = 53,
  msoPatternDiagonalCross = 54
};
// Text frame automatic sizing: shape to fit the text.
enum : int32_t { ppAutoSizeNone = 0, ppAutoSizeShapeToFitText = 1 };

// A shape's property that does not exist for its kind (a text frame of a line).
class EPresentationShape : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TSlideLineFormat {
  uint32_t ForeColorRGB = 0;
  float Weight = 0.75f;  // points
  int32_t DashStyle = msoLineSolid;
  bool Visible = true;
};

struct TSlideFillFormat {
  enum TFillType { ftBackground, ftSolid, ftPatterned };
  TFillType Type = ftSolid;
  int32_t Pattern = 0;  // the pattern of a patterned fill
  uint32_t ForeColorRGB = 0xFFFFFFFF;
  uint32_t BackColorRGB = 0xFFFFFFFF;
  bool Visible = true;

  // Choosing a fill type makes the fill visible.
  void Solid();
  void Patterned(int32_t pattern);
};

struct TSlideFont {
  std::string Name;
  float Size = 18.0f;  // points
  uint32_t ColorRGB = 0;
  bool Italic = false;
  bool Bold = false;
};

struct TSlideTextFrame {
  float MarginBottom = 3.6f, MarginLeft = 7.2f, MarginRight = 7.2f, MarginTop = 3.6f;
  TSlideFont Font;  // of the whole text range
  bool WordWrap = true;
  int32_t AutoSize = ppAutoSizeNone;
  std::string Text;
};

// One shape: a straight line or open polyline (no fill), a closed free-form or box (line
// and fill), or a text box (line, fill and text). Coordinates in points.
struct TSlideShape {
  enum TKind { skLine, skFreeForm, skTextBox };
  explicit TSlideShape(TKind kind);

  TKind Kind;
  std::vector<TFloatPoint> Points;
  TSlideLineFormat Line;
  std::optional<TSlideFillFormat> Fill;  // none for lines
  std::optional<TSlideTextFrame> TextFrame;  // text boxes only
};

// The font of a measurement label as the drawing canvas carries it.
struct TLabelFont {
  std::string Name;
  int32_t Size = 10;  // points
  uint32_t Color = 0;  // a Windows colour value (red in the low byte)
  bool Italic = false;
  bool Bold = false;
};

// Red, green and blue of an ARGB colour as a presentation colour; alpha is dropped.
uint32_t PresentationColor(uint32_t argb);
// The presentation dash style of a pen dash style (custom dashes draw solid).
int32_t PresentationDashStyle(DashStyle style);
// The fill pattern of a hatch style; 0 for hatches without one (drawn solid).
int32_t PresentationPattern(HatchStyle style);

// Line colour, weight (pen width × PenWidthScale, divided by MonitorPixelsPerMM for pens
// in pixels), dash style and visibility; then hides the fill when the shape has one.
void PPTApplyLineStyle(TSlideShape& shape, const TGraphicInfo& info);
// The line as PPTApplyLineStyle, then the fill: solid or patterned by the brush type,
// fore and back colours, invisible when the graphic is not filled. A shape without a
// fill keeps its line.
void PPTApplyLineAndFill(TSlideShape& shape, const TGraphicInfo& info);
// Zero margins, the label's font (size × PenWidthScale × 96 / 72), no word wrap, the
// shape sized to its text, and the text. Throws EPresentationShape for a shape that is
// not a text box.
void PPTSetTextFrame(TSlideShape& shape, const TLabelFont& canvasFont, const std::string& text);
