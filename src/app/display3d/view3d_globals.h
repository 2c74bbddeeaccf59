#pragma once
// Program-wide variables of the main window's 3D view: its OpenGL set-up, the scene
// pass's options and series counter, the mouse point of the tools, the 3D ruler, the
// navigation state and the view's switches. Tests set them and ResetView3DGlobals puts
// back the values of the program's start.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/display2d/tools/move_widget.h"
#include "framework/vector_types.h"
#include "render/gl_names.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"

// The render foundation holds those the records' own drawing reads: OpenGLReady, Zoom3D (half the visible extent of the view along its shorter
// side, world units, 1..5000), ShadowMapTexture (made once by the set-up), ShadowMatrix
// and DrawPass.HighlightPass.

// OpenGL set-up.
extern bool OpenGLSetupPending;  // the set-up has not run yet
extern bool FramebuffersAvailable;
extern bool OcclusionQueriesAvailable;
extern bool VertexBuffersAvailable;
extern bool BlendEquationAvailable;
// The frame buffer of the picking and off-screen passes (empty before the set-up).
extern TGLFramebuffer MainFramebuffer;
extern std::array<int32_t, 2> MaxViewportDims;
// "Supported samples/pixel: ... Active: ..." of the last set-up.
extern std::string AntialiasingText;
inline constexpr std::array<int32_t, 5> SampleCounts{1, 2, 4, 8, 16};
extern const std::array<const char*, 5> SampleCountNames;
// The samples per pixel of the view's frame buffer, chosen by the set-up.
extern int32_t ViewSampleCount;

inline constexpr double Zoom3DReference = 1000.0;

// What the next scene pass draws (a set of TScenePassOption bits), used once.
enum TScenePassOption : uint32_t {
  spoNoSwap = 1,
  spoNoOverlays = 2,
  spoVolumeSlices = 4,
  spoSurfaces = 8,
  spoVolumes = 16,
  spoTracings = 32,
  spoVolumeDepth = 64,
  spoSliceObjects = 128,
  spoSlicePathPoints = 256,
  spoNoImageOffset = 512,
  spoNoShadows = 1024,
};
using TScenePassOptions = uint32_t;
inline constexpr TScenePassOptions ScenePassStartOptions = 188;
inline constexpr TScenePassOptions ScenePassAfterPass = 444;
extern TScenePassOptions ScenePassOptions;
// The progressive series: passes of a full series (16) and passes still to render.
extern int32_t ProgressivePassCount;
extern int32_t ProgressivePassesLeft;
// 2 while the user drags, turns the wheel or moves the 3D mouse, else 0; the idle
// handler clears it and repaints once where the motion's frames were drafts.
extern int32_t ViewMoving3D;
// The frame shown was drawn while the view moved with a software volume stage in it,
// which may have sampled as a draft: the end of the motion draws it again. Frames without
// such a stage look the same moving or not.
extern bool MotionDraftShown3D;
// The camera's model-view matrix of the last scene or picking pass.
extern TMatrix4d SceneModelView;
// Key and fill light directions of the last pass (w = 1).
extern vector4 LightPosition;
extern vector4 FillLightPosition;

// The surface-point request of the tools: the window position a tool stores before a
// pass that draws what the request's set of pass options names, and the world position
// the pass found there (DepthMissed3D: nothing was drawn there, or the point lies outside
// the view).
extern vectord3 SurfacePickPoint3D;
extern vectord3 SurfacePoint3D;
extern bool DepthMissed3D;
// The sets of pass options the tools request with.
inline constexpr uint32_t SurfacePickDigitizer = 719;
inline constexpr uint32_t SurfacePickLookAt = 1775;
inline constexpr uint32_t SurfacePickRotationPoint = 1743;
// The handle under the mouse: 0 none, 1..16 pivot handles, 20..29 clip-box handles,
// 30..32 the on-screen Translate, Rotate and Scale buttons, 40..65 object handles, 80 and
// 81 the ruler ends, 82 and 83 the rotation-axis ends, 85 the light-direction image.
// While no button is held the picking pass refreshes it on every mouse move; a drag keeps
// the code of its press.
extern int32_t PickedObj3D;

// The mouse tools' drag: a press is in progress, the window position of the last moving
// event (LastMouse3D), of the press (DownPoint3D) and last used by a drag handler
// (LastPoint3D), the divisor of orbit and zoom steps, the pivot at the press, the
// record's movement accumulated by a handle drag and the record's clip box at the press.
extern bool MouseDown3D;
extern std::array<int32_t, 2> LastMouse3D;
extern vector3 DownPoint3D;
extern vector3 LastPoint3D;
extern int32_t DragDivisor3D;
extern TMatrix4d GizmoMatrixAtDown;
extern TMatrix4d ObjectDragMatrix;
extern std::array<std::array<double, 3>, 2> ClipAtDown;
// The paintbrush outline is drawn at BrushCursorPos while BrushCursorShown.
extern bool BrushCursorShown;
extern vectord3 BrushCursorPos;
// "Set Point:" of the Edit Path tool, 1 to the number of path points: the control point
// the next click places (then the one after it, wrapping to 1).
extern int32_t SlicePathPointToSet;
// The window position where the Cut Line tool added its last point.
extern std::array<int32_t, 2> CutLastPoint;
// Set whenever the tool cursor is chosen: the next mouse move is ignored.
extern bool SkipNextMove3D;
// The axis of the 3D rotation tool.
extern vector3 RotationCentre3D;
extern vector3 RotationAxisPt3D;

// The 3D ruler (its ends are Ruler3DPoints of the tracing commands).
extern bool Ruler3DVisible;
extern bool RulerIntersectionsShown;
extern TRulerIntersectionArray RulerIntersections;
extern vectord2 RulerLengthLabelOffset;  // pixels, x right, y up
extern int32_t RulerLengthLabelAlign;  // 0 text starts at its anchor, 2 ends at it

// Navigation and object moves (what a move changes is ObjTransformMode of the commands:
// 0 the object, 1 the pivot, 2 both); the widget's toggle is WidgetVisible.
// The pivot: its size 0..3 ("Tiny" ... "Large"), whether it zooms with the view, and what
// the object widget shows (0 pivot and object handles, 1 the pivot, 2 the object handles).
extern int32_t PivotSizeIndex;
extern bool PivotZoomsWithView;
extern int32_t PivotDisplayMode;
// The pivot's size in world units.
double PivotSize();
extern bool Rotation3DLocked;
// The frames 0..5 the left-right, up-down and zoom wheel images of the 3D tool bar show;
// each orbit, pan or zoom step turns its wheel by one frame.
extern int32_t WheelFrameHorz;
extern int32_t WheelFrameVert;
extern int32_t WheelFrameZoom;
extern bool MultiaxisMoveActive;
extern TMatrix4d MultiaxisMoveMatrix;
extern TMatrix4d SavedPivotMatrix;

// Switches of the view's commands.
extern bool LightDirDragging;
// The measurement whose hint the Select / Move tool raises: the pass draws its
// construction over the current dataset's analysis (set for one redraw).
class TXRVariable;
extern TXRVariable* HintVariable;
// The superimposition the superimposition list previews: the pass draws it highlighted on
// the current dataset (set for one redraw).
class TXRayElement;
extern TXRayElement* PreviewSupimp;

void ResetView3DGlobals();
