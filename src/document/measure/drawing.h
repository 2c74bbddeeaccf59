#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_element.h"
#include "framework/graphics/gdiplus_enums.h"
#include "framework/graphics/graphic_info.h"

class TElementHost;
class TLinkedPoint;
class TXRVariable;
struct TShapeCanvas;
struct TToothPoint;

// Image morphing settings ("Morph Quality" 0..2, "Warp Function" 0..3, section
// "General") that decide which points spline drawings give for morphing; 0 and 2 at start.
extern int32_t MorphQuality;
extern int32_t WarpFunction;

enum TGraphicKind : uint8_t {
  gk_Line,
  gk_LineNoBreaks,
  gk_LinePairs,
  gk_Polygon,
  gk_Spline,
  gk_SplineNoBreaks,
  gk_SplineClosed,
  gk_SplineCyclic,
  gk_SnakeCurve,
  gk_Markers,
  gk_PCAConsensusMarkers,
  gk_PCAJoinPoints,
  gk_Pie,
  gk_PieVar,
  gk_Arc,
  gk_ArcVar,
  gk_CircleSeg,
  gk_svgPath,
  gk_UpperIncisor,
  gk_UpperMolar,
  gk_LowerIncisor,
  gk_LowerMolar,
  gk_LowerCanine,
  gk_LowerFirstPremolar,
  gk_LowerSecondPremolar,
  gk_UpperCanine,
  gk_UpperFirstPremolar,
  gk_UpperSecondPremolar,
  gk_UpperIncisorFrontal,
  gk_UpperMolarFrontal,
  gk_LowerIncisorFrontal,
  gk_LowerMolarFrontal
};

// Fill styles of a drawing, in stored order.
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// A template drawing: lines, splines, markers, sectors, paths and tooth outlines through
// referenced points, curves or shape models.
class TXRGraphic : public TXRPointElement {
public:
  TXRGraphic();
  TElementType ElementType() const override { return xrDrawing; }

  // Sets the kind by row: clears the references when the connected type changes, drops
  // empty entries when leaving a kind with named slots for one without. A negative
  // index changes nothing; one above 31 raises std::out_of_range.
  void SetKind(int tempKind);
  int GetKind() const { return FKind; }
  // A value that names no row of the kinds table changes nothing.
  void SetGraphicKind(TGraphicKind tempKind)
  {
    const int row = static_cast<int>(tempKind);
    SetKind(row >= 0 && row <= 31 ? row : -1);
  }
  TGraphicKind GetGraphicKind() const { return static_cast<TGraphicKind>(FKind); }
  std::string GetUserKindStr() const;
  TElementType GetPointsType() const;
  bool UsesPCA() const { return GetPointsType() == xrPCA; }
  bool UsesCurve() const { return GetPointsType() == xrDigSnake; }
  int HasAux() const;
  int MinNumPoints() const;
  std::string AuxLbl(int idx) const;
  std::vector<std::string> TemplateStrings() const;
  int TemplateCount() const { return static_cast<int>(TemplateStrings().size()); }
  // The option-list caption and its non-empty options; both empty without a list.
  void OptionsStrings(std::string& theHeader, std::vector<std::string>& theStr) const;
  bool CanMorph() const { return FKind < 8; }
  // The pen and brush for drawing with the drawing's own colours.
  TGraphicInfo GraphicInfo() const;

