/*
 * Builds the statistics page of the viewer, runs permutation tests on the active table and model,
 * and shows the outcome as text and as a histogram. The Calculate button has two roles: it starts
 * a run, and while form_.permutationRunning is set it asks that run to stop. A run gathers its
 * settings from the controls, locks them, and works into a local result. Only a run that took
 * place replaces the stored result, so a refused test leaves the earlier one in place.
 */
#include "stats/widgets/viewer/pca_statistics_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "framework/program/long_process.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/widgets/task_message.h"
#include "stats/widgets/viewer/pca_view_form.h"

TPermutationHistogramBox::TPermutationHistogramBox(const TPermutationResult& result, QWidget* parent)
    : QWidget(parent), result_(result)
{
}

// Draws the outline of the permutation counts with vertical marks for the percentiles and the
// observed value. Before a first run there are no statistics and the box stays white.
void TPermutationHistogramBox::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const std::vector<float>& stats = result_.PermutationStats;
  if (stats.empty()) return;
  const TPermutationHistogram h = PermutationHistogram(stats);
  int32_t maxCount = 0;
  for (int32_t c : h.counts) maxCount = std::max(maxCount, c);
  // Logical 10000 x 10000 with the origin at the bottom left.
  const double sx = width() / 10000.0, sy = height() / 10000.0;
  // Maps logical coordinates to pixels and turns y over, since Qt counts it downwards.
  const auto at = [&](double x, double y) { return QPointF(x * sx, height() - y * sy); };
  // The scale makes 200 bins fill the logical width, so each bin takes 50 units: bin 0 ends at x =
  // 50 and bin 199 at 10000. Heights are scaled to 9900 at the fullest bin, which leaves a small
  // margin on top; with a maximum of 60, a count of 30 is drawn at 4950.
  const double s = 10000.0 / (200.0 * h.width);
  QPainterPath line(at(0, 0));
  for (size_t b = 0; b < h.counts.size(); ++b)
    line.lineTo(at(std::round((double(b) + 1) * h.width * s),
                   maxCount > 0 ? std::round(h.counts[b] * 9900.0 / maxCount) : 0));
  p.setPen(Qt::black);
  p.drawPath(line);
  // A value is placed by its distance from h.min, which lies at the left edge. With a minimum of
  // 0.2 and bins 0.01 wide, the scale is 5000, and 1.2 falls at 5000, the middle of the box.
  const auto mark = [&](float value, QColor colour) {
    const double x = std::round((double(value) - h.min) * s);
    p.setPen(colour);
    p.drawLine(at(x, 0), at(x, 10000));
  };
  mark(h.p50, QColor(0, 128, 0));
  mark(h.p5, QColor(0, 255, 0));
  mark(h.p95, QColor(0, 255, 0));
  // Drawn last, so the observed value stays visible where it meets a percentile mark.
  mark(result_.PermutationObserved, QColor(255, 0, 0));
}

