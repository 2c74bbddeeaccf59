#pragma once
// The main window's 3D view: its OpenGL context and frame buffer, the scene pass with
// its overlays, picking, off-screen pictures, navigation (mouse, wheel, 3D mouse, arrow
// keys) and the view's small commands. The main window owns one and reaches the view
// only through it; the view reaches the window through the interfaces of
// view3d_links.h.
//
// The view draws into a frame buffer of its own (multisampled as the set-up chose) and
// presents a finished frame by copying it into the paint box, which shows the last
// presented frame; nothing else ever reaches the screen.

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Qt>

#include "app/display3d/view3d_links.h"
#include "framework/vector_types.h"
#include "platform/gl/gl_platform.h"

class QWidget;
class Bitmap;
class TOpenGlCamera;
class TOpenGLFont3D;
class TOpenPatients;
class TRadChild;
class TView3DFrame;
class TShadowTarget;
class TQXPatient;
class TOpenGLPaintBox;
class TRawVolume;
class TDigPoint;
struct TRevertList;
class TMovement;
class TRadiograph;
class TXRayElement;
class TVolSlice;
class TMeshSurface;
class TDigSnake;
class TOverlayButtons3D;

// The volume of the volume cursor, the bounding box and the software engine: the current
// patient's selected record when it is a visible volume, else the current patient's first
// visible volume, else the first visible volume of another visible patient; or null.
TRawVolume* ChooseSceneVolume(const TOpenPatients& open);
class TView3D {
public:
  // panel: the page's OpenGL panel, which gets the paint box.
  TView3D(TOpenPatients& open, QWidget* panel, const TView3DLinks& links);
  ~TView3D();
  TView3D(const TView3D&) = delete;
  TView3D& operator=(const TView3D&) = delete;

  // -- context (gl_setup.cpp)
  // Creates the context, probes multisampling with a stencil buffer, records the
  // optional facilities, builds programs and primitive meshes and sets the fixed state.
  // Runs once: clears OpenGLSetupPending first. OpenGLReady tells the result.
  void SetupOpenGL();
  // Fixed state, fonts and matrices with the context current.
  void SetupCoreOpenGL();
  void ActivateRenderingContextMain();
  // Viewport of the paint box when the pass draws to the view, and the orthographic
  // projection whose shorter side spans 2 Zoom3D.
  void Set3DOrthoProjection();
  // Rebuilds the 3D text font after the font setting changed.
  void Rebuild3DFont();
  HDC MainDC() const { return mainDC_; }
  HGLRC MainRC() const { return mainRC_; }
  // The context's version times 100 (330 for 3.3); 0 without a context.
  int32_t NumVersion() const { return numVersion_; }

  // -- passes (scene_pass.cpp, scene_overlays.cpp, picking.cpp, offscreen_render.cpp)
  // Starts a new series of passes; nothing while the paint box is hidden.
  void RepaintOpenGL(int32_t renderMode);
  // One pass; nothing unless OpenGLReady.
  void FullRepaint3D(int32_t renderMode);
  // The handle identifier under (x, y) (pixels from the top left), 0 for none.
  uint32_t SelectPaint3D(int32_t x, int32_t y);
  // The visible record under (x, y), or null.
  TRadChild* SelectChildPaint3D(int32_t x, int32_t y);
  // Runs draw with the context current on an off-screen target of w x h (viewport set)
  // and reads the picture back, top row first. A picking target is linear RGBA with
  // blending off, a display target sRGB unless the sRGB framebuffer is off. False when
  // there is no usable context or the target is incomplete (pane_render.cpp).
  bool RenderPane(int32_t w, int32_t h, bool picking, const std::function<void()>& draw, Bitmap& picture);
  // Runs work with the context current on an off-screen target of w x h pixels (colour
  // and depth-stencil, single-sampled, linear; viewport set, depth test on with
  // less-or-equal); the view's frame buffer, matrices, viewport and fixed state come back
  // afterwards and the context is released. False, running nothing, without a usable
  // context and frame buffers or when the target is incomplete (pane_render.cpp).
  bool RunOffscreen(int32_t w, int32_t h, const std::function<void()>& work);
  // The scene at xsize x ysize pixels (both 0: the view's size) into aBit; false when
  // frame buffers are missing or the buffer is incomplete. Presents nothing.
  // keepAlpha: the pixels keep the buffer's alpha (a 32-bit picture); otherwise opaque.
  bool GetOpenGL3D_OffScreen(Bitmap& aBit, int32_t xsize, int32_t ysize, bool keepAlpha = false);
  // The slice's 2D picture (slice_picture.cpp) at w x h pixels, the visible area from
  // (ox, oy) in slice-image pixels and zoom percent of the picture's size, on the slice's
  // background; false without frame buffers or when the buffer is incomplete (told in
  // the "OpenGL Error" box). The view's viewport, frame buffer and state are restored.
  bool GetSlicePicture(TVolSlice& slice, double ox, double oy, double zoom, int32_t w, int32_t h,
                       Bitmap& picture);
  // Window coordinates (pixels from the top left, depth z) to world coordinates with
  // the last pass's matrices; with getZfromDepth the depth under (x, y) is read and
  // DepthMissed3D set when nothing was drawn there.
  void UnProjectCoords(double& x, double& y, double& z, bool getZfromDepth);

