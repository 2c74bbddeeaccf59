#include "stats/widgets/plot/pca_shape_win.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "document/measure/shape_model.h"
#include "stats/widgets/viewer/pca_view_form.h"

TPCAShapeWin::TPCAShapeWin(TPCAViewForm& viewer)
    : QWidget(&viewer, Qt::Tool), viewer_(viewer)
{
  setObjectName("PCAShapeWin");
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
  for (QLabel* l : {PlotHintLbl1, PlotHintLbl2}) l->setMinimumWidth(240);
  PlotHintPaintBox = new QWidget(this);
  PlotHintPaintBox->setObjectName("PlotHintPaintBox");
  PlotHintPaintBox->setAttribute(Qt::WA_OpaquePaintEvent);
  PlotHintPaintBox->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelTop);
  layout->addWidget(PlotHintPaintBox, 1);
}

void TPCAShapeWin::DrawPlotHint(int32_t thePicked, const std::string& t1, const std::string& t2)
{
  if (!isVisible()) return;
  hintPick = thePicked;
  hintText1 = t1;
  hintText2 = t2;
  PlotHintLbl1->setText(thePicked != 0 ? QString::fromStdString(t1) : QString());
  PlotHintLbl2->setText(thePicked != 0 ? QString::fromStdString(t2) : QString());
  PlotHintPaintBox->update();
}

void TPCAShapeWin::showEvent(QShowEvent* event)
{
  hintPick = 0;
  hintText1.clear();
  hintText2.clear();
  PlotHintLbl1->clear();
  PlotHintLbl2->clear();
  QWidget::showEvent(event);
}

void TPCAShapeWin::closeEvent(QCloseEvent* event)
{
  viewer_.ActionShowHideShapeWin->setChecked(false);
  QWidget::closeEvent(event);
}

void TPCAShapeWin::wheelEvent(QWheelEvent* event)
{
  int32_t& extent = viewer_.zooms.pcaHalfExtent;
  const double next = extent - event->angleDelta().y() * double(extent) / 800;
  extent = int32_t(std::clamp(next, 100.0, 5000.0));
  PlotHintPaintBox->update();
  event->accept();
}

bool TPCAShapeWin::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == PlotHintPaintBox && event->type() == QEvent::Paint) {
    Paint();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TPCAShapeWin::Paint()
{
  QPainter painter(PlotHintPaintBox);
  painter.fillRect(PlotHintPaintBox->rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  viewer_.SetMapping(painter, PlotHintPaintBox->width(), PlotHintPaintBox->height());
  const TXRPCA* m = viewer_.ActivePCA();
  const auto index = size_t(viewer_.pcaActiveIndex);
  if (!m || index >= viewer_.pcaDataTables.size()) {
    viewer_.DrawHintShape(painter, nullptr);
    return;
  }
  const TSpecimenTable& table = viewer_.pcaDataTables[index];
  const size_t n = size_t(m->NumOfPCs());
  T1DRealVector scores(n, 0.0);
  // Row values 0 and 1 are the size columns; value k + 2 is the score on component k + 1.
  if (hintPick > 0 && size_t(hintPick) <= table.Count()) {
    const T1DRealVector& row = table.PCScoresData[size_t(hintPick) - 1];
    for (size_t k = 0; k < n && k + 2 < row.size(); ++k) scores[k] = row[k + 2];
  } else if (hintPick < 0) {
    const int32_t g = -hintPick - 1;
    size_t count = 0;
    for (size_t r = 0; r < table.Count(); ++r) {
      if (r >= table.GroupsData.size() || table.GroupsData[r] != g) continue;
      ++count;
      const T1DRealVector& row = table.PCScoresData[r];
      for (size_t k = 0; k < n && k + 2 < row.size(); ++k) scores[k] += row[k + 2];
    }
    for (double& s : scores) s = count > 0 ? s / double(count) : 0.0;
  } else {
    viewer_.DrawHintShape(painter, nullptr);
    return;
  }
  viewer_.DrawHintShape(painter, &scores);
}
