/*
 * Keeps a small picture of one specimen's or one group's shape in step with the viewer.
 * DrawPlotHint stores the pick and its texts, renders and schedules a repaint. Wheel and drag
 * handlers first change the viewer's zoom or camera, then call DrawPlotHint again with the stored
 * pick. Render turns the pick into scores and has the viewer's 3D shape view draw them into
 * picture_, which the paint handler copies to the paint box.
 */
#include "stats/widgets/plot/pca_shape_win.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "document/measure/shape_model.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/help_key.h"
#include "platform/bitmap.h"
#include "render/camera_presets.h"
#include "render/render_foundation.h"
#include "stats/shape/pca_view_state.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_form.h"

TPCAShapeWin::TPCAShapeWin(TPCAViewForm& viewer) : TBaseForm(&viewer), viewer_(viewer)
{
  setObjectName("PCAShapeWin");
  setWindowFlag(Qt::Tool);
  setModal(false);
  setWindowTitle(QStringLiteral("Shape"));
  resize(248, 247);
  PanelTop = new QWidget(this);
  PanelTop->setObjectName("PanelTop");
  PanelTop->setFixedHeight(36);
  PlotHintLbl1 = new QLabel(PanelTop);
  PlotHintLbl1->setObjectName("PlotHintLbl1");
  PlotHintLbl1->move(4, 4);
  PlotHintLbl2 = new QLabel(PanelTop);
  PlotHintLbl2->setObjectName("PlotHintLbl2");
  PlotHintLbl2->move(4, 20);
  for (QLabel* l : {PlotHintLbl1, PlotHintLbl2}) {
    l->setMinimumWidth(240);
    l->setForegroundRole(QPalette::ToolTipText);  // the info text colour
  }
  PlotHintPaintBox = new QWidget(this);
  PlotHintPaintBox->setObjectName("PlotHintPaintBox");
  // Qt does not erase the background of an opaque widget, so the paint handler must cover the
  // whole box; picture_ is made at the box's size for this.
  PlotHintPaintBox->setAttribute(Qt::WA_OpaquePaintEvent);
  // The paint box is a plain QWidget, so its painting and mouse handling take place in
  // eventFilter.
  PlotHintPaintBox->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelTop);
  layout->addWidget(PlotHintPaintBox, 1);
  AddHelpKey(this, HelpContext);
}

void TPCAShapeWin::DrawPlotHint(int32_t thePicked, const std::string& t1, const std::string& t2)
{
  // Leaves before anything is stored, so calls made while hidden do not alter the remembered pick.
  if (!isVisible() || !OpenGLReady) return;
  hintPick = thePicked;
  hintText1 = t1;
  hintText2 = t2;
  PlotHintLbl1->setText(thePicked != 0 ? QString::fromStdString(t1) : QString());
  PlotHintLbl2->setText(thePicked != 0 ? QString::fromStdString(t2) : QString());
  Render();
  PlotHintPaintBox->update();
}

void TPCAShapeWin::showEvent(QShowEvent* event)
{
  if (hintSetupPending) {
    WriteLog(LogFileName, "PCAShapeWin - Setup OpenGL - PlotShapeWin");
    // Stays true while OpenGL is not ready, so the next showing logs the setup again.
    hintSetupPending = !OpenGLReady;
  }
  if (!placed_) {
    // The first showing stands centred on the viewer.
    placed_ = true;
    CenterInOwner();
  }
  // Forgets the pick of the previous showing, so a reopened window starts with empty labels and no
  // shape.
  hintPick = 0;
  hintText1.clear();
  hintText2.clear();
  PlotHintLbl1->clear();
  PlotHintLbl2->clear();
  TBaseForm::showEvent(event);
}

void TPCAShapeWin::done(int result)
{
  viewer_.ActionShowHideShapeWin->setChecked(false);
  TBaseForm::done(result);
}

void TPCAShapeWin::wheelEvent(QWheelEvent* event)
{
  // A reference, so the new zoom is written straight into the viewer.
  float& zoom = viewer_.zooms.pcaShapeZoom;
  zoom = WheelShapeZoom(zoom, event->angleDelta().y());
  DrawPlotHint(hintPick, hintText1, hintText2);
  event->accept();
}

