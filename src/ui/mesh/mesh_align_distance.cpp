// The distance page: distances from every source vertex to the target's surface on
// worker threads, their statistics, histogram and colour maps, the texture or vertex
// attributes made from them, and their copies on the clipboard.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "framework/program/long_run.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "image/widgets/colour_map_list.h"
#include "mesh/compare/distance_thread.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/texture/distance_texture.h"
#include "ui/mesh/mesh_align_frm.h"

namespace {

// Measures the distance from source vertices to a target mesh and presents the result as numbers,
// histogram, texture, attributes or clipboard text. A calculation fills VertexDistances and notes
// its mesh in DistanceMesh; the two belong together, and the texture and attribute commands refuse
// any other mesh. Values of MissingDistance or more stand for vertices not computed. New distances
// and new limits both go through UpdateDistanceStatistics, which rebuilds counts, areas and texts
// from Histo.low and Histo.high. The colour map lives in DistanceLUT, shared by histogram, bar,
// texture and copied bitmap. BuildDistancePage has to run first, since the other methods use its
// controls.
constexpr int StartColourMap = 7;
constexpr const char* CalculateCaption = "Calculate";

// Values of the clipboard: up to 15 significant digits in the user's number format.
QString General(double value)
{
  return Q(FloatToStr(value, DefaultLocaleFormatSettings()));
}

// A colour map of the list: its bar for the drawn items, and as the icon the closed list
// shows beside the name.
void AddColourMapItem(QComboBox* list, const TLutArray& lut, const QString& name)
{
  const QImage bar = ColorMapImage(lut);
  list->addItem(QIcon(QPixmap::fromImage(bar.scaled(64, 12))), name, bar);
}

}  // namespace