  // World coordinates to window coordinates (pixels from the top left, depth z), the
  // inverse of UnProjectCoords.
  void ProjectCoords(double& x, double& y, double& z);

  // -- mouse tools (tools3d_*.cpp): the paint box's events by the current tool, the
  // buttons and keys and the handle under the mouse (PickedObj3D)
  void Default3DDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int32_t x, int32_t y,
                     bool doubleClick);
  // fromPaintBox: a hover runs the picking pass.
  void Default3DMove(bool fromPaintBox, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys,
                     int32_t x, int32_t y);
  void Default3DUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void Default3DDblClick();
  // A pass of the scene that the set of pass options names, serving the surface-point
  // request at (x, y): true and SurfacePoint3D when something was drawn there.
  bool RequestSurfacePoint(double x, double y, uint32_t set);
  // The world displacement in the camera plane of a window step (dx, dy), y downwards.
  vectord3 CameraPlaneDisplacement(double dx, double dy) const;
  // World units per window pixel.
  double WorldPerPixel() const;
  // The nearest crossing of the viewing ray through (x, y) with the visible records.
  bool EyeRayHit(int32_t x, int32_t y, vectord3& hit);
  // The viewing ray through a window point: from depth 0, towards depth 1. False until
  // the view is usable.
  bool EyeRay(int32_t x, int32_t y, vectord3& origin, vectord3& direction);
  // One drag step on a pivot or object handle; the release records one movement.
  void Child3DMove(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void CommitObjectMove();
  // Whether a drag on a pivot or object handle is under way.
  bool ObjectMoveDragging() const;
  // Ends such a drag where it began: the pivot at its matrix of the press, the records at
  // their held matrices and coordinates; the release then records nothing.
  void CancelObjectMove();
  // One drag step on a face of the selected record's clip box.
  void Clip3DMove(int32_t x, int32_t y);
  void Ruler3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void Ruler3DMove(int32_t x, int32_t y);
  void Ruler3DUp();
  // Moves ruler end 0 or 1 onto a record: the nearest point of a mesh's surface or a
  // volume's isosurface, or its projection on an image's or slice's plane. False, with
  // the end left, for another kind of record or when the record finds no point.
  bool ProjectRulerOnObject(TRadChild& record, int32_t end);
  // After typed end points, as after a release: the read-out in the status bar and on the
  // console, the hint with its bar only, the crossings, and a redraw.
  void UpdateRuler3D();
  void Digitizer3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  // Hovering with the Digitizer: the measurements and the hint drawing shown as they
  // would be with the next landmark on the surface under the mouse; the dataset is left
  // as it was.
  void Digitizer3DMove(int32_t x, int32_t y);
  void Target3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void AdaptiveThreshold3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void RotationPt3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void RotationPt3DMove(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  // The current dataset's selection moved by a drag of the Translate or Rotate tool: live
  // from the coordinates of the press, recorded once at the release.
  void Translate3DDown(int32_t x, int32_t y);
  void Translate3DMove(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void Translate3DUp(int32_t x, int32_t y);
  void Rotate3DDown(int32_t x, int32_t y);
  void Rotate3DMove(int32_t x, int32_t y);
  void Rotate3DUp(int32_t x, int32_t y);
  // The paintbrush on meshes (right button with the Paintbrush tool).
  void Chooser3DDownMesh(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void Chooser3DMoveMesh(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void Chooser3DUpMesh();
  // The paintbrush on volumes and images, the region-growing seeds and the outline of
  // the Area Select tool.
  void LabelBrushDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void LabelBrushMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void LabelBrushUp();
  void SeedDown(int32_t x, int32_t y);
  void SegmentOutlineAreaDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void SegmentOutlineAreaMove(int32_t x, int32_t y);
  // Applies the outline to the selected volume: inOut 1 inside, 0 the side of the
  // click point, any other value outside. Nothing with fewer than three points.
  void SegmentOutlineAreaSelect(Qt::KeyboardModifiers keys, int32_t x, int32_t y, int32_t inOut);
  // The Edit Path tool on the selected volume slice: the click that places a control
  // point, the drags of the path's handles and the double click that resets an angle.
  void SlicePathDown(int32_t x, int32_t y);
  void SlicePathMove(int32_t x, int32_t y);
  void SlicePathDblClick();
  // The Select / Move tool's menu at a right click on a dataset, and the choice of one of
  // its areas or points by name.
  void Chooser3DRightDown(int32_t x, int32_t y, Qt::KeyboardModifiers keys);
  void Chooser3DMenuAreaClick(const std::string& caption, bool addToSelection);
  // A click released on the outline of hole `hole` of the selected mesh, where it was
  // pressed: in hole edit mode it picks a vertex, divides the hole or bridges two holes,
  // otherwise it selects or deselects the hole.
  void HoleClickUp(int32_t hole, int32_t x, int32_t y);
  // The Cut Line tool on the selected mesh and the commands of its point menu, which act
  // on the cut-line point under the mouse.
  void CutOutlineDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  void CutOutlineMove(int32_t x, int32_t y);
  void CutLinePointMove(int32_t x, int32_t y);
  void ActionMeshCutDeletePtExecute();
  void ActionMeshCutAddPtAfterExecute();
  // The measurement hint of the Select / Move tool at a hover: the hint text of the
  // current dataset's measurement whose value text lies under (x, y), with "Analysis On"
  // and "Variable Hints", becomes the paint box's tool tip and shows at the mouse; the
  // measurement's construction is drawn for one redraw. Elsewhere the tip is emptied.
  void ChooserShowHintVariable(int32_t x, int32_t y);
  // The paint box's cursor for the handle code under the mouse and the current tool.
  void SetToolCursor(Qt::KeyboardModifiers keys, int32_t code);
  // A tool was chosen: the paint box shows its cursor (a program cursor number) until a
  // handle under the mouse asks for another, and its help text ("|" and the status bar's
  // text) while the mouse is over it.
  void ShowToolChosen(int32_t cursor, const std::string& help);
  // The program cursor number (TToolCursor) the paint box shows.
  int32_t ToolCursor() const { return toolCursor_; }
  // The Scale button of the Digitizer: a horizontal drag scales the curve being digitized
  // about the centre of its bounding box by exp(dx / 500); nothing without such a curve.
  void Scale3DDown(int32_t x, int32_t y);
  void Scale3DMove(int32_t x, int32_t y);
  void Scale3DUp(int32_t x, int32_t y);
  // The on-screen Translate, Rotate and Scale buttons (their pictures and cursors).
  const TOverlayButtons3D& OverlayButtons() const { return *overlayButtons_; }

  // -- navigation (navigation.cpp, keyboard_moves.cpp)
  void ZoomIn3DMode(double delta);
  void PanIn3DMode(double dX, double dY, bool zoomAdjust);
  void OrbitIn3DMode(double dX, double dY, const vector3& rotV, bool rotVector);
  // One shaped 3D-mouse sample: moves the selected record in object mode, else the view.
  void Process3DMouseData(const vector3& transV, const vector3& rotV);
  void MultiaxisObjectBegin();
  void MultiaxisObjectMove(const vector3& transV, const vector3& rotV);
  void MultiaxisObjectEnd();
  // An arrow key on the 3D page: moves the active handle's target one step; key := 0
  // when it was used up.
  void KeyboardMove(int& key, Qt::KeyboardModifiers shift);
  void Child3DMoveKeyboard(double dx, double dy, double dtheta);

  // -- commands (view_commands.cpp)
  void ActionLightDirExecute(int32_t tag);
  void ActionClipResetExecute(int32_t tag);
  void ActionClipTargetExecute();
  // Crossings on (the ruler shown, the crossings listed on the console) or off.
  void ActionToggleRulerIntersectExecute();
  void ActionZoomInOutExecute(bool zoomIn);
  // The lock image and the two orbit wheels show the state of Rotation3DLocked: the
  // locked icon and the pan-wheel frames, or the unlocked icon and the orbit-wheel frames.
  void ShowRotationLock();
  // Recomputes the ruler's crossings.
  void CalcRuler3DIntersections();
  // One console line with the crossings' distances in millimetres, when there are any.
  void PostRulerIntersections();

  // -- views (views/preset_views.cpp, views/view_capture.cpp)
  // A new camera (target at the origin, default distance) in preset view tag: 1
  // Superior, 2 Anterior, 3 Left, 4 Right, 5 Posterior, 6 Inferior, 7 "XY - 2D", which
  // also moves the target so that the view's top-left corner is the origin, as in the 2D
  // display. Other tags change nothing; false then.
  bool SetPresetView(int32_t tag);
  // Aims the camera at the centre of the record's bounding box in world coordinates (a
  // dataset's box recomputed first); null is ignored.
  void LookAtObject(TRadChild* anObject);
  // A thumbnail of the view: the scene rendered off screen at the view's size, one side
  // of aBit changed to the view's aspect ratio and the render scaled smoothly onto it.
  // A failed render leaves aBit as it was and gives false.
  bool CaptureViewGetBitmap(Bitmap& aBit);
  // Fills captured view Idx (1..8) from the camera, zoom, light direction and the last
  // pass's model-view matrix and marks it in use; std::out_of_range outside 1..8.
  void CaptureViewCamera(int32_t Idx);
  // The camera, zoom (through ZoomIn3DMode, so clamped and shown) and light direction of
  // captured view Idx; std::out_of_range outside 1..8, before anything changes.
  void RestoreCapturedCamera(int32_t Idx);

  TOpenGlCamera& Camera() { return *camera_; }
  // The font of the view's texts (the ruler's read-outs).
  const TOpenGLFont3D& Font3D() const { return *font3D_; }
  TOpenPatients& Patients() { return open_; }
  const TView3DLinks& Links() const { return links_; }
  QWidget* PaintBox() const;
  // The last frame presented to the paint box, and how many were presented.
  const QImage& PresentedFrame() const { return presented_; }
  int32_t PresentCount() const { return presentCount_; }
  // How many shadow maps were drawn (a pass that keeps the last map draws none).
  int32_t ShadowMapsDrawn() const { return shadowMapsDrawn_; }

private:
  friend class TOpenGLPaintBox;
  friend class TScenePass;
  // AntialiasingText and ViewSampleCount from the probed counts and the context's limit.
  void ChooseSampleCount(std::array<bool, 5> accepted);
  // The set-up succeeded and made this view's context.
  bool Usable() const;
  int32_t ViewWidth() const;
  int32_t ViewHeight() const;
  // The frame buffer the passes draw into: the view's own, or an off-screen one.
  uint32_t TargetFramebuffer() const;
  bool DrawingToView() const;
  // Binds the target frame buffer after an activation.
  void BindTarget();
  void Present();
  void DrawOverlays(int32_t w, int32_t h);
  // The mouse point on the software-rendered volume's surface when its ray meets one.
  void HitSoftVolume(TRawVolume& volume);
  void DrawRuler();
  // The object widget of the selected record (pivot gizmo and widget box), integrated in
  // the scene or on top of it, and the rotation manipulator at the bottom centre; in the
  // picking pass the parts carry their identifiers.
  void DrawObjectWidget(int32_t w, int32_t h, bool integratedStep);
  void DrawRecords(const std::vector<TRadChild*>& list, bool transparentList);
  // One record by its kind's own drawing (meshes and point clouds in the shadow pass as
  // casters); a volume is ray cast by the GPU engine in its share of the list.
  void DrawRecord(TRadChild& record, bool transparentList);
  // The camera pose and the first background colour, which the volume's rays start from.
  void GiveViewTo(TRawVolume& volume) const;
  void DrawTracings();
  // True when a shadow map of at least one caster was made.
  bool RenderShadowMap();
  // The dataset a Translate or Rotate drag moves (its coordinates were saved at the press).
  TRadiograph* MovedDataset();
  // The press of a Translate or Rotate drag: on an item's marker only that item is
  // selected; the coordinates are saved unless the selection is empty.
  void BeginSelectionMove(int32_t x, int32_t y);
  // Records the drag's movement and gives back the selection of before the drag; with
  // moveWindowPoints the digitize window's stored points follow the movement.
  void EndSelectionMove(TRadiograph& rad, TMovement& movement, bool moveWindowPoints);
  // The rotation of a Rotate drag by degrees: about the rotation axis, or for a curve of
  // the Rotate button about the curve's centre along the viewing direction.
  std::unique_ptr<TMovement> RotationMovement(TRadiograph& rad, double degrees);
  // The scale of a Scale drag of dx pixels about the centre of the moved curve.
  std::unique_ptr<TMovement> CurveScaleMovement(TRadiograph& rad, double dx);
  // The curve the current dataset's digitize window is on while the Digitizer is the tool.
  TDigSnake* ActiveCurve();
  // The centre of the bounding box of a curve's vertices in use; false when none is valid.
  static bool CurveCentre(TDigSnake& curve, vectord3& centre);
  // The on-screen buttons that the tool and the current dataset show, in a w x h view.
  void DrawOverlayButtons(int32_t w, int32_t h);
  // The orientation axes in the bottom-right corner viewport of a view w x h (side
  // min(w, h) / 6), drawn over everything and then depth-tested, with the hovered part
  // highlighted; the viewport comes back afterwards.
  void DrawOrientationIndicator(int32_t w, int32_t h, int32_t hovered);
  // The running-simulation indicator in the top-left corner viewport (side min(w, h) / 10):
  // the coloured ball turned about y by angle degrees, drawn over everything and then
  // depth-tested; the viewport comes back afterwards.
  void DrawSimulationIndicator(int32_t w, int32_t h, int32_t angle);
  vectord3 TranslationOfDrag(Qt::KeyboardModifiers keys, int32_t x, int32_t y);
  // The second status panel names the current dataset's item under the mouse, or its
  // selection.
  void ShowItemUnderMouse();
  TVolSlice* SelectedSlice();
  // The selected slice while the Edit Path tool works on it: drawn and picked by its path
  // handles instead of itself. Null otherwise.
  TVolSlice* PathEditedSlice();
  TMeshSurface* SelectedMesh();
  void AddCutLinePointAt(TMeshSurface& mesh, int32_t x, int32_t y);
  void ReportGLErrors(const char* where);
  // The target of RenderPane and RunOffscreen: sRGB or linear colour, picking without
  // multisampling.
  bool OnOffscreenTarget(int32_t w, int32_t h, bool srgb, bool picking,
                         const std::function<void()>& work);
  // Resolve multisampled drawing into a single-sampled buffer and read its pixels
  // (rows bottom to top, BGRA words).
  bool ReadFrame(uint32_t sourceFramebuffer, int32_t w, int32_t h, std::vector<uint32_t>& pixels);

  TOpenPatients& open_;
  const TView3DLinks links_;
  std::unique_ptr<TOpenGlCamera> camera_;
  std::unique_ptr<TOpenGLFont3D> font3D_;
  std::unique_ptr<TOpenGLFont3D> axisFont3D_;
  std::unique_ptr<TView3DFrame> frame_;
  std::unique_ptr<TShadowTarget> shadowTarget_;
  TOpenGLPaintBox* paintBox_ = nullptr;
  HDC mainDC_ = nullptr;
  HGLRC mainRC_ = nullptr;
  int32_t numVersion_ = 0;
  uint32_t offscreenTarget_ = 0;  // non-zero while an off-screen picture is drawn
  std::array<int32_t, 4> passViewport_{};
  QImage presented_;
  int32_t presentCount_ = 0;
  int32_t shadowMapsDrawn_ = 0;
  bool inPaint_ = false;
  bool glErrorReported_ = false;
  int32_t imagesLeft_ = 0;  // images of the pass still to draw (depth offsets)
  TRawVolume* sceneVolume_ = nullptr;  // of the pass under way
  bool softStageRan_ = false;  // the pass rendered a software volume stage
  // The moved dataset's coordinates at the press of a Translate or Rotate drag, the
  // window position of that press and the selection of before a drag on an item's marker.
  std::unique_ptr<TRevertList> moveStart_;
  std::array<double, 2> translatePressWindow_{};
  std::optional<std::vector<TXRayElement*>> savedSelection_;
  int32_t toolCursor_ = 0;
  // The curve that a drag of an on-screen button moves (the Digitizer's), or null.
  TDigSnake* buttonCurve_ = nullptr;
  std::unique_ptr<TOverlayButtons3D> overlayButtons_;
};

// The program cursor over handle `code` with `tool` (Ctrl held or not, the Translate
// tool's axis constraint 0..3); `current` where neither chooses one.
int32_t ToolCursor3D(int32_t code, int32_t tool, bool ctrl, int32_t axisMode, int32_t current);