// Fills the form's TabStatistics, which must exist by now. The form is the parent of this object,
// so it also deletes it.
TPCAStatisticsPage::TPCAStatisticsPage(TPCAViewForm& form) : QObject(&form), form_(form)
{
  QWidget* page = form.TabStatistics;
  auto* layout = new QVBoxLayout(page);
  StatsPanelTop = Named(new QWidget(page), "StatsPanelTop");
  auto* top = new QHBoxLayout(StatsPanelTop);
  top->setContentsMargins(0, 0, 0, 0);

  TestGB = Named(new QGroupBox(QStringLiteral("Test:"), StatsPanelTop), "TestGB");
  auto* tests = new QGridLayout(TestGB);
  // The test buttons share TestGB as their parent, which makes them exclude one another although
  // they stand under three headings. The two replacement buttons have their own group box and so
  // form a separate choice.
  const auto radio = [&](const char* name, const char* caption) {
    return Named(new QRadioButton(QString::fromUtf8(caption), TestGB), name);
  };
  TestRB1 = radio("TestRB1", "Procrustes distance between group means");
  TestRB5 = radio("TestRB5", "Procrustes distance between group means, paired data");
  TestRB2 = radio("TestRB2", "Goodall's F-test on squared procrustes distances");
  TestRB3 = radio("TestRB3", "Angle (rad) between linear regression vectors");
  TestRB4 = radio("TestRB4", "Variance predicted (%) by regression of PCs on X");
  TestRB1->setChecked(true);
  PCsForAngleCB = Named(new QComboBox(TestGB), "PCsForAngleCB");
  RegressGroupCB = Named(new QComboBox(TestGB), "RegressGroupCB");
  // "All" comes before the ten groups, so the index is one more than the group number;
  // CalcPermuteButClick subtracts it again.
  RegressGroupCB->addItem(QStringLiteral("All"));
  for (int g = 0; g < 10; ++g) RegressGroupCB->addItem(QString::number(g));
  RegressGroupCB->setCurrentIndex(0);
  // r is the next grid row. It is left unchanged until the last widget of a row is added, which
  // keeps a button, its label and its box side by side.
  int r = 0;
  tests->addWidget(new QLabel(QStringLiteral("Compare groups:"), TestGB), r++, 0, 1, 3);
  tests->addWidget(TestRB1, r++, 0, 1, 3);
  tests->addWidget(TestRB2, r++, 0, 1, 3);
  tests->addWidget(TestRB5, r++, 0, 1, 3);
  tests->addWidget(new QLabel(QStringLiteral("Compare trajectories:"), TestGB), r++, 0, 1, 3);
  tests->addWidget(TestRB3, r, 0);
  tests->addWidget(new QLabel(QStringLiteral("Number of dimensions (PCs):"), TestGB), r, 1);
  tests->addWidget(PCsForAngleCB, r++, 2);
  tests->addWidget(new QLabel(QStringLiteral("Multivariate regression:"), TestGB), r++, 0, 1, 3);
  tests->addWidget(TestRB4, r, 0);
  tests->addWidget(new QLabel(QStringLiteral("Group:"), TestGB), r, 1);
  tests->addWidget(RegressGroupCB, r++, 2);
  top->addWidget(TestGB, 1);

  auto* right = new QVBoxLayout;
  auto* groups = new QHBoxLayout;
  GroupACB = Named(new QComboBox(StatsPanelTop), "GroupACB");
  GroupBCB = Named(new QComboBox(StatsPanelTop), "GroupBCB");
  for (int g = 0; g < 10; ++g) {
    GroupACB->addItem(QString::number(g));
    GroupBCB->addItem(QString::number(g));
  }
  GroupACB->setCurrentIndex(0);
  // Starts on group 1 against group 0, so that the first comparison is between two different
  // groups.
  GroupBCB->setCurrentIndex(1);
  groups->addWidget(new QLabel(QStringLiteral("Compare Groups:"), StatsPanelTop));
  groups->addWidget(GroupACB);
  groups->addWidget(GroupBCB);
  right->addLayout(groups);
  SimulationRG = Named(new QGroupBox(QStringLiteral("Permutation:"), StatsPanelTop), "SimulationRG");
  auto* sim = new QHBoxLayout(SimulationRG);
  WithoutReplacementRB = Named(new QRadioButton(QStringLiteral("Without replacement"), SimulationRG),
                               "WithoutReplacementRB");
  WithReplacementRB =
      Named(new QRadioButton(QStringLiteral("With replacement"), SimulationRG), "WithReplacementRB");
  WithoutReplacementRB->setChecked(true);
  sim->addWidget(WithoutReplacementRB);
  sim->addWidget(WithReplacementRB);
  right->addWidget(SimulationRG);
  auto* reps = new QHBoxLayout;
  PermutationsEd = Named(new QLineEdit(QStringLiteral("10000"), StatsPanelTop), "PermutationsEd");
  auto* repsLbl = new QLabel(QStringLiteral(" &Repetitions"), StatsPanelTop);
  repsLbl->setBuddy(PermutationsEd);
  reps->addWidget(repsLbl);
  reps->addWidget(PermutationsEd);
  right->addLayout(reps);
  CalcPermuteBut = Named(new QPushButton(QStringLiteral("Calculate"), StatsPanelTop), "CalcPermuteBut");
  // In a dialog, a push button is an automatic default that Enter can press; this keeps Enter in
  // the repetitions field from starting a run.
  CalcPermuteBut->setAutoDefault(false);
  right->addWidget(CalcPermuteBut);
  right->addStretch();
  top->addLayout(right);
  layout->addWidget(StatsPanelTop);

  PermutePBar = Named(new QProgressBar(page), "PermutePBar");
  PermutePBar->setRange(0, 100);
  PermutePBar->setValue(0);
  layout->addWidget(PermutePBar);
  StatsMemo = Named(new QPlainTextEdit(page), "StatsMemo");
  StatsMemo->setReadOnly(true);
  StatsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StatsMemo->setMaximumHeight(90);
  layout->addWidget(StatsMemo);
  StatsDisplay = Named(new TPermutationHistogramBox(result, page), "StatsDisplay");
  StatsDisplay->setToolTip(QStringLiteral("Light green: 5% and 95%, Green: 50%, Red: original data."));
  layout->addWidget(StatsDisplay, 1);

  // Collects what a run locks, so it must come after the controls above are made. Calculate is
  // left out because it has to stay usable as Cancel, and labels are left out because they take no
  // input.
  for (QWidget* w : StatsPanelTop->findChildren<QWidget*>())
    if (w != CalcPermuteBut && !qobject_cast<QLabel*>(w)) locked_.push_back(w);
  connect(CalcPermuteBut, &QPushButton::clicked, this, [this] { CalcPermuteButClick(); });
  // The number of dimensions shares the handler of the plot's axis boxes.
  connect(PCsForAngleCB, &QComboBox::activated, &form_, [this] { form_.PlotAxesChange(); });
}