// Creates the controls of the page, connects them and sets a first range. Initial check marks are
// set before the connections are made, so they start no handler.
void TMeshAlignFrm::BuildDistancePage(QWidget* page)
{
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  CalcDistancesBut =
      Named(new QPushButton(QString::fromLatin1(CalculateCaption), page), "CalcDistancesBut");
  ExcludeOverhangCB =
      Named(new QCheckBox(QStringLiteral("Exclude overhang regions"), page), "ExcludeOverhangCB");
  ExcludeOverhangCB->setChecked(true);
  DistCurrentSelection =
      Named(new QCheckBox(QStringLiteral("Selected area of source mesh only"), page),
            "DistCurrentSelection");
  DistanceAbsoluteCB =
      Named(new QCheckBox(QStringLiteral("Absolute distances"), page), "DistanceAbsoluteCB");
  DistanceVertexByIdxCB =
      Named(new QCheckBox(QStringLiteral("Vertex correspondence by index (duplicated mesh)"), page),
            "DistanceVertexByIdxCB");
  top->addWidget(CalcDistancesBut, 0, 0, 1, 2);
  top->addWidget(ExcludeOverhangCB, 1, 0);
  top->addWidget(DistCurrentSelection, 1, 1);
  top->addWidget(DistanceAbsoluteCB, 2, 0);
  top->addWidget(DistanceVertexByIdxCB, 2, 1);
  DistRMSDedit = Named(new QLineEdit(page), "DistRMSDedit");
  DistRMSDedit->setReadOnly(true);
  DistRMSDedit->setToolTip(QStringLiteral("Root Mean Squared Distance"));
  DistAVEedit = Named(new QLineEdit(page), "DistAVEedit");
  DistAVEedit->setReadOnly(true);
  DistAVEedit->setToolTip(QStringLiteral("Average Distance"));
  auto* stats = new QHBoxLayout;
  stats->addWidget(new QLabel(QStringLiteral("RMSD:"), page));
  stats->addWidget(DistRMSDedit);
  stats->addWidget(new QLabel(QStringLiteral("Average:"), page));
  stats->addWidget(DistAVEedit);
  layout->addLayout(top);
  layout->addLayout(stats);
  DistResultComplete = Named(new QLabel(page), "DistResultComplete");
  // Stays hidden until UpdateDistanceStatistics has distances to count.
  DistResultComplete->hide();
  layout->addWidget(DistResultComplete);

  DistMapPageCtrl = Named(new QTabWidget(page), "DistMapPageCtrl");
  auto* histoSheet = new QWidget(DistMapPageCtrl);
  auto* histoLayout = new QVBoxLayout(histoSheet);
  // The histogram holds a pointer to the form's colour map, so after the map is loaded or flipped
  // in place a repaint is enough.
  Histo.lut = &DistanceLUT;
  PaintBoxHisto = Named(new TDistanceHistogram(Histo, histoSheet), "PaintBoxHisto");
  PaintBoxLUT = Named(new TColourBar(DistanceLUT, histoSheet), "PaintBoxLUT");
  histoLayout->addWidget(PaintBoxHisto, 1);
  histoLayout->addWidget(PaintBoxLUT);
  auto* limits = new QHBoxLayout;
  HistoMinEdLeftBut = Named(new QToolButton(histoSheet), "HistoMinEdLeftBut");
  HistoMinEdLeftBut->setText(QStringLiteral("<"));
  HistoMinEdLeftBut->setToolTip(QStringLiteral("Extend to minimum"));
  HistoMinEd = Named(new QLineEdit(histoSheet), "HistoMinEd");
  DistAutoRangeCB =
      Named(new QCheckBox(QStringLiteral("Auto Range"), histoSheet), "DistAutoRangeCB");
  DistAutoRangeCB->setChecked(true);
  HistoMaxEd = Named(new QLineEdit(histoSheet), "HistoMaxEd");
  HistoMaxEdRightBut = Named(new QToolButton(histoSheet), "HistoMaxEdRightBut");
  HistoMaxEdRightBut->setText(QStringLiteral(">"));
  HistoMaxEdRightBut->setToolTip(QStringLiteral("Extend to maximum"));
  for (QWidget* w : std::initializer_list<QWidget*>{HistoMinEdLeftBut, HistoMinEd, DistAutoRangeCB,
                                                    HistoMaxEd, HistoMaxEdRightBut})
    limits->addWidget(w);
  histoLayout->addLayout(limits);
  // This must remain the first tab: the log axis handler renames tab 0.
  DistMapPageCtrl->addTab(histoSheet, QStringLiteral("Histogram (linear axis)"));
  ResultsMemo = Named(new QPlainTextEdit(DistMapPageCtrl), "ResultsMemo");
  ResultsMemo->setReadOnly(true);
  ResultsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  DistMapPageCtrl->addTab(ResultsMemo, QStringLiteral("Results"));
  layout->addWidget(DistMapPageCtrl, 1);

  auto* bottom = new QHBoxLayout;
  LogAxisHistoCB = Named(new QCheckBox(QStringLiteral("Log axis"), page), "LogAxisHistoCB");
  LUTComboBox = Named(new QComboBox(page), "LUTComboBox");
  // Kept in a field because FillLUTList asks it for the width of the bars when it sizes the
  // drop-down list.
  colourMapItems_ = new TColourMapItemDelegate(LUTComboBox, this);
  LUTComboBox->setItemDelegate(colourMapItems_);
  FlipBut = Named(new QPushButton(QStringLiteral("Flip Colours"), page), "FlipBut");
  ApplyDistanceMapToTex = Named(new QToolButton(page), "ApplyDistanceMapToTex");
  ApplyDistanceMapToTex->setText(QStringLiteral("Apply"));
  // Enabled by the first calculation that completes, since there is nothing to apply before.
  ApplyDistanceMapToTex->setEnabled(false);
  CopyClipboardBut = Named(new QToolButton(page), "CopyClipboardBut");
  CopyClipboardBut->setText(QStringLiteral("Copy"));
  for (QWidget* w : std::initializer_list<QWidget*>{LogAxisHistoCB, LUTComboBox, FlipBut,
                                                    ApplyDistanceMapToTex, CopyClipboardBut})
    bottom->addWidget(w);
  layout->addLayout(bottom);

  TextureMenu = Named(new QMenu(ApplyDistanceMapToTex), "TextureMenu");
  AddMenuTitle(TextureMenu, QStringLiteral("Texture Region"), "TextureRegionTitle");
  QAction* applyTex =
      Named(TextureMenu->addAction(QStringLiteral("Apply as Texture")), "ApplyAsTexture");
  TextureMenu->addSeparator();
  TextureWithinLimits =
      Named(TextureMenu->addAction(QStringLiteral("Texture Within Limits")), "TextureWithinLimits");
  TextureExtendedItem =
      Named(TextureMenu->addAction(QStringLiteral("Texture Extended")), "TextureExtended");
  TextureWithinLimits->setCheckable(true);
  TextureExtendedItem->setCheckable(true);
  AddMenuTitle(TextureMenu, QStringLiteral("Vertex Attributes"), "VertexAttributesTitle");
  QAction* asAttribute =
      Named(TextureMenu->addAction(QStringLiteral("Set Distance as Vertex Attribute")),
            "SetDistanceAsAttribute");
  connect(ApplyDistanceMapToTex, &QToolButton::clicked, this,
          [this] { PopupGuardedMenu(*TimerPopup, *TextureMenu, *ApplyDistanceMapToTex); });
  // Both marks are derived from TextureExtended whenever the menu opens. A checkable action flips
  // its own mark when it is clicked, so without this the two could disagree with the flag.
  connect(TextureMenu, &QMenu::aboutToShow, this, [this] {
    TextureExtendedItem->setChecked(TextureExtended);
    TextureWithinLimits->setChecked(!TextureExtended);
  });
  connect(applyTex, &QAction::triggered, this, [this] { TextureApplyTex(); });
  // Choosing a region kind applies the texture at once as well as setting the flag; the extended
  // item below does the same.
  connect(TextureWithinLimits, &QAction::triggered, this, [this] {
    TextureExtended = false;
    TextureApplyTex();
  });
  connect(TextureExtendedItem, &QAction::triggered, this, [this] {
    TextureExtended = true;
    TextureApplyTex();
  });
  connect(asAttribute, &QAction::triggered, this, [this] { SetDistanceAsAttribute(); });

  MenuCopy = Named(new QMenu(CopyClipboardBut), "MenuCopy");
  AddMenuTitle(MenuCopy, QStringLiteral("Copy to Clipboard"), "CopyToClipboardTitle");
  connect(Named(MenuCopy->addAction(QStringLiteral("Vertex Distances")), "CopyVertexDistances"),
          &QAction::triggered, this, [this] { CopyVertexDistances(); });
  connect(Named(MenuCopy->addAction(QStringLiteral("Results")), "CopyResults"), &QAction::triggered,
          this, [this] { CopyResults(); });
  connect(Named(MenuCopy->addAction(QStringLiteral("Colour Map as Bitmap")), "CopyColourMap"),
          &QAction::triggered, this, [this] { CopyColourMap(); });
  connect(CopyClipboardBut, &QToolButton::clicked, this,
          [this] { PopupGuardedMenu(*TimerPopup, *MenuCopy, *CopyClipboardBut); });

  connect(CalcDistancesBut, &QPushButton::clicked, this, [this] { CalcDistancesButClick(); });
  // Fires on Enter and also when the box loses focus, so the handler may run with unchanged text.
  connect(HistoMinEd, &QLineEdit::editingFinished, this, [this] { LimitsEntered(); });
  connect(HistoMaxEd, &QLineEdit::editingFinished, this, [this] { LimitsEntered(); });
  connect(HistoMinEdLeftBut, &QToolButton::clicked, this, [this] { ExtendLimit(true); });
  connect(HistoMaxEdRightBut, &QToolButton::clicked, this, [this] { ExtendLimit(false); });
  // The check boxes use clicked, which answers the user and not setChecked, so code can set them
  // without starting a handler.
  connect(DistAutoRangeCB, &QCheckBox::clicked, this, [this] { AutoRangeClick(); });
  connect(LogAxisHistoCB, &QCheckBox::clicked, this, [this](bool on) {
    Histo.linearAxis = !on;
    DistMapPageCtrl->setTabText(
        0, on ? QStringLiteral("Histogram (log axis)") : QStringLiteral("Histogram (linear axis)"));
    PaintBoxHisto->update();
  });
  // Distances by index use neither the overhang rule nor a sign, so the two boxes are put into the
  // matching state and locked. Clearing the option unlocks them but does not bring back their
  // former marks.
  connect(DistanceVertexByIdxCB, &QCheckBox::clicked, this, [this](bool on) {
    if (on) {
      ExcludeOverhangCB->setChecked(false);
      DistanceAbsoluteCB->setChecked(true);
    }
    ExcludeOverhangCB->setEnabled(!on);
    DistanceAbsoluteCB->setEnabled(!on);
  });
  // Unlike clicked, this signal also fires when code changes the index, which is why FillLUTList
  // blocks it while it refills the list.
  connect(LUTComboBox, &QComboBox::currentIndexChanged, this, [this] { LUTComboBoxChange(); });
  connect(FlipBut, &QPushButton::clicked, this, [this] { FlipButClick(); });

  // A range to show before any distances exist; with Auto Range on, the first calculation replaces
  // it.
  Histo.high = 2;
  Histo.low = 0;
  ShowLimit(HistoMinEd, Histo.low);
  ShowLimit(HistoMaxEd, Histo.high);
  Histo.linearAxis = !LogAxisHistoCB->isChecked();
}

