#pragma once
// The main window's 3D view: its OpenGL context and frame buffer, the scene pass with
// its overlays, picking, off-screen pictures, navigation (mouse, wheel, 3D mouse, arrow
// keys) and the view's small commands. The main window owns one and reaches the view
// only through it; the view reaches the window through TView3DLinks.
//
// The view draws into a frame buffer of its own (multisampled as the set-up chose) and
// presents a finished frame by copying it into the paint box, which shows the last
// presented frame; nothing else ever reaches the screen.

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Qt>

#include "framework/vector_types.h"
#include "platform/gl/gl_platform.h"

class QWidget;
class Bitmap;
class TOpenGlCamera;
class TOpenGLFont3D;
class TOpenPatients;
class TRadChild;
class TView3DFrame;
class TQXPatient;
class TOpenGLPaintBox;
class TRawVolume;

// The patients in their slots (the order of the open patients), empty slots left out.
std::vector<TQXPatient*> OpenPatientsInOrder(const TOpenPatients& open);
// The volume of the volume cursor, the bounding box and the software engine: the current
// patient's selected record when it is a visible volume, else the current patient's first
// visible volume, else the first visible volume of another visible patient; or null.
TRawVolume* ChooseSceneVolume(const TOpenPatients& open);
// The settings file's values that the record drawing reads from the program's render,
// mesh and volume settings (shadows, mesh back faces and transparency, ambient-occlusion
// gamma, ray sampling and stages).
void CopyRenderSettings();

// What the view asks of the main window.
struct TView3DLinks {
  // A console line (0 message, 1 warning, 2 error).
  std::function<void(const std::string&, uint8_t)> postToConsole;
  // Writes a line to the program's log.
  std::function<void(const std::string&)> log;
  // The tag of the current tool action (0 none).
  std::function<int32_t()> currentTool;
  // The 3D page is the active page of the display.
  std::function<bool()> display3DMode;
  std::function<void()> drawDisplay;
  // Shows a text in panel 0 of the status bar.
  std::function<void(const std::string&)> statusText;
  // The zoom factor text of the 3D page changed.
  std::function<void(const std::string&)> zoomCaption;
  // The message box "OpenGL Error: %d".
  std::function<void(const std::string&)> errorBox;
  // The current patient's selected record changed (tree, actions, pages).
  std::function<void()> selectionChanged;
};

class TView3D {
public:
  // panel: the page's OpenGL panel, which gets the paint box.
  TView3D(TOpenPatients& open, QWidget* panel, TView3DLinks links);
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
  // The scene at xsize x ysize pixels (both 0: the view's size) into aBit; false when
  // frame buffers are missing or the buffer is incomplete. Presents nothing.
  // keepAlpha: the pixels keep the buffer's alpha (a 32-bit picture); otherwise opaque.
  bool GetOpenGL3D_OffScreen(Bitmap& aBit, int32_t xsize, int32_t ysize, bool keepAlpha = false);
  // Window coordinates (pixels from the top left, depth z) to world coordinates with
  // the last pass's matrices; with getZfromDepth the depth under (x, y) is read and
  // MouseHitBackground set when nothing was drawn there.
  void UnProjectCoords(double& x, double& y, double& z, bool getZfromDepth);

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
  // Recomputes the ruler's crossings.
  void CalcRuler3DIntersections();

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
  TOpenPatients& Patients() { return open_; }
  TView3DLinks& Links() { return links_; }
  QWidget* PaintBox() const;
  // The last frame presented to the paint box, and how many were presented.
  const QImage& PresentedFrame() const { return presented_; }
  int32_t PresentCount() const { return presentCount_; }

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
  void PostRulerIntersections();
  void ReportGLErrors(const char* where);
  // Resolve multisampled drawing into a single-sampled buffer and read its pixels
  // (rows bottom to top, BGRA words).
  bool ReadFrame(uint32_t sourceFramebuffer, int32_t w, int32_t h, std::vector<uint32_t>& pixels);

  TOpenPatients& open_;
  TView3DLinks links_;
  std::unique_ptr<TOpenGlCamera> camera_;
  std::unique_ptr<TOpenGLFont3D> font3D_;
  std::unique_ptr<TOpenGLFont3D> axisFont3D_;
  std::unique_ptr<TView3DFrame> frame_;
  TOpenGLPaintBox* paintBox_ = nullptr;
  HDC mainDC_ = nullptr;
  HGLRC mainRC_ = nullptr;
  int32_t numVersion_ = 0;
  uint32_t offscreenTarget_ = 0;  // non-zero while an off-screen picture is drawn
  std::array<int32_t, 4> passViewport_{};
  QImage presented_;
  int32_t presentCount_ = 0;
  bool inPaint_ = false;
  bool glErrorReported_ = false;
  int32_t imagesLeft_ = 0;  // images of the list still to draw (depth offsets)
  TRawVolume* sceneVolume_ = nullptr;  // of the pass under way
  bool softStageRan_ = false;  // the pass rendered a software volume stage
};
