#pragma once

#include <array>
#include <string>

#include "document/elements/xray_point.h"

enum TDerPointKind : uint8_t {
  ek_None,
  ek_Fixed,
  ek_Midpoint,
  ek_Projection,
  ek_Intersection,
  ek_SweepAngle,
  ek_CircleIntersection,
  ek_Extension,
  ek_Perpendicular,
  ek_Sum,
  ek_Difference,
  ek_Product,
  ek_Average,
  ek_Circle,
  ek_AngleBisector,
  ek_BestFitLine,
  ek_BestFitPlane,
  ek_BestFitPlaneNormal,
  ek_Mirror,
  ek_Interpolation,
  ek_Centroid2D,
  ek_Extreme,
  ek_FirstExtreme,
  ek_SelfExtreme,
  ek_SelfFirstExtreme,
  ek_LowestCurvature,
  ek_HighestCurvature,
  ek_CurveIntersection,
  ek_WalkPercent,
  ek_WalkAbsolute,
  ek_DecimateCurve,
  ek_CrossProduct
};

// A point of a template constructed from other elements of the same template (a
// midpoint, an intersection, a walk along a curve...). Its coordinates are computed from
// the referenced elements when they are first read after the point became dirty, and
// kept until it becomes dirty again; it cannot be moved. The parameters aux1..aux3 are
// stored as ten times the entered values (lengths in coordinate units, angles in tenths
// of a degree, percentages in tenths of a percent, counts in tenths; yes when > 0).
class TDerPoint : public TXRPoint {
public:
  TDerPoint() = default;
  TElementType ElementType() const override { return xrDerPoint; }

  // Compute first when dirty. valid answers the x and y flags (z is not consulted).
  double GetX() override;
  double GetY() override;
  double GetZ() override;
  bool GetValid() override;
  // A derived point cannot be moved: the setters do nothing.
  void SetX(double) override {}
  void SetY(double) override {}
  void SetZ(double) override {}

  void MakeDirty() { FDirty = true; }
  bool IsDirty() const { return FDirty; }

  // Sets the kind, emptying every slot whose element does not fit the new kind; the point
  // becomes dirty and keeps its parameters. ek_None and the current kind change nothing.
  void SetKind(TDerPointKind tempKind);
  TDerPointKind GetKind() const;
  std::string UserKind() const;
  std::string AuxLabels() const;
  array5ElementType GetPointsTypes() const;
  // One plus the last slot whose type is not xrNone; 0 when none is used.
  int MaxNumberOfPoints() const;
  // Slot i (0-based) := aXRElem, unchecked; the point becomes dirty. An index outside
  // 0..4 raises std::out_of_range.
  void SetRef(int i, TXRayElement* aXRElem);
  void SetRefNil(int i) { SetRef(i, nullptr); }

  // Computes the coordinates and validity from the references (see der_point_calc.cpp)
  // and leaves the point clean. A reference cycle makes every point on it invalid.
  void calcDerived();

  // The kind, references and parameters of another derived point; name and coordinates
  // are not copied, so the copy is left dirty to compute its own.
  void CopyFrom(TXRayElement* aElem) override;

  // When valid: with deep the referenced elements' highlights, then the construction
  // aid, then the point's own yellow marker.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  // The construction aid of a valid point when lineFlag: the reference direction arrow of
  // the extreme kinds, the self axis of a curve for the self-extreme kinds.
  void DrawPlain(TShapeCanvas* aCanvas, bool lineFlag);

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  // Raises EElementRead for a line without its fields, EConvertError for a reference that
  // is not an integer, EElementRead for one beyond the list or of the wrong kind.
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  std::array<TXRayElement*, 5> points{};
  double aux1 = 0, aux2 = 0, aux3 = 0;

protected:
  // The five slots of the current kind's types; those the kind uses are followed. New
  // references make the point dirty.
  TElementLinks Links() override;
  void LinksChanged() override { FDirty = true; }

private:
  // Computes when dirty; notes a cycle when the point is read during its own computation.
  void EnsureComputed();
  // The construction of the kind from the slots; true when it succeeded. Writes the
  // coordinates through the base setters.
  bool Construct();
  bool CalcSweepAngle(TXRPoint* r1, TXRPoint* r2);
  bool CalcInterpolation(TXRPoint* r1, TXRPoint* r2);
  bool CalcExtension(TXRPoint* r1, TXRPoint* r2, TXRPoint* r3);
  bool CalcPerpendicular(TXRPoint* r1, TXRPoint* r2, TXRPoint* r3);
  // Writes the three coordinates through the base setters; answers true.
  bool Store(double x, double y, double z);

  int32_t FKindIdx = 0;
  bool FDirty = true;
  // Set while calcDerived runs; a read meanwhile is a reference cycle.
  bool FComputing = false;
  bool FInCycle = false;
};