// Shows four decimals in the user's number format. LimitsEntered reads this text back with the
// same format, so the two have to agree.
void TMeshAlignFrm::ShowLimit(QLineEdit* box, double value)
{
  box->setText(Q(Format("%.4f", {value}, DefaultLocaleFormatSettings())));
}

// Starts a calculation or, if one is running, stops it. As with the alignment button, the second
// click comes in through the message pump of the first and leaves the tidying to it.
void TMeshAlignFrm::CalcDistancesButClick()
{
  if (jobRunning_) {
    if (distanceRun_) distanceRun_->Terminate();
    jobRunning_ = false;
    return;
  }
  const TAlignObjects o = GetAlignObjects();
  if (!CheckMeshes(o, true)) return;
  if (DistanceVertexByIdxCB->isChecked()) {
    // Vertex i is compared with vertex i, so a different count leaves some without a partner.
    if (o.source->vertices.size() != o.target->vertices.size()) {
      BalloonTip->Show(
          DistanceVertexByIdxCB, 3, QStringLiteral("Cannot calculate distances"),
          QStringLiteral(
              "The vertex correspondence option requires meshes to have the same number of "
              "vertices."));
      return;
    }
    // The index variant goes through the blocking calculation, which reads the same check box
    // again to choose its method.
    ComputeMeshDistances(*o.source, *o.target);
    return;
  }
  bool continueFlag = false;
  // Going on makes sense only if the stored distances were computed on this very source and still
  // fit its vertex count.
  if (VertexDistances.size() == o.source->vertices.size() && DistanceMesh.get() == o.source) {
    const bool some = std::any_of(VertexDistances.begin(), VertexDistances.end(),
                                  [](float d) { return d < MissingDistance; });
    const bool missing = std::any_of(VertexDistances.begin(), VertexDistances.end(),
                                     [](float d) { return d >= MissingDistance; });
    // The question appears for a partial result only. A full set, or one with no values at all, is
    // simply calculated anew.
    if (some && missing) {
      const int answer = ShowTaskMessageButtons(
          this, QStringLiteral("Some distances have already been computed"), QString(), tdiNone,
          {{QStringLiteral("Continue"),
            QStringLiteral("Retain the computed distances and calculate the remaining."), mrYes},
           {QStringLiteral("Restart"),
            QStringLiteral("Discard the computed distances and restart."), mrNo},
           {QStringLiteral("Cancel"), QString(), mrCancel}},
          QString(), tdiNone, true, mrYes);
      // Any answer other than the first two, such as Cancel, leaves the stored distances as they
      // are.
      if (answer != mrYes && answer != mrNo) return;
      continueFlag = answer == mrYes;
    }
  }
  try {
    CalcMeshDistances(*o.source, *o.target, continueFlag);
  } catch (...) {
    // The run object is a local of CalcMeshDistances and no longer exists here, so the pointer
    // must not outlive it.
    distanceRun_ = nullptr;
    EndJob(CalcDistancesBut, CalculateCaption);
    throw;
  }
}

