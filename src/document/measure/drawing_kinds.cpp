/*
 * A constant table gives one row to each drawing kind: its two names, the element type it connects
 * to, how many references it needs, which parameters it has, and the texts shown beside them. A
 * second table pairs the user-visible texts with resource keys, and the lookup at the end joins
 * the two by comparing the texts themselves. No index or key links the tables, so a caption
 * reworded in one must be reworded identically in the other, or the lookup falls back to the
 * untranslated text. The stored names stay outside the translation.
 */
#include "document/measure/drawing_kinds.h"

#include "framework/translation/resource_string.h"

// Expands to two initialisers at once, optionHeader and options, so it must stand exactly where
// those two members fall in a row. The same holds for MARKERS, ORIENT and NONE.
#define EXTEND                   \
  "Extend line:",                \
  {                              \
    "Both sides", "Start", "End" \
  }
// Two choices only. The third entry is an empty string, not a null pointer, so code that reads
// options gets a valid pointer for an unused choice too.
#define MARKERS                                             \
  "Drawing option:",                                        \
  {                                                         \
    "3D objects in 3D display", "Flat 2D in 3D display", "" \
  }
// Used through TOOTH, so a change here reaches all the tooth rows together.
#define ORIENT          \
  "Orientation:",       \
  {                     \
    "Right", "Left", "" \
  }
// Fills the option members of the rows whose flags lack bit 2. A row that takes a real option list
// needs that bit as well as the texts.
#define NONE   \
  "",          \
  {            \
    "", "", "" \
  }
// n fills both storedName and caption, so a tooth whose caption must differ from its stored name
// needs a row written out in full. The flags value 2 means an option list and no numeric
// parameter, and a and b label the two required points in the order they are connected.
#define TOOTH(k, n, a, b)                       \
  {                                             \
    k, n, n, xrAllPoints, 2, 2, "", "", ORIENT, \
    {                                           \
      a, b, "", "", "", ""                      \
    }                                           \
  }

