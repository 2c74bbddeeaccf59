/*
 * Holds the shared state of the 3D view at its starting values and can put it back to them.
 * ResetView3DGlobals repeats the initial values by hand, so a variable added or changed here needs
 * the same edit there. It also resets a few variables defined elsewhere, such as the clip box and
 * widget switches. PivotSize turns the pivot settings and the current zoom into a length.
 */
#include "app/display3d/view3d_globals.h"

#include <algorithm>

#include "app/display2d/image_layer.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

bool OpenGLSetupPending = true;
bool FramebuffersAvailable = false;
bool OcclusionQueriesAvailable = false;
bool VertexBuffersAvailable = false;
bool BlendEquationAvailable = false;
TGLFramebuffer MainFramebuffer;
std::array<int32_t, 2> MaxViewportDims{};
std::string AntialiasingText;
const std::array<const char*, 5> SampleCountNames{"No multisampling", "2x MSAA", "4x MSAA",
                                                  "8x MSAA", "16x MSAA"};
int32_t ViewSampleCount = 1;
// The start value 188 is 4 + 8 + 16 + 32 + 128: volume slices, surfaces, volumes, tracings and
// slice objects.
TScenePassOptions ScenePassOptions = ScenePassStartOptions;
int32_t ProgressivePassCount = 16;
int32_t ProgressivePassesLeft = 0;
int32_t ViewMoving3D = 0;
bool MotionDraftShown3D = false;
TMatrix4d SceneModelView = MatrixIdentity4x4D();
vector4 LightPosition{0, 0, 1, 1};
vector4 FillLightPosition{0, 0, 1, 1};
vectord3 SurfacePickPoint3D{};
vectord3 SurfacePoint3D{};
bool DepthMissed3D = false;
int32_t PickedObj3D = 0;
bool MouseDown3D = false;
std::array<int32_t, 2> LastMouse3D{};
vector3 DownPoint3D{0.0f, 0.0f, 0.0f};
vector3 LastPoint3D{0.0f, 0.0f, 0.0f};
// Used as a divisor, so its neutral value is 1 and not 0.
int32_t DragDivisor3D = 1;
TMatrix4d GizmoMatrixAtDown = MatrixIdentity4x4D();
TMatrix4d ObjectDragMatrix = MatrixIdentity4x4D();
std::array<std::array<double, 3>, 2> ClipAtDown{};
bool BrushCursorShown = false;
vectord3 BrushCursorPos{};
bool SkipNextMove3D = false;
int32_t SlicePathPointToSet = 1;
std::array<int32_t, 2> CutLastPoint{};
vector3 RotationCentre3D{0.0f, 0.0f, 0.0f};
// Lies 1000 units along z from RotationCentre3D, so the starting axis has a direction; two equal
// points would give none.
vector3 RotationAxisPt3D{0.0f, 0.0f, 1000.0f};
bool Ruler3DVisible = false;
bool RulerIntersectionsShown = false;
TRulerIntersectionArray RulerIntersections;
vectord2 RulerLengthLabelOffset{15.0, 15.0};
int32_t RulerLengthLabelAlign = 0;
int32_t PivotSizeIndex = 1;
bool PivotZoomsWithView = false;
int32_t PivotDisplayMode = 0;
bool Rotation3DLocked = false;
int32_t WheelFrameHorz = 0;
int32_t WheelFrameVert = 0;
int32_t WheelFrameZoom = 0;
bool MultiaxisMoveActive = false;
TMatrix4d MultiaxisMoveMatrix = MatrixIdentity4x4D();
TMatrix4d SavedPivotMatrix = MatrixIdentity4x4D();
bool LightDirDragging = false;
TXRVariable* HintVariable = nullptr;
TXRayElement* PreviewSupimp = nullptr;

void ResetView3DGlobals()
{
  // Goes back to true together with the capability flags, limits and sample count below, which
  // hold results of the set-up.
  OpenGLSetupPending = true;
  VolumeRenderEngine = vreSoftRay;
  FramebuffersAvailable = OcclusionQueriesAvailable = VertexBuffersAvailable = false;
  BlendEquationAvailable = false;
  MainFramebuffer.Reset();
  MaxViewportDims = {};
  Max3DTextureSize = 0;
  AntialiasingText.clear();
  ViewSampleCount = 1;
  ScenePassOptions = ScenePassStartOptions;
  ProgressivePassCount = 16;
  ProgressivePassesLeft = 0;
  ViewMoving3D = 0;
  MotionDraftShown3D = false;
  SceneModelView = MatrixIdentity4x4D();
  LightPosition = FillLightPosition = {0, 0, 1, 1};
  SurfacePickPoint3D = SurfacePoint3D = {};
  DepthMissed3D = false;
  PickedObj3D = 0;
  MouseDown3D = false;
  LastMouse3D = {};
  DownPoint3D = LastPoint3D = {0.0f, 0.0f, 0.0f};
  DragDivisor3D = 1;
  GizmoMatrixAtDown = ObjectDragMatrix = MatrixIdentity4x4D();
  ClipAtDown = {};
  BrushCursorShown = false;
  BrushCursorPos = {};
  SkipNextMove3D = false;
  SlicePathPointToSet = 1;
  CutLastPoint = {};
  RotationCentre3D = {0.0f, 0.0f, 0.0f};
  RotationAxisPt3D = {0.0f, 0.0f, 1000.0f};
  Ruler3DVisible = false;
  RulerIntersectionsShown = false;
  RulerIntersections.clear();
  RulerLengthLabelOffset = {15.0, 15.0};
  RulerLengthLabelAlign = 0;
  WidgetVisible = false;
  PivotSizeIndex = 1;
  PivotZoomsWithView = false;
  PivotDisplayMode = 0;
  Rotation3DLocked = false;
  WheelFrameHorz = WheelFrameVert = WheelFrameZoom = 0;
  MultiaxisMoveActive = false;
  MultiaxisMoveMatrix = SavedPivotMatrix = MatrixIdentity4x4D();
  ClipBoxVisible = false;
  CutLineEndExtensions = false;
  LightDirDragging = false;
  // Clearing these raw pointers deletes nothing.
  HintVariable = nullptr;
  PreviewSupimp = nullptr;
}

// With PivotZoomsWithView the length is fixed in world units, so the pivot grows on screen as the
// view zooms in. Otherwise it is a fraction of Zoom3D and keeps its apparent size: index 1 gives 8
// units at Zoom3D 100 and 4 at 50.
double PivotSize()
{
  static constexpr double zooming[] = {5, 12, 25, 50};
  static constexpr double onScreen[] = {0.04, 0.08, 0.12, 0.16};
  // Keeps the index inside both four-entry tables: -1 becomes 0 and 7 becomes 3.
  const size_t i = size_t(std::clamp(PivotSizeIndex, 0, 3));
  return PivotZoomsWithView ? zooming[i] : onScreen[i] * Zoom3D;
}