// Calculates on worker threads while messages are pumped, then merges the result into
// VertexDistances. A stopped run takes the same path, so what it had found is kept and can be
// continued later.
void TMeshAlignFrm::CalcMeshDistances(TMeshSurface& source, TMeshSurface& target, bool continueFlag)
{
  StartJob(CalcDistancesBut, "Calculating... Click to Stop", 100);
  // The source can be closed during the wait; the link tells afterwards whether it still exists.
  TRecordLink<TMeshSurface> kept(&source);
  TMeshDistanceRun run(source, target, DistCurrentSelection->isChecked(),
                       ExcludeOverhangCB->isChecked(), DistanceAbsoluteCB->isChecked());
  // Lets the stop click reach the run. Cleared after WaitFor, before the local object is
  // destroyed.
  distanceRun_ = &run;
  run.Start();
  auto shown = std::chrono::steady_clock::now();
  PumpUntil([&] {
    if (run.Finished()) return true;
    // The condition is polled often, so the bar is refreshed about once a second at most.
    if (std::chrono::steady_clock::now() - shown > std::chrono::milliseconds(1000)) {
      shown = std::chrono::steady_clock::now();
      // Progress as a percentage: 250 of 1000 vertices show as 25. The lower bound of 1 avoids a
      // division by zero when there is nothing to count.
      ProgressBar->setValue(
          int(std::lround(double(run.Progress()) / std::max(run.Count(), 1) * 100)));
    }
    return false;
  });
  // The distances are read only after the workers have ended.
  run.WaitFor();
  distanceRun_ = nullptr;
  // On a restart the old values must go first, because resize fills only the elements it adds.
  if (!continueFlag) VertexDistances.clear();
  const T1DSingleVector found = run.Distances();
  VertexDistances.resize(found.size(), MissingDistance);
  // When continuing, a value already known wins and gaps are filled: 0.5 and a gap, merged with
  // 0.7 and 0.9, give 0.5 and 0.9. A restart takes 0.7 and 0.9.
  for (size_t v = 0; v < found.size(); ++v)
    if (!continueFlag || VertexDistances[v] >= MissingDistance) VertexDistances[v] = found[v];
  EndJob(CalcDistancesBut, CalculateCaption);
  // A source closed meanwhile leaves nothing to show the distances on.
  DistanceMesh = kept.get();
  // With the list empty and DistanceMesh null, the update below shows zero counts and areas.
  if (!kept) VertexDistances.clear();
  UpdateDistanceStatistics();
  ApplyDistanceMapToTex->setEnabled(true);
  ProgressBar->setValue(0);
}

