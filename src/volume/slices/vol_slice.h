#pragma once
// The slice record of a patient: a box of width x height x depth pixels of size pixelDims
// carried along a smooth path through control points, holding three orthogonal planes
// (slices 0 to 2) and a curved panoramic strip along the path (slice 3). It samples the
// volumes attached to it into an image and is stored inside the patients file as an
// <internalObject type="VolumeSlice"> element. The record and its attached records are in
// vol_slice.cpp; the element in vol_slice_xml.cpp; path and plane geometry in
// vol_slice_geometry.cpp; sampling of volumes in vol_slice_sampling.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/patient/rad_child.h"
#include "document/patient/surface_projector.h"
#include "image/processing/colour_maps.h"
#include "image/record/raw_image.h"
#include "mesh/mesh_types.h"

class TXRPoint;
class TRawVolume;
class TMeshSurface;
class TProgressGauge;

// One sample of the path with its frame: x along Bvec, y along Nvec (up), z along Tvec.
struct TVolSlicePtStruct {
  vector3 coords{0, 0, 0};
  vector3 Tvec{0, 0, 0};
  vector3 Bvec{0, 0, 0};
  vector3 Nvec{0, 0, 0};
  float t = 0;  // arc length from the first sample over pathLength
  float twist = 0;  // roll added at this sample, radians
};

// One position of a group of parallel mesh sections along the path: its section lines,
// their total perimeter (mm) and area (mm², NaN without a closed loop), and its distance
// from the start of the path (mm).
// The slice's own window, made by the program for every slice and freed with it.
class TSliceWindowHandle {
public:
  virtual ~TSliceWindowHandle() = default;
  // Draws the window again when it is shown.
  virtual void Repaint() = 0;
  virtual bool Shown() const = 0;
  virtual void SetShown(bool shown) = 0;
};

struct TSliceSectionGroup {
  TSliceLines slices;
  double length = 0;
  double area = 0;
  double position = 0;
};

class TVolSlice : public TRadChild, public TSlicePlaneProjector {
public:
  TVolSlice();
  ~TVolSlice() override;

  // -- record (vol_slice.cpp)
  std::string NameTemplate() const override;
  std::string XMLElementName() const override { return "internalObject"; }
  std::string XMLTypeName() const override { return "VolumeSlice"; }
  TMovieAttributeArray GetMovieStructure() override;
  // From another slice: everything but the image, the blending mode, the attached names
  // and the captured views; its attached records are added to this slice's own.
  void CopyDataFrom(const TRadChild& aChild) override;
  // Scales the pixel sizes by the diagonal of scMatrix; path and matrix stay.
  void Resize(const TMatrix4d& scMatrix) override;
  // Idx 1 to 8; std::out_of_range otherwise.
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  // The name under every object-title choice 0 to 3, else empty.
  std::string Title() const override;
  void RecordFrame(int32_t channel, int32_t frame, bool recFlag) override;
  void SetToFrame(int32_t frame) override;
  // After the patient is read: the path is sampled and the records named in
  // theAttachedNames are attached again.
  void ResolveObjectReferences() override;

  // The attached records (volumes, meshes, images), in the order they were attached, each
  // once. They may be records of any open patient: the slice holds links to them, which
  // are emptied when a record is deleted or its patient closes, so a record that went is
  // simply no longer attached.
  void AddAttached(TRadChild* aChild);
  void RemoveAttached(const TRadChild* aChild);
  bool IsAttached(const TRadChild* aChild) const;
  TRawVolume* AttachedVolume() const;
  int32_t CountOfAttachedVolumes() const;
  // A copy of the attached records as they are now; use it at once.
  std::vector<TRadChild*> theAttachedAr() const;
  void SetPixelDims(float x, float y, float z);