void TPCAShapeWin::MouseMove(const QMouseEvent& event)
{
  if (!hintDragging || !viewer_.ShapeView3D) return;
  const QPoint at = event.position().toPoint();
  const int dx = at.x() - hintMouse.x(), dy = at.y() - hintMouse.y();
  if (dx == 0 && dy == 0) return;
  const Qt::MouseButtons b = event.buttons();
  const Qt::KeyboardModifiers k = event.modifiers();
  const int m = std::max(1, std::min(PlotHintPaintBox->width(), PlotHintPaintBox->height()));
  // Buttons are compared exactly: left and right held together count as neither left nor middle.
  // Alt is tested as a bit and holds with other keys too, while Shift and Control must be the sole
  // modifier; Ctrl+Shift sets none of the three last flags.
  const TViewDrag drag =
      ViewDragOf(b == Qt::LeftButton, b == Qt::MiddleButton, (k & Qt::AltModifier) != 0,
                 k == Qt::ShiftModifier, k == Qt::ControlModifier, k == Qt::NoModifier);
  DragViewCamera(viewer_.ShapeView3D->Camera(), drag, dx, dy, m, viewer_.zooms.pcaShapeZoom,
                 kShapeZoomMin, kShapeZoomMax);
  // Each move is measured from the previous one, so the camera gets increments, not the whole
  // distance since the press.
  hintMouse = at;
  DrawPlotHint(hintPick, hintText1, hintText2);
}

bool TPCAShapeWin::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != PlotHintPaintBox) return TBaseForm::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      // Rendered on each paint, so the picture has the right size after a resize.
      Render();
      QPainter painter(PlotHintPaintBox);
      painter.drawImage(0, 0, picture_);
      return true;
    }
    case QEvent::MouseButtonPress:
      hintDragging = true;
      hintMouse = static_cast<QMouseEvent*>(event)->position().toPoint();
      return true;
    case QEvent::MouseMove: MouseMove(*static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonRelease:
      hintDragging = false;
      DrawPlotHint(hintPick, hintText1, hintText2);
      return true;
    default: return TBaseForm::eventFilter(watched, event);
  }
}

void TPCAShapeWin::Render()
{
  // At least one pixel each way, since a QImage of zero width or height is null.
  const int w = std::max(1, PlotHintPaintBox->width()), h = std::max(1, PlotHintPaintBox->height());
  picture_ = QImage(w, h, QImage::Format_ARGB32);
  picture_.fill(Qt::white);
  if (!viewer_.ShapeView3D) return;
  const TXRPCA* m = viewer_.ActivePCA();
  // A negative active index becomes a huge size_t and fails the range check below.
  const auto index = size_t(viewer_.pcaActiveIndex);
  T1DRealVector scores;
  bool shape = false;
  if (m && index < viewer_.pcaDataTables.size()) {
    const TSpecimenTable& table = viewer_.pcaDataTables[index];
    const size_t n = size_t(m->NumOfPCs());
    scores.assign(n, 0.0);
    // Row values 0 and 1 are the size columns; value k + 2 is the score on component k + 1.
    if (hintPick > 0 && size_t(hintPick) <= table.Count()) {
      // Pick 5 reads row 4. With three components and a row of five values, scores 0 to 2 come
      // from row values 2 to 4; a shorter row leaves the remaining scores at zero.
      const T1DRealVector& row = table.PCScoresData[size_t(hintPick) - 1];
      for (size_t k = 0; k < n && k + 2 < row.size(); ++k) scores[k] = row[k + 2];
      shape = true;
    } else if (hintPick < 0) {
      // Pick -1 is group 0 and pick -3 is group 2.
      const int32_t g = -hintPick - 1;
      size_t count = 0;
      for (size_t r = 0; r < table.Count(); ++r) {
        if (r >= table.GroupsData.size() || table.GroupsData[r] != g) continue;
        ++count;
        const T1DRealVector& row = table.PCScoresData[r];
        for (size_t k = 0; k < n && k + 2 < row.size(); ++k) scores[k] += row[k + 2];
      }
      // Sums become means: 2 and 4 over two rows give 3. A group without rows gets zeros instead
      // of a division by zero.
      for (double& s : scores) s = count > 0 ? s / double(count) : 0.0;
      shape = true;
    }
  }
  Bitmap picture;
  try {
    if (!viewer_.ShapeView3D->RenderHint(w, h, shape ? &scores : nullptr, picture)) return;
  } catch (const std::exception&) {
    // The hint keeps its last picture. Not told: it is redrawn with every mouse move.
    return;
  }
  // This QImage constructor only wraps the pixel memory, which belongs to the local picture;
  // copy() gives picture_ its own pixels before that goes away. A row is w * 4 bytes, 992 for a
  // width of 248.
  picture_ = QImage(reinterpret_cast<const uchar*>(picture.Bits()), w, h, w * 4,
                    QImage::Format_ARGB32)
                 .copy();
}
