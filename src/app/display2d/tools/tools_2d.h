#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display2d/tools/movement_commit.h"
#include "app/display2d/tools/tool_selection.h"
#include "framework/vector_types.h"
#include "render/shapes2d/shape_canvas.h"

class TLine;
class TMarkerExtended;
class TRadiograph;
class TRawImage;
class TRulerDoubleArrow;
class TToolHost;
class TXRayElement;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TArrowKey : uint8_t { akLeft, akUp, akRight, akDown };

// The keys and buttons held at a mouse event.
struct TMouseShift {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;
  bool right = false;
  bool middle = false;
  bool doubleClick = false;
};

// One mouse event of the display: the button pressed or released (ignored on moves), what
// is held, the paint box pixel and the data point (tenths of a millimetre) under it.
struct TToolMouse {
  TMouseButton button = mbLeft;
  TMouseShift shift;
  int32_t X = 0;
  int32_t Y = 0;
  double x = 0;
  double y = 0;
};

// The mouse tools of the 2D display and their state: the dispatch of the display's mouse
// events to the current tool, the move tools with their snapshot and commit, the ruler,
// magnification and protractor, the image transform and Page Translate, and the Select /
// Move tool. Coordinates are data units (tenths of a millimetre) unless named device
// pixels. One instance lives with the main window; it reaches the display through host.
class TTools2D {
public:
  explicit TTools2D(TToolHost& host);
  ~TTools2D();
  TTools2D(const TTools2D&) = delete;
  TTools2D& operator=(const TTools2D&) = delete;

  // Events of the display (tools_2d_mouse.cpp): the button that starts a gesture owns
  // it until released, the middle button always pans, the rest goes to the current tool.
  void DisplayMouseDown(const TToolMouse& m);
  void DisplayMouseMove(const TToolMouse& m);
  void DisplayMouseUp(const TToolMouse& m);
  // The right-click menu's area item: replaces the selection (keep false) or joins it.
  void MenuRightToolAreaClick(const std::string& areaName, bool keep);

  // Select / Move.
  TMarkerExtended* AboveChooserMarker(double x, double y);
  // The handles at the corners of the selection's box: per corner a rotate handle at 1.5
  // and a translate handle at 3 marker sizes outwards; the centre handle at RotationPt.
  void PlaceChooserMarkers();
  // The right-click menu of the move tools with the areas under the mouse.
  void ToolRightDown(const TToolMouse& m);
  void ChooserDown(TMouseButton button, TMouseShift shift, double x, double y);
  void ChooserMove(TMouseShift shift, double x, double y);
  void ChooserUp(TMouseButton button, TMouseShift shift, double x, double y);
  // The hint of the measurement whose value text lies under the mouse, with its
  // construction drawn over the picture; redrawn only when the hint text changes.
  void MeasurementHint(double x, double y);

  // Move tools and their snapshot (tools_2d_move.cpp).
  TMarkerExtended* AboveMarker(double x, double y);
  void SetRotationPt(double x, double y);
  void RotationPtDown(double x, double y) { SetRotationPt(x, y); }
  void TranslatorDown(double x, double y);
  void TranslatorMove(double x, double y);
  void RotateMove(double x, double y);
  void TranslateRotateUp(bool translation);
  void TranslateRotateCancel();
  // A curve handle dragged by the Digitizer tool takes its own start snapshot here, so
  // that Escape restores that curve and nothing else.
  void BeginCurveHandleDrag(TRadiograph& aRad);
  void EndCurveHandleDrag();
  // The cursor and status of the Translate and Rotate tools while no drag runs.
  void MoveToolHover(double x, double y);
  // An arrow key's nudge by the current tool: Translate moves the selected areas of the
  // current dataset by 1 mm, Rotate turns them by 1 degree about the rotation centre
  // (one undo step each, the step shown in the status bar); Orbit moves or turns the
  // selected image as its frame's handle last chosen says. Shift takes ten steps, Ctrl
  // a tenth (Ctrl wins). True when the key was used up (Translate and Rotate acted).
  bool KeyboardMove(TArrowKey key, bool shiftHeld, bool ctrlHeld);

