#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "document/elements/xray_element.h"
#include "document/patient/rad_child.h"
#include "framework/shared_records.h"
#include "framework/vector_types.h"
#include "render/text_types.h"

class TDigPoint;
class TDigSnake;
class TMarkerExtended;
class TProgressGauge;
struct TShapeCanvas;
class TXRPoint;
class TXRayType;
class TXRVariable;
class TXRPCA;
class TXRSlidingGroup;

// The user text of a sex: "Female" or "Male".
const std::string& SexText(bool female);

// The record that carries a tracing: a template (TXRayType) or a dataset (TXRay). The
// coordinates live in the elements of the template xRType; a dataset lends its own
// coordinates to it (TransferTo) and takes them back (TransferFrom). Operations that
// change coordinates end with the refresh sequence (RefreshAfterChange).
class TRadiograph : public TRadChild, public TElementHost {
public:
  TRadiograph();
  ~TRadiograph() override;

  // "Dataset %d", the names of new tracing records.
  std::string NameTemplate() const override;
  void Resize(const TMatrix4d& scMatrix) override { Transform(scMatrix, true); }
  using TRadChild::Resize;
  // Moves every non-preset digitized point and every curve (fullObject or an empty
  // selection), or the selection; invalid points stay.
  void Transform(const TMatrix4d& aMatrix, bool fullObject) override;
  // Box of the digitized points and all curve points into boundingCoords and clip.
  void CalculateBoundingCoords() override;
  // Tracings have no 3D manipulators and no clipping box.
  void DrawWidgetBox() override {}
  void DrawClippingBox(bool) override {}
  // Raises std::out_of_range for Idx outside 1..8.
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  std::string Title() const override { return name; }
  bool IsTracingRecord() const override { return true; }
  void SaveChildTransformCoords(bool toInitial) override;
  void LoadChildTransformCoords(bool fromInitial) override;

  // Base: marks the template's derived points and variables for recalculation.
  void TransferTo() override;
  void TransferFrom() override {}
  // Changes the selection by the area at (ax, ay) (drawing units) on aCanvas.
  virtual void AddRemoveAreaToCurrent(double ax, double ay, bool shift, bool ctrl,
                                      const TShapeCanvas& aCanvas) = 0;
  // The drawings to redraw while the selection moves.
  virtual std::vector<TXRayElement*> GraphicsToMove() = 0;
  // Draws the record's icon into the rectangle (logical units) of the canvas.
  virtual void DrawMainIcon(const TShapeCanvas& canvas, int32_t x, int32_t y, int32_t w,
                            int32_t h) = 0;
  // Draws the tracing on aCanvas, or in the current OpenGL view when aCanvas is null;
  // aPos picks the drawings' pen (see TXRGraphic::Draw), eye is the viewer in 3D.
  virtual void Draw(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye) = 0;
  // The selection pass of the OpenGL view: the picking markers of the curve being edited.
  virtual void DrawSelect() = 0;
  virtual void SelectAll() = 0;
  virtual void SelectInverse() = 0;
  virtual void SelectNone() = 0;
  virtual bool Properties() = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // The curve being digitized (a dataset's digitize window, a template's curve editor), or null.
  virtual TDigSnake* CurveCurrentlyActive() = 0;
  virtual void SetCurrentAnalysis(const std::string& aName) = 0;
  virtual void SetCurrentView(const std::string& aName) = 0;
  // Scales valid digitized and curve points about the mean of the valid digitized points.
  virtual void ScaleBy(double scale);
  virtual void ScaleLife(double) {}
  virtual void SetMagn(double newMagn) { Magn = newMagn; }
  // The selection expanded to points and curves (areas give their members), each once.
  virtual std::vector<TXRayElement*> CollectPoints();
  // A snapshot of all coordinates: digitized points, then per curve a count point and
  // its points.
  virtual void SaveTransformCoords(std::vector<std::unique_ptr<TXRPoint>>& aList);
  void LoadTransformCoords(const std::vector<std::unique_ptr<TXRPoint>>& aList) override;

  // The record as its elements see it (through xRType, currentView and currentArea).
  TXRayElement* FindElement(const std::string& aName, TElementType aElemType) override;
  std::vector<TXRayElement*> TemplateElements(TElementType aElemType) override;
  TXRayElement* CurrentView() override { return currentView; }
  std::vector<TXRayElement*>* SelectedArea() override { return &currentArea; }
  std::optional<std::string> RecordKindValue(int32_t aKind) override;
  TElementHost* ReferenceHost() override;
  void TransferToTemplateOf(TElementHost& aRecord) override;

