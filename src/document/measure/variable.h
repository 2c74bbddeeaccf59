#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_element.h"
#include "framework/shared_records.h"
#include "render/text_types.h"

class TXRPoint;
struct TShapeCanvas;

// One norm of a measurement: ages in years (start inclusive, end exclusive).
struct TNormalValue {
  double StartAge = 0;
  double EndAge = 0;
  double Mean = 0;
  double StDev = 0;
};

// The measurement kinds; row i of the kinds table is kind i + 1.
enum TVarKind : uint8_t {
  vk_None,
  vk_Label,
  vk_Constant,
  vk_Angle_180,
  vk_Angle_360,
  vk_3D_Angle_180,
  vk_3D_Angle_90,
  vk_3D_AngleSigned,
  vk_Distance1,
  vk_Distance2,
  vk_Distance3,
  vk_Distance4,
  vk_3D_Distance2,
  vk_3D_Distance4,
  vk_Sum,
  vk_Sum_any,
  vk_Sum4,
  vk_Sum4_any,
  vk_Difference,
  vk_Product,
  vk_Ratio,
  vk_Ratio_100,
  vk_Area,
  vk_Area_Semi,
  vk_Length,
  vk_Centroid_Size,
  vk_Normalized_Centroid_Size,
  vk_Procrustes_Distance,
  vk_Principal_Component,
  vk_Principal_Component_z,
  vk_Absolute,
  vk_Minimum,
  vk_Maximum,
  vk_Square_Root,
  vk_X_Coordinate,
  vk_Y_Coordinate,
  vk_Z_Coordinate,
  vk_Patient_ID,
  vk_Patient_Name,
  vk_Patient_Sex,
  vk_Patient_Sex_text,
  vk_Date_of_Birth,
  vk_Patient_Age,
  vk_Patient_Age_text,
  vk_Date_Taken,
  vk_Magnification,
  vk_Comments,
  vk_R_Angle_180,
  vk_R_Angle_360,
  vk_R_3D_Angle_180,
  vk_R_3D_Angle_90,
  vk_R_3D_AngleSigned,
  vk_R_Distance1,
  vk_R_Distance2,
  vk_R_Distance3,
  vk_R_Distance4,
  vk_R_3D_Distance2,
  vk_R_3D_Distance4,
  vk_R_Sum,
  vk_R_Sum_any,
  vk_R_Sum4,
  vk_R_Sum4_any,
  vk_R_Difference,
  vk_R_Product,
  vk_R_Ratio,
  vk_R_Ratio_100,
  vk_R_Area,
  vk_R_Area_Semi,
  vk_R_Length,
  vk_R_Centroid_Size,
  vk_R_Normalized_Centroid_Size,
  vk_R_Procrustes_Distance,
  vk_R_Principal_Component,
  vk_R_Principal_Component_z,
  vk_R_Absolute,
  vk_R_Minimum,
  vk_R_Maximum,
  vk_R_Square_Root,
  vk_R_X_Coordinate,
  vk_R_Y_Coordinate,
  vk_R_Z_Coordinate,
  vk_R_Patient_ID,
  vk_R_Patient_Name,
  vk_R_Patient_Sex,
  vk_R_Patient_Sex_text,
  vk_R_Date_of_Birth,
  vk_R_Patient_Age,
  vk_R_Patient_Age_text,
  vk_R_Date_Taken,
  vk_R_Magnification,
  vk_R_Comments
};

// Number of rows of the variable kinds table; rows 46..89 are the reference kinds.
inline constexpr int kVarKindCount = 90;

// Kinds whose value is text even when it looks like a number (identifiers, names).
bool IsTextKind(TVarKind kind);

// A measurement variable: its kind (row of the kinds table) and up to six reference
// slots, the value kept as text with a validity flag, how it is shown and its norms.
class TXRVariable : public TXRPointKindElement {
public:
  TXRVariable();
  TElementType ElementType() const override { return xrVariable; }

  void MakeDirty() { FDirty = true; }
  bool IsDirty() const { return FDirty; }
  std::string GetValue() const { return FStrValue; }
  bool GetValid() const { return Fvalid; }
  int GetKind() const { return FKind; }
  TVarKind GetVarKind() const { return static_cast<TVarKind>(FKind + 1); }
  // Sets the kind, emptying slots whose element does not fit; always makes the variable
  // dirty. An index outside 0..89 raises std::out_of_range.
  void SetKind(int tempKind);
  std::string StoredKindName() const;
  std::string GetUserKindStr() const;
  std::string GetLabel() const;
  std::array<TElementType, 6> GetPointsTypes() const;
  bool IsReferenceKind() const { return FKind >= 46; }
  int NumberOfPoints() const override;
  // Slot i (0-based); both make the variable dirty and do not check the slot type.
  void SetRef(int i, TXRayElement* aXRElem);
  void SetRefNil(int i);