  // -- patients file (vol_slice_xml.cpp)
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  void ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag) override;

  // -- geometry (vol_slice_geometry.cpp)
  // Samples the path through the control points and builds the frames; call after every
  // change of pathPts, pathUps or globalAngle.
  void CalcPointsFrames();
  // std::out_of_range for an index outside the control points.
  void SetPoint(int32_t idx, float x, float y, float z);
  void DistributePoints(int32_t aNum);
  int32_t IdxAtPosition(float aPos) const;
  TMatrix4d MatrixAtDetailedIdx(int32_t Idx) const;
  TMatrix4d MatrixAtInterpolatedPos(float aPos) const;
  // Box pixel coordinates to world.
  TMatrix4d ImageMatrix() const;
  // Plane-local coordinates of plane 0 to 2 to world (any other value: the scaled path
  // frame, with neither the plane's offset nor its turn).
  TMatrix4d SliceMatrix(int32_t slice) const;
  void ProjectPtOnPlane(double x, double y, double z, int32_t thePlane, vectord3& foundPt) const;
  void ProjectPtOnSlicePlane(const vectord3& p, int32_t thePlane, vectord3& found) const override
  {
    ProjectPtOnPlane(p[0], p[1], p[2], thePlane, found);
  }
  int32_t TriRayIntersections(const vectord3& thePt, const vectord3& theDir,
                              TRulerIntersectionArray& foundPts) const;
  // Columns of the panoramic strip: Round(pathLength / pixelDims[2]).
  int32_t PanoramicColumns() const;

  // -- sampling (vol_slice_sampling.cpp)
  // Fills image with slice theActiveSlice of aVol (3 bytes a pixel, row after row) and
  // returns the labelled area of a plane in square millimetres (0 for the strip). For a
  // plane the caller sets image.theMatrix to SliceMatrix(theActiveSlice) first. A strip
  // of fewer than two columns is refused: the image stays empty.
  double GetBitsFromVolume(TRawVolume* aVol, int32_t theActiveSlice, int32_t theColIdx);
  // Marks with aVol's current label every voxel the box covers along the path, stepping
  // aGauge once a path sample. Returns false, the labels as they were, when the run is
  // stopped (LongProcessStep).
  bool SelectVoxelsInVolume(TRawVolume* aVol, TProgressGauge* aGauge);

  // -- mesh sections (vol_slice_sections.cpp)
  // Cuts theMesh with plane 2 at steps positions equally spaced from the start to the
  // end of the path (one step: the start) and keeps the group and its totals. Steps aGauge
  // once a position; false, the group as it was, when the run is stopped.
  bool CreateSlicesGroup(const TMeshSurface* theMesh, int32_t steps, TProgressGauge* aGauge);
  void ClearSlicesGroup() { sliceSectionsGroup.clear(); }
  // The group as tab-separated rows under a header (option 0 area, 1 perimeter, 2
  // perimeter per unit area; negative: sliceSectionsMeasure), numbers in the user's
  // regional format; empty without a group. What "Copy Section Data" puts on the clipboard.
  std::string SectionDataText(int32_t option) const;
  // The measures of the sections the active planes cut through each attached mesh, one
  // row a mesh and plane; empty when there is nothing to report.
  std::string SliceMeasurementsText() const;

  // -- drawing in the 3D view (vol_slice_draw.cpp, vol_slice_strips.cpp), inside a paint
  // of the view with its context current; every push on ModelViewStack is popped.
  // Samples and draws the planes and strip, cuts the attached meshes, draws the section
  // group. Nothing of a hidden slice or a box with a zero side.
  void DrawOgl();
  // The path being edited: ribbon, frames and the handles of every control point with
  // their picking identifiers (PathPointPickId, PathTwistPickId, PathStartRingPickId).
  void DrawOglPathPoints();
  // The slice's picture in 2D, in slice-image pixels with y downwards: the first attached
  // volume sampled on viewerSlice, and (planes 0 to 2) where that plane cuts the attached
  // meshes. Nothing, returning false, for a hidden slice unless drawAlways, or a box with
  // a zero side.
  bool DrawOgl2D(bool drawAlways);
  // The path as a ribbon 24 units wide and 6 thick following the frames.
  void DrawPathStrip();
  // The surface the panoramic image is sampled on: 0 filled with backColor, 1 its
  // outline (repeated at the slice thickness), 2 textured with image (sampled and
  // prepared by the caller). Nothing for a path without samples.
  void DrawPanoramicStrip(int32_t fillMode);

  // Makes the window of a new slice; none while unset (a program without windows).
  static std::function<std::unique_ptr<TSliceWindowHandle>(TVolSlice&)> MakeWindow;
  // The slice's window; null without one.
  std::unique_ptr<TSliceWindowHandle> imageForm;

  TRawImage image;
  TImageBlendMode blendingMode = tImBlend_Max;
  std::vector<std::string> theAttachedNames;
  int32_t width = 256, height = 256, depth = 256;
  std::array<bool, 4> sliceVisibility{false, false, true, false};
  std::array<bool, 4> activeSlice{false, false, true, false};
  int32_t viewerSlice = 2;
  std::array<float, 4> sliceOffsets{0, 0, 0, 0};
  int32_t sliceThickness = 0;
  std::array<bool, 9> CapturedViews{};  // indices 1..8 are used
  std::vector<std::unique_ptr<TXRPoint>> pathPts;
  std::vector<float> pathUps;
  std::vector<TVolSlicePtStruct> pathDetailed;
  float pathPosition = 0;
  double pathLength = 0;
  float globalAngle = 0;
  bool showPath = false;
  bool showSectionsGroup = true;
  tagRGBTRIPLE backColor{0, 0, 0};
  bool objectColors = true;
  bool showVolSelArea = false;
  std::vector<TSliceSectionGroup> sliceSectionsGroup;
  double sliceSectionsGroupLength = 0;
  double sliceSectionsGroupArea = 0;
  TLutArray sliceSectionsGroupLUT{};
  int32_t sliceSectionsMeasure = 0;
  uint8_t sliceSectionsDraw = 255;
  std::array<float, 3> pixelDims{2.5f, 2.5f, 2.5f};

private:
  // Emptied links (records that went) are dropped at the next change of the list.
  std::vector<TRecordLink<TRadChild>> FAttachedArray;
  void DropGoneAttached();
  // Outlines of the visible planes; with backgrounds also their fills and the outlines
  // at the slice thickness.
  void DrawPlaneFrames(bool backgrounds) const;
  void DrawSectionsGroup() const;
  void DrawMeshSections() const;
  void PrintSectionLabel(const TSliceLine& line) const;
  void SetDefaultPath();
  void AppendPathPoint(float x, float y, float z, float angle);
};

// Picking identifiers of the path handles: control point k's sphere and its twist
// handles (sector, post, arrowhead), and the start ring. The first twenty points keep
// 100 + k and 120 + k; later points take pairs above the ring's 140, so that no two
// handles share an identifier.
int32_t PathPointPickId(int32_t k);
int32_t PathTwistPickId(int32_t k);
constexpr int32_t PathStartRingPickId = 140;

void RegisterVolumeSliceRecordType();