  void SetCurrent(bool Value);
  bool Current() const { return FCurrent; }
  std::vector<TXRayElement*> CollectPointsOnly();
  // Rebuilds the markers: the area handles while AreaHandlesShown, then in selection
  // order one marker per valid point and the vertex handles of every digitized curve.
  void UpdateMarkers();
  // Appends the handle of every area of the template that has a valid point member.
  virtual void AddAreaHandlesToMarkers();
  std::string CurrentAreaName() const;
  // Draws the markers in list order; nothing when the record or its patient is hidden.
  void DrawMarkers(const TShapeCanvas& canvas);
  // Draws the selection's valid points (picking identifier 10000 + landmark position),
  // the vertex markers of its digitized curves and, while area handles are shown, the
  // area handles (30000 + area position) in the current OpenGL view.
  void Draw3DMarkers(const vector3& eye);
  // Handle idx (0..8: rows minimum y, middle, maximum y; columns minimum x, centre,
  // maximum x) of the box around the markers that are not area handles; false when the
  // record is hidden or there is no such marker.
  bool BoundingMarkers(double& Fx, double& Fy, int32_t idx);
  // The template's areas that contain (ax, ay) on aCanvas (TArea::Contains).
  std::vector<TXRayElement*> ListOfAreasAt(double ax, double ay, const TShapeCanvas& aCanvas);
  // The template's areas with a valid member near the 3D point (12 marker sizes).
  std::vector<TXRayElement*> ListOfAreasAt3D(double ax, double ay, double az);
  // First template digitized point within sqdist (squared) of (x, y, z); null when none.
  TXRPoint* PointAt(double x, double y, double z, double sqdist);
  TRect BoundsRect();
  TRect DigBoundsRect();
  TRect3D BoundsRect3D();
  int32_t ValidDigPoints();
  // Exchanges the coordinates of symmetric point pairs and the points of symmetric
  // curves; the number of pairs exchanged.
  int32_t RelabelSymmetry();
  void RecalcPointsNotDigitized();
  void RecalcPointNotDigitized(TDigPoint* aDigP);
  // Header texts: 1 id, 2 patient name, 3 sex, 4 date of birth, 5 title, 6 age, 7
  // comments, 8 date taken; any other the record's name.
  std::string DemographicData(int32_t aFlag);
  std::string AgeString() const;
  // The current analysis drawn with theOthers for comparison; nothing without an
  // analysis, for a hidden record, or while the current record's template editor shows an
  // analysis or a view.
  void DrawAnalysisComparative(TShapeCanvas* aCanvas, const std::vector<TRadiograph*>& theOthers);
  // Draws the visible deformation grids of arrayTPSGrids on aCanvas, or in the current
  // OpenGL view (and the scene being recorded) when it is null: laid out around the
  // reference shape TPSGridSource names (the consensus of theTPSSource, or the reference
  // dataset) and bent by TPSGridAmount of the spline onto this record's landmarks.
  void DrawTPSGrids(TShapeCanvas* aCanvas);
  // The variable of the current analysis whose value text lies at (X, Y); null without an
  // analysis, for a hidden record, or when no text is there.
  TXRVariable* VariableTextAt(double X, double Y);
  // Opens the tracing-alignment window once; EndAlignTracing is its closing call.
  void AlignTracing();
  // Rebuilds the record's text analysis window and shows it.
  void UpdateTextAnalyis();
  void EndAlignTracing();
  // Every tracing record alive now (for clearing links to deleted template elements).
  static const std::vector<TRadiograph*>& LiveTracings();
  // TransferFrom, derived values reset, markers and bounds rebuilt.
  void RefreshAfterChange();

  // Points moved by geometry. Index arrays hold positions in the template's DigPoints,
  // which are those of a dataset's Points; the record's point at a position is the
  // dataset's own point, or the template's digitized point. Sliding modes: 0 fixed, 1 on
  // the entry's curve (slidingObjAr, null for none), 2 on the surface. An index outside
  // the point list, or parallel arrays shorter than landmarks, throw std::out_of_range
  // before anything changes. Each operation that moves points ends with TransferTo, the
  // record marked d_Radiograph_PointTransform and RefreshAfterChange. Surfaces are found
  // with MeshProjectorOf and IsosurfaceProjectorOf; any other record is no surface.
  // Gauges are not used.

