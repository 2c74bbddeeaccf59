#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/patient/rad_child.h"
#include "document/patient/surface_projector.h"
#include "framework/return_struct.h"
#include "framework/shared_records.h"
#include "framework/status.h"
#include "framework/vector_types.h"
#include "mesh/model/mesh_settings.h"
#include "render/gl_names.h"
#include "render/opengl_camera.h"

class Bitmap;
class TProgressGauge;
struct TSoftRayView;  // volume/render/soft_ray.h
struct TLongProcessStruct;

// A meta-brick of the empty-space-skipping grid: the voxels x..ex-1, y..ey-1, z..ez-1
// with their value and gradient ranges (filled by the histogram pass).
struct THierarchicalBrick {
  uint16_t x = 0, y = 0, z = 0;
  uint16_t ex = 0, ey = 0, ez = 0;
  uint8_t maxRaw = 0, minRaw = 0;
  uint16_t maxGrad = 0, minGrad = 0;
  uint16_t maxPureRaw = 0, minPureRaw = 0;
  bool empty = false;
};

struct VolumeLabelInfoStruct {
  bool visible = true;
  tagRGBTRIPLE color;
  std::string name;
};

// A point of the locally varying isosurface, in voxel coordinates.
struct TVolLocalThresholdPt {
  double x = 0, y = 0, z = 0;
  float value = 0;
};
using TVolLocalThresholdPtArray = std::vector<TVolLocalThresholdPt>;

enum TVolRenderingMode : uint8_t { vrmIso, vrmTransfer, vrmMIP, vrmXRay };
// Results of the neighbourhood filters: done, or why the volume was left as it was.
enum TVolFilterResult : int32_t {
  vf_Done = 0,
  vf_NoMemory = -1,
  vf_Stopped = -2,
  vf_NoContrast = -3,
  vf_NoVoxels = -4,
};
enum TVolRenderingEngine : uint8_t { vreGPURay, vreGPUSlice, vreSoftRay };
enum TVolSetValueType : uint8_t {
  vstZero,
  vstMin,
  vstMax,
  vstPrimThres,
  vstSecThres,
  vstGlobalMin,
  vstGlobalMax,
  vstGlobalMaxMin
};

struct TVolCapturedView {
  bool visible = false;
  bool renderVolumeFlag = false;
  int32_t renderingMode = vrmIso;
  int32_t renderingObject = 0;
  int32_t peelingCount = 0;
  std::array<bool, 3> sliceVisibility{};
  std::array<int32_t, 3> sliceTrackPositions{};
};

// The iso-line colours given to new volumes (settings "Isolines Colors 0" to "2" of
// "3D View"). Labels take their colours from SelectionColors (mesh/model/mesh_settings.h).
extern std::array<tagRGBTRIPLE, 3> IsolineColorSettings;
// The isosurface thresholds of new volumes, primary and secondary.
extern const std::array<int32_t, 2> DefaultVolThresholds;
// Region growing: voxel limit, neighbourhood (0 3D, 1 YZ, 2 XZ, 3 XY plane), and the
// tolerance and value weight of growing by similarity.
extern int32_t RGThresArea;
extern uint8_t RGThresDir;
extern float RGStatsKappa;
extern float RGStatsWeightP;
// The engine of the 3D view for every volume: software ray casting until the OpenGL
// set-up succeeds, then GPU ray casting or the user's choice; the other rendering
// settings shared by every volume are in render/volume_render_settings.h.
extern TVolRenderingEngine VolumeRenderEngine;
// Model units are tenths of a millimetre.
inline constexpr double VolumeUnitsPerMM = 10;
// Half-extents in voxels of the label brushes, and the brush of the brush tool: 0 round
// (MarkVoxelsSphere), 1 square (MarkVoxels).
extern int32_t BrushSizeX, BrushSizeY, BrushSizeZ;
extern int32_t BrushShape;

// One cell of the transfer lookup: colour (red, green, blue; the fourth byte unused)
// and opacity, 0 = transparent.
struct TTransferQuad {
  std::array<uint8_t, 4> colors{};
  float opacity = 0;
};
// 256 x 256 cells, index windowed grey * 256 + gradient bin.
using TTransferLUT = std::vector<TTransferQuad>;
using TTransferSimpleLUT = std::array<bool, 256>;
// 256 x 256 flags, first index windowed grey, second gradient bin.
using TTransferLUTBoolean = std::array<std::array<bool, 256>, 256>;

class TTransferWidget;  // volume/render/transfer_widget.h
// The widgets shared by all volumes; a later widget wins where widgets overlap.
extern std::vector<std::unique_ptr<TTransferWidget>> TransferWidgets;
class TRawVolume;
// After a volume was read: the transfer function applied to it (FillLUT), or, while there is
// none, the console warning that one has to be loaded or defined.
void ApplyTransferFunctionAfterLoad(TRawVolume& volume);