// Rows must follow the order of TGraphicKind, because the kind is the index. An omitted row would
// still compile: the later rows would move up by one and the last would be zero-filled with null
// names. Flags are sums of bits: Line has 3 = 1 + 2 (aux1 and options), Markers 7 = 1 + 2 + 4,
// Circle Sector 11 = 1 + 2 + 8, and Path 18 = 2 + 16, where the text parameter takes its label
// from aux1Caption. An empty {} for slots leaves six null pointers, unlike the empty strings
// elsewhere, so readers must accept both.
const TGraphicKindRow kGraphicKinds[32] = {
    {gk_Line, "Line", "Line", xrAllPoints, 2, 3, "Extension (mm):", "", EXTEND, {}},
    {gk_LineNoBreaks,
     "Line (no breaks)",
     "Line (no breaks)",
     xrAllPoints,
     2,
     3,
     "Extension (mm):",
     "",
     EXTEND,
     {}},
    {gk_LinePairs,
     "Line (pairs)",
     "Line (pairs)",
     xrAllPoints,
     2,
     3,
     "Extension (mm):",
     "",
     EXTEND,
     {"Line start", "---- end", "", "", "", ""}},
    {gk_Polygon, "Polygon", "Polygon", xrAllPoints, 2, 0, "", "", NONE, {}},
    {gk_Spline, "Spline", "Spline", xrAllPoints, 2, 0, "", "", NONE, {}},
    {gk_SplineNoBreaks,
     "Spline (no breaks)",
     "Spline (no breaks)",
     xrAllPoints,
     2,
     0,
     "",
     "",
     NONE,
     {}},
    {gk_SplineClosed, "Spline (closed)", "Spline (closed)", xrAllPoints, 2, 0, "", "", NONE, {}},
    {gk_SplineCyclic, "Spline (cyclic)", "Spline (cyclic)", xrAllPoints, 2, 0, "", "", NONE, {}},
    {gk_SnakeCurve, "Snake Curve", "Curve", xrDigSnake, 1, 0, "", "", NONE, {}},
    {gk_Markers, "Markers", "Markers", xrAllPoints, 1, 7, "Size (mm):", "", MARKERS, {}},
    {gk_PCAConsensusMarkers,
     "PCA Consensus Markers",
     "Shape Consensus Markers",
     xrPCA,
     1,
     7,
     "Size (mm):",
     "",
     MARKERS,
     {}},
    {gk_PCAJoinPoints, "PCA Join Points", "Shape Join Points", xrPCA, 1, 0, "", "", NONE, {}},
    {gk_Pie, "Pie", "Pie <deprecated>", xrAllPoints, 3, 1, "Radius (mm):", "", NONE, {}},
    {gk_PieVar,
     "Pie (variable)",
     "Pie (variable) <deprecated>",
     xrAllPoints,
     4,
     0,
     "",
     "",
     NONE,
     {}},
    {gk_Arc, "Arc", "Arc <deprecated>", xrAllPoints, 3, 1, "Radius (mm):", "", NONE, {}},
    {gk_ArcVar,
     "Arc (variable)",
     "Arc (variable) <deprecated>",
     xrAllPoints,
     4,
     0,
     "",
     "",
     NONE,
     {}},
    {gk_CircleSeg,
     "Circle Sector",
     "Circle Sector",
     xrAllPoints,
     0,
     11,
     "Radius (mm):",
     "Angle (degrees):",
     "Drawing mode:",
     {"Arc", "Pie", "Chord"},
     {"Centre", "Segment start", "Segment end", "VNormal start", "VNormal end", "Radius"}},
    {gk_svgPath,
     "Path",
     "Path",
     xrAllPoints,
     2,
     18,
     "Path (svg):",
     "",
     "Drawing plane:",
     {"X-Y", "X-Z", "Y-Z"},
     {"Anchor start", "Anchor end", "", "", "", ""}},
    TOOTH(gk_UpperIncisor, "Upper Incisor", "Incisal edge", "Apex"),
    TOOTH(gk_UpperMolar, "Upper Molar", "Mesial cusp", "Mesial apex"),
    TOOTH(gk_LowerIncisor, "Lower Incisor", "Incisal edge", "Apex"),
    TOOTH(gk_LowerMolar, "Lower Molar", "Mesial cusp", "Mesial apex"),
    TOOTH(gk_LowerCanine, "Lower Canine", "Cusp", "Apex"),
    TOOTH(gk_LowerFirstPremolar, "Lower First Premolar", "Cusp", "Apex"),
    TOOTH(gk_LowerSecondPremolar, "Lower Second Premolar", "Cusp", "Apex"),
    TOOTH(gk_UpperCanine, "Upper Canine", "Cusp", "Apex"),
    TOOTH(gk_UpperFirstPremolar, "Upper First Premolar", "Cusp", "Apex"),
    TOOTH(gk_UpperSecondPremolar, "Upper Second Premolar", "Cusp", "Apex"),
    TOOTH(gk_UpperIncisorFrontal, "Upper Incisor Frontal", "Incisal edge", "Apex"),
    TOOTH(gk_UpperMolarFrontal, "Upper Molar Frontal", "Palatal cusp", "Palatal apex"),
    TOOTH(gk_LowerIncisorFrontal, "Lower Incisor Frontal", "Incisal edge", "Apex"),
    TOOTH(gk_LowerMolarFrontal, "Lower Molar Frontal", "Buccal cusp", "Apex"),
};

