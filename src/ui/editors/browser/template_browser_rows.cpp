/*
 * Turns an element into the name and value rows of the template browser and finds the elements
 * that refer to it. ElementProperties picks a branch by the dynamic class of the element, and the
 * branch appends to a TRows collector in display order. Rows that name another element carry its
 * pointer, which the browser turns into a link. kBrowserCategories is shared: it drives the tree,
 * the category images and the search in ElementsReferring.
 */
#include "ui/editors/browser/template_browser_rows.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/derived/der_point.h"
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"
#include "ui/editors/browser/template_browser_form.h"

// The order here is the order of the tree's categories and of the search results. A kind left out
// gets no tree node, is not searched for references and has image index 0. Image 216 also serves
// as sliding mode 2 (214 + 2).
const std::array<TBrowserCategory, 14> kBrowserCategories = {{
    {"Digitized Points", xrDigPoint, 201},
    {"Derived Points", xrDerPoint, 202},
    {"Areas", xrArea, 203},
    {"Graphics", xrDrawing, 204},
    {"Variables", xrVariable, 205},
    {"Analyses", xrAnalysis, 206},
    {"Protocols", xrProtocol, 207},
    {"Superimpositions", xrSupImp, 208},
    {"Orientations", xrOrient, 209},
    {"Relationships", xrHardSoft, 210},
    {"Views", xrView, 211},
    {"Curves", xrDigSnake, 212},
    {"Shapes", xrPCA, 213},
    {"Sliding Groups", xrSlidingGroup, 216},
}};

