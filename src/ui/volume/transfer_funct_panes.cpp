// The two panes of the histogram window: their pictures, their picking passes, the mouse
// in them and the bottom bar's pending window.
#include <QColorDialog>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/vertex_primitives.h"
#include "ui/volume/histogram_pane.h"
#include "ui/volume/histogram_pane_rules.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_widget.h"

namespace {

// Depth range of both panes: every widget (z = its position + 1), its handles and the
// threshold lines above them stay inside.
constexpr double DepthRange = 1000;

// Replaces both matrices instead of multiplying onto them, so nothing left by an earlier draw
// shifts the pane. The picture pass and the picking pass of a pane load a view made by the same
// function, which keeps a pick under what the user sees.
void LoadView(const TPaneView& view)
{
  glViewport(view.vx, view.vy, view.vw, view.vh);
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(view.left, view.right, view.bottom, view.top, -DepthRange, DepthRange);
  ModelViewStack->LoadIdentity();
}

void Blending()
{
  // With the depth test off, draw order alone decides what lies on top, so later draws cover
  // earlier ones. The alpha factors add up instead of mixing: on the opaque background 1 + 0.3 is
  // clamped to 1, so the picture stays opaque.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
}

void Clear()
{
  // Black also matters to the picking passes: an untouched pixel reads back as code 0, which means
  // nothing was hit.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// k is the threshold index, 0 for the primary and 1 for the secondary.
void IsolineColour(const TRawVolume& volume, int k)
{
  const tagRGBTRIPLE& c = volume.isoLinesColors[size_t(k)];
  SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
}

// A filled bar x0..x1 by y0..y1.
void Bar(double x0, double x1, double y0, double y1, double z = 0)
{
  GLDrawVertices(GL_TRIANGLE_STRIP, {{float(x0), float(y0), float(z)},
                                     {float(x1), float(y0), float(z)},
                                     {float(x0), float(y1), float(z)},
                                     {float(x1), float(y1), float(z)}});
}

void Line(double x0, double y0, double x1, double y1, bool dashed)
{
  const TV3Array points{{float(x0), float(y0), 0}, {float(x1), float(y1), 0}};
  if (dashed)
    GLDrawDashedVertices(GL_LINES, points);
  else
    GLDrawVertices(GL_LINES, points);
}

// The upper pane's secondary threshold: dashed, 1.5 histogram cells wide.
void WideDashedLine(double x, double y0, double y1)
{
  TGraphicInfo pen;
  pen.penWidth = 1.5f;
  pen.penDashStyle = DashStyleDash;
  pen.penDashFactor = 1.0f;
  GLDrawStyledPolyline({{float(x), float(y0), 0}, {float(x), float(y1), 0}}, pen, {0, 0, 1}, false);
}

// Turns a pixel back into its pick code: red is the low byte, green the middle and blue the high
// one. The pixel 0xFF010203 gives 0x030201 = 197121, the alpha being dropped. A point outside the
// picture, or an empty picture, gives 0.
int32_t CodeOf(const Bitmap& picture, int X, int Y)
{
  if (X < 0 || Y < 0 || X >= picture.Width() || Y >= picture.Height()) return 0;
  const uint32_t p = picture.Pixel(X, Y);
  return int32_t(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

// Runs a picking draw with its pass switched on.
class TPickingScope {
public:
  TPickingScope() { DrawPass.PickingPass = true; }
  // Writes false, not the earlier value, so scopes must not be nested: the inner one would end the
  // pass for the outer one too.
  ~TPickingScope() { DrawPass.PickingPass = false; }
  TPickingScope(const TPickingScope&) = delete;
  TPickingScope& operator=(const TPickingScope&) = delete;
};

// Puts a key light in place for a scope.
class TKeyLightScope {
public:
  // saved_ takes the old light in the initialiser, before the body overwrites the shared vector.
  explicit TKeyLightScope(const vector4& light) : saved_(KeyLightVector) { KeyLightVector = light; }
  ~TKeyLightScope() { KeyLightVector = saved_; }
  TKeyLightScope(const TKeyLightScope&) = delete;
  TKeyLightScope& operator=(const TKeyLightScope&) = delete;

private:
  vector4 saved_;
};

Qt::CursorShape ShapeOf(int32_t cursor)
{
  switch (cursor) {
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSmallMover:
    case crMover: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// Null for any index outside the list, including the -1 of "no selection", so callers can pass a
// picked index unchecked. The list keeps ownership; the pointer is good only until that widget is
// removed.
TTransferWidget* WidgetAt(int32_t p)
{
  return p >= 0 && size_t(p) < TransferWidgets.size() ? TransferWidgets[size_t(p)].get() : nullptr;
}

}  // namespace

void TTransferFunctDlg::EditColour(tagRGBTRIPLE& colour)
{
  // Without a shared dialog the colour stays as it is, just as after a cancel.
  if (!SharedColorDialog) return;
  SharedColorDialog->setCurrentColor(QColor(colour.rgbtRed, colour.rgbtGreen, colour.rgbtBlue));
  if (SharedColorDialog->exec() != QDialog::Accepted) return;
  const QColor c = SharedColorDialog->currentColor();
  colour.rgbtRed = uint8_t(c.red());
  colour.rgbtGreen = uint8_t(c.green());
  colour.rgbtBlue = uint8_t(c.blue());
}

void TTransferFunctDlg::SetupOpenGL()
{
  // FNeedSetup stays true while the renderer is not ready, so the next paint or pick tries again;
  // the log line is written only on success.
  if (!links_.RendererReady()) return;
  WriteLog(LogFileName, objectName().toStdString() + " - Setup OpenGL");
  FNeedSetup = false;
}

// Renders the whole pane into its picture, then asks the pane to repaint. Histogram, frame,
// widgets and thresholds are drawn in this order because each must cover the one before it.
void TTransferFunctDlg::RepaintOpenGLUpper()
{
  if (!isVisible()) return;
  if (FNeedSetup) SetupOpenGL();
  TRawVolume* volume = SelectedVolume();
  // A collapsed splitter pane can be 0 pixels wide or high; at least 1 keeps the view and the
  // target from having no extent.
  const int w = std::max(OpenGLPBUpper->width(), 1), h = std::max(OpenGLPBUpper->height(), 1);
  const TPaneView view = UpperPaneView(w, h);
  const bool drawn = links_.RenderPane(
      w, h, false,
      [&] {
        // The handles are lit from the viewer's side of the pane.
        const TKeyLightScope light({0, 0, 1, 1});
        Clear();
        LoadView(view);
        Blending();
        if (volume)
          volume->DrawHistogram(ShowIntensityHistogram, ShowGradientHistogram,
                                LogarithmicHistograms);
        SetCurrentColor4f(0, 1, 1, 1);
        // The frame runs one unit outside the cells 0..255, so it does not cover the outermost
        // ones.
        GLDrawVertices(GL_LINE_LOOP, {{-1, -1, 0}, {256, -1, 0}, {256, 256, 0}, {-1, 256, 0}});
        for (size_t i = 0; i < TransferWidgets.size(); ++i) {
          TTransferWidget& widget = *TransferWidgets[i];
          // Selection and index belong to the window and the list order, so they are written into
          // each widget before every draw. With selWidgIdx at -1 no widget matches and all are
          // drawn unselected.
          widget.selected = int32_t(i) == selWidgIdx;
          widget.drawOutlineOnly = DrawWidgetOutlinesOnly;
          widget.index = int32_t(i) + 1;
          widget.Draw();
        }
        if (volume)
          for (int k = 0; k < 2; ++k) {
            IsolineColour(*volume, k);
            // The x axis here counts histogram cells, so the threshold goes through ThresholdClass
            // first; the lower pane uses the threshold value directly.
            const double x = ThresholdClass(*volume, k);
            if (k == 0)
              Line(x, -1, x, 255, false);
            else
              WideDashedLine(x, -1, 255);
          }
        // Blending() switched the depth test off in a context shared with the rest of the program,
        // so it is switched on again here.
        glEnable(GL_DEPTH_TEST);
      },
      OpenGLPBUpper->picture);
  // An empty picture replaces the old one, so a failed draw does not leave an outdated histogram
  // on show.
  if (!drawn) OpenGLPBUpper->picture = Bitmap();
  OpenGLPBUpper->update();
}

// Here x is the voxel value and the bars stand from 0 to 100. The veils and bounds show the
// pending window (tempwinMin, tempwinMax), not the one in force.
void TTransferFunctDlg::RepaintOpenGLLower()
{
  if (!isVisible()) return;
  if (FNeedSetup) SetupOpenGL();
  TRawVolume* volume = SelectedVolume();
  const int w = std::max(OpenGLPBLower->width(), 1), h = std::max(OpenGLPBLower->height(), 1);
  const TPaneView view = LowerPaneView(volume, w, h);
  const bool drawn = links_.RenderPane(
      w, h, false,
      [&] {
        Clear();
        LoadView(view);
        Blending();
        // A volume with one single value has no range to spread over the pane, so only the black
        // background is drawn.
        if (volume && volume->globalMax != volume->globalMin) {
          volume->Draw1DHistogram();
          // Two pixels in voxel values, which keeps the bars 4 pixels wide at any range: with 1000
          // values over 500 pixels d is 4, and a bar covers 8 values.
          const double d = PaneUnitsOfPixels(view, 2);
          SetCurrentColor4f(1, 1, 1, 0.7f);
          Bar(volume->tempwinMin - d, volume->tempwinMin + d, 0, 100);
          Bar(volume->tempwinMax - d, volume->tempwinMax + d, 0, 100);
          // The fainter veils cover the values that the pending window leaves out on either side.
          SetCurrentColor4f(1, 1, 1, 0.3f);
          Bar(volume->globalMin, volume->tempwinMin, 0, 100);
          Bar(volume->tempwinMax, volume->globalMax, 0, 100);
          for (int k = 0; k < 2; ++k) {
            IsolineColour(*volume, k);
            const double x = volume->volThresholds[size_t(k)];
            Line(x, 0, x, 100, k == 1);
          }
        }
        glEnable(GL_DEPTH_TEST);
      },
      OpenGLPBLower->picture);
  if (!drawn) OpenGLPBLower->picture = Bitmap();
  OpenGLPBLower->update();
}

// Draws the pane again with a code as the colour of each part and reads the one pixel under the
// mouse. This costs a full off-screen render per call, and UpperMouseMove makes one for every move
// without a pressed button.
int32_t TTransferFunctDlg::SelectPaintUpper(int X, int Y)
{
  if (!isVisible()) return 0;
  if (FNeedSetup) SetupOpenGL();
  TRawVolume* volume = SelectedVolume();
  const int w = std::max(OpenGLPBUpper->width(), 1), h = std::max(OpenGLPBUpper->height(), 1);
  const TPaneView view = UpperPaneView(w, h);
  Bitmap picture;
  const bool drawn = links_.RenderPane(
      w, h, true,
      [&] {
        LoadView(view);
        glDisable(GL_DEPTH_TEST);
        // Blending would mix two codes into a third that names some other part.
        glDisable(GL_BLEND);
        Clear();
        // Declared after the clear and alive to the end of the lambda, so every draw below runs in
        // the picking pass and the flag is reset even on an exception.
        const TPickingScope picking;
        for (size_t i = 0; i < TransferWidgets.size(); ++i) {
          TTransferWidget& widget = *TransferWidgets[i];
          widget.selected = int32_t(i) == selWidgIdx;
          widget.index = int32_t(i) + 1;
          widget.Draw();
        }
        if (volume) {
          // Four pixels wide, above every widget.
          const double d = PaneUnitsOfPixels(view, 2), z = double(TransferWidgets.size() + 1);
          for (int k = 0; k < 2; ++k) {
            // The thresholds take codes 1 and 2; widget codes start at 256, so the two kinds
            // cannot be confused.
            SetPickColor(k + 1);
            const double x = ThresholdClass(*volume, k);
            Bar(x - d, x + d, -1, 255, z);
          }
        }
        glEnable(GL_DEPTH_TEST);
      },
      picture);
  return drawn ? CodeOf(picture, X, Y) : 0;
}

int32_t TTransferFunctDlg::SelectPaintLower(int X, int Y)
{
  if (!isVisible()) return 0;
  if (FNeedSetup) SetupOpenGL();
  TRawVolume* volume = SelectedVolume();
  // Because of this return, a code other than 0 from the lower pane implies a selected volume.
  if (!volume) return 0;
  const int w = std::max(OpenGLPBLower->width(), 1), h = std::max(OpenGLPBLower->height(), 1);
  const TPaneView view = LowerPaneView(volume, w, h);
  Bitmap picture;
  const bool drawn = links_.RenderPane(
      w, h, true,
      [&] {
        LoadView(view);
        glDisable(GL_BLEND);
        Clear();
        glDisable(GL_DEPTH_TEST);
        const TPickingScope picking;
        // The grab area is 10 pixels wide, more than the 4 of the drawn bars, which makes the thin
        // lines easier to hit.
        const double d = PaneUnitsOfPixels(view, 5);
        // The order settles overlaps, as later bars overwrite earlier ones: the secondary
        // threshold wins over the primary, and both win over the window bounds. A threshold lying
        // on a bound is therefore picked first.
        const std::pair<int32_t, double> bars[] = {{PickWindowMin, volume->tempwinMin},
                                                   {PickWindowMax, volume->tempwinMax},
                                                   {PickPrimary, volume->volThresholds[0]},
                                                   {PickSecondary, volume->volThresholds[1]}};
        for (const auto& [code, v] : bars) {
          SetPickColor(code);
          Bar(v - d, v + d, 0, 100);
        }
        glEnable(GL_DEPTH_TEST);
      },
      picture);
  return drawn ? CodeOf(picture, X, Y) : 0;
}

// code is a pick code, 1 or 2, and the threshold index is one less. On cancel nothing is redrawn.
void TTransferFunctDlg::AfterThresholdDialog(TRawVolume& volume, int32_t code)
{
  if (!links_.EditThreshold(volume, code - 1)) return;
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
  links_.UpdateActions();
  links_.DrawDisplayConditional(dcpIsovalue, code - 1);
}

// Without a pressed button this only picks and sets cursor and hint; with one it drags whatever
// UpperMouseDown picked. curWidgIdx, lastPx, lastPy and paneMouseDown are shared by both panes, so
// only one drag can run at a time.
void TTransferFunctDlg::UpperMouseMove(int X, int Y, const QPoint& global)
{
  TRawVolume* volume = SelectedVolume();
  if (!paneMouseDown) {
    OpenGLPBUpper->setCursor(Qt::ArrowCursor);
    curWidgIdx = SelectPaintUpper(X, Y);
    if (curWidgIdx == 0) return;
    if ((curWidgIdx == PickPrimary || curWidgIdx == PickSecondary) && volume) {
      OpenGLPBUpper->setCursor(Qt::SplitHCursor);
      QToolTip::showText(global,
                         QString::number(volume->RealValue(volume->volThresholds[size_t(curWidgIdx - 1)])),
                         OpenGLPBUpper);
    } else if (TTransferWidget* widget = WidgetAt(PickedWidget(curWidgIdx))) {
      OpenGLPBUpper->setCursor(ShapeOf(widget->Cursor(PickedSubPart(curWidgIdx))));
    }
    return;
  }
  if (curWidgIdx == 0) return;
  // Changes X and Y in place from pixels to pane units. Picking needs pixels, so it has to come
  // before this.
  UnProjectPanePoint(UpperPaneView(OpenGLPBUpper->width(), OpenGLPBUpper->height()),
                     OpenGLPBUpper->height(), X, Y);
  // Asks for a widget first, which relies on PickedWidget giving an index outside the list for the
  // threshold codes 1 and 2.
  if (TTransferWidget* widget = WidgetAt(PickedWidget(curWidgIdx))) {
    widget->Drag(X - lastPx, Y - lastPy);
  } else if (volume && (curWidgIdx == PickPrimary || curWidgIdx == PickSecondary)) {
    const int32_t shown = DragThresholdByCells(*volume, curWidgIdx - 1, X - lastPx);
    QToolTip::showText(global, QString::number(volume->RealValue(shown)), OpenGLPBUpper);
    links_.DrawDisplayConditional(dcpIsovalue, curWidgIdx - 1);
  }
  // Each move is measured from the previous one: pressed at 100 and moved to 103 and 105, the
  // steps are 3 and 2.
  lastPx = X;
  lastPy = Y;
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
}

void TTransferFunctDlg::UpperMouseDown(Qt::MouseButton button, int X, int Y, const QPoint& global)
{
  curWidgIdx = SelectPaintUpper(X, Y);
  OpenGLPBUpper->setCursor(Qt::ArrowCursor);
  TRawVolume* volume = SelectedVolume();
  // A right press returns before paneMouseDown is set, so it starts no drag and its release does
  // nothing.
  if (button == Qt::RightButton) {
    if ((curWidgIdx == PickPrimary || curWidgIdx == PickSecondary) && volume) {
      AfterThresholdDialog(*volume, curWidgIdx);
    } else if (curWidgIdx >= 256) {
      // Kept in fields because popup() returns at once and the chosen command runs later, when
      // curWidgIdx may already have changed.
      popupWidgetIndex = PickedWidget(curWidgIdx);
      popupSubPart = PickedSubPart(curWidgIdx);
      const TTransferWidget* widget = WidgetAt(popupWidgetIndex);
      // On a twtOneD widget sub-parts 100 to 149 open the colour menu and 150 to 199 the alpha
      // menu; 152 gives the alpha menu, 200 none.
      if (widget && widget->kind == twtOneD && popupSubPart >= 100 && popupSubPart <= 149)
        PopupMenuMultiColor->popup(global);
      else if (widget && widget->kind == twtOneD && popupSubPart >= 150 && popupSubPart <= 199)
        PopupMenuMultiAlpha->popup(global);
    }
    return;
  }
  if (curWidgIdx == PickPrimary || curWidgIdx == PickSecondary) {
    OpenGLPBUpper->setCursor(Qt::SplitHCursor);
  } else {
    // Only a press outside the thresholds changes the selection, so dragging a threshold keeps the
    // selected widget.
    selWidgIdx = PickedWidget(curWidgIdx);
    if (TTransferWidget* widget = WidgetAt(selWidgIdx)) {
      widget->SetDragMode(PickedSubPart(curWidgIdx));
      OpenGLPBUpper->setCursor(ShapeOf(widget->Cursor(PickedSubPart(curWidgIdx))));
    }
  }
  // Set even when nothing was hit: the moves then return at code 0, but the release still
  // refreshes actions and display.
  paneMouseDown = true;
  UnProjectPanePoint(UpperPaneView(OpenGLPBUpper->width(), OpenGLPBUpper->height()),
                     OpenGLPBUpper->height(), X, Y);
  lastPx = X;
  lastPy = Y;
  RepaintOpenGLUpper();
}

void TTransferFunctDlg::UpperMouseUp()
{
  if (!paneMouseDown) return;
  // Cleared before the colour dialog opens, since its event loop could deliver mouse moves that
  // would otherwise count as a drag.
  paneMouseDown = false;
  // Null for a threshold or empty space, so the auto-apply step follows only work on a widget.
  if (TTransferWidget* widget = curWidgIdx >= 256 ? WidgetAt(PickedWidget(curWidgIdx)) : nullptr) {
    if (widget->dragMode == 6) EditColour(widget->color);
    if (widget->dragMode == 17) EditColour(widget->secondColor);
    RepaintOpenGLUpper();
    RepaintOpenGLLower();
    AutoApplyStep();
  } else {
    RepaintOpenGLUpper();
    RepaintOpenGLLower();
  }
  links_.UpdateActions();
  UpdateActionsAndMenus();
  links_.DrawDisplay();
}

void TTransferFunctDlg::LowerMouseMove(int X, int Y)
{
  TRawVolume* volume = SelectedVolume();
  OpenGLPBLower->setCursor(Qt::ArrowCursor);
  if (!paneMouseDown) {
    curWidgIdx = SelectPaintLower(X, Y);
    if (curWidgIdx != 0) OpenGLPBLower->setCursor(Qt::SplitHCursor);
    return;
  }
  if (curWidgIdx == 0 || !volume) return;
  UnProjectPanePoint(LowerPaneView(volume, OpenGLPBLower->width(), OpenGLPBLower->height()),
                     OpenGLPBLower->height(), X, Y);
  const int32_t dx = X - lastPx;
  switch (curWidgIdx) {
    case PickPrimary:
    case PickSecondary:
      // One pane unit is one voxel value here, so the threshold moves by values; the upper pane
      // moves it by cells.
      DragThresholdByValues(*volume, curWidgIdx - 1, dx);
      links_.DrawDisplayConditional(dcpIsovalue, curWidgIdx - 1);
      break;
    case PickWindowMin:
      // Moves only the pending bound. The volume's own window stays until ApplyMinMaxButClick, and
      // the dirty flag enables that button.
      SetPendingWindowMin(*volume, volume->tempwinMin + dx);
      volume->dirtyWinMinMax = true;
      break;
    case PickWindowMax:
      SetPendingWindowMax(*volume, volume->tempwinMax + dx);
      volume->dirtyWinMinMax = true;
      break;
    default: break;
  }
  ShowPendingWindow();
  ApplyMinMaxBut->setEnabled(volume->dirtyWinMinMax);
  lastPx = X;
  lastPy = Y;
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
}

void TTransferFunctDlg::LowerMouseDown(Qt::MouseButton button, int X, int Y)
{
  OpenGLPBLower->setCursor(Qt::ArrowCursor);
  curWidgIdx = SelectPaintLower(X, Y);
  // Unlike in the upper pane, a press on nothing starts no drag, so LowerMouseUp returns at once.
  if (curWidgIdx == 0) return;
  TRawVolume* volume = SelectedVolume();
  if (button == Qt::RightButton) {
    if (volume && (curWidgIdx == PickPrimary || curWidgIdx == PickSecondary))
      AfterThresholdDialog(*volume, curWidgIdx);
    return;
  }
  OpenGLPBLower->setCursor(Qt::SplitHCursor);
  paneMouseDown = true;
  UnProjectPanePoint(LowerPaneView(volume, OpenGLPBLower->width(), OpenGLPBLower->height()),
                     OpenGLPBLower->height(), X, Y);
  lastPx = X;
  lastPy = Y;
  RepaintOpenGLLower();
}

void TTransferFunctDlg::LowerMouseUp()
{
  if (!paneMouseDown) return;
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
  paneMouseDown = false;
  OpenGLPBLower->setCursor(Qt::SplitHCursor);
  links_.UpdateActions();
  links_.DrawDisplay();
}

void TTransferFunctDlg::WinMinMaxUDClick(bool maxBound, int step)
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  if (maxBound)
    SetPendingWindowMax(*volume, volume->tempwinMax + step);
  else
    SetPendingWindowMin(*volume, volume->tempwinMin + step);
  ShowPendingWindow();
  // Only the lower pane shows the pending window, so the upper one needs no redraw.
  RepaintOpenGLLower();
  volume->dirtyWinMinMax = true;
  ApplyMinMaxBut->setEnabled(true);
}

void TTransferFunctDlg::ApplyMinMaxButClick()
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  {
    // The inner block ends the wait cursor before the panes are redrawn.
    const TWaitCursor wait;
    // The new bounds must be in the volume before its lookup, histogram and table are computed
    // again.
    volume->winMin = volume->tempwinMin;
    volume->winMax = volume->tempwinMax;
    volume->CalcWin16LookUp();
    // The task holds a bare pointer, so the volume must outlive the calculation on the other
    // thread.
    RunLongProcess(
        [volume](TLongProcessStruct& s) { volume->CalculateHistogramForTransferFunct(s.gauge); },
        {}, {.message = " Calculating histogram... ", .butCaption = "", .offThread = true});
    volume->FillLUT();
  }
  RepaintOpenGLLower();
  RepaintOpenGLUpper();
  // Pending and applied window are equal now, so there is nothing left to apply.
  volume->dirtyWinMinMax = false;
  ApplyMinMaxBut->setEnabled(false);
  ShowPendingWindow();
  links_.UpdateActions();
  links_.DrawDisplayConditional(dcpHistoRecalc, 0);
}