  // Progress of the projection worker: stage 1 with the entry count, 2 with the index of
  // each entry before it is projected, 3 with 0 when done. Called on the thread running
  // the operation; a window hands each report on to itself queued, never waiting for it.
  using TProjectProgress = std::function<void(int32_t stage, int32_t value)>;
  // Projects the valid points of the group by their modes: mode 1 onto the closest point
  // of the entry's curve, mode 2 onto the mesh (along the landmark's surface direction
  // when it has one) or the volume's isosurface; other points stay. Nothing at all for an
  // empty group. Returns 0. (xray_surface_points.cpp)
  int32_t ProjectPoints(TXRSlidingGroup& aSlidG, TRadChild* aSurface);
  // The same for index arrays, run on the warping window's worker: stops before the next
  // entry once stop is requested, and still refreshes the record and reports done. -1,
  // nothing done, unless the record is a template or a dataset; else 0.
  int32_t ProjectPoints(const T1DIntegerArray& landmarks, const T1DIntegerArray& slidingAr,
                        const std::vector<TXRayElement*>& slidingObjAr, TRadChild* aSurface,
                        const TProjectProgress& progress = {}, std::stop_token stop = {});
  // One relocation step onto a mesh: every landmark whose relocation direction d exists
  // moves to the mesh point closest to p + d x half the mean triangle edge, and ptsMoved
  // (same length as landmarks) says which moved. -1 unless the record is a template or a
  // dataset and aSurface a mesh; else 0. Callers repeat it.
  int32_t RelocatePoints(const T1DIntegerArray& landmarks, T1DBooleanArray& ptsMoved,
                         TRadChild* aSurface, TProgressGauge* aGauge = nullptr);
  // Relocates the template curves at the positions landmarks of DigSnakes onto aChild
  // (TDigSnake::RelocatePoints); the caller has called TransferTo. -1 unless template or
  // dataset; else 0.
  int32_t RelocateCurves(const T1DIntegerArray& landmarks, TRadChild* aChild,
                         TProgressGauge* aGauge = nullptr);
  // Places the valid mode-1 points of each curve at random positions along it, keeping
  // their order along the curve; each lands uniformly between its already placed
  // neighbours. Curves without digitized data and points of other modes stay. seed makes
  // the placement repeatable; without one it differs per call. -1 unless template or
  // dataset; else 0. (xray_random_points.cpp)
  int32_t RandomizePoints(const T1DIntegerArray& landmarks, const T1DIntegerArray& slidingAr,
                          const std::vector<TXRayElement*>& slidingObjAr, TRadChild* aSurface,
                          TProgressGauge* aGauge = nullptr,
                          std::optional<uint64_t> seed = std::nullopt);
  // Warps the affected points by the thin-plate spline that carries the reference
  // record's points at fixedPts (a dataset's own, a template's default ones) onto this
  // record's: each valid affected point q takes p + amount x (spline(p) - p) of its
  // reference point p (with includeNotValid an invalid q of a valid p is placed too). The
  // spline is plane (z of affected points kept) when every fixed pair has z 0, else 3D.
  // Xinit (reference landmarks) and Wmatrix (coefficients) are left for warping other
  // records alike. -1 and no point changed when the record is not a template or dataset,
  // aRefRad is null, this record, or of another template name, or fixedPts is empty or
  // holds no pair valid in both (Xinit and Wmatrix untouched); or when two reference
  // landmarks coincide or a warped coordinate would not be finite (both emptied). Else 0.
  // (xray_tps_warp.cpp)
  int32_t ApplyTPS(TRadiograph* aRefRad, const T1DIntegerArray& fixedPts,
                   const T1DIntegerArray& affectedPts, T2DRealArray& Xinit, T2DRealArray& Wmatrix,
                   double amount, bool includeNotValid);

  bool FCurrent = false;
  TXRayType* xRType = nullptr;
  bool lifeSize = false;
  std::string Comments;
  double Magn = 0;
  std::string FileName;
  int32_t DrawingStyle = -1;
  TXRPCA* theTPSSource = nullptr;  // shape model whose landmarks deformation grids use
  bool Digitizing = false;
  int32_t DigDevice = 0;
  bool Aligning = false;
  std::string OV_ImageFileName;
  std::array<float, 2> OV_ImageScaling{};
  std::array<float, 2> OV_ImagePos{};
  float OV_ImageRotation = 0;
  TDateTime OV_DateOfBirth = 0;
  bool OV_Sex = false;
  TXRayElement* currentAnalysis = nullptr;
  TXRayElement* currentView = nullptr;
  std::vector<TXRayElement*> currentArea;
  std::vector<std::unique_ptr<TMarkerExtended>> theMarkers;
  std::vector<std::unique_ptr<TXRPoint>> PreTransformCoords;
  std::vector<std::unique_ptr<TXRPoint>> PostTransformCoords;
  std::array<bool, 9> CapturedViews{};  // indices 1..8 are used

protected:
  // Box of the valid points of the template's digitized points, optionally with the
  // derived points and the curve points, pushed out by 10 % when enlarged.
  TRect3D TracingBox(bool withDerived, bool withCurves, bool enlarge);
};

// The record as a tracing (template or dataset); null for any other record or none.
inline TRadiograph* AsTracing(TRadChild* aRecord)
{
  return aRecord && aRecord->IsTracingRecord() ? static_cast<TRadiograph*>(aRecord) : nullptr;
}