namespace {

// Collects rows for one element. The helpers only append, so the order of calls is the order on
// screen.
class TRows {
public:
  void Add(const std::string& name, const std::string& value)
  {
    rows.push_back({name, false, value});
  }
  void Sub(const std::string& name, const std::string& value)
  {
    rows.push_back({name, true, value});
  }
  // A null element adds no row, so callers pass optional references without testing them. Sub-rows
  // are the default; pass false for a property of its own.
  void Link(const std::string& name, TXRayElement* e, bool sub = true)
  {
    if (e) rows.push_back({name, sub, e->name, e});
  }
  // The picture sets the digits and regional the separators: 12.5 with "0.##" gives 12.5 where the
  // decimal separator is a point.
  void Number(const std::string& name, const char* picture, double value, bool sub = false)
  {
    rows.push_back({name, sub, FormatFloat(picture, value, regional)});
  }
  void YesNo(const std::string& name, bool value)
  {
    Add(name, TQXRBrowser::BoolToString(value, "Yes|No"));
  }
  // One sub-row per set entry, numbered from 0.
  void Entries(const std::vector<TXRayElement*>& list)
  {
    // Numbers are places in the list, not a running count: if entry 1 is null, the rows are 0 and
    // 2.
    for (size_t i = 0; i < list.size(); ++i) Link(IntToStr(int64_t(i)), list[i]);
  }
  // "header", then its entries.
  void List(const std::string& header, const std::vector<TXRayElement*>& list)
  {
    // The header row appears even for an empty list.
    Add(header, "");
    Entries(list);
  }
  // Numbered slots 1 .. count that hold an element.
  template <class TSlots>
  void Slots(const TSlots& slots, size_t count)
  {
    // Stops at the shorter of count and the container, so a count larger than the stored slots
    // does no harm. Empty slots keep their number: with slot 2 empty, the rows are 1 and 3.
    for (size_t i = 0; i < count && i < slots.size(); ++i) Link(IntToStr(int64_t(i + 1)), slots[i]);
  }
  // The user's number format, as the rows are built.
  const TFormatSettings regional = DefaultLocaleFormatSettings();
  std::vector<TBrowserRow> rows;
};

// Splits "a|*b|c" into the parameter labels of a point, ampersands removed.
std::array<std::string, 3> PointAuxLabels(const std::string& text)
{
  std::array<std::string, 3> labels;
  // For "a|*b|c" the bars are at 1 and 4. The middle part is "*b" and loses its star, and the rest
  // from 5 is "c". Without a bar the whole text is the first label. Labels that are absent stay
  // empty, which makes AuxRows skip their values.
  const size_t first = text.find('|');
  labels[0] = text.substr(0, first);
  if (first != std::string::npos) {
    const size_t second = text.find('|', first + 1);
    labels[1] = text.substr(first + 1,
                            second == std::string::npos ? std::string::npos : second - first - 1);
    if (!labels[1].empty() && labels[1][0] == '*') labels[1].erase(0, 1);
    if (second != std::string::npos) labels[2] = text.substr(second + 1);
  }
  for (std::string& l : labels) l = StripAmpersands(l);
  return labels;
}

// Label i belongs to value i, and an empty label hides its value. The divisor scales the stored
// number for display: 125 with divisor 10 is shown as 12.5.
void AuxRows(TRows& r, const std::array<std::string, 3>& labels, const double (&values)[3],
             const char* picture, double divisor)
{
  for (size_t i = 0; i < 3; ++i)
    if (!labels[i].empty()) r.Number(labels[i], picture, values[i] / divisor, true);
}

// A drawing colour as the colour's identifier names it, less its two-character prefix: the
// name of a standard or system colour ("clRed" gives "Red"), otherwise the hexadecimal
// value ("$00FF8040" gives "0FF8040").
std::string ColourText(int32_t colour)
{
  static const std::pair<int32_t, const char*> kNamed[] = {
      {0x000000, "Black"},      {0x000080, "Maroon"},    {0x008000, "Green"}, {0x008080, "Olive"},
      {0x800000, "Navy"},       {0x800080, "Purple"},    {0x808000, "Teal"},  {0x808080, "Gray"},
      {0xC0C0C0, "Silver"},     {0x0000FF, "Red"},       {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
      {0xFF0000, "Blue"},       {0xFF00FF, "Fuchsia"},   {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"},
      {0xC0DCC0, "MoneyGreen"}, {0xF0CAA6, "SkyBlue"},   {0xF0FBFF, "Cream"}, {0xA4A0A0, "MedGray"},
      {0x1FFFFFFF, "None"},     {0x20000000, "Default"},
  };
  // System colours: the top byte set, the element's index below.
  static const char* const kSystem[] = {
      "ScrollBar",
      "Background",
      "ActiveCaption",
      "InactiveCaption",
      "Menu",
      "Window",
      "WindowFrame",
      "MenuText",
      "WindowText",
      "CaptionText",
      "ActiveBorder",
      "InactiveBorder",
      "AppWorkSpace",
      "Highlight",
      "HighlightText",
      "BtnFace",
      "BtnShadow",
      "GrayText",
      "BtnText",
      "InactiveCaptionText",
      "BtnHighlight",
      "3DDkShadow",
      "3DLight",
      "InfoText",
      "InfoBk",
      "",
      "HotLight",
      "GradientActiveCaption",
      "GradientInactiveCaption",
      "MenuHighlight",
      "MenuBar",
  };
  // Needs an exact match of all 32 bits; red is in the low byte, so 0x0000FF is Red.
  for (const auto& [value, name] : kNamed)
    if (value == colour) return name;
  // The exclusive or removes a top byte of FF: 0xFF000005 becomes 5, "Window". An ordinary colour
  // such as 0x00FF8040 becomes 0xFFFF8040, far past the table. The blank entry at 25 falls through
  // to the hexadecimal form, so 0xFF000019 gives "F000019".
  const auto system = static_cast<uint32_t>(colour) ^ 0xFF000000u;
  if (system < std::size(kSystem) && *kSystem[system]) return kSystem[system];
  // Going through uint32_t first keeps a negative colour from being sign-extended to 64 bits,
  // which would print more than eight digits.
  return Format("$%.8X", {static_cast<int64_t>(static_cast<uint32_t>(colour))}).substr(2);
}

// Names a stored number by its place in the list. A negative or too large index gives an empty
// text instead of reading outside the list.
const char* Named(int32_t index, std::initializer_list<const char*> names)
{
  return index >= 0 && size_t(index) < names.size() ? names.begin()[index] : "";
}

void DigPointRows(TRows& r, TDigPoint& p)
{
  r.Add("Description", p.description);
  r.Add("Type", p.UserKind());
  const double aux[3] = {p.aux1, p.aux2, p.aux3};
  AuxRows(r, PointAuxLabels(p.AuxLabels()), aux, "0.##", 10);
  r.Slots(p.points, p.points.size());
  // Only the size of the extent is shown; its sign is dropped.
  r.Number("Edge Extent", "0.###", std::fabs(p.edgeExtent));
  // Held in radians and shown in degrees: pi / 2 gives 90.
  r.Number("Edge Angle", "0.#", p.edgeAngle * 180 / std::numbers::pi);
  r.Add("Edge Transition", Named(p.edgeTrans, {"White to Black", "Any", "Black to White"}));
  r.Link("Direction 1", p.auxP1, false);
  r.Link("Direction 2", p.auxP2, false);
  r.Add("Auto Edge Lock",
        p.orientOnly ? "Orientation Cursor only" : "Orientation Cursor and Edge Lock");
  r.Link("Hint Graphic", p.hintGraphic, false);
}

void DerPointRows(TRows& r, TDerPoint& d)
{
  r.Add("Type", d.UserKind());
  const double aux[3] = {d.aux1, d.aux2, d.aux3};
  AuxRows(r, PointAuxLabels(d.AuxLabels()), aux, "0.##", 10);
  // A negative count is raised to 0 before the conversion, since size_t would turn it into a huge
  // number.
  r.Slots(d.points, size_t(std::max(0, d.MaxNumberOfPoints())));
}

void GraphicRows(TRows& r, TXRGraphic& g)
{
  r.Add("Type", g.GetUserKindStr());
  r.Add("Draw", IntToStr(g.drawOption));
  // A linked variable takes the place of the graphic's own colour, so just one of the two rows
  // appears.
  if (g.linkVar)
    r.Link("Use Colour of", g.linkVar, false);
  else
    r.Add("Colour", ColourText(g.color));
  r.Add("Style",
        Named(int32_t(g.style), {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Custom"}));
  r.Add("Fill Style", Named(g.fillStyle, {"Solid", "No Fill", "Horizontal", "Vertical", "FDiagonal",
                                          "BDiagonal", "Cross", "Diag. Cross"}));
  r.Number("Pen Width", "0.#", g.penWidth);
  // HasAux is a bit mask: 1 for a size, 2 for an orientation, 4 for a marker shape. Size and
  // orientation both read aux1: with mask 3 and aux1 = -25 the rows are Size -2.5 and Orientation
  // Left. Zero counts as Right.
  if (g.HasAux() & 1) r.Number("Size", "0.###", g.aux1 / 10);
  if (g.HasAux() & 2) r.Add("Orientation", g.aux1 >= 0 ? "Right" : "Left");
  if (g.HasAux() & 4)
    r.Add("Shape", Named(g.markerType,
                         {"Cross", "Square", "Circle", "Diamond", "Triangle", "Inverse Triangle"}));
  r.YesNo("Use for Morphing", g.morphing);
  r.List("Points", g.points);
}

void NormRows(TRows& r, const char* header, const std::vector<std::unique_ptr<TNormalValue>>& norms)
{
  // Unlike List, this adds no header when there is nothing to put under it.
  if (norms.empty()) return;
  r.Add(header, "");
  for (const auto& n : norms)
    r.Sub(Format("Age: %g to %g", {n->StartAge, n->EndAge}, r.regional),
          Format("Mean: %g  St. Dev.: %g", {n->Mean, n->StDev}, r.regional));
}

void VariableRows(TRows& r, TXRVariable& v)
{
  r.Add("Type", v.GetUserKindStr());
  const size_t n = size_t(std::max(0, v.NumberOfPoints()));
  // Pushes the rows directly because Link would show the bare name, while a flagged point needs
  // "[R] " before it and must still be a link. A place beyond the end of pointFlags counts as not
  // flagged.
  for (size_t i = 0; i < n && i < v.points.size(); ++i)
    if (TXRayElement* e = v.points[i])
      r.rows.push_back({IntToStr(int64_t(i + 1)), true,
                        (i < v.pointFlags.size() && v.pointFlags[i] ? "[R] " : "") + e->name, e});
  r.Link("Anchor", v.anchor, false);
  r.Add("Anchor Offset (x, y, z)",
        Format("%d, %d, %d", {v.anchorOffset.x, v.anchorOffset.y, v.anchorOffset.z}));
  r.Add("Alignment", Named(v.align, {"Left", "Centre", "Right"}));
  std::string modes;
  const char* modeNames[] = {"2D Display", "3D Display", "Text Window"};
  // Each set bit adds its name: displayMode 5 has bits 0 and 2 and gives "2D Display, Text
  // Window"; no bits give an empty value.
  for (int bit = 0; bit < 3; ++bit)
    if (v.displayMode & (1 << bit))
      modes += (modes.empty() ? "" : ", ") + std::string(modeNames[bit]);
  r.Add("Display Mode", modes);
  r.YesNo("Show Name", v.showName);
  r.Add("Text Before", v.textBefore);
  r.Add("Number Format", v.numFormat);
  r.Add("Text After", v.textAfter);
  // An empty label means aux1 has no row. The value is shown as stored, without scaling.
  const std::string label = StripAmpersands(v.GetLabel());
  if (!label.empty()) r.Add(label, FloatToStr(v.aux1, r.regional));
  NormRows(r, "Female Normals", v.femaleNormals);
  NormRows(r, "Male Normals", v.maleNormals);
}

void OrientRows(TRows& r, TXROrient& o)
{
  r.Add("Type", Named(o.GetKind(), {"Set Horizontal", "Set Vertical", "Set to Angle",
                                    "Fix on Points", "Best Fit", "<Align to Image>"}));
  const std::string labels = o.AuxLabels();
  // One text holds both labels, split at the first bar. Without a bar it is all the first label
  // and the second stays empty, so aux2 gets no row.
  const size_t bar = labels.find('|');
  const std::string aux1 = StripAmpersands(labels.substr(0, bar));
  const std::string aux2 = bar == std::string::npos ? "" : StripAmpersands(labels.substr(bar + 1));
  if (!aux1.empty()) r.Number(aux1, "0.###", o.aux1, true);
  if (!aux2.empty()) r.Number(aux2, "0.###", o.aux2, true);
  r.Slots(o.points, size_t(o.NumberOfPoints()));
  r.Add("Affect", IntToStr(o.affectFl));
  r.Link("Affect Area", o.affectArea, false);
}

void HardSoftRows(TRows& r, TXRHardSoft& h)
{
  // A null Master leaves this row out.
  r.Link("Master", h.Master, false);
  r.Number("X+ direction", "0.#", h.XPlus);
  r.Number("X- direction", "0.#", h.XMinus);
  r.Number("Y+ direction", "0.#", h.YPlus);
  r.Number("Y- direction", "0.#", h.YMinus);
  r.YesNo("Rotation as Translation", h.RotAsTrans);
  r.Number("Rotation", "0.#", h.Rotation);
  r.Entries(h.points);
}

}  // namespace

// The first matching cast wins, so a derived class has to be tested before its base.
// TXRPointElement comes last as the general case; a class derived from it and tested below it
// would never be reached. An element that matches no branch gives an empty list. Names are copied
// into the rows, but links stay raw pointers and need their elements alive.
std::vector<TBrowserRow> ElementProperties(TXRayElement& aElem)
{
  TRows r;
  if (auto* p = dynamic_cast<TDigPoint*>(&aElem)) {
    DigPointRows(r, *p);
  } else if (auto* c = dynamic_cast<TDigSnake*>(&aElem)) {
    r.Add("Description", c->description);
    r.Add("Hot Zone", IntToStr(c->hotZone));
    // Shown as the stored number, where a digitized point shows a name.
    r.Add("Edge Transition", IntToStr(c->edgeTrans));
  } else if (auto* d = dynamic_cast<TDerPoint*>(&aElem)) {
    DerPointRows(r, *d);
  } else if (auto* g = dynamic_cast<TXRGraphic*>(&aElem)) {
    GraphicRows(r, *g);
  } else if (auto* v = dynamic_cast<TXRVariable*>(&aElem)) {
    VariableRows(r, *v);
  } else if (auto* a = dynamic_cast<TXRAnalysis*>(&aElem)) {
    r.List("Points", a->points);
    r.List("Graphics", a->anGraphics);
  } else if (auto* pr = dynamic_cast<TXRProtocol*>(&aElem)) {
    r.YesNo("Auto Advance", pr->AutoAdvance);
    r.YesNo("Beep On Error", pr->Beep);
    r.Number("Error Margin", "0.0", pr->ErrorMargin);
    r.Entries(pr->points);
  } else if (auto* s = dynamic_cast<TXRSupimp*>(&aElem)) {
    r.Add("Type", Named(s->GetKind(), {"Point to point", "Centred angle", "Point - Lines",
                                       "Best fit", "Best fit and scaling", "Procrustes"}));
    r.Slots(s->points, size_t(s->NumberOfPoints()));
  } else if (auto* o = dynamic_cast<TXROrient*>(&aElem)) {
    OrientRows(r, *o);
  } else if (auto* h = dynamic_cast<TXRHardSoft*>(&aElem)) {
    HardSoftRows(r, *h);
  } else if (auto* w = dynamic_cast<TXRView*>(&aElem)) {
    r.List("Graphics", w->points);
    r.List("Variables", w->viewVars);
  } else if (auto* pe = dynamic_cast<TXRPointElement*>(&aElem)) {
    r.List("Points", pe->points);  // areas, shapes and sliding groups
  }
  return r.rows;
}

// Asks each element of each listed category of the template whether it contains aElem. Results
// follow the category table, then the order within each list. The pointers remain owned by the
// template.
std::vector<TXRayElement*> ElementsReferring(TXRayType& aType, const TXRayElement* aElem)
{
  std::vector<TXRayElement*> result;
  for (const TBrowserCategory& c : kBrowserCategories)
    for (const auto& e : aType.ElementList(c.kind))
      if (e->ContainsElem(aElem)) result.push_back(e.get());
  return result;
}