// The blocking counterpart of CalcMeshDistances. It collects into a local list and replaces the
// stored distances at the very end, so a cancelled calculation leaves the earlier result, its mesh
// and its statistics untouched.
void TMeshAlignFrm::ComputeMeshDistances(TMeshSurface& source, TMeshSurface& target)
{
  // Returns silently when both meshes are the same object or another job is running.
  if (&source == &target || jobRunning_) return;
  T1DSingleVector found;
  if (DistanceVertexByIdxCB->isChecked()) {
    const TWaitCursor wait;
    source.Mesh2MeshDistanceByVertexIdx(target, DistCurrentSelection->isChecked(), found);
  } else {
    const bool selected = DistCurrentSelection->isChecked(), overhang = ExcludeOverhangCB->isChecked(),
               absolute = DistanceAbsoluteCB->isChecked();
    // The options were read from the check boxes beforehand, so the process works with plain
    // values and not with controls. A negative return counts as cancelled and is turned into a
    // fatal result, which is tested below.
    const TLongProcessStruct run = RunLongProcess(
        [&](TLongProcessStruct& s) {
          if (source.Mesh2MeshDistance(target, selected, overhang, absolute, s.gauge, found) >= 0) return;
          s.returnType = rtFatal;
          s.errorCode = EC_UserCancelled;
        },
        {}, {.message = " Computing distances... ", .butCaption = "Stop"});
    if (run.returnType == rtFatal) return;
  }
  DistanceMesh = &source;
  VertexDistances = std::move(found);
  UpdateDistanceStatistics();
  ApplyDistanceMapToTex->setEnabled(true);
  ProgressBar->setValue(0);
}