namespace {

// The user texts of the table (everything but the stored names), each translatable; the
// table names them by their own text.
const ResourceString kGraphicKindTexts[] = {
    {"drawing_kinds.SLine", "Line"},
    {"drawing_kinds.SLineNoBreaks", "Line (no breaks)"},
    {"drawing_kinds.SLinePairs", "Line (pairs)"},
    {"drawing_kinds.SPolygon", "Polygon"},
    {"drawing_kinds.SSpline", "Spline"},
    {"drawing_kinds.SSplineNoBreaks", "Spline (no breaks)"},
    {"drawing_kinds.SSplineClosed", "Spline (closed)"},
    {"drawing_kinds.SSplineCyclic", "Spline (cyclic)"},
    {"drawing_kinds.SCurve", "Curve"},
    {"drawing_kinds.SMarkers", "Markers"},
    {"drawing_kinds.SShapeConsensusMarkers", "Shape Consensus Markers"},
    {"drawing_kinds.SShapeJoinPoints", "Shape Join Points"},
    {"drawing_kinds.SPieDeprecated", "Pie <deprecated>"},
    {"drawing_kinds.SPieVariableDeprecated", "Pie (variable) <deprecated>"},
    {"drawing_kinds.SArcDeprecated", "Arc <deprecated>"},
    {"drawing_kinds.SArcVariableDeprecated", "Arc (variable) <deprecated>"},
    {"drawing_kinds.SCircleSector", "Circle Sector"},
    {"drawing_kinds.SPath", "Path"},
    {"drawing_kinds.SUpperIncisor", "Upper Incisor"},
    {"drawing_kinds.SUpperMolar", "Upper Molar"},
    {"drawing_kinds.SLowerIncisor", "Lower Incisor"},
    {"drawing_kinds.SLowerMolar", "Lower Molar"},
    {"drawing_kinds.SLowerCanine", "Lower Canine"},
    {"drawing_kinds.SLowerFirstPremolar", "Lower First Premolar"},
    {"drawing_kinds.SLowerSecondPremolar", "Lower Second Premolar"},
    {"drawing_kinds.SUpperCanine", "Upper Canine"},
    {"drawing_kinds.SUpperFirstPremolar", "Upper First Premolar"},
    {"drawing_kinds.SUpperSecondPremolar", "Upper Second Premolar"},
    {"drawing_kinds.SUpperIncisorFrontal", "Upper Incisor Frontal"},
    {"drawing_kinds.SUpperMolarFrontal", "Upper Molar Frontal"},
    {"drawing_kinds.SLowerIncisorFrontal", "Lower Incisor Frontal"},
    {"drawing_kinds.SLowerMolarFrontal", "Lower Molar Frontal"},
    {"drawing_kinds.SExtensionMm", "Extension (mm):"},
    {"drawing_kinds.SSizeMm", "Size (mm):"},
    {"drawing_kinds.SRadiusMm", "Radius (mm):"},
    {"drawing_kinds.SAngleDegrees", "Angle (degrees):"},
    {"drawing_kinds.SPathSvg", "Path (svg):"},
    {"drawing_kinds.SExtendLine", "Extend line:"},
    {"drawing_kinds.SDrawingOption", "Drawing option:"},
    {"drawing_kinds.SDrawingMode", "Drawing mode:"},
    {"drawing_kinds.SDrawingPlane", "Drawing plane:"},
    {"drawing_kinds.SOrientation", "Orientation:"},
    {"drawing_kinds.SBothSides", "Both sides"},
    {"drawing_kinds.SStart", "Start"},
    {"drawing_kinds.SEnd", "End"},
    {"drawing_kinds.S3DObjectsIn3DDisplay", "3D objects in 3D display"},
    {"drawing_kinds.SFlat2DIn3DDisplay", "Flat 2D in 3D display"},
    {"drawing_kinds.SArc", "Arc"},
    {"drawing_kinds.SPie", "Pie"},
    {"drawing_kinds.SChord", "Chord"},
    {"drawing_kinds.SXY", "X-Y"},
    {"drawing_kinds.SXZ", "X-Z"},
    {"drawing_kinds.SYZ", "Y-Z"},
    {"drawing_kinds.SRight", "Right"},
    {"drawing_kinds.SLeft", "Left"},
    {"drawing_kinds.SLineStart", "Line start"},
    {"drawing_kinds.SDashesEnd", "---- end"},
    {"drawing_kinds.SCentre", "Centre"},
    {"drawing_kinds.SSegmentStart", "Segment start"},
    {"drawing_kinds.SSegmentEnd", "Segment end"},
    {"drawing_kinds.SVNormalStart", "VNormal start"},
    {"drawing_kinds.SVNormalEnd", "VNormal end"},
    {"drawing_kinds.SRadius", "Radius"},
    {"drawing_kinds.SAnchorStart", "Anchor start"},
    {"drawing_kinds.SAnchorEnd", "Anchor end"},
    {"drawing_kinds.SIncisalEdge", "Incisal edge"},
    {"drawing_kinds.SApex", "Apex"},
    {"drawing_kinds.SMesialCusp", "Mesial cusp"},
    {"drawing_kinds.SMesialApex", "Mesial apex"},
    {"drawing_kinds.SCusp", "Cusp"},
    {"drawing_kinds.SPalatalCusp", "Palatal cusp"},
    {"drawing_kinds.SPalatalApex", "Palatal apex"},
    {"drawing_kinds.SBuccalCusp", "Buccal cusp"},
};

}  // namespace

// Searches by the whole text, so one entry serves every place that shows the same words: "Apex" is
// translated once for all the teeth. Texts that differ at all are separate entries. "Pie" finds
// the option of the circle sector, while "Pie <deprecated>" finds the caption of the kind.
std::string GraphicKindText(const char* text)
{
  // Null is an ordinary input here, since rows with {} for slots hold null pointers, and building
  // a std::string from null is undefined.
  if (!text || !*text) return {};
  // A linear scan is enough for a table of this size, and the first match wins, so a second entry
  // with the same text would never be reached.
  for (const ResourceString& s : kGraphicKindTexts)
    if (s.Text() == text) return s.str();
  // A text with no entry comes back unchanged. That happens for a stored name that differs from
  // its caption, such as "Snake Curve" or "PCA Join Points".
  return text;
}