// Offers 2 up to K dimensions: K = 4 lists 2, 3 and 4, while K below 2 leaves the box empty. The
// entries must stay consecutive from 2, because a run derives the number from the index.
void TPCAStatisticsPage::FillPCsForAngle(int32_t K)
{
  PCsForAngleCB->clear();
  for (int32_t k = 2; k <= K; ++k) PCsForAngleCB->addItem(QString::number(k));
  if (PCsForAngleCB->count() > 0) PCsForAngleCB->setCurrentIndex(0);
}

// TestRB1 needs no test of its own: it is what remains when none of the others is checked.
TPermutationKind TPCAStatisticsPage::Kind() const
{
  if (TestRB2->isChecked()) return TPermutationKind::GoodallF;
  if (TestRB3->isChecked()) return TPermutationKind::TrajectoryAngle;
  if (TestRB4->isChecked()) return TPermutationKind::VariancePredicted;
  if (TestRB5->isChecked()) return TPermutationKind::PairedMeanDistance;
  return TPermutationKind::MeanDistance;
}

// Locks or frees the page together with the form's model choice and main menu, so that the model
// cannot be switched from there during a run. Each call with true needs one with false on every
// way out.
void TPCAStatisticsPage::SetRunning(bool running)
{
  form_.permutationRunning = running;
  for (QWidget* w : locked_) w->setEnabled(!running);
  form_.PCALbl->setEnabled(!running);
  form_.PCACombo->setEnabled(!running);
  form_.MainMenu->setEnabled(!running);
  CalcPermuteBut->setText(running ? QStringLiteral("Cancel") : QStringLiteral("Calculate"));
}

void TPCAStatisticsPage::CalcPermuteButClick()
{
  if (form_.permutationRunning) {
    // This click arrives while the call that started the run is still working; it only raises the
    // stop flag, and that earlier call unlocks the page when the run returns.
    LongProcessStop = true;
    return;
  }
  TXRPCA* m = form_.ActivePCA();
  TSpecimenTable* table = form_.ActiveTable();
  if (!m || !table || table->Count() == 0) return;
  TPermutationSettings settings;
  settings.kind = Kind();
  settings.groupA = GroupACB->currentIndex();
  settings.groupB = GroupBCB->currentIndex();
  settings.withReplacement = WithReplacementRB->isChecked();
  settings.repetitions = PermutationRepetitions(PermutationsEd->text().toStdString());
  // Turns list positions into values: index 0 means 2 dimensions. For the regression group below,
  // "All" at index 0 becomes -1 and group 3 at index 4 becomes 3.
  settings.pcsForAngle = PCsForAngleCB->currentIndex() + 2;
  settings.regressGroup = RegressGroupCB->currentIndex() - 1;
  // The seed comes from the clock, so repeating a test with the same settings can give slightly
  // different figures.
  settings.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());

  // A test the input rules out leaves the last run's text.
  const QString lastText = StatsMemo->toPlainText();
  PermutePBar->setValue(0);
  StatsMemo->setPlainText(QStringLiteral("No Results"));
  SetRunning(true);
  // The run fills a local result, so result and the histogram drawn from it keep the previous test
  // until this one has succeeded.
  TPermutationResult run;
  try {
    // The gauge, the long-run scope and the wait cursor end with this block, before the controls
    // are freed.
    TProgressBarGauge gauge(PermutePBar);
    const TLongRunScope scope(&form_, &gauge, nullptr, false);
    const TWaitCursor wait;
    // The running count, from the loop that waits for the workers on this thread.
    run = RunPermutationTest(*table, *m, settings, &gauge, [this](int32_t larger, int32_t regroupings) {
      StatsMemo->setPlainText(Q(PermutationCountText(larger, regroupings, ValueFormatSettings)));
    });
  } catch (...) {
    // Without this, an exception would leave the controls locked and the button reading "Cancel".
    SetRunning(false);
    throw;
  }
  SetRunning(false);
  PermutePBar->setValue(0);
  // A test that did not run gets the earlier text back, with a message only when the run supplied
  // one.
  if (!run.ran) {
    StatsMemo->setPlainText(lastText);
    if (!run.message.empty())
      ShowTaskMessage(&form_, Q(run.message), Q(run.detail), tdiNone, tcbClose, tcbClose);
    return;
  }
  // Stored first, because both the summary and the repaint below work from result.
  result = std::move(run);
  QString text;
  for (const std::string& line : PermutationSummary(result, ValueFormatSettings))
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + Q(line);
  StatsMemo->setPlainText(text);
  StatsDisplay->update();
}
