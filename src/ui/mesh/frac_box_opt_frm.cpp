/*
 * Runs the box-counting window from handed-in points to table, plots and fitted dimension. The
 * first showing with fresh points centres them and clears old results; Calculate then turns the
 * controls into settings, prepares the sizes in BoxCounts and has them counted. While that goes
 * on, callbacks refit, refill the table and redraw the active page, so BoxCounts and Fit are the
 * state that everything displayed is derived from. A second click on the button, or closing the
 * window, requests a stop through LongProcessStop. An accepted close releases the points and makes
 * the next showing start over.
 */
#include "ui/mesh/frac_box_opt_frm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/widgets/task_message.h"
#include "render/primitives/draw_settings.h"

namespace {

// Tag 1 marks an input that SetRunning disables during a run; each slider made here gets it.
QSlider* TrackBar(QWidget* parent, const char* name, int lo, int hi, int value)
{
  auto* bar = Named(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(lo, hi);
  bar->setValue(value);
  SetTag(bar, 1);
  return bar;
}

QString F4(double value)
{
  return Q(Format("%.4f", {value}));
}

}  // namespace

TBoxCountPlot::TBoxCountPlot(QWidget* parent, const TFracBoxOptFrm& form)
    : QWidget(parent), form_(form)
{
  // Without the automatic fill, the white Window colour set below would not be painted behind the
  // plot.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void TBoxCountPlot::paintEvent(QPaintEvent*)
{
  std::vector<double> xs, ys;
  form_.PlotPoints(xs, ys);
  if (xs.empty()) return;
  const auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
  const auto [ymin, ymax] = std::minmax_element(ys.begin(), ys.end());
  const double x0 = *xmin, x1 = *xmax, y0 = *ymin, y1 = *ymax;
  // A single point, or equal values along one axis, leaves no range to scale by; the mapping below
  // would divide by zero.
  if (x0 == x1 || y0 == y1) return;
  // Logical 0..1000 both ways, y upward; the data fill 100..900.
  const auto at = [&](double x, double y) {
    // For example, x midway between x0 and x1 gives 0.5 * 800 + 100 = 500, which is pixel 200 in a
    // widget 400 wide. The smallest y gives 100, a tenth of the height above the bottom edge,
    // because widget y runs downward.
    return QPointF((std::nearbyint((x - x0) / (x1 - x0) * 800 + 100)) * width() / 1000.0,
                   height() - std::nearbyint((y - y0) / (y1 - y0) * 800 + 100) * height() / 1000.0);
  };
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto [top, bottom] = form_.SelectedRows();
  for (size_t i = 0; i < xs.size(); ++i) {
    // SelectedRows counts from 1, hence the shift. With nothing selected it gives 0 and -1, a
    // range no row falls in, so all points stay grey.
    const int row = int(i) + 1;
    const QColor colour = row >= top && row <= bottom ? QColor(Qt::red) : QColor(0x80, 0x80, 0x80);
    p.setPen(colour);
    p.setBrush(colour);
    p.drawEllipse(at(xs[i], ys[i]), 3, 3);
  }
  p.setBrush(Qt::NoBrush);
  const TBoxCountFit& fit = form_.Fit;
  // NaN stands for a fit that is not available. The two ends of the x range are enough to draw the
  // straight line.
  if (!std::isnan(fit.FitSlope) && !std::isnan(fit.FitIntercept)) {
    p.setPen(QColor(0, 0, 0xFF));
    p.drawLine(at(x0, fit.FitSlope * x0 + fit.FitIntercept),
               at(x1, fit.FitSlope * x1 + fit.FitIntercept));
  }
  if (!std::isnan(fit.FitQuadA)) {
    p.setPen(Qt::red);
    QPainterPath curve;
    // The parabola is drawn as 100 short segments through 101 points, evaluated at the same log10
    // x values that PlotPoints delivers.
    for (int k = 0; k <= 100; ++k) {
      const double x = x0 + (x1 - x0) * k / 100;
      const QPointF q = at(x, (fit.FitQuadA * x + fit.FitQuadB) * x + fit.FitQuadC);
      if (k == 0)
        curve.moveTo(q);
      else
        curve.lineTo(q);
    }
    p.drawPath(curve);
  }
}

TFracBoxOptFrm::TFracBoxOptFrm(TBoxPlotHost boxPlotHost, QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("FracBoxOptFrm"));
  setWindowTitle(QStringLiteral("Fractal Box Counting"));
  const double nan = std::nan("");
  // Until a fit exists, the NaN values keep the plot from drawing curves and the table from
  // showing an FD value.
  Fit = {nan, nan, nan, nan, nan};

  auto* sizes = new QGridLayout;
  MinSizeEd = Named(new QLineEdit(this), "MinSizeEd");
  MaxSizeEd = Named(new QLineEdit(this), "MaxSizeEd");
  // Tag 1 puts the size fields among the controls locked during a run, when their values have
  // already been read.
  SetTag(MinSizeEd, 1);
  SetTag(MaxSizeEd, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Minimum size:"), this), 0, 0);
  sizes->addWidget(MinSizeEd, 0, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Maximum size:"), this), 1, 0);
  sizes->addWidget(MaxSizeEd, 1, 1);
  SizeModeRG = Named(new QGroupBox(QStringLiteral("Sizes:"), this), "SizeModeRG");
  SetTag(SizeModeRG, 1);
  auto* modes = new QButtonGroup(this);
  new QVBoxLayout(SizeModeRG);
  SizePercentRB = Radio(SizeModeRG, "SizePercentRB", "Percent (%)", modes);
  SizeAbsoluteRB = Radio(SizeModeRG, "SizeAbsoluteRB", "Absolute (mm)", modes);
  SizeAbsoluteRB->setChecked(true);
  sizes->addWidget(SizeModeRG, 0, 2, 2, 1);

  NumBoxesTB = TrackBar(this, "NumBoxesTB", 2, 50, 15);
  NumBoxesTLbl = Named(new QLabel(this), "NumBoxesTLbl");
  sizes->addWidget(new QLabel(QStringLiteral("Number of box sizes:"), this), 2, 0);
  sizes->addWidget(NumBoxesTB, 2, 1);
  sizes->addWidget(NumBoxesTLbl, 2, 2);

  SearchPosGB = Named(new QGroupBox(this), "SearchPosGB");
  auto* search = new QGridLayout(SearchPosGB);
  NumOffsetsTB = TrackBar(SearchPosGB, "NumOffsetsTB", 1, 20, 15);
  NumOffsetsTLbl = Named(new QLabel(SearchPosGB), "NumOffsetsTLbl");
  NumOffsetsRotTB = TrackBar(SearchPosGB, "NumOffsetsRotTB", 1, 100, 45);
  NumOffsetsRotTLbl = Named(new QLabel(SearchPosGB), "NumOffsetsRotTLbl");
  Trans2DCB = Named(new QCheckBox(QStringLiteral("XY direction only (2D)"), SearchPosGB), "Trans2DCB");
  Rot2DCB = Named(new QCheckBox(QStringLiteral("Z axis only (2D)"), SearchPosGB), "Rot2DCB");
  SetTag(Trans2DCB, 1);
  SetTag(Rot2DCB, 1);
  search->addWidget(new QLabel(QStringLiteral("Translation (per axis):"), SearchPosGB), 0, 0);
  search->addWidget(NumOffsetsTB, 0, 1);
  search->addWidget(NumOffsetsTLbl, 0, 2);
  search->addWidget(Trans2DCB, 1, 1);
  search->addWidget(new QLabel(QStringLiteral("Rotation:"), SearchPosGB), 2, 0);
  search->addWidget(NumOffsetsRotTB, 2, 1);
  search->addWidget(NumOffsetsRotTLbl, 2, 2);
  search->addWidget(Rot2DCB, 3, 1);

  StatsEd = Named(new QLineEdit(this), "StatsEd");
  StatsEd->setReadOnly(true);
  StatsEd->setFrame(false);
  // Left without tag 1 on purpose of use: the same button has to stay clickable during a run,
  // since it then cancels.
  ApplyBut = Named(new QPushButton(QStringLiteral("Calculate"), this), "ApplyBut");
  ApplyBut->setDefault(true);
  HelpBut = Named(new QPushButton(QStringLiteral("Help"), this), "HelpBut");
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();
  ResultsMemo = Named(new QPlainTextEdit(this), "ResultsMemo");
  ResultsMemo->setReadOnly(true);

  // Starts with the one row that FillGrid also keeps as its minimum; the four columns are row
  // number, size, count and FD.
  CountsGrid = Named(new QTableWidget(1, 4, this), "CountsGrid");
  CountsGrid->verticalHeader()->hide();
  CountsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CountsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CountsGrid->horizontalHeader()->setStretchLastSection(true);
  CountsGrid->viewport()->setCursor(Qt::CrossCursor);  // the spreadsheet cursor
  LogResultsCB = Named(new QCheckBox(QStringLiteral("Logarithmic Values (log10)"), this), "LogResultsCB");
  CopyBut = Named(new QPushButton(QStringLiteral("Copy"), this), "CopyBut");

  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  TabSheetLogPlot = Named(new QWidget(PgCtrl), "TabSheetLogPlot");
  PaintBoxPlot = Named(new TBoxCountPlot(TabSheetLogPlot, *this), "PaintBoxPlot");
  (new QVBoxLayout(TabSheetLogPlot))->addWidget(PaintBoxPlot);
  PgCtrl->addTab(TabSheetLogPlot, QStringLiteral("Log Plot"));
  TabSheetBoxPlot = Named(new QWidget(PgCtrl), "TabSheetBoxPlot");
  OpenGLPanel3D = new TBoxPlotView(*this, std::move(boxPlotHost), TabSheetBoxPlot);
  auto* boxPage = new QVBoxLayout(TabSheetBoxPlot);
  boxPage->setContentsMargins(0, 0, 0, 0);
  boxPage->addWidget(OpenGLPanel3D);
  PgCtrl->addTab(TabSheetBoxPlot, QStringLiteral("Box Plot"));
  PgCtrl->setCurrentWidget(TabSheetBoxPlot);

  auto* left = new QVBoxLayout;
  left->addLayout(sizes);
  left->addWidget(SearchPosGB);
  left->addWidget(StatsEd);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ApplyBut, 1);
  buttons->addWidget(HelpBut);
  left->addLayout(buttons);
  left->addWidget(ProgressBar1);
  left->addWidget(ResultsMemo);
  auto* tableBar = new QHBoxLayout;
  tableBar->addWidget(LogResultsCB);
  tableBar->addStretch();
  tableBar->addWidget(CopyBut);
  left->addLayout(tableBar);
  left->addWidget(CountsGrid, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addWidget(PgCtrl, 3);
  resize(900, 560);
  setMinimumHeight(441);

  // Connected only after the sliders have their values and the current page is set, so none of
  // these handlers runs during construction. The labels and the title of the search group are
  // therefore first filled in by showEvent.
  connect(NumBoxesTB, &QSlider::valueChanged, this,
          [this](int value) { NumBoxesTLbl->setText(QString::number(value)); });
  for (QSlider* bar : {NumOffsetsTB, NumOffsetsRotTB})
    connect(bar, &QSlider::valueChanged, this, [this] { UpdateSearchPositions(); });
  for (QCheckBox* box : {Trans2DCB, Rot2DCB})
    connect(box, &QCheckBox::clicked, this, [this] { UpdateSearchPositions(); });
  connect(ApplyBut, &QPushButton::clicked, this, [this] { ApplyButClick(); });
  connect(CopyBut, &QPushButton::clicked, this, [this] { CopyButClick(); });
  // The clicked signal reports user action only; code that calls setChecked on this box has to
  // call FillGrid itself.
  connect(LogResultsCB, &QCheckBox::clicked, this, [this] { FillGrid(); });
  connect(CountsGrid, &QTableWidget::itemSelectionChanged, this, [this] { RedrawPlot(); });
  connect(PgCtrl, &QTabWidget::currentChanged, this, [this] { RedrawPlot(); });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  CloseBalloonTipWithWindow(this);
}

// Shows how many grid placements are tried per box size. The defaults of 15 translations and 45
// rotations give 15 * 15 * 15 * 45 = 151875, or 15 * 15 * 45 = 10125 with offsets in XY only. The
// slider limits cap it at 20 * 20 * 20 * 100 = 800000, well within int. Rot2DCB does not change
// the product.
void TFracBoxOptFrm::UpdateSearchPositions()
{
  const int t = NumOffsetsTB->value();
  const int r = NumOffsetsRotTB->value();
  NumOffsetsTLbl->setText(QString::number(t));
  NumOffsetsRotTLbl->setText(QString::number(r));
  SearchPosGB->setTitle(Trans2DCB->isChecked()
                            ? Q(Format("Search positions: %d\u00b2 \u00d7 %d = %d", {t, r, t * t * r}))
                            : Q(Format("Search positions: %d\u00b3 \u00d7 %d = %d",
                                       {t, r, t * t * t * r})));
}

void TFracBoxOptFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Only the first showing after the points were handed in starts afresh.
  if (event->spontaneous() || !freshPoints_) return;
  freshPoints_ = false;
  // Has to precede FillGrid, which then leaves a single numbered but otherwise empty row.
  BoxCounts.clear();
  BoxCountingRunning = false;
  ApplyBut->setText(QStringLiteral("Calculate"));
  SizeGridColumns();
  FillGrid();
  // Only empty fields get a default, so sizes entered at an earlier showing survive.
  if (MinSizeEd->text().isEmpty()) MinSizeEd->setText(Q(Format("%.2f", {5.0})));
  if (MaxSizeEd->text().isEmpty()) MaxSizeEd->setText(Q(Format("%.2f", {25.0})));
  NumBoxesTLbl->setText(QString::number(NumBoxesTB->value()));
  UpdateSearchPositions();
  ResultsMemo->clear();
  // Centring has to come before the redraw at the end, because the box plot's camera looks at the
  // origin. The largest extent is kept for Calculate, which passes it on when deriving the box
  // sizes.
  const vectord3 extent = CentreBoxCountPoints(points);
  largestExtent_ = std::max({extent[0], extent[1], extent[2]});
  StatsEd->setText(Q(Format("Number of discreet points: %d. Extents (mm): %.3f \u00d7 %.3f \u00d7 %.3f",
                            {int(points.size()), float(extent[0] / SceneUnitsPerMM),
                             float(extent[1] / SceneUnitsPerMM), float(extent[2] / SceneUnitsPerMM)})));
  BoxPlotSettings.ViewZoom = float(Zoom3D);
  if (NeedsGLSetup) {
    WriteLog(LogFileName, objectName().toStdString() + " - Setup OpenGL");
    // Stays true when drawing is not available, so the next showing with fresh points tries again.
    NeedsGLSetup = !OpenGLPanel3D->Available();
  }
  PgCtrl->setTabVisible(PgCtrl->indexOf(TabSheetBoxPlot), OpenGLPanel3D->Available());
  RedrawPlot();
}

// With a viewport of 501 pixels and grid lines on, the first column gets 500 / 10 = 50 and the
// others (501 - 50 - 4) / 3 = 149. The last column is set to stretch and takes up what integer
// division leaves over.
void TFracBoxOptFrm::SizeGridColumns()
{
  // The row numbers take a tenth, the three values share the rest.
  const int line = CountsGrid->showGrid() ? 1 : 0;
  const int client = CountsGrid->viewport()->width();
  const int first = (client - line) / 10;
  CountsGrid->setColumnWidth(0, first);
  for (int c = 1; c < 4; ++c) CountsGrid->setColumnWidth(c, (client - first - 4 * line) / 3);
}

// Only the visible page is refreshed; the other catches up when the tab change calls this again.
// The box plot is rendered within the call, while update() merely schedules a paintEvent.
void TFracBoxOptFrm::RedrawPlot()
{
  if (PgCtrl->currentWidget() == TabSheetBoxPlot)
    OpenGLPanel3D->DrawBoxPlot();
  else
    PaintBoxPlot->update();
}

void TFracBoxOptFrm::wheelEvent(QWheelEvent* event)
{
  if (PgCtrl->currentWidget() != TabSheetBoxPlot) {
    TBaseForm::wheelEvent(event);
    return;
  }
  float& zoom = BoxPlotSettings.ViewZoom;
  // A usual wheel notch of 120 scales the zoom by 1 - 120 / 800 = 0.85, so 1000 becomes 850 and
  // the points look larger. A notch back multiplies by 1.15, giving 977.5 rather than 1000. The
  // clamp also catches a single delta of 800 or more, which would make the zoom zero or negative.
  zoom = std::clamp(zoom - float(event->angleDelta().y()) * zoom / 800, BoxPlotZoomMin,
                    BoxPlotZoomMax);
  OpenGLPanel3D->DrawBoxPlot();
  event->accept();
}

void TFracBoxOptFrm::closeEvent(QCloseEvent* event)
{
  // Closing is always allowed; a run under way stops at its next step (it counts a copy of
  // the points).
  if (BoxCountingRunning) {
    BoxCountingRunning = false;
    LongProcessStop = true;
  }
  TBaseForm::closeEvent(event);
  // A close that the base class refuses keeps the points. After an accepted one, shrink_to_fit
  // asks for the memory back, as clear alone keeps the capacity, and freshPoints_ makes the next
  // showing centre and reset again.
  if (event->isAccepted()) {
    points.clear();
    points.shrink_to_fit();
    freshPoints_ = true;
  }
}

// Writes the parsed number to value and accepts it only above zero. Otherwise a balloon points at
// the field, and its title is also kept in lastBalloon.
bool TFracBoxOptFrm::ReadSize(QLineEdit* edit, double& value)
{
  if (TryStrToFloat(edit->text().toStdString(), value) && value > 0) return true;
  lastBalloon = QStringLiteral("Entry is not valid");
  BalloonTip->Show(edit, 2, lastBalloon, QStringLiteral("Enter a number greater than zero."));
  return false;
}

// Switches the whole window between idle and running, so each call with true needs a matching call
// with false on every way out. The table, the logarithm box and the Copy button carry no tag 1
// here and stay usable during a run.
void TFracBoxOptFrm::SetRunning(bool running)
{
  BoxCountingRunning = running;
  EnableControlsWithTag(this, 1, !running);
  ApplyBut->setText(running ? QStringLiteral("Calculating... Click to Cancel")
                            : QStringLiteral("Calculate"));
  ProgressBar1->setVisible(running);
  ProgressBar1->setValue(0);
}

void TFracBoxOptFrm::ApplyButClick()
{
  // This click arrives while an earlier call is still inside RunBoxCounts. It only requests the
  // stop; the earlier call restores the controls and writes the results.
  if (BoxCountingRunning) {
    LongProcessStop = true;
    return;
  }
  if (points.empty()) return;
  TBoxCountSettings settings;
  // The second field is not read when the first is invalid, so one balloon appears at a time.
  if (!ReadSize(MinSizeEd, settings.minSize) || !ReadSize(MaxSizeEd, settings.maxSize)) return;
  // Equal sizes are accepted; only a maximum below the minimum is refused.
  if (settings.maxSize < settings.minSize) {
    ShowTaskMessage(this, QStringLiteral("Minimum size should be smaller or equal to maximum size"),
                    QString(), tdiNone, tcbClose, tcbClose);
    return;
  }
  settings.percent = SizePercentRB->isChecked();
  settings.numSizes = NumBoxesTB->value();
  settings.translations = NumOffsetsTB->value();
  settings.rotations = NumOffsetsRotTB->value();
  settings.planarOffsets = Trans2DCB->isChecked();
  settings.planarRotations = Rot2DCB->isChecked();

  // The sizes are put in the table before counting starts; a row without a positive count shows
  // its size alone.
  BoxCounts = BoxCountSizes(settings, largestExtent_);
  Fit = FitBoxCounts(BoxCounts);
  FillGrid();
  RedrawPlot();
  ResultsMemo->clear();
  // Comes after all the checks, so their early returns cannot leave the window in its running
  // state.
  SetRunning(true);
  std::vector<std::string> failures;
  try {
    // The gauge is declared before the scope that uses it and so outlives it. Both are gone before
    // SetRunning(false), whether the run returns or throws.
    TProgressBarGauge gauge(ProgressBar1);
    const TLongRunScope scope(this, &gauge, nullptr, false);
    // closeEvent can empty points in the middle of the run, so counting from the member itself
    // would lose its data.
    const TVd3Array counted = points;
    // The first callback brings fits, table and plot up to date with BoxCounts; the second appends
    // lines to the memo as the run proceeds.
    RunBoxCounts(
        &gauge, counted, settings, BoxCounts, failures,
        [this] {
          Fit = FitBoxCounts(BoxCounts);
          FillGrid();
          RedrawPlot();
        },
        [this](const std::vector<std::string>& lines) {
          for (const std::string& line : lines) ResultsMemo->appendPlainText(Q(line));
        });
  } catch (...) {
    // Without this, an exception would leave the inputs disabled and the button offering to cancel
    // a run that has ended.
    SetRunning(false);
    throw;
  }
  SetRunning(false);
  // The sizes that failed have left the table and the fits; the memo says why.
  Fit = FitBoxCounts(BoxCounts);
  FillGrid();
  RedrawPlot();
  std::string text;
  for (const std::string& line : failures) text += line + "\n";
  // Replaces the lines appended during the run: the failures come first, then the text for the
  // final fit.
  ResultsMemo->setPlainText(Q(text + BoxCountResultText(Fit)));
}

// Rebuilds all cells from BoxCounts and Fit, so call it after either changes; Fit has to be
// current first, as the FD column depends on it.
void TFracBoxOptFrm::FillGrid()
{
  const bool logs = LogResultsCB->isChecked();
  CountsGrid->setHorizontalHeaderLabels(
      {QString(), logs ? QStringLiteral("log(Size (mm))") : QStringLiteral("Size (mm)"),
       logs ? QStringLiteral("log(Count)") : QStringLiteral("Count"), QStringLiteral("FD")});
  CountsGrid->setRowCount(std::max<int>(int(BoxCounts.size()), 1));
  for (int row = 0; row < CountsGrid->rowCount(); ++row) {
    // The table owns its items and deletes the one replaced. Giving every cell an item, even an
    // empty one, lets the code below and CopyButClick use item() without a null check.
    CountsGrid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    for (int c = 1; c < 4; ++c) CountsGrid->setItem(row, c, new QTableWidgetItem);
  }
  for (size_t i = 0; i < BoxCounts.size(); ++i) {
    const TBoxCount& box = BoxCounts[i];
    const int row = int(i);
    const double mm = box.bsize / SceneUnitsPerMM;
    const double x = std::log10(mm);
    CountsGrid->item(row, 1)->setText(F4(logs ? x : mm));
    // A size without a positive count has no logarithm, so its count and FD cells stay blank.
    if (box.count <= 0) continue;
    CountsGrid->item(row, 2)->setText(logs ? F4(BoxCountLog(box.count)) : QString::number(box.count));
    // FD is the negated slope of the parabola at this size, with x = log10(mm) even when plain
    // values are shown. With A = -0.1, B = -2 and a size of 10 mm, x is 1 and FD is -(-0.2 - 2) =
    // 2.2.
    if (!std::isnan(Fit.FitQuadA))
      CountsGrid->item(row, 3)->setText(F4(-(2 * Fit.FitQuadA * x + Fit.FitQuadB)));
  }
}

// Copies the cells as displayed, logarithms included, without headers or row numbers. Tabs
// separate cells and CR LF separates rows, with none after the last; a blank cell still keeps its
// tab, so the columns stay aligned.
void TFracBoxOptFrm::CopyButClick()
{
  QStringList lines;
  for (int row = 0; row < CountsGrid->rowCount(); ++row) {
    QStringList cells;
    for (int c = 1; c < 4; ++c) cells << CountsGrid->item(row, c)->text();
    lines << cells.join(QLatin1Char('\t'));
  }
  QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

// Appends to both vectors without clearing them, so pass them in empty. They grow in step, and
// sizes with no positive count are left out.
void TFracBoxOptFrm::PlotPoints(std::vector<double>& x, std::vector<double>& y) const
{
  for (const TBoxCount& box : BoxCounts) {
    if (box.count <= 0) continue;
    x.push_back(std::log10(box.bsize / SceneUnitsPerMM));
    y.push_back(BoxCountLog(box.count));
  }
}

std::pair<int, int> TFracBoxOptFrm::SelectedRows() const
{
  const QList<QTableWidgetSelectionRange> ranges = CountsGrid->selectedRanges();
  // An empty interval, so a test of the form top <= row <= bottom fails for any row.
  if (ranges.isEmpty()) return {0, -1};
  // Only the first range is reported; further separate blocks of a multiple selection are ignored.
  // Selecting the third to fifth rows gives 3 and 5.
  return {ranges.front().topRow() + 1, ranges.front().bottomRow() + 1};
}