// Hands the distances to the mesh as vertex attributes. Returns false, with nothing changed, if
// they were computed on another mesh or the vertex count has changed since.
bool TMeshAlignFrm::ApplyDistanceToAttributes(TMeshSurface& mesh)
{
  if (&mesh != DistanceMesh.get() || mesh.vertices.size() != VertexDistances.size()) return false;
  mesh.ApplyVertexAttributes(VertexDistances);
  return true;
}

// Brings everything shown on the page in line with VertexDistances and the limits. To be called
// after either of them changes.
void TMeshAlignFrm::UpdateDistanceStatistics()
{
  Histo.counts = {0, 0, 0, 0};
  DistAreas = {0, 0, 0, 0};
  BuildDistanceHistogram();
  // The histogram is built twice for a reason: the first pass finds the extremes, which do not
  // depend on the limits, and the second sorts the values by the limits taken from them.
  if (DistAutoRangeCB->isChecked()) {
    Histo.low = DistMin;
    Histo.high = DistMax;
    ShowLimit(HistoMinEd, Histo.low);
    ShowLimit(HistoMaxEd, Histo.high);
    BuildDistanceHistogram();
  }
  // Without a mesh the areas keep the zeros set above.
  if (DistanceMesh)
    DistanceMesh->AreaByThresholdDistances(Histo.low, Histo.high, VertexDistances, DistAreas);
  PaintBoxHisto->update();
  DistRMSDedit->setText(Q(Format("%.6g", {DistRMSD}, DefaultLocaleFormatSettings())));
  DistAVEedit->setText(Q(Format("%.6g", {DistAverage}, DefaultLocaleFormatSettings())));
  if (!VertexDistances.empty()) {
    // The fourth count holds the vertices without a distance: 50 of 1000 missing reads as 950 out
    // of 1000 (95.0%).
    const int v = int(VertexDistances.size()), done = v - Histo.counts[3];
    DistResultComplete->setText(
        Q(Format("Computed distances: %d out of %d (%.1f%%)", {done, v, double(done) / v * 100},
                 DefaultLocaleFormatSettings())));
    DistResultComplete->show();
  }
  const auto& c = Histo.counts;
  ResultsMemo->setPlainText(
      Q(Format("Number of vertices:\r\nAt distance smaller than Low: %d\r\nAt distance between Low "
               "and High: "
               "%d\r\nAt distance greater than High: %d\r\nRemaining: %d",
               {c[0], c[1], c[2], c[3]}) +
        "\r\n\r\n" +
        Format("Area (mm\u00B2):\r\nAt distance smaller than Low: %.5f\r\nAt distance between Low "
               "and High: "
               "%.5f\r\nAt distance greater than High: %.5f\r\nRemaining: %.5f",
               {DistAreas[0], DistAreas[1], DistAreas[2], DistAreas[3]},
               DefaultLocaleFormatSettings())));
}

// One pass over the distances gives extremes, mean, root mean square, the four counts and the 256
// bins. Extremes and means cover all computed values, also those outside the limits; the bins
// cover only those within.
void TMeshAlignFrm::BuildDistanceHistogram()
{
  DistRMSD = DistAverage = 0;
  Histo.bins.fill(0);
  Histo.counts = {0, 0, 0, 0};
  // The extremes start the wrong way round, so the first computed value replaces both.
  DistMin = MissingDistance;
  DistMax = -MissingDistance;
  double squares = 0, sum = 0;
  int64_t n = 0;
  const double low = Histo.low, high = Histo.high;
  for (float value : VertexDistances) {
    // Vertices without a distance are counted apart and must not enter the sums, which the large
    // marker value would swamp.
    if (value >= MissingDistance) {
      ++Histo.counts[3];
      continue;
    }
    const double d = value;
    DistMin = std::min(DistMin, d);
    DistMax = std::max(DistMax, d);
    squares += d * d;
    sum += d;
    ++n;
    // Both limits are inclusive: a distance equal to Low or High counts as between them.
    if (d > high) {
      ++Histo.counts[2];
    } else if (d < low) {
      ++Histo.counts[0];
    } else {
      ++Histo.counts[1];
      // Equal limits would divide by zero, so such values are counted but get no bin. For limits 0
      // and 2, a distance of 0.5 falls into bin 64, while 2 computes to 256 and is clamped to the
      // last bin, 255.
      if (high != low)
        ++Histo.bins[size_t(std::clamp(int(std::floor((d - low) / (high - low) * 256)), 0, 255))];
    }
  }
  // No computed value: the extremes become 0 in place of the huge starting values, which Auto
  // Range would otherwise copy into the limits.
  if (n == 0) {
    DistMin = DistMax = 0;
    return;
  }
  // With signed distances the two figures tell different things: -1 and 1 have a root mean square
  // of 1 and an average of 0.
  DistRMSD = std::sqrt(squares / double(n));
  DistAverage = sum / double(n);
}

