#include "document/measure/drawing_kinds.h"

#define EXTEND                   \
  "Extend line:",                \
  {                              \
    "Both sides", "Start", "End" \
  }
#define MARKERS                                             \
  "Drawing option:",                                        \
  {                                                         \
    "3D objects in 3D display", "Flat 2D in 3D display", "" \
  }
#define ORIENT          \
  "Orientation:",       \
  {                     \
    "Right", "Left", "" \
  }
#define NONE   \
  "",          \
  {            \
    "", "", "" \
  }
#define TOOTH(k, n, a, b)                       \
  {                                             \
    k, n, n, xrAllPoints, 2, 2, "", "", ORIENT, \
    {                                           \
      a, b, "", "", "", ""                      \
    }                                           \
  }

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