  // Draws the drawing on aCanvas, or in the current OpenGL context (and the scene
  // recorder while it records) when aCanvas is null. With a record aXR, aPos picks the
  // pen: -3 red, -2 black dotted, -1 the drawing's own (a linked variable's deviation
  // colour), 0..9 the position style; any other aPos draws nothing. Without a record
  // the drawing's own pen. Nothing for a drawing drawn on request. Raises
  // std::out_of_range for a dash pattern beyond 16 bits, before drawing.
  void Draw(TShapeCanvas* aCanvas, TElementHost* aXR, int aPos, const vector3& eye);
  // Draw whatever the drawing's own display option says; the option is kept.
  void DrawWhateverItsOption(TShapeCanvas* aCanvas, TElementHost* aXR, int aPos,
                             const vector3& eye);
  // Prepares the outline shown while graphics are moved; false (nothing to show) for a
  // drawing drawn on request. On a canvas ghostPen receives the pen the caller draws
  // the outline with (black, hairline, dotted, unfilled); without one the OpenGL
  // colour becomes mid grey.
  bool DrawGhost(TShapeCanvas* aCanvas, TGraphicInfo& ghostPen) const;
  // The geometry of the kind with the prepared pen and brush: on the canvas (and the
  // presentation export while it runs), or in OpenGL (and the recorder). Nothing with
  // fewer references than the kind needs, or in a display displayOption excludes.
  void Render(TShapeCanvas* aCanvas, TGraphicInfo info, const vector3& eye) const;
  // The outline written as SVG path data (M, L, H, V, C, Z) placed on every anchor pair.
  void RenderPath(TShapeCanvas* aCanvas, TGraphicInfo info, const std::string& pathText,
                  const vector3& eye) const;
  // One closed tooth outline (count points in outline units, the axis reaching the
  // second reference at refLength) placed on every reference pair.
  void RenderToothOutline(TShapeCanvas* aCanvas, TGraphicInfo info, const TToothPoint* table,
                          int count, int refLength, const vector3& eye) const;

  int NumberOfPointsDeep() const;
  bool AllPointsValidEx() const;
  std::vector<TXRPoint*> ValidPointsOnlyEx() const;
  // The outline for the constructions: none on a shape model; a drawing of curves the
  // samples of each traced curve in order (a null entry between curves unless
  // noSeparators); the spline kinds the spline through the valid points (cyclic for
  // gk_SplineCyclic); other kinds the valid points themselves. The coordinates need at
  // least minDrawingPoints valid points and give the other kinds as 2D points (z = 0).
  bool TracedOutline(TElementPoints& outline, bool noSeparators) override;
  bool TracedOutlineCoords(size_t minDrawingPoints, TVd3Array& coords) override;
  std::vector<TXRPoint*> ValidDigPointsOnly() const;
  void AllPointsDeep(std::vector<TXRPoint*>& aList) const;

  // Samples of the drawn line, polygon, spline or curves for the active shape model
  // (spline sampling at aStep); empty for other kinds.
  std::vector<std::unique_ptr<TLinkedPoint>> GrPointsForActiveShape(int aStep) const;
  // New copies of the landmarks for image morphing; a null entry breaks the polyline.
  // Empty for kinds that cannot morph.
  std::vector<std::unique_ptr<TXRPoint>> PointsForMorph() const;

  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  int32_t drawOption = 0;
  int32_t displayOption = 2;
  int32_t color = 0;
  int32_t fillColor = 0x808080;
  DashStyle style = DashStyleSolid;
  double penDashFactor = 1.0;
  int32_t penDashPattern = 3;
  uint8_t fillStyle = bsClear;
  bool fillMode = false;
  float penWidth;
  int32_t penUnits = 1;
  double aux1 = 0;
  double aux2 = 0;
  std::string auxTxt;
  TXRVariable* linkVar = nullptr;
  TXRVariable* fillLinkVar = nullptr;
  bool morphing = false;
  int32_t markerType = 0;
  int32_t option1 = 0;

protected:
  // The points of the kind's type (followed), then the pen's and the fill's variable. A
  // number in XML beyond the elements read gives an empty reference.
  TElementLinks Links() override;

private:
  // The stored auxTxt: blanks for line breaks and tabs, runs of blanks reduced to one;
  // empty for kinds without a text parameter.
  void NormaliseAuxTxt();
  int32_t FKind = 0;
  // Whether the XML block gave a fill link; without one the fill takes the pen's.
  bool fillLinkRead_ = false;
  bool fillColorRead_ = false;
  bool penUnitsRead_ = false;
};