// Refills the list with the included maps followed by the .lut files of the rendering folder.
// LUTComboBoxChange relies on that order to tell the two kinds apart by index.
void TMeshAlignFrm::FillLUTList()
{
  // The position is noted before the list is cleared; an empty list, as on the first call, has
  // index -1 and starts with the default map.
  const int noted = LUTComboBox->currentIndex() < 0 ? StartColourMap : LUTComboBox->currentIndex();
  // Clearing and adding items changes the current index, and each change would load a map. The
  // signal stays blocked to the end, so the last line calls the handler itself.
  const QSignalBlocker block(LUTComboBox);
  LUTComboBox->clear();
  for (int i = 0; i < IncludedColorMapCount(); ++i) {
    TLutArray map{};
    IncludedColorMap(i, map);
    AddColourMapItem(LUTComboBox, map, Q(IncludedColorMapName(i)));
  }
  const QDir folder(Q(RenderingFolder));
  for (const QString& file : folder.entryList({QStringLiteral("*.lut")}, QDir::Files)) {
    if (!file.endsWith(QStringLiteral(".lut"), Qt::CaseInsensitive)) continue;
    TLutArray map{};
    // Starts from white, so entries that the file does not set are drawn white.
    map.fill({255, 255, 255});
    LoadColorMapFile(map, (folder.filePath(file)).toStdString());
    // The item text has to be the bare file name, because the path is built from it again when the
    // map is chosen.
    AddColourMapItem(LUTComboBox, map, file);
  }
  // If files have gone and the noted position is past the end, the default map is chosen.
  LUTComboBox->setCurrentIndex(noted < LUTComboBox->count() ? noted : StartColourMap);
  FitComboDropDownOnDrop(LUTComboBox, colourMapItems_->BarWidth());
  LUTComboBoxChange();
}

// Loads the chosen map into DistanceLUT and repaints the two widgets that show it. A texture
// already on the mesh changes only when it is applied again.
void TMeshAlignFrm::LUTComboBoxChange()
{
  const int index = LUTComboBox->currentIndex();
  // A list without a selection has index -1, and the present map stays.
  if (index < 0) return;
  if (index < IncludedColorMapCount()) {
    IncludedColorMap(index, DistanceLUT);
  } else {
    const TWaitCursor wait;
    LoadColorMapFile(DistanceLUT,
                     QDir(Q(RenderingFolder)).filePath(LUTComboBox->itemText(index)).toStdString());
  }
  PaintBoxHisto->update();
  PaintBoxLUT->update();
}

// Reverses the map in place, so a second click restores it. The list keeps its selection; choosing
// another entry loads that map unflipped.
void TMeshAlignFrm::FlipButClick()
{
  std::reverse(DistanceLUT.begin(), DistanceLUT.end());
  PaintBoxHisto->update();
  PaintBoxLUT->update();
}

