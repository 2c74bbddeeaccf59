#pragma once

#include <array>
#include <string>

#include "document/elements/xray_point.h"
#include "document/patient/record_link.h"

class TRadChild;

enum TDigPointKind : uint8_t {
  dk_None,
  dk_Normal,
  dk_Preset,
  dk_Duplicate,
  dk_Extreme,
  dk_FirstExtreme,
  dk_SelfExtreme,
  dk_SelfFirstExtreme,
  dk_LowestCurvature,
  dk_HighestCurvature,
  dk_Centered,
  dk_Intersection,
  dk_WalkPercent,
  dk_WalkAbsolute,
  dk_ObjExtreme,
  dk_ObjRandom,
  dk_ObjAreaCentroid,
  dk_ObjFixed
};

// Stored names of the relocation kinds 0..5.
extern const char* const kRelocationNames[6];

// The aids drawn with every landmark while one is edited, not only with the edited one:
// bit 0 the surface direction, bit 1 the symmetry line. Set by the points editors' "Show
// All" items; kept for the whole run. Both at start.
extern int32_t PointExtrasMask;

// A landmark: in a template its definition (kind, references, edge-lock and relocation
// settings, counterpart, hint drawing), in a dataset its coordinates only. A 2D
// landmark holds z at 0. Reading the coordinates of a dirty landmark computes it first.
class TDigPoint : public TXRPoint {
public:
  TDigPoint();
  TElementType ElementType() const override { return xrDigPoint; }

  double GetX() override;
  double GetY() override;
  double GetZ() override;
  bool GetValid() override;
  void SetZ(double value) override;

  // A valid landmark's marker: on aCanvas an azure disc of radius 2.5 x MarkerNormalSize,
  // in OpenGL an azure sphere of radius 3 x MarkerNormalSize, there with the surface
  // direction arrow (extras bit 0) and the symmetry line (bit 1). lineFlag adds the
  // edge-lock line and the reference-direction arrows of the extreme kinds.
  void DrawPlain(TShapeCanvas* aCanvas, bool lineFlag, int32_t extras);
  // The point's highlight marker, then the line to a valid counterpart.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  // When this landmark and symmetryPair both read valid: a green line to the counterpart,
  // on a canvas from a small square, in OpenGL as an arrow seen from eye.
  void DrawSymmetry(TShapeCanvas* aCanvas, const vector3& eye);

  void MakeDirty() { FDirty = true; }
  void MakeClean() { FDirty = false; }
  bool IsDirty() const { return FDirty; }

  // Sets the kind, emptying every slot whose element does not fit the new kind; the
  // landmark becomes dirty. dk_None and the current kind change nothing.
  void SetKind(TDigPointKind tempKind);
  TDigPointKind GetKind() const;
  std::string UserKind() const;
  std::string AuxLabels() const;
  array5ElementType GetPointsTypes() const;
  bool Updatable() const { return GetKind() != dk_Normal; }
  bool RequiresObject() const;
  // Recomputes a computed landmark from its kind: preset coordinates, a copied point, a
  // construction on the curve or drawing of slot 1, or fixed coordinates in the frame of
  // its object (refObject, else the reference object). A construction that fails leaves
  // the coordinates and validity as they were. Always leaves the landmark clean.
  void calcXY();
  // The unit direction surfDir1 -> surfDir2 (zero when they coincide); false unless both
  // are valid points.
  bool calcSurfaceDir(vectord3& theDir);
  // The unit direction of relocation by refineKind: along refineP1 -> refineP2, away
  // from (Repel) or towards (Attract) refineP1, or away from or towards the outline of
  // refineP1, its points weighted by 1 - distance / largest distance. 0 on success,
  // -1 when the landmark is invalid, a reference is missing or the direction vanishes.
  int32_t calcRelocationDir(vectord3& theDir);
  // One relocation step onto the mesh aSurface: half the mesh's mean edge length along
  // the relocation direction, then to the closest point of the mesh. A landmark without a
  // direction stays. -1, nothing changed, when aSurface is not a mesh; else 0.
  int32_t Relocate(TRadChild* aSurface);
  // The angle of the edge search at (x, y): edgeAngle less the direction angle of
  // auxP1 -> auxP2, or of auxP1 -> (x, y) when only auxP1 is set (each when valid).
  double TotalEdgeAngle(double x, double y);

  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  double edgeExtent = 0;
  bool orientOnly = true;
  double edgeAngle = 0;
  int32_t edgeTrans = 1;
  int32_t lockBias = 0;
  TXRPoint* auxP1 = nullptr;
  TXRPoint* auxP2 = nullptr;
  std::array<TXRayElement*, 5> points{};
  double aux1 = 0, aux2 = 0, aux3 = 0;
  std::string description;
  TXRayElement* hintGraphic = nullptr;  // a drawing (xrDrawing) or null
  bool is3D = true;
  int32_t refineKind = 0;
  TXRayElement* refineP1 = nullptr;
  TXRayElement* refineP2 = nullptr;
  // The record the point was placed on; empty once that record is closed.
  TRecordLink<TRadChild> refObject;
  std::string refObjectName;
  TXRPoint* symmetryPair = nullptr;
  TXRayElement* surfDir1 = nullptr;
  TXRayElement* surfDir2 = nullptr;

protected:
  // The five slots (of the current kind's types; followed), auxP1, auxP2, hintGraphic,
  // refineP1, refineP2 and symmetryPair; surfDir1 and surfDir2 only for the files.
  TElementLinks Links() override;

private:
  void ResetEdgeSettings();
  // The record the object kinds are placed on: refObject, else the reference object.
  TRadChild* PlacementObject() const;
  // The object kinds that need a mesh; false, nothing changed, without one.
  bool PlaceOnMesh(TDigPointKind kind, double& x, double& y, double& z);
  // The red reference-direction arrow of the extreme kinds, from the landmark.
  void DrawReferenceArrows(TShapeCanvas* aCanvas);

  int32_t FKindIdx = 0;
  bool FDirty = true;
};