using TIsoTextureData = std::array<tagRGBTRIPLE, 256 * 256>;
// A pixel of the software renderer: red, green, blue, alpha.
using TRGBAPixel = std::array<uint8_t, 4>;

// The picture of one orthogonal slice: width x height texels (power-of-two sides, texel
// (col, row) at width * row + col), and the texture range [s0, s1] x [t0, t1] of the
// clip box's extent.
struct TSliceTexture {
  int32_t width = 0, height = 0;
  std::vector<tagRGBTRIPLE> texels;
  float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
};

// The bricks of a volume built from its voxel stream (x fastest, little-endian, 1 or 2
// bytes a voxel) arriving in pieces of whole rows, so that a reader can hand over each
// piece while it is still in the cache; TRawVolume::TakeBricks then puts them in place.
// The storage is reserved at the start but filled (and zeroed, padding included) a slab
// of bricks at a time as rows arrive, so a stream that ends early costs only what it held.
class TVoxelBricksBuilder {
public:
  // Reserves storage for nx * ny * nz voxels; false, with nothing kept, for an empty or
  // too large grid, another sample size, or when memory is short.
  bool Start(uint16_t nx, uint16_t ny, uint16_t nz, uint8_t bytes, TProgressGauge* aGauge);
  size_t RowBytes() const { return size_t(nx_) * bytes_; }
  // Places the next `rows` rows from src; rows past the grid's last are ignored. Steps
  // the gauge every ten slices; once the run is stopped (LongProcessStep) it takes no
  // more rows and the grid stays incomplete.
  void AddRows(const uint8_t* src, size_t rows);
  bool Complete() const { return started_ && !stopped_ && row_ == uint64_t(ny_) * nz_; }
  // The words placed hold samples of one byte: the volume takes the whole 8-bit range,
  // as it does for samples placed as bytes.
  void MarkByteSamples() { byteSamples_ = true; }

private:
  friend class TRawVolume;
  bool started_ = false;
  bool stopped_ = false;
  uint16_t nx_ = 0, ny_ = 0, nz_ = 0;
  uint8_t bytes_ = 1;
  bool byteSamples_ = false;
  uint64_t row_ = 0;
  size_t slabVoxels_ = 0;  // the storage of 20 z slices
  uint32_t slabsReady_ = 0;  // slabs sized and zeroed so far
  uint16_t lo_ = 65535, hi_ = 0;
  T3D16bitArray voxels_;
  TAddrLUT lut_;
  TProgressGauge* gauge_ = nullptr;
};

// A CT or cone-beam CT volume of a patient: 16-bit unsigned voxels in bricks (see
// volume_bricks.cpp), eight label bits per voxel, the display window and its lookup,
// isosurface thresholds and rendering settings. Stored in a linked voxel file with an
// element in the patients file (raw_volume_xml.cpp); read by the loaders of volume/io.
// A volume is a surface for tracings: its isosurface, through TIsosurfaceProjector.
class TRawVolume : public TRadChild, public TIsosurfaceProjector {
public:
  TRawVolume();

