#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/elements/element_list_edits.h"
#include "document/measure/drawing.h"

class TEditedTemplate;

// The edits a user makes on the drawings of a template. Each writes the fields and marks
// the template d_ChangedGraphic with the drawing's name. `roles` is the number of named
// roles of the drawing's kind (0 without), as element_list_edits.h takes it.

// The kind (row of the kinds table); the values computed from the template are renewed.
void SetDrawingKind(TEditedTemplate& t, TXRGraphic& g, int kind);
// Includes the candidates at dropRow (-1: no drop row), passing over those that would
// then be drawn from themselves, which are answered in their order; the values computed
// from the template are renewed.
TElementRefs IncludeDrawingPoints(TEditedTemplate& t, TXRGraphic& g, int roles,
                                  const TElementRefs& candidates, int dropRow);
// Removes the selected rows; the values computed from the template are renewed.
void RemoveDrawingPoints(TEditedTemplate& t, TXRGraphic& g, int roles,
                         const std::vector<int>& rows);
// Moves the selected rows to the row `target`.
void MoveDrawingPoints(TEditedTemplate& t, TXRGraphic& g, int roles, const std::vector<int>& rows,
                       int target);

// The kind's parameters: the first in template units, the second as it stands; the text.
void SetDrawingParameter(TEditedTemplate& t, TXRGraphic& g, int which, double value);
void SetDrawingText(TEditedTemplate& t, TXRGraphic& g, const std::string& text);
void SetDrawingMarker(TEditedTemplate& t, TXRGraphic& g, int32_t marker);
// When and where it is drawn, and whether it warps the image.
void SetDrawingOptions(TEditedTemplate& t, TXRGraphic& g, int32_t drawOption, int32_t displayOption,
                       bool morphing);

// The line and fill styles as the styles page sets them together; the kind's option only
// when it has one.
struct TDrawingStyle {
  DashStyle line = DashStyleSolid;
  int32_t dashPattern = 3;
  uint8_t fill = bsClear;
  bool fillMode = false;
  int32_t penUnits = 1;
  std::optional<int32_t> option;
};
void SetDrawingStyle(TEditedTemplate& t, TXRGraphic& g, const TDrawingStyle& style);
// A dash pattern of the user's own (the line style becomes custom).
void SetDrawingDashPattern(TEditedTemplate& t, TXRGraphic& g, int32_t pattern);
// The pen width in template units (kept in 0..100) and the dash factor (kept in 0.1..10).
void SetDrawingPenWidth(TEditedTemplate& t, TXRGraphic& g, double width);
void SetDrawingDashFactor(TEditedTemplate& t, TXRGraphic& g, double factor);
// A colour of its own for the line or the fill, ending its link to a variable.
void SetDrawingColor(TEditedTemplate& t, TXRGraphic& g, bool fill, int32_t color);
// The variable whose deviation colours the line or the fill (null: none).
void SetDrawingColorLink(TEditedTemplate& t, TXRGraphic& g, bool fill, TXRVariable* variable);
