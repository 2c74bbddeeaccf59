#pragma once

#include <cstdint>
#include <functional>

#include "framework/widgets/owner_drawn_combo.h"

// The owner-drawn pickers of the drawings editor: line styles with a dashed sample, fill
// styles with a hatched box, marker shapes. The closed combo shows its current item the
// same way.

// The line-style combo: "Solid" to "Custom"; customPattern gives the pattern the "Custom"
// item shows.
void MakeLineStylePicker(QComboBox* combo, std::function<uint16_t()> customPattern);
// The fill-style combo: "Solid", "No Fill", "Horizontal", ... "Diag. Cross".
void MakeFillStylePicker(QComboBox* combo);
// The marker-shape combo: cross, square, circle, diamond, triangle, inverted triangle, dot.
void MakeMarkerShapePicker(QComboBox* combo);

// A combo whose closed face is drawn by its item delegate.
class TPickerCombo : public TOwnerDrawnCombo {
public:
  using TOwnerDrawnCombo::TOwnerDrawnCombo;

protected:
  void PaintCurrent(QPainter& painter, const QRect& field, int row) override;
};
