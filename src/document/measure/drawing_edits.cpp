/*
 * Applies single user edits to a drawing and reports each to the template through GraphicChanged,
 * after the fields are written. Changing the kind and including or removing references also reset
 * the template's computed values before the report, whereas moving references and changing looks
 * or parameters only report. Pen width and dash factor are clamped here; other values are stored
 * as given.
 */
#include "document/measure/drawing_edits.h"

#include <algorithm>

#include "document/elements/edited_template.h"

namespace {

void GraphicChanged(TEditedTemplate& t, const TXRGraphic& g)
{
  t.MarkEdited(d_ChangedGraphic, g.name);
}

// Whether e would reach itself with g drawn from it.
bool LeadsBack(TXRGraphic& g, TXRayElement* e)
{
  // The check has to see g as if e were already included, so e is appended for its duration and
  // taken off again, leaving points as it was. e must not be null.
  g.points.push_back(e);
  const bool circular = e->CheckSelfReference(e);
  g.points.pop_back();
  return circular;
}

}  // namespace

void SetDrawingKind(TEditedTemplate& t, TXRGraphic& g, int kind)
{
  // An index above 31 throws here, before anything is reset or marked. A negative one leaves the
  // kind alone, yet the template is still marked.
  g.SetKind(kind);
  t.ResetComputedValues();
  GraphicChanged(t, g);
}

TElementRefs IncludeDrawingPoints(TEditedTemplate& t, TXRGraphic& g, int roles,
                                  const TElementRefs& candidates, int dropRow)
{
  TElementRefs accepted, refused;
  for (TXRayElement* e : candidates)
    if (e) (LeadsBack(g, e) ? refused : accepted).push_back(e);
  IncludeDrawingRefs(g.points, roles, accepted, dropRow);
  t.ResetComputedValues();
  GraphicChanged(t, g);
  return refused;
}

void RemoveDrawingPoints(TEditedTemplate& t, TXRGraphic& g, int roles, const std::vector<int>& rows)
{
  RemoveDrawingRows(g.points, roles, rows);
  t.ResetComputedValues();
  GraphicChanged(t, g);
}

void MoveDrawingPoints(TEditedTemplate& t, TXRGraphic& g, int roles, const std::vector<int>& rows,
                       int target)
{
  MoveDrawingRows(g.points, roles, rows, target);
  GraphicChanged(t, g);
}

// 0 selects aux1 and every other value of which selects aux2.
void SetDrawingParameter(TEditedTemplate& t, TXRGraphic& g, int which, double value)
{
  (which == 0 ? g.aux1 : g.aux2) = value;
  GraphicChanged(t, g);
}

void SetDrawingText(TEditedTemplate& t, TXRGraphic& g, const std::string& text)
{
  g.auxTxt = text;
  GraphicChanged(t, g);
}

void SetDrawingMarker(TEditedTemplate& t, TXRGraphic& g, int32_t marker)
{
  g.markerType = marker;
  GraphicChanged(t, g);
}

void SetDrawingOptions(TEditedTemplate& t, TXRGraphic& g, int32_t drawOption, int32_t displayOption,
                       bool morphing)
{
  g.drawOption = drawOption;
  g.displayOption = displayOption;
  g.morphing = morphing;
  GraphicChanged(t, g);
}

void SetDrawingStyle(TEditedTemplate& t, TXRGraphic& g, const TDrawingStyle& style)
{
  g.style = style.line;
  g.penDashPattern = style.dashPattern;
  g.fillStyle = style.fill;
  g.fillMode = style.fillMode;
  // Without a value the drawing keeps its present option1.
  if (style.option) g.option1 = *style.option;
  g.penUnits = style.penUnits;
  GraphicChanged(t, g);
}

void SetDrawingDashPattern(TEditedTemplate& t, TXRGraphic& g, int32_t pattern)
{
  g.penDashPattern = pattern;
  // The XML reader takes a stored pattern only with the custom style and otherwise puts the
  // style's own pattern in its place, so the pattern would be lost on reading without this.
  g.style = DashStyleCustom;
  GraphicChanged(t, g);
}

void SetDrawingPenWidth(TEditedTemplate& t, TXRGraphic& g, double width)
{
  // For example 250 is stored as 100 and -3 as 0.
  g.penWidth = static_cast<float>(std::clamp(width, 0.0, 100.0));
  GraphicChanged(t, g);
}

void SetDrawingDashFactor(TEditedTemplate& t, TXRGraphic& g, double factor)
{
  g.penDashFactor = std::clamp(factor, 0.1, 10.0);
  GraphicChanged(t, g);
}

void SetDrawingColor(TEditedTemplate& t, TXRGraphic& g, bool fill, int32_t color)
{
  (fill ? g.fillColor : g.color) = color;
  (fill ? g.fillLinkVar : g.linkVar) = nullptr;
  GraphicChanged(t, g);
}

// The drawing's own colour stays stored beside the link, so a null variable leaves that colour in
// place.
void SetDrawingColorLink(TEditedTemplate& t, TXRGraphic& g, bool fill, TXRVariable* variable)
{
  (fill ? g.fillLinkVar : g.linkVar) = variable;
  GraphicChanged(t, g);
}