  // Computes the value for record aXR (a tracing record whose coordinates the template
  // holds) when the variable is dirty. Success makes it clean and valid; failure leaves
  // it invalid with an empty value and dirty, to be tried again at the next request.
  void calcValue(TElementHost* aXR);

  // Norms, deviations and texts for record aXR; the age is taken at its date.
  // The first norm of the patient's sex whose age range holds the age; null without a
  // patient, a valid value or a matching norm.
  const TNormalValue* normalValue(TElementHost* aXR);
  // The z-score truncated toward zero and clamped to -3..3; 4 when no norm applies.
  int zDeviate(TElementHost* aXR);
  // The z-score as value text; empty when not computable.
  std::string zDeviateFloatStr(TElementHost* aXR);
  // textBefore (flag) or textAfter with the first @m, @g, @s and @z replaced.
  std::string expandText(bool flag, TElementHost* aXR);
  // The value alone: aformat -2 general conversion, -1 numFormat, else as kept.
  std::string TextPlain(TElementHost* aXR, int aformat);
  // The display text (aformat < 0 as TextPlain, else with the texts around it) or, for
  // an aformat of bits 1 (norm columns) and 2 (deviation bar), the tabulated line.
  std::string Text(TElementHost* aXR, int aformat);
  // The deviation colour of the scheme in use (0x00BBGGRR).
  uint32_t TextDrawColor(TElementHost* aXR);
  // The tool tip: name, norm, kind, parameter and references.
  std::string HintText(TElementHost* aXR);

  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  // The value text for record aXR (computed when dirty; InvalidValueText when invalid)
  // formatted with numFormat, with deviation asterisks when DeviationDisplayMode asks
  // for them, in the deviation colour or the no-norm colour of the scheme.
  TColorString GetColorString(TElementHost* aXR);
  // Writes name, text before, value, the values of the same variable in theOthers
  // (each after " | ") and text after at the anchor plus anchorOffset, on aCanvas or in
  // the 3D view when it is null (display bit 0 or 1), and records textRect. Nothing when
  // the anchor is set but invalid. Others are transferred in turn, aXR last.
  void DrawAll(TShapeCanvas* aCanvas, TElementHost* aXR,
               const std::vector<TElementHost*>* theOthers);
  // The coloured text runs DrawAll writes; lastColor receives the colour of the last value.
  TColorStringArray ValueRuns(TElementHost* aXR, const std::vector<TElementHost*>* theOthers,
                              int32_t& lastColor);
  // Highlights the references (not deep), then DrawAll without others.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  // Width of hint lines: drawing units times the canvas scale, pixels in OpenGL.
  static constexpr int HintLineWidth = 5;
  // True when the value text is shown (display bit 0 or 1) and (ax, ay) lies strictly
  // inside textRect.
  bool Contains(double ax, double ay) const;
  // How the value is measured, for the calculated variable of record aXR: on a canvas a
  // dotted frame around textRect first; then, for a valid value, the construction of its
  // kind (OpenGL when aCanvas is null). Flagged point slots are read from the reference
  // dataset; aXR is transferred back afterwards (curve kinds leave the dataset they
  // drew transferred).
  void DrawHintDrawing(TShapeCanvas* aCanvas, TElementHost* aXR, const vector3& eye);

  std::array<int32_t, 6> pointFlags{};
  TXRPoint* anchor = nullptr;
  T3DIntPoint anchorOffset{10, -10, 0};
  int32_t align = 0;
  int32_t displayMode = 7;
  bool showName = false;
  std::string numFormat = "0.#";
  std::string textBefore;
  std::string textAfter;
  int32_t textStyle = 1;
  // Where the value text was drawn last (drawing units on a canvas, window pixels in 3D).
  TRect textRect;
  std::vector<std::unique_ptr<TNormalValue>> femaleNormals;
  std::vector<std::unique_ptr<TNormalValue>> maleNormals;
  double aux1 = 0;

protected:
  // The slots (those of the kind followed), then the anchor. New references make the
  // variable dirty.
  TElementLinks Links() override;
  void LinksChanged() override { FDirty = true; }

private:
  void DrawTextOnCanvas(TShapeCanvas& canvas, const TColorStringArray& runs);
  void DrawTextIn3D(const TColorStringArray& runs, int32_t lastColor);
  // Copies of the first count slots for a hint (flagged ones from the reference dataset).
  TPointList HintPoints(TElementHost* aXR, int count);
  void DrawPointHint(TShapeCanvas* aCanvas, TVarKind kind, const TPointList& p, const vector3& eye);
  void DrawPlaneAngleCanvas(TShapeCanvas& canvas, const TPointList& p);
  void DrawPlaneAngleGL(const TPointList& p, const vector3& eye);
  void DrawSpaceAngleGL(const TPointList& p, const vector3& eye);
  void DrawCurveHint(TShapeCanvas* aCanvas, TElementHost* aXR);
  // The sweep of the angle ring: minus the value, taken into 0..360 first.
  double HintSweep() const;

  bool FDirty = true;
  std::string FStrValue;
  bool Fvalid = false;
};