  // Ruler, Magnification, Protractor (tools_2d_ruler.cpp).
  void RulerDown(TMouseButton button, double x, double y);
  void RulerMove(double x, double y);
  void RulerUp();
  // The Magnification tool's calibration offset changed by step millimetres during its
  // drag (the mouse wheel: 5 a notch); the ruler is drawn again.
  void MagnificationAdjust(double step);
  void ProtractorDown(TMouseButton button, double x, double y);
  void ProtractorMove(double x, double y);
  void ProtractorUp();
  // What the tools add to every composed frame of the display: the handles of the
  // Select / Move tool, the image frame's handles, the protractor's arms, and the ghosts
  // of the drawings being moved (dotted outlines at their start position).
  void DrawChooserMarkers(const TShapeCanvas& canvas);
  void DrawImageMarkers(const TShapeCanvas& canvas);
  void DrawProtractor(const TShapeCanvas& canvas);
  void DrawMoveGhosts(const TShapeCanvas& canvas);
  // Frees a first protractor arm left by the Protractor.
  void FreeProtractorArms();

  // Image transform and Page Translate (tools_2d_image.cpp).
  void ImageTransDown(TMouseShift shift, double x, double y);
  void ImageTransMove(TMouseShift shift, double x, double y);
  void ImageTransUp(double x, double y);
  void ImageTransCancel();
  // The arrow keys' step of the selected image: the frame's body moves it by (dx, dy),
  // a corner turns it by dTheta degrees about the rotation centre.
  void ImageTransKeyboardMove(double dx, double dy, double dTheta);
  void PageTransDown(TMouseShift shift, double x, double y);
  void PageTransMove(double x, double y);
  void PageTransUp();
  // The Orbit tool moves the selected image ("Object Widget" on and an image selected).
  bool ImageTransformActive();
  // The image transform frame's 13 handles, a frame inset by an eighth of the paint box
  // (0-7 scale handles, 8-11 its corners for turning, 12 the rotation centre).
  void PlaceImageTransMarkers();
  TMarkerExtended* AboveImageMarker(double x, double y);

  TToolSelection Selection;
  bool ToolDragging = false;
  int32_t GestureButton = 0;  // 0 none, 1 left, 2 middle, 3 right
  int32_t ChooserMode = 0;
  // Radius of the Paintbrush in image pixels.
  int32_t BrushSize = 10;

  TFloatPoint RotationPt{};
  // Called whenever SetRotationPt moved the rotation point (the Move 2D window shows it).
  std::function<void()> RotationPtMoved;
  TFloatPoint MoveStartPt{};
  TFloatPoint MoveLastPt{};
  double MoveTotalAngle = 0;
  TRevertList MoveStartSnapshot;
  TRevertList MoveStepSnapshot;
  std::vector<TXRayElement*> MovedGraphics;
  std::optional<std::vector<TXRayElement*>> SavedSelection;
  // Handles of the Select / Move tool: 0 rotation centre, 1-4 translate, 5-8 rotate.
  std::vector<std::unique_ptr<TMarkerExtended>> ChooserMarkers;
  std::vector<std::unique_ptr<TMarkerExtended>> ImageTransMarkers;

  std::unique_ptr<TRulerDoubleArrow> RubberShape;
  double RulerLength = 0;
  double RulerCalibrationOffset = 0;
  std::unique_ptr<TLine> ProtractorArm1;
  std::unique_ptr<TLine> ProtractorArm2;

  int32_t ImageTransHandle = 0;
  std::array<double, 16> ImageTransStartMatrix{};

private:
  TRadiograph* CurrentRadiograph();
  void RestoreSavedSelection(TRadiograph& rad);
  void DrawRubberLabel(const std::string& text, TFloatPoint a, TFloatPoint b);
  void CreateMarkers();

  TToolHost& host_;
  // The record a move drag works on, its selection at the start, the rotation centre and
  // the image and pixel size at the start of an image drag.
  TRadiograph* dragRadiograph_ = nullptr;
  bool curveHandleDrag_ = false;
  TFloatPoint savedRotationPt_{};
  TRawImage* dragImage_ = nullptr;
  TFloatPoint startPixelSize_{};
  bool magnifying_ = false;
};