// Accepts a typed limit only if it is a number and leaves Low below High; otherwise the old value
// returns to the box. Low is tested first, against the High still in force: with 0 to 2, typing 3
// as Low is refused until High has been raised.
void TMeshAlignFrm::LimitsEntered()
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  double value = 0;
  if (TryStrToFloat(HistoMinEd->text().toStdString(), value, locale) && value < Histo.high)
    Histo.low = value;
  ShowLimit(HistoMinEd, Histo.low);
  // Tested against the Low that may have just changed above.
  if (TryStrToFloat(HistoMaxEd->text().toStdString(), value, locale) && value > Histo.low)
    Histo.high = value;
  ShowLimit(HistoMaxEd, Histo.high);
  UpdateDistanceStatistics();
}

// Moves one limit out to the smallest or largest computed distance and leaves the other alone.
void TMeshAlignFrm::ExtendLimit(bool toMinimum)
{
  if (toMinimum) {
    // Skipped if it would turn the range round. With limits 3 to 5 and a largest distance of 2,
    // High likewise stays at 5.
    if (DistMin <= Histo.high) Histo.low = DistMin;
    ShowLimit(HistoMinEd, Histo.low);
  } else {
    if (Histo.low <= DistMax) Histo.high = DistMax;
    ShowLimit(HistoMaxEd, Histo.high);
  }
  UpdateDistanceStatistics();
}

// Switching on recalculates at once and closes the limit controls to the user. Switching off keeps
// the present limits as the starting point for editing.
void TMeshAlignFrm::AutoRangeClick()
{
  const bool automatic = DistAutoRangeCB->isChecked();
  if (automatic) UpdateDistanceStatistics();
  for (QWidget* w : std::initializer_list<QWidget*>{HistoMinEd, HistoMaxEd, HistoMinEdLeftBut,
                                                    HistoMaxEdRightBut})
    w->setEnabled(!automatic);
}

void TMeshAlignFrm::TextureApplyTex()
{
  TMeshSurface* mesh = GetAlignObjects().source;
  // The selection may have changed since the calculation, and distances of another mesh would not
  // match these vertices. DistanceMesh is also null once its mesh has been closed.
  if (!mesh || mesh != DistanceMesh.get()) {
    Refuse("Cannot apply as texture",
           "Selected Mesh is not the Mesh on which distances were computed.");
    return;
  }
  // Uses the limits and the colour map as they stand now, including a flipped map.
  ApplyDistanceTexture(*mesh, float(Histo.low), float(Histo.high), DistanceLUT, VertexDistances,
                       TextureExtended);
  mesh->SetShowTexture(true);
  host_.updateActionsAndMenus();
  host_.drawDisplay();
}

void TMeshAlignFrm::SetDistanceAsAttribute()
{
  TMeshSurface* mesh = GetAlignObjects().source;
  if (!mesh || mesh != DistanceMesh.get()) {
    Refuse("Cannot set as vertex attributes",
           "Selected Mesh is not the Mesh on which distances were computed.");
    return;
  }
  // The mesh can be the right one and still have gained or lost vertices since.
  // ApplyDistanceToAttributes makes the same tests but only returns false, so they are made here
  // first to give the user a reason.
  if (mesh->vertices.size() != VertexDistances.size()) {
    Refuse("Cannot set as vertex attributes",
           "The mesh does not have the same number of vertices as the computed "
           "distances.\r\nRecalculate the "
           "distances.");
    return;
  }
  ApplyDistanceToAttributes(*mesh);
}

// Writes one distance per line in vertex order and leaves out vertices without one. The line
// number therefore equals the vertex position only when no distance is missing.
void TMeshAlignFrm::CopyVertexDistances()
{
  QString text;
  for (float d : VertexDistances)
    if (d < MissingDistance) text += General(double(d)) + QStringLiteral("\r\n");
  QApplication::clipboard()->setText(text);
}

// Writes the four counts and then the four areas, one per line, both in the order of the results
// text: below Low, between, above High, remaining.
void TMeshAlignFrm::CopyResults()
{
  QString text;
  for (int32_t count : Histo.counts) text += General(count) + QStringLiteral("\r\n");
  for (double area : DistAreas) text += General(area) + QStringLiteral("\r\n");
  QApplication::clipboard()->setText(text);
}

// Copies the map as it is shown, so a flipped map is copied flipped.
void TMeshAlignFrm::CopyColourMap()
{
  QApplication::clipboard()->setImage(ColorMapImage(DistanceLUT));
}
