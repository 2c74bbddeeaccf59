#pragma once
// The attribute histogram the mesh attribute dialogs share: bins drawn as joined bars,
// the arrow strip under them and the dragging of its two range arrows.

#include <QColor>
#include <QString>
#include <algorithm>
#include <functional>

#include "framework/vector_types.h"

class QPainter;
class QSize;
class TPaintBox;

// Bars over the whole box: bin i of counts.size() = N spans x i..i+1 of 0..N-1, heights
// in 0..100 (largest count at the top; with logScale ln(c + 1)). colourOf(i) gives the
// bin's colour, an invalid colour leaving the bin out.
void DrawAttributeBins(QPainter& canvas, QSize box, const T1DIntegerArray& counts, bool logScale,
                       const std::function<QColor(int32_t bin)>& colourOf);
// The bar heights DrawAttributeBins uses, in 0..100.
int32_t AttributeBinHeight(int32_t count, int32_t largest, bool logScale);

// An arrow under the histogram: the value's position on a strip of n logical units
// spanning baseMin..baseMax, tip up, outlined in black.
void DrawRangeArrow(QPainter& canvas, QSize strip, int32_t n, double baseMin, double baseMax,
                    double value, const QColor& fill);

// The low and high arrows over the extent minimum..maximum, dragged with the mouse or
// typed in.
class TRangeArrows {
public:
  double minimum = 0, maximum = 0, low = 0, high = 0;

  // Takes the arrows under pixel x of a strip `width` pixels wide and `height` high with
  // n logical units. highFirst: the high arrow alone when it is hit, else the low one;
  // otherwise every arrow hit (a move then moves the low one when both are).
  void Press(int x, int width, int height, int32_t n, bool highFirst);
  // Moves the taken arrow (the low one when both are) to pixel x; false when none is taken.
  bool Move(int x, int width, int32_t n);
  void Release() { lowDragged_ = highDragged_ = false; }
  // Typed values, clamped to the extent and the other arrow.
  void SetLow(double v) { low = std::clamp(v, minimum, std::max(minimum, high)); }
  void SetHigh(double v) { high = std::clamp(v, std::min(low, maximum), maximum); }
  bool Empty() const { return !(minimum < maximum); }

private:
  bool lowDragged_ = false, highDragged_ = false;
};

// Drags `arrows` with the mouse on `strip` (n logical units, highFirst as in Press): a
// left drag that moves an arrow and the release each call `changed`.
void DragArrowsOnStrip(TPaintBox& strip, TRangeArrows& arrows, int32_t n, bool highFirst,
                       const std::function<void()>& changed);

// "0.000" in the user's regional format, and reading it back (false when it does not parse).
QString AttributeValueText(double value);
bool ParseAttributeValue(const QString& text, double& value);
