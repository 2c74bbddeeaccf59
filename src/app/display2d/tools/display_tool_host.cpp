/*
 * Stands between the 2D display and its tools: it converts the display's mouse events for TTools2D
 * and gives the tools what they need from the display, the main window and the settings. Each
 * event is stored in lastMouse_, passed on, and followed by SyncToolState, which copies the tool
 * state into the display for its painting. Tools draw moving guides by BeginOverlay, then
 * ShowOverlay, over a copy of the composed frame. The zoom, digitizer and orbit gestures arrive
 * back here with a phase: 0 press, 1 move, 2 release.
 */
#include "app/display2d/tools/display_tool_host.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/display_canvas.h"
#include "app/display2d/display_painting.h"
#include "app/display2d/image_layer.h"
#include "app/display2d/tools/digitizer_tool.h"
#include "app/display2d/tools/ruler_dialogs.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "platform/drawing_graphics.h"

namespace {

// Whatever is neither right nor middle counts as left, including the absence of a button in a
// plain move.
TMouseButton ToolButton(Qt::MouseButton b)
{
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

// Returns the setting itself, not a copy, so that SetPageOrigin writes through it. Layout 1 is the
// text print, 2 the extended analysis, and any other value the tracing print.
std::array<int32_t, 2>& PageSetting(int32_t layout)
{
  if (layout == 1) return PrintSettings.tracingTextPage;
  if (layout == 2) return ExtAnalysisSettings.tracingExtPage;
  return PrintSettings.tracingPage;
}

}  // namespace

TDisplayToolHost::TDisplayToolHost(TDisplay2D& display, TOpenPatients& patients,
                                   const TToolWindowLinks& links)
    : display_(display), patients_(patients), links_(links), tools_(*this)
{
  display_.SetTool(this);
  // The edge search gets its pixels through this callback, which holds this host and so must not
  // outlive it; the digitizer that keeps it is a member.
  TStripSampler sampleImages = [this](Bitmap& strip, double x, double y, double w, double h,
                                      double angle) {
    return display_.DrawBitmapsForEdgelock(strip, x, y, w, h, angle, true, true);
  };
  digitizer_ =
      std::make_unique<TDigitizerTool>(*this, tools_, links_.digitizer, std::move(sampleImages));
  SyncToolState();
}

TDisplayToolHost::~TDisplayToolHost()
{
  // The display holds a plain pointer to this host, which must be cleared before the host is gone.
  display_.SetTool(nullptr);
}

TToolLook TDisplayToolHost::SelectTool(uint8_t tag, bool meshSelected)
{
  const TToolLook look = tools_.Selection.Select(tag, meshSelected);
  if (TToolSelection::FreesProtractorArm(tag)) tools_.FreeProtractorArms();
  SetDisplayCursor(tools_.Selection.Cursor2D());
  SetDisplayHint(look.help2D);
  // Under the mouse already (a tool chosen by its key): the status bar shows it at once.
  QWidget* box = display_.PaintBox();
  if (box->underMouse()) {
    QStatusTipEvent tip(box->statusTip());
    QCoreApplication::sendEvent(box, &tip);
  }
  DrawDisplay();
  return look;
}

// The display paints from this copy, not from the tools, so it is renewed after every mouse event
// and before every redraw asked for here.
void TDisplayToolHost::SyncToolState()
{
  TDisplayToolState& s = display_.ToolState;
  s.tool2D = tools_.Selection.Tool2D;
  s.toolDragging = tools_.ToolDragging;
  s.chooserMode = tools_.ChooserMode;
  s.movingPage = MovingPage();
  s.rotationPt = tools_.RotationPt;
}

TRulerMagnDlg& TDisplayToolHost::MagnificationDialog()
{
  // Made on first use and then kept for later questions.
  if (!magnDlg_) magnDlg_ = std::make_unique<TRulerMagnDlg>(display_.window());
  return *magnDlg_;
}

TToolMouse TDisplayToolHost::Convert(const TDisplayMouse& mouse) const
{
  TToolMouse m;
  m.button = ToolButton(mouse.button);
  m.shift.shift = mouse.shift.testFlag(Qt::ShiftModifier);
  m.shift.ctrl = mouse.shift.testFlag(Qt::ControlModifier);
  m.shift.alt = mouse.shift.testFlag(Qt::AltModifier);
  m.shift.left = mouse.buttons.testFlag(Qt::LeftButton);
  m.shift.right = mouse.buttons.testFlag(Qt::RightButton);
  m.shift.middle = mouse.buttons.testFlag(Qt::MiddleButton);
  m.shift.doubleClick = mouse.doubleClick;
  // Capital X and Y are device pixels in the tool's record, small x and y data units; the
  // display's record holds the data position in its capital X and Y.
  m.X = mouse.deviceX;
  m.Y = mouse.deviceY;
  m.x = mouse.X;
  m.y = mouse.Y;
  return m;
}

void TDisplayToolHost::MouseDown(const TDisplayMouse& mouse)
{
  // Stored before the tools run, because ZoomTool reads it during the call.
  lastMouse_ = mouse;
  tools_.DisplayMouseDown(Convert(mouse));
  SyncToolState();
}

void TDisplayToolHost::MouseMove(const TDisplayMouse& mouse)
{
  lastMouse_ = mouse;
  tools_.DisplayMouseMove(Convert(mouse));
  SyncToolState();
}

void TDisplayToolHost::MouseUp(const TDisplayMouse& mouse)
{
  lastMouse_ = mouse;
  tools_.DisplayMouseUp(Convert(mouse));
  SyncToolState();
}

// A canvas for hit tests only: it carries the scale, by which handle sizes can be judged, but no
// graphics to draw with. The mapping is set first so that the scale is current.
TShapeCanvas TDisplayToolHost::DisplayCanvas()
{
  display_.SetMapping();
  TShapeCanvas c;
  c.logicalPerPixel = display_.Mapping().LogicalPerPixel();
  return c;
}

void TDisplayToolHost::DrawDisplay()
{
  SyncToolState();
  display_.DrawDisplay();
}

void TDisplayToolHost::ComposeNow()
{
  SyncToolState();
  display_.Draw2DDisplay();
}

TShapeCanvas TDisplayToolHost::BeginOverlay()
{
  // The tool draws over the latest composed frame; only a frame of another size than
  // the paint box is composed again first.
  const QWidget* box = display_.PaintBox();
  if (display_.DisplayBitmap().Width() != box->width() ||
      display_.DisplayBitmap().Height() != box->height())
    ComposeNow();
  Bitmap& overlay = display_.OverlayBitmap();
  // Starting again from the composed frame wipes what the previous move drew.
  overlay = display_.DisplayBitmap();
  overlay_ = std::make_unique<TDisplayCanvas>(overlay, display_.Mapping());
  return overlay_->Canvas();
}

void TDisplayToolHost::ShowOverlay()
{
  // While a drag concerns the rotation centre, its mark is drawn last, over whatever the tool has
  // drawn.
  const bool centreDrag = tools_.ToolDragging &&
                          ((tools_.Selection.Tool2D == toolChooser && tools_.ChooserMode == 1) ||
                           (tools_.Selection.Tool2D == toolOrbit && tools_.ImageTransHandle == 13));
  if (overlay_ && centreDrag) {
    const TDisplayMapping& m = display_.Mapping();
    DrawRotationPt(overlay_->Canvas(), tools_.RotationPt, m.ppmm, m.zoom);
  }
  // Ends the canvas handed out by BeginOverlay; a copy of it must not be drawn on after this.
  overlay_.reset();
  display_.BltDisplay(display_.OverlayBitmap());
}

void TDisplayToolHost::ShowDisplayBitmap()
{
  display_.BltDisplay(display_.DisplayBitmap());
}

TFloatPoint TDisplayToolHost::DataToDevice(double x, double y)
{
  display_.SetMapping();
  return display_.Mapping().DataToDevice(x, y);
}

TFloatPoint TDisplayToolHost::DeviceToData(double X, double Y)
{
  display_.SetMapping();
  return display_.Mapping().DeviceToData(X, Y);
}

int32_t TDisplayToolHost::DisplayWidth()
{
  return display_.PaintBox()->width();
}

int32_t TDisplayToolHost::DisplayHeight()
{
  return display_.PaintBox()->height();
}

void TDisplayToolHost::PanDisplay(int32_t dx, int32_t dy)
{
  display_.PanDisplay(dx, dy);
  display_.Draw2DDisplay();
}

double TDisplayToolHost::Zoom2D()
{
  return display_.Zoom2D();
}

// Converts a distance, not a position: subtracting the converted origin removes the scroll offset.
// Design pixels are counted at 96 per inch, so 10 of them are 15 device pixels on a 144 dpi
// display; the division drops any fraction.
TFloatPoint TDisplayToolHost::DesignPixelsToData(int32_t pixels)
{
  const int32_t device = display_.PaintBox()->logicalDpiX() * pixels / 96;
  const TFloatPoint a = DeviceToData(0, 0), b = DeviceToData(device, device);
  return {b.x - a.x, b.y - a.y};
}

double TDisplayToolHost::WindowFontPixels()
{
  const QWidget* window = display_.PaintBox()->window();
  return QFontMetrics(window->font()).height();
}

void TDisplayToolHost::SetStatus(int32_t panel, const std::string& text)
{
  // The panel indexes the array unchecked, so it must be one of the panels status_ has room for.
  // The text is kept here so that Status can return it.
  status_[size_t(panel)] = text;
  links_.window.ShowStatus(panel, text);
}

std::string TDisplayToolHost::Status(int32_t panel)
{
  return status_[size_t(panel)];
}

void TDisplayToolHost::SetDisplayHint(const std::string& hint)
{
  hint_ = hint;
  // The tool's hint belongs in the status bar, so any tooltip on the paint box is emptied.
  display_.PaintBox()->setToolTip({});
  display_.PaintBox()->setStatusTip(LongHint(QString::fromStdString(hint)));
}

void TDisplayToolHost::ShowHintAt(double x, double y, const std::string& text)
{
  const TFloatPoint d = DataToDevice(x, y);
  const QPoint at = display_.PaintBox()->mapToGlobal(QPoint(int(d.x), int(d.y)));
  QToolTip::showText(at, ShortHint(QString::fromStdString(text)), display_.PaintBox());
}

void TDisplayToolHost::SetDisplayCursor(int32_t cursor)
{
  display_.PaintBox()->setCursor(ProgramCursor(cursor));
}

void TDisplayToolHost::PostToConsole(const std::string& text, uint8_t priority)
{
  links_.window.PostToConsole(text, priority);
}

void TDisplayToolHost::DoTheMovement(TMovement& aM, TRadChild& aChild)
{
  links_.window.DoTheMovement(aM, aChild);
}

void TDisplayToolHost::MovementsChanged()
{
  links_.window.MovementsChanged();
}

void TDisplayToolHost::UpdateActions()
{
  links_.window.UpdateActions();
}

bool TDisplayToolHost::AskMagnification(const std::string& measured, double& magnification)
{
  return MagnificationDialog().Execute(QString::fromStdString(measured),
                                       tools_.RulerCalibrationOffset, magnification);
}

void TDisplayToolHost::ShowToolMenu(int32_t x, int32_t y, const std::vector<TXRayElement*>& areas,
                                    bool shift)
{
  QMenu menu(display_.PaintBox());
  menu.setObjectName(QStringLiteral("PopupMenuRightTool"));
  // Drawn like the main window's other menus.
  auto* style = new TMenuStyle;
  // setStyle does not take ownership; as a child of the menu the style is deleted together with
  // it.
  style->setParent(&menu);
  menu.setStyle(style);
  for (TXRayElement* area : areas) {
    // The click handler captures this copy of the name and so does not depend on the element
    // itself.
    const std::string name = area->name;
    menu.addAction(QString::fromStdString(name),
                   [this, name, shift] { tools_.MenuRightToolAreaClick(name, shift); });
  }
  if (!areas.empty()) menu.addSeparator();
  links_.window.AddToolMenuItems(menu);
  // With neither areas nor window items there is nothing to choose, and no empty menu pops up.
  if (menu.isEmpty()) return;
  menu.exec(display_.PaintBox()->mapToGlobal(QPoint(x, y)));
}

// The display's zoom gesture takes its own mouse record, so the event stored by the mouse handler
// is used in place of the converted one.
void TDisplayToolHost::ZoomTool(int32_t phase, const TToolMouse&)
{
  if (phase == 0) display_.ZoomInDown(lastMouse_);
  if (phase == 1) display_.ZoomInMove(lastMouse_);
  if (phase == 2) display_.ZoomInUp(lastMouse_);
}

void TDisplayToolHost::DigitizerTool(int32_t phase, const TToolMouse& m)
{
  if (phase == 0)
    digitizer_->Down(m);
  else if (phase == 1)
    digitizer_->Move(m);
  else
    digitizer_->Up(m);
}

namespace {

// The selected image of the visible current patient while the clip box is shown.
TRawImage* ClipBoxImage(TOpenPatients& patients)
{
  TQXPatient* patient = patients.CurrentPatient;
  if (!ClipBoxVisible || !patient || !patient->Visible) return nullptr;
  return dynamic_cast<TRawImage*>(patient->GetSelectedImage());
}

}  // namespace

void TDisplayToolHost::OrbitTool(int32_t phase, const TToolMouse& m)
{
  // On the 2D display the orbit gesture pans: the grabbed point follows the mouse; on an
  // edge of the shown clip box it moves that edge.
  TRawImage* image = ClipBoxImage(patients_);
  if (phase == 0) {
    orbitPressed_ = true;
    panGrab_ = {m.x, m.y};
    // DragClipEdge measures travel from this point, rounded to whole data units, and from the clip
    // stored below. Working from the press and not from the last move keeps rounding from adding
    // up.
    orbitPress_ = {std::round(m.x), std::round(m.y)};
    clipEdge_ = image ? image->PointInClippingBox(float(m.x), float(m.y)) : 0;
    if (image) clipAtDown_ = image->clip;
    SetDisplayCursor(clipEdge_ != 0 ? crClip3D : crHand);
    return;
  }
  if (phase == 1) {
    if (!orbitPressed_) {
      // Hovering only shows what a press would take.
      clipEdge_ = image ? image->PointInClippingBox(float(m.x), float(m.y)) : 0;
      SetDisplayCursor(clipEdge_ != 0 ? crClip3D : crHand);
      return;
    }
    // Once an edge is grabbed the gesture never turns into a pan, even when the image is no longer
    // there to be clipped.
    if (clipEdge_ != 0) {
      if (image) DragClipEdge(*image, m.x, m.y);
      return;
    }
    // Where the scroll range stops the pan, the grab becomes the point now under the mouse
    // along that axis, so that turning back pans at once.
    const TDisplayNavigation& nav = display_.Navigation();
    // The scroll positions are noted before the pan, so that a move that scrolls nothing costs no
    // redraw.
    const int32_t horz = nav.Horz().position, vert = nav.Vert().position;
    bool overX = false, overY = false;
    display_.SetPanDisplay(panGrab_, m.X, m.Y, overX, overY);
    const TFloatPoint underMouse = display_.Mapping().DeviceToData(m.X, m.Y);
    if (overX) panGrab_.x = underMouse.x;
    if (overY) panGrab_.y = underMouse.y;
    if (nav.Horz().position != horz || nav.Vert().position != vert) display_.DrawDisplay();
    return;
  }
  // On release the grab is dropped and the selected tool's own cursor replaces the hand or clip
  // cursor.
  orbitPressed_ = false;
  clipEdge_ = 0;
  display_.DrawDisplay();
  SetDisplayCursor(tools_.Selection.Cursor2D());
}

// Moves the grabbed edge of the clip to follow the mouse. The clip is held in the image's own
// units, counted from the lower bound of its box, so the mouse's path on the display has to be
// turned into a share of the box's extent.
void TDisplayToolHost::DragClipEdge(TRawImage& image, double x, double y)
{
  if (clipEdge_ < 20 || clipEdge_ > 23) return;
  // Codes 20 and 21 are the lower and upper edge on the first axis, 22 and 23 those on the second:
  // 23 gives axis 1 and isMax true. isMax also picks the row of clip, 0 for lower and 1 for upper.
  const int axis = int(clipEdge_ - 20) / 2;
  const bool isMax = (clipEdge_ - 20) % 2 == 1;
  const auto& bounds = image.boundingCoords;
  // The fraction of the box's extent travelled along the axis as the display shows it.
  auto shown = [&](double value) {
    vectord3 p{0, 0, 0};
    p[size_t(axis)] = value;
    return MatrixTransformPoint3D(p, image.theMatrix);
  };
  // Both ends of the box's axis go through the image's matrix, so a turned or scaled image is
  // dragged along the direction in which it is seen.
  const vectord3 a = shown(bounds[0][size_t(axis)]), b = shown(bounds[1][size_t(axis)]);
  const double ex = b[0] - a[0], ey = b[1] - a[1], e2 = ex * ex + ey * ey;
  // Projects the mouse's path onto that axis. With the axis shown as (100, 0), 25 units to the
  // right give 0.25; at an extent of 200, a lower edge that was at 10 when pressed goes to 60. An
  // axis shown shorter than one unit gives no travel, which avoids dividing by almost nothing.
  const double fa = e2 < 1.0 ? 0.0 : ((x - orbitPress_.x) * ex + (y - orbitPress_.y) * ey) / e2;
  const double extent = bounds[1][size_t(axis)] - bounds[0][size_t(axis)];
  double value = std::nearbyint(clipAtDown_[isMax][size_t(axis)] + fa * extent);
  const double other = image.clip[!isMax][size_t(axis)];
  // An edge stops at the opposite one, so lower never passes upper; the clamp then keeps it within
  // the box.
  value = isMax ? std::max(value, other) : std::min(value, other);
  image.clip[isMax][size_t(axis)] = std::clamp(value, 0.0, extent);
  display_.DrawDisplay();
}

int32_t TDisplayToolHost::MovingPage()
{
  return PageAreaToMove;
}

TFloatPoint TDisplayToolHost::PageOrigin(int32_t layout)
{
  const std::array<int32_t, 2>& o = PageSetting(layout);
  return {double(o[0]), double(o[1])};
}

void TDisplayToolHost::SetPageOrigin(int32_t layout, TFloatPoint origin)
{
  // Settings hold whole data units, so the dragged origin is rounded to the nearest, negative
  // values included.
  PageSetting(layout) = {int32_t(std::lround(origin.x)), int32_t(std::lround(origin.y))};
  // The printer layout carries its own copy of the origins, so the display is told once the
  // setting has changed.
  display_.UpdatePrinterData();
}

void TDisplayToolHost::DrawPageOutlines(const TShapeCanvas& canvas)
{
  const TPrinterLayout& layout = display_.PrinterLayout();
  // Shows the layout the display has kept and does not ask the printer again while painting.
  DrawPage(canvas, layout.printerPresent, layout.pages, ViewSettings.viewPage, MovingPage(),
           ViewSettings.gridColor);
}