  std::string NameTemplate() const override;
  TMovieAttributeArray GetMovieStructure() override;
  bool HasValidData() const override { return !theVoxels16.empty(); }
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  void ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag) override;
  std::string XMLTypeName() const override { return "Volume"; }
  // (0,0,0)-(xnum,ynum,znum); an all-zero clip box becomes the whole box, and clip
  // values outside it or a maximum below its minimum are reset to the box.
  void CalculateBoundingCoords() override;
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  // 0 all axes, 1 x, 2 y, 3 z: the clip range becomes 0..n; other values do nothing.
  void ClipReset(int32_t axis) override;
  // A cube of integer bounds about a tenth of the diagonal wide around a world point.
  void ClipSetTarget(float x, float y, float z) override;
  void RecordFrame(int32_t channel, int32_t frame, bool recFlag) override;
  void SetToFrame(int32_t frame) override;
  bool IsTransparent() const override;
  bool HasTransparency() const override;
  bool HasOpaqueness() const override { return true; }

  // The value a voxel stands for is its stored Word plus valueOffset: 0 for unsigned
  // sources, -32768 for signed 16-bit ones (-128 for signed bytes), another offset where a
  // file's scaling reaches below 0. Thresholds, window and range stay stored Words; every
  // value shown to the user or taken from the user goes through these two.
  int32_t RealValue(int32_t stored) const { return stored + valueOffset; }
  int32_t StoredValue(int32_t real) const { return real - valueOffset; }
  // Takes another offset for the stored values (a load), moving the thresholds and the
  // local threshold values with it so that their real values stay.
  void SetValueOffset(int32_t offset);

  // The length of the unit step along each axis under theMatrix, in model units.
  vector3 PixelSize() const;
  // The storage extents n + 20 - (n mod 20) per axis.
  vectori3 VoxelDataSize() const;
  uint32_t VoxelAddress(int32_t x, int32_t y, int32_t z) const
  {
    return AddrLUT[0][x] + AddrLUT[1][y] + AddrLUT[2][z];
  }

  // Builds the bricks, address table, range, window and meta-bricks from xnum*ynum*znum
  // values of `bytes` (1 or 2) bytes, little-endian, x fastest, starting at strIdx of
  // aMemStream. Fails with EC_Unknown, the volume unchanged, when the stream is too short
  // or the voxels cannot be allocated (EC_UserCancelled when the run is stopped).
  TErrorCode RestructureToBricksMetaBricks(std::string_view aMemStream, int64_t strIdx,
                                           uint8_t bytes, TProgressGauge* aGauge);
  // Takes the grid, bricks, range and window of a complete builder (xnum, ynum, znum
  // included) and builds the meta-bricks; EC_UserCancelled for a stopped builder and
  // EC_Unknown for another incomplete one, the volume unchanged.
  TErrorCode TakeBricks(TVoxelBricksBuilder& builder);
  // Recomputes Win16bitLUT from winMin and winMax.
  void CalcWin16LookUp();
  // aVal's place in the window: 0 at or below winMin, 1 above winMax.
  float ConvertWin16toFloat(double aVal) const;
  // Counts of every voxel, one bin per value of the window (values outside it in the
  // end bins), or of the global range.
  void CalcWideHistoWindow(T1DIntegerArray& aHisto) const;
  void CalcWideHisto(T1DIntegerArray& aHisto) const;
  // Move the window maximum (minimum) so that the fraction clip of the voxels above
  // globalMin (of all voxels) lies at or above (below) it. Nothing for 8-bit volumes.
  void HistoClipMax(double clip);
  void HistoClipMin(double clip);
  // The histogram pass: grey x gradient histogram, its labelled cells, the 1D
  // histograms and the ranges of every meta-brick. Returns 0.
  int32_t CalculateHistogramForTransferFunct(TProgressGauge* aGauge);
  // Fills theLUT from TransferWidgets, the colour maps and the meta-brick empty flags.
  void FillLUT();

  // Windowed grey at a point in voxel coordinates by trilinear interpolation; 0 outside
  // 0..n-1 on any axis.
  uint8_t GetVolumeByte(const vectord3& aPCoord) const;
  // As GetVolumeByte with voxel centres at half-integer coordinates; sel receives the
  // interpolated presence (0..1) of the current label.
  void GetVolumeByteAndSelection(const vectord3& aPCoord, uint8_t& volByte, double& sel) const;
  // Loads the picture of isosurface idx's texture from the rendering folder into
  // isoLinesTextureData: 0, also without a texture; -1 when it cannot be read, and the
  // texture name is then cleared.
  int32_t GetTextureData(int32_t idx);

  // Creates empty label voxels when there are none; false when memory is short.
  bool AddLabels();
  void DeleteLabels();

  // Label operations on the current bit (volume/labels). Each does nothing without
  // labels or with a negative currentLabel, and touches only voxels, never the brick
  // padding. See voxel_labels.cpp for the undo ring of single-selection mode.
  void LabelVoxelsByThreshold(int32_t minT, int32_t maxT);
  void ClearAllLabels();
  void ClearLabels();
  void InvertLabels();
  int32_t CountLabels() const;
  // Box and ellipsoid brushes of half-extents BrushSizeX/Y/Z around a world point.
  void MarkVoxels(float x, float y, float z, bool setFlag);
  void MarkVoxelsSphere(float x, float y, float z, bool setFlag);
  // Count, volume (mm^3), surface (mm^2) and mean real values of all and of surface voxels.
  void CalcStatsSelectedVoxels(int32_t& vn, double& sVol, double& sSurf, double& aAveTotal,
                               double& aAveSurf) const;
  void ExportSelectedVoxels(TV3Array& theVertices) const;
  // The values (RealValue, as the statistics measure them) of the voxels of the current
  // label (only those with a face towards an unselected neighbour inside the volume when
  // surfaceOnly), z outermost, then y, then x, each in decimal followed by CR LF; empty
  // without labels or selected voxels.
  // The text the "Copy to Clipboard" buttons put on the clipboard.
  std::string SelectedVoxelsText(bool surfaceOnly) const;
  // Combines bit fromIdx into bit toIdx: 0 overwrite, 1 add, 2 subtract, 3 intersect.
  void TransferLabelsTo(int32_t fromIdx, int32_t toIdx, int32_t operatorType);
  // Dilation and erosion of the current label by the centre and its six face neighbours;
  // the outside of the volume counts as unselected.
  void Dilate();
  void Erode();
  // Writes a value into the selected voxels (vstGlobalMaxMin: globalMin into the others;
  // vstZero: the stored value of the real value 0), widens the range to hold it, and
  // recomputes the histograms and transfer lookup.
  void SetLabelsValueTo(TVolSetValueType flag);
  // Writes aV into the selected voxels; the histograms are left to the caller. False,
  // with nothing changed, for a value outside 0..65535.
  bool SetLabelsValue(int32_t aV);
  // Moves the selected values away from aV: (aV, maxLimit) onto (maxV, maxLimit) and
  // (minLimit, aV] onto (minLimit, minV], linearly, rounded half to even; others stay.
  // False, with nothing changed, unless all five values lie in 0..65535.
  bool RepelSelectedFromThreshold(int32_t aV, int32_t minLimit, int32_t maxLimit, int32_t minV,
                                  int32_t maxV);
  // In every column along y, zeroes from y = ynum - 1 down to `depth` mm (in the voxels'
  // y size) past the first voxel (from that side) at or above threshold; a negative depth
  // reaches past it towards y = 0 and stops at row 0. Needs no labels; histograms are left
  // to the caller.
  void DefaceFromAnterior(uint16_t threshold, int32_t depth);
  // Sets (setFlag) or clears the current bit of the inner voxels whose windowed grey and
  // gradient bin fall in a cell the widget covers; the outer layer is never changed. Steps
  // aGauge once a slice; false, the labels as they were, when the run is stopped.
  bool SelectVoxelsByTransferWidget(const TTransferWidget& aWidg, bool setFlag,
                                    TProgressGauge* aGauge);
  // Sets (selectFlag) or clears the current bit of the voxels whose projection falls
  // inside or outside an outline drawn on the view: polyPoints (at least three, x and y in
  // 0..10000 across the viewport, y upwards) filled by the even-odd rule at the viewport's
  // pixels. Voxels are projected with GLProject through theMatrix, modelView and
  // projection. InOutFlag 1 acts inside, 0 inside exactly when the viewport pixel
  // (screenX, screenY) (y from the bottom) is inside the outline, any other value outside,
  // where voxels projected off the viewport count as outside.
  void SelectVoxelsByPolygon(int32_t screenX, int32_t screenY, const TV3Array& polyPoints,
                             bool selectFlag, int32_t InOutFlag, const TMatrix4d& modelView,
                             const TMatrix4d& projection, const std::array<int32_t, 4>& viewport);
  void PushLabels();
  void PopLabels();
  void SetUndoMode(bool flag);
  // Region growing from the seed voxel at a world point into the current label
  // (volume/segmentation): a breadth-first flood over the RGThresDir neighbourhood that
  // admits voxels by value range, value range and gradient limit, gradient ridge, or
  // similarity to the seed, and stops after RGThresArea admitted voxels. Each growth
  // asks whether to go on (LongProcessGoOn) and ends early when the run is stopped, the
  // voxels selected so far kept; the caller puts the labels back.
  void RegionGrow3DThreshold(float x, float y, float z, int32_t minT, int32_t maxT);
  void RegionGrow3DThresholdGradient(float x, float y, float z, int32_t minT, int32_t maxT,
                                     int32_t gradT, bool belowGradFlag);
  void RegionGrow3DMaxGradient(float x, float y, float z, int32_t gradT);
  void RegionGrow3DStats(float x, float y, float z);
  // Selects the voxels on both sides of the sheet of the isosurface at isoValue that
  // passes next to the seed voxel at a world point, following the surface square by
  // square through the lattice, up to RGThresArea + 1 voxels.
  void RegionGrow3DSurface(float x, float y, float z, int32_t isoValue);
  // The voxel holding a world point (floor of its voxel coordinates; may lie outside).
  vectori3 WorldToVoxel(float x, float y, float z) const;

  // Queries (volume/queries). Where a ray (world coordinates; hits behind its origin
  // count, with negative distance) crosses the visible display slices, each spanning the
  // clip box at its slice position - 0.5: the number of hits, foundPts resized to it.
  int32_t TriRayIntersectionsOrthoSlices(const vectord3& thePt, const vectord3& theDir,
                                         TRulerIntersectionArray& foundPts) const;
  // The gradient at a point in voxel coordinates: central differences (not halved) at
  // the eight corners of its cell, interpolated trilinearly; towards increasing values,
  // not normalised. False for a zero voxel size, a cell outside the clip box or a 4^3
  // neighbourhood that leaves the grid.
  bool NormalAtPt(double x, double y, double z, vectord3& norm) const;
  // Two unit tangents of the isosurface at a world point, perpendicular to each other
  // and to the gradient, in world coordinates; zero vectors and false when NormalAtPt fails.
  bool TangentAtPt(double x, double y, double z, vectord3& vn, vectord3& wn) const;
  // The point of the isosurface (secondary threshold when isoRender is 1, else primary)
  // nearest to a world point, over the marching-cubes triangles of the cubes met in
  // shells of growing radius around it, until no further shell can hold a nearer one.
  // False, foundPt untouched, for a zero voxel size or when no surface is found (none in
  // the grid, or the point outside it).
  bool ClosestToPt(double x, double y, double z, TRulerIntersection& foundPt) const;
  // The same two queries as the isosurface projector of tracings (world coordinates).
  bool ClosestToPt(const vectord3& p, vectord3& found) override;
  bool TangentAtPt(const vectord3& p, vectord3& v, vectord3& w) override;

  // Halves the grid with a 5x5x5 binomial kernel, the labels following the voxel at
  // each new voxel's place. Steps aGauge once a new slice. Fails (EC_Unknown, or
  // EC_UserCancelled when the run is stopped) with the volume as it was.
  TErrorCode DownsampleHalf(TProgressGauge* aGauge);
  // Keeps the voxels and labels inside the clip box, moving the origin so that they keep
  // their place. False, with the volume as it was, for a box outside the grid, when
  // memory is short or when the run is stopped.
  bool CropToClipped(TProgressGauge* aGauge);

  // Neighbourhood filters over the (2r+1)^3 box (the six face neighbours for sharpening);
  // positions outside the volume are skipped. Each steps aGauge once a z slice and returns
  // vf_Done, or with the volume unchanged vf_NoMemory when its working array cannot be
  // allocated, vf_Stopped when the run is stopped (LongProcessStep), vf_NoVoxels for an
  // empty volume or r below 1. The Laplacian of Gaussian (ZeroCrossingFilter) answers
  // vf_NoContrast when all its sums are equal, which cannot be rescaled. Sharpening and
  // the Laplacian of Gaussian also reset the range and window.
  int32_t SharpenFilter(int32_t r, TProgressGauge* aGauge);
  int32_t MedianFilter(int32_t r, TProgressGauge* aGauge);
  int32_t MeanFilter(int32_t r, TProgressGauge* aGauge);
  int32_t ZeroCrossingFilter(int32_t r, TProgressGauge* aGauge);
  // Bilateral filters without the centre voxel: over the box, or inside each z slice
  // ("De-noise"). The intensity deviation is half the value range, the spatial one r/2.
  // Results as above; vf_NoContrast, the volume unchanged, when the range is a single
  // value (there is nothing to smooth).
  int32_t BilateralFilter(int32_t r, TProgressGauge* aGauge);
  int32_t BilateralFilter25(int32_t r, TProgressGauge* aGauge);

  // One slice as a 2D array with margins ex, ey (plane 0: x = slice, array [y][z]; 1: y =
  // slice, [x][z]; 2: z = slice, [x][y]; inner element [ex/2 + a][ey/2 + b]), and back.
  void ArrayFromSlice(T2DWordArray& bitArray, int32_t ex, int32_t ey, int32_t slice,
                      int32_t plane) const;
  void ArrayToSlice(const T2DWordArray& bitArray, int32_t ex, int32_t ey, int32_t slice,
                    int32_t plane);
  // Slice-wise filters over the z slices; each marks the volume changed. The long ones
  // (aStruct.int1 the plane, aStruct.int2 the SUSAN margin, aStruct.gauge) stop when the
  // run is stopped (LongProcessStep), leaving the slices done filtered and the others as
  // they were.
  void NonLocalMeansBySlice(TLongProcessStruct& aStruct);
  void SusanBySlice(TLongProcessStruct& aStruct);
  // Adaptive levels of each slice's windowed grey (planes as BitmapFromSlice), with the tile size
  // and cut-off percentages of the "Adaptive Size" and "Levels Cutoff" settings; the volume then
  // holds grey levels, and its range, window, thresholds and value offset follow (as
  // Convert8Bit). Steps aGauge once a slice; -1, the volume as it was, when the run is
  // stopped.
  int32_t ClaheBySlice(int32_t plane, int32_t tilePercent, int32_t cutOffPercent,
                       TProgressGauge* aGauge);

  // Value mappings; each marks the linked file modified. ClipVoxels cuts the values to
  // the window and shifts them to start at 0; Convert8Bit replaces them by their windowed
  // grey (both leave no value offset); InvertFilter mirrors them within
  // globalMin..globalMax. Return 0.
  int32_t ClipVoxels();
  int32_t Convert8Bit();
  int32_t InvertFilter(TProgressGauge* aGauge);

  // Loaders (volume/io). Each returns EC_NoError or the reason; a failed load leaves the
  // voxels as they were.
  TErrorCode LoadFromFile(const std::string& aFileName, TProgressGauge* aGauge);
  TErrorCode LoadNRRDFile(const std::string& aFileName, TProgressGauge* aGauge);
  TErrorCode LoadVolFile(const std::string& aFileName, TProgressGauge* aGauge);
  TErrorCode LoadRawDat(const std::string& aFileName);

  // NIfTI-1 output (".nii" or ".nii.gz"; an Analyze 7.5 pair for ".hdr" or ".img";
  // other names give EC_UnrecognizedFormat): the voxels with 1 byte a sample when the
  // range is exactly 0..255 and there is no value offset, else 2; with an offset, as
  // their real values (signed 16-bit when they fit, else NIfTI samples with the offset as
  // intercept, which an Analyze pair cannot hold); the labels as bytes (only the current
  // bit, as 0/1, in single-selection mode). Return 0, 1 for an empty name, or the error
  // code; the file is written whole or not at all.
  int32_t SaveToFileAnalyze(const std::string& aFileName);
  int32_t SaveLabelsToFileAnalyze(const std::string& aFileName);
  // Why the last of these two saves failed (what the volume could not hold, or the system's
  // cause); Ok after a save that wrote its file.
  TStatus lastWriteStatus;
  // Loads labels of the volume's size, one byte a voxel, from a ".nii" or ".nii.gz" file
  // or an Analyze pair named by its ".hdr" or ".img": 0, 1 when several label bits
  // switched the volume to multiple selections, -1 (labels unchanged, the reason in
  // reason when given) when the file cannot be used.
  int32_t LoadLabelsFromFileAnalyze(const std::string& aFileName, std::string* reason = nullptr);
  // The linked file read again (a patient opened): a file that does not load is told on
  // the console and leaves the record empty; nothing is raised, so the patient opens.
  bool ReloadFromFile() override;
  // Saves the voxels beside aFileName as ".nii" (a ".nii.gz" name keeps its extension);
  // a failure raises EAbort, ending the caller's save silently.
  void SaveDefault(const std::string& aFileName) override;

  // Software ray casting (volume/render). InitializeRendering starts a progressive
  // sequence in the current GL context: sizes the per-pixel buffers to the viewport,
  // clears renderAr and reads back the scene's depth (and, for the software engine, its
  // colour). Each Draw3DRayCast_ routine renders stage 1..16 and shows the picture over
  // the scene; the Cast routines do the same marching for a given view without drawing.
  void InitializeRendering(TVolRenderingEngine renderEngine);
  void ResizeRenderBuffers(int32_t xsize, int32_t ysize, bool software);
  // Rays of a stage and their grid; stage outside 1..16 gives 0.
  static int32_t CalcTotalRayCount(int32_t stage, int32_t xsize, int32_t ysize, int32_t& xStSize,
                                   int32_t& yStSize);
  // Fills the pixels of image not yet cast after stage from those cast (blocks whose
  // stage-1 ray missed stay transparent).
  void InterpolateRendering16Opacity(int32_t stage, int32_t xsize, int32_t ysize,
                                     std::vector<TRGBAPixel>& image) const;
  void Draw3DRayCast_TransferFunction16Stencil(int32_t stage);
  // IsoIdxFlag: bit 0 the primary threshold, bit 1 the secondary.
  void Draw3DRayCast_Isosurface16(int32_t stage, int32_t IsoIdxFlag);
  void Draw3DRayCast_MIP16(int32_t stage);
  void Draw3DRayCast_Average16(int32_t stage);
  void CastTransferStage(int32_t stage, const TSoftRayView& view);
  void CastIsosurfaceStage(int32_t stage, int32_t IsoIdxFlag, const TSoftRayView& view);
  void CastMIPStage(int32_t stage, const TSoftRayView& view);
  void CastAverageStage(int32_t stage, const TSoftRayView& view);

  // GPU ray casting (volume/render). The programs are built once per main context
  // (Load3DShaders) and deleted at shutdown. Create3DTextureLum builds the windowed
  // luminance data of the 3D texture; Load3DTextureForShaders uploads it (a failure is
  // reported once and not retried until the data is rebuilt). Draw3DGPU draws the
  // volume's share of the opaque or the translucent pass of the 3D view.
  static void AssembleShaderStrings();
  static void Load3DShaders();
  static void Delete3DShaders();
  bool Create3DTextureLum();
  bool Load3DTextureForShaders();
  void InitializeRenderingGPU();
  void Delete3DTexture();
  void Draw3DGPU(bool opaque);
  void Draw3DGPU_RayCast(int32_t isoIdx);
  void DrawErrorBox();

  // Picking rays (volume/render). RayCastHitVolume: the world point of the pixel
  // (screenX, screenY, y from the top) where the crossed isosurfaces (isoIdx < 0 both, 0
  // or 1 one, else none) reach the opacity, or the scene point under the pixel when it
  // comes first; needs InitializeRendering(vreSoftRay) for the current view.
  // TriRayAllIsoIntersections: every crossing of a world ray with the surfaces (isoIdx
  // < 0 none, 0 or 1 one, else both) in ray order; false when the ray misses the clip box.
  bool RayCastHitVolume(float screenX, float screenY, float opacity, bool stopAtFirst, int32_t isoIdx, double& wx,
                        double& wy, double& wz);
  bool TriRayAllIsoIntersections(const vectord3& thePt, const vectord3& theDir, bool stopAtFirst, int32_t isoIdx,
                                 TRulerIntersectionArray& foundPts) const;

  // One slice as an opaque grey picture through the display window (plane 0: y across,
  // z down; 1: x, z; else x, y; row 0 the top scan line), and a grey picture written
  // back as (30 R + 59 G + 11 B) div 100 per voxel. BitmapToSlice returns false, changing
  // nothing, for a picture of another size. A slice outside the plane raises
  // std::out_of_range.
  Bitmap BitmapFromSlice(int32_t slice, int32_t plane) const;
  bool BitmapToSlice(const Bitmap& aBit, int32_t slice, int32_t plane);

  // Orthogonal slices in the 3D view (volume/render; plane 0 x, 1 y, 2 z). A slice is in
  // range when the clip box's lower bound <= slice < its upper bound along the plane's
  // axis. SliceTexture: the windowed colours (or, with SliceGradientsShow, the gradient
  // magnitudes) of a slice in range with the label overlay. SliceIsolines: the segments
  // (vertex pairs, voxel-centre coordinates) where the voxels inside the clip box cross
  // threshold m (0 primary, 1 secondary). DrawSlice draws the textured quad over the
  // clip box, its outline in the axis colour and the isolines; only the outline for a
  // slice out of range.
  bool SliceInRange(int32_t slice, uint8_t plane) const;
  TSliceTexture SliceTexture(int32_t slice, uint8_t plane) const;
  TV3Array SliceIsolines(int32_t slice, uint8_t plane, int32_t m) const;
  void DrawSlice(int32_t slice, uint8_t plane) const;
  void DrawSliceIsolines(int32_t slice, uint8_t plane) const;

  // The histograms of the histogram window (volume/render), in its panes' coordinates
  // (upper: intensity class across, gradient class up; lower: voxel value across, 0..100
  // up). HistogramImage: the 256 x 256 blue-green-red texels of the 2D histogram, row g
  // the gradient class, brightness (ln count / theMaxHisto)^0.45, green where labelled
  // voxels lie. HistogramCurve: the intensity (gradient false) or gradient curve, 257
  // vertices from the origin, at most 200 cells from its edge. DrawHistogram draws
  // nothing before the histogram is first computed (theMaxHisto 0).
  std::vector<tagRGBTRIPLE> HistogramImage() const;
  TV3Array HistogramCurve(bool gradient, bool drawLog) const;
  TV3Array Histogram1DLine() const;
  void DrawHistogram(bool drawIntHisto, bool drawGradHisto, bool drawLog) const;
  void Draw1DHistogram() const;

  // Local thresholds (volume/render): the eight grid corners with the primary threshold
  // (resetFlag false does nothing); every point set to threshold idx (clamped to 0..1);
  // the last point removed while more than eight remain; a point added at a world
  // position (setFlag: the secondary threshold) while fewer than 1000 exist. Drawn as
  // markers in 3D and as isolines of the interpolated threshold on a slice.
  void ResetLocalThresholds(bool resetFlag);
  void SetLocalThresholds(int32_t idx);
  void DeleteLastLocalThreshold();
  void MarkLocalThreshold(float x, float y, float z, bool setFlag);
  void DrawLocalThresholds() const;
  void DrawSliceIsolinesLocalThreshold(int32_t slice, uint8_t plane) const;
  // The segments (vertex pairs, voxel-centre coordinates of the volume's frame) that
  // DrawSliceIsolinesLocalThreshold draws.
  TV3Array LocalThresholdIsolines(int32_t slice, uint8_t plane) const;

  T3D16bitArray theVoxels16;
  // Per-axis voxel offsets: voxel (x, y, z) is at AddrLUT[0][x] + AddrLUT[1][y] + AddrLUT[2][z].
  TAddrLUT AddrLUT = TAddrLUT(3);
  T3D8bitArray theLabelVoxels;
  bool HasLabels = false;
  std::array<VolumeLabelInfoStruct, 8> theLabelsInfo;
  int32_t currentLabel = 0;
  bool undoSegMode = false;
  std::array<uint8_t, 65536> Win16bitLUT{};
  uint16_t winMin = 0, winMax = 0;
  uint16_t tempwinMin = 0, tempwinMax = 0;
  uint16_t origWinMin = 0, origWinMax = 0;
  bool dirtyWinMinMax = false;
  uint16_t globalMin = 0, globalMax = 0;
  int32_t valueOffset = 0;  // see RealValue
  int32_t globalGradMin = 0, globalGradMax = 0;
  std::vector<THierarchicalBrick> theHBricks;
  int32_t xbrSz = 0, ybrSz = 0, zbrSz = 0;
  int32_t xhbNum = 0, yhbNum = 0, zhbNum = 0;
  std::vector<float> the1DHisto;
  std::vector<float> theHistogram;  // 256 x 256, index grey * 256 + gradient bin
  std::vector<uint8_t> theHistogramLabels;  // same layout
  float theMaxHisto = 1;
  std::array<float, 256> lineHisto{};
  std::array<float, 256> gradHisto{};
  TTransferLUT theLUT;
  TTransferSimpleLUT theSimpleLUT{};
  std::vector<uint8_t> tfMap2D;  // 256 x 256 x 4, blue-green-red-alpha
  std::array<uint8_t, 256 * 4> tfMap1D{};
  bool tfMap1D_loaded = false;
  TGLTexture tfMap1D_id, tfMap2D_id;  // made and freed by each GPU draw
  tagRGBTRIPLE backgroundCol;
  std::array<tagRGBTRIPLE, 256> mipLUT;
  uint16_t xnum = 0, ynum = 0, znum = 0;
  std::array<int32_t, 2> volThresholds{};
  std::array<float, 2> volThresholdsTransparency{};
  std::array<tagRGBTRIPLE, 3> isoLinesColors;
  std::array<std::string, 2> isoLinesTexture;
  std::array<TIsoTextureData, 2> isoLinesTextureData{};
  TVolLocalThresholdPtArray localThresholds;
  bool renderVolumeFlag = false;
  TVolRenderingMode renderingMode = vrmIso;
  int32_t renderingObject = 0;
  int32_t isoRender = 0;
  int32_t peelingCount = 0;
  float xrayGamma = 2.5f, xrayBright = 0.1f;
  float mipGamma = 1.0f, mipBright = 1.0f;
  bool xraySharpen = true;
  float MIDAeffect = -1.0f;
  bool shadingTransfer = true;
  std::array<bool, 3> sliceVisibility{};
  std::array<int32_t, 3> sliceTrackPositions{1, 1, 1};
  std::array<TVolCapturedView, 9> CapturedViews{};  // indices 1..8 are used
  // Software renderer buffers, one element per viewport pixel, row 0 at the bottom.
  std::vector<TRGBAPixel> pixelGeometricAr;  // the scene under the volume
  std::vector<TRGBAPixel> renderAr;  // the volume picture of the cast rays
  std::vector<float> pixelDepthAr;  // scene depth, 1.0 where nothing was drawn
  std::vector<uint8_t> hitVolumeAr;  // whether the pixel's ray met the volume
  int32_t renderXSize = 0, renderYSize = 0;
  // Drawing problems already reported to the console (each once per volume).
  struct TDrawReports {
    bool glError = false, texture = false, program = false;
  } drawReports;
  TGLCameraPos cameraPos;
  std::vector<uint8_t> texArrayLum;
  bool texLumCreated = false, texLumLoaded = false;
  bool texLumFailed = false;  // the upload of the current data failed
  TGLTexture tex_glid;  // the luminance 3D texture, freed with the volume
  int32_t tex_ni = 0, tex_nj = 0, tex_nk = 0;
  int32_t gpuSlices = 300;

private:
  void BuildMetaBricks();
};

void RegisterVolumeRecordType();

// Whether the volume has labels that the label operations may edit: a label layer as
// large as the voxels and a current label 0..7.
bool LabelsUsable(const TRawVolume& v);

// Stretches the picture named by isosurface idx's texture, a ".bmp", ".png", ".jpg" or
// ".jpeg" file of folder, onto its 256 x 256 texels (black for any other kind of file);
// false, the texels unchanged, without a name or when the file cannot be read.
bool LoadIsoTexture(TRawVolume& volume, int32_t idx, const std::string& folder);
