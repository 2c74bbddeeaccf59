// The automatic page: one run per mode, each repeating steps of a fresh worker and
// applying every usable step as an undoable movement.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/kz_controls.h"
#include "math/geometry/curves.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/compare/robust_start.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_align_frm.h"

namespace {

// Brings a source mesh or dataset onto a target mesh in repeated steps, each computed by a worker
// thread that returns a matrix or new vertex positions. A click picks the run for the current
// mode; the run checks its input before it touches anything, builds one work copy of the target
// for its steps, and loops over RunStep and ApplyStep. Messages are pumped while a step computes,
// so a second click can get in: it clears jobRunning_, the flag the loops test after a step, and
// terminates the thread in alignThread_. For the same reason the looping runs hold their objects
// through links and test them again after waiting. The rigid, non-rigid and isoline runs end by
// noting the pair in LastICPResult.
constexpr const char* AlignCaption = "Align";
constexpr const char* AligningCaption = "Aligning... Click to Stop";
constexpr const char* NoPairsText = "No usable point pairs were found.";

// Vertices of the triangles of the active selection group, each once; 0 when none.
int32_t SelectedAreaVertices(const TMeshSurface& mesh)
{
  // Marking first and counting afterwards keeps shared corners from counting twice: two selected
  // triangles with a common edge give 4 vertices, not 6.
  std::vector<bool> marked(mesh.vertices.size(), false);
  // The low five bits of the grouping value are compared with the active group, so higher bits
  // don't matter. Triangle t owns the three consecutive edge entries from 3 * t on.
  for (size_t t = 0; t < mesh.groupingTris.size(); ++t)
    if ((mesh.groupingTris[t] & 31) == ActiveSelection)
      for (size_t k = 0; k < 3; ++k) marked[size_t(mesh.edges[3 * t + k].v)] = true;
  return int32_t(std::count(marked.begin(), marked.end(), true));
}

// Text that is not a number reads as 0 here; the runs call CheckThreshold on the same box before
// they build their settings.
double ThresholdValue(const QLineEdit* box)
{
  return StrToFloatDef(box->text().toStdString(), 0, DefaultLocaleFormatSettings());
}

// The smoothing passes of non-rigid step i of n, from start down to end.
int32_t NonRigidSmoothingSteps(int32_t i, int32_t n, int32_t start, int32_t end)
{
  // A single step would divide by n - 1 = 0 below, so it takes the starting value.
  if (n == 1) return start;
  // The curve is flat at both ends, so the passes change slowly at first and at last. With n = 5,
  // start 10 and end 2, the steps get 10, 9, 6, 3 and 2 passes.
  const double smooth = SmoothStep(0, 1, double(i) / (n - 1));
  return int32_t(std::nearbyint((1 - smooth) * (start - end) + end));
}

}  // namespace

// The one button both starts and stops. The stopping click arrives nested inside the starting one,
// through the message pump in RunStep, so it just signals and returns; the outer run then leaves
// its loop and does the tidying.
void TMeshAlignFrm::AutoAlignButClick()
{
  if (jobRunning_) {
    // Between two steps there is no thread to terminate, and the cleared flag alone ends the loop.
    if (alignThread_) alignThread_->Terminate();
    jobRunning_ = false;
    return;
  }
  try {
    switch (CurrentAlignMode()) {
      case mamRigid: RunRigidAlignment(); break;
      case mamNonRigid: RunNonRigidAlignment(); break;
      case mamV2V: RunVertexToVertexAlignment(); break;
      case mamIsoPoints: RunIsoPointsAlignment(); break;
      case mamDigPoints: RunDatasetAlignment(); break;
    }
  } catch (...) {
    // The window and the main window are usable again whatever stopped the run.
    alignThread_ = nullptr;
    // The thread object lived on the stack of the run and is gone once the exception arrives here,
    // which is why alignThread_ is dropped before the job is ended.
    EndJob(AutoAlignBut, AlignCaption);
    // The vertex-to-vertex run disables the main window and the controls and turns them on again
    // on its last lines, which an exception skips.
    host_.enableMainWindow(true);
    SetControlsEnabled(true);
    // Passed on after the window is restored, so the failure still reaches the handlers further
    // out.
    throw;
  }
}

// Reads the controls of one mode into the settings of a step. Controls that a mode does not have
// are null in its record, and their settings then keep the defaults of the structure.
TAlignStepSettings TMeshAlignFrm::ModeSettings(TMeshAlignMode mode, int32_t samples) const
{
  const TAutoModeControls& c = modeControls[size_t(mode)];
  TAlignStepSettings s;
  s.alignMode = mode;
  // This mode uses neither overlap nor threshold nor sampling, so it returns before those controls
  // are read.
  if (mode == mamV2V) {
    s.selectedOnly = AutoV2VSelectedOnlyCB->isChecked();
    return s;
  }
  // The control holds a percentage and the step wants a fraction: 80 becomes 0.8.
  s.overlap = float(c.overlap->value() / 100.0);
  // The typed threshold is in millimetres; PostStepLine divides by the same factor on the way back
  // to the user.
  s.hardThreshold = ThresholdValue(c.threshold) * LengthUnitFactor;
  s.ptCountS = samples;
  if (c.matching) s.matchingOpt = c.matching->ItemIndex();
  if (c.nearest) s.searchExact = c.nearest->currentIndex();
  // Has to follow the line that reads the search list, because it replaces that choice for
  // datasets.
  if (mode == mamDigPoints) s.searchExact = 2;
  if (c.excludeOverhang) s.excludeOverhang = c.excludeOverhang->isChecked();
  if (mode == mamRigid) s.selectedOnly = AlignUseSelectionCB->isChecked();
  if (mode == mamNonRigid) s.ring = NonRRingTB->value();
  return s;
}

// Runs one step from start to end and returns its result. With pumpMessages the window stays alive
// and the step can be stopped; without it the call blocks. PairDistances is emptied first and
// stays empty after a stopped step, so it does not show distances of an earlier one.
TAlignStepResult TMeshAlignFrm::RunStep(TMyAlignThread& thread, bool pumpMessages)
{
  PairDistances.clear();
  // Set before the start, so that a stop click handled by the pump finds the thread. It is cleared
  // again below, before the caller's thread object goes out of scope.
  alignThread_ = &thread;
  thread.Start();
  if (pumpMessages) PumpUntil([&] { return thread.Finished(); });
  // Also needed after pumping: the result is read once the thread has ended for certain, and
  // without pumping this is the whole wait.
  thread.WaitFor();
  alignThread_ = nullptr;
  TAlignStepResult r = thread.Result();
  if (!r.terminatedFlag) PairDistances = r.theDistances;
  return r;
}

// The matrix is a change on top of the present pose, not a new pose. A caller that wants an
// absolute pose P passes inverse(current) * P, which gives current * inverse(current) * P = P.
void TMeshAlignFrm::ApplyStep(TRadChild& moved, const TMatrix4d& matrix)
{
  auto movement = TMovement::BuildGeneric(mTransAll, nullptr);
  movement->theMatrix = matrix;
  host_.doTheMovement(*movement, moved);
  host_.poseChanged();
  host_.drawDisplay();
}

void TMeshAlignFrm::PostStepLine(int32_t count, const TAlignStepResult& r)
{
  // A step without pairs has no distances to tell (its residual is MissingDistance).
  if (!(r.MSD < MissingDistance)) {
    host_.postToConsole(NoPairsText);
    return;
  }
  // MSD is a mean of squares, so the root comes before the unit conversion; the average is already
  // a length and is just divided.
  host_.postToConsole(
      Format("Aligning on %d points. Root Mean Squared Distance (mm): %.6g,  Average distance "
             "(mm): %.6g.",
             {count, std::sqrt(r.MSD) / LengthUnitFactor, r.AveDist / LengthUnitFactor}));
}

// Repeats steps from the present pose or, with the robust option, from a series of start poses,
// and then returns to the pose whose last step had the smallest residual. Scaling, start poses and
// work copies are prepared once, in that order, before the first step.
void TMeshAlignFrm::RunRigidAlignment()
{
  const TAlignObjects o = GetAlignObjects();
  const TAutoModeControls& c = modeControls[mamRigid];
  double threshold = 0;
  // CheckMeshes comes first because the checks after it dereference both meshes. The threshold is
  // read here to validate it; ModeSettings reads the box again for the steps.
  if (!CheckMeshes(o, false) || !CheckMoved(*o.source, *o.target, false) ||
      !CheckThreshold(c.threshold, threshold) || !CheckOverhang(c.excludeOverhang, *o.target))
    return;
  int32_t candidates = int32_t(o.source->vertices.size());
  // An empty selection gives 0 and leaves the count of the whole mesh in place.
  if (AlignUseSelectionCB->isChecked())
    if (const int32_t selected = SelectedAreaVertices(*o.source); selected > 0)
      candidates = selected;
  const int32_t samples = AlignSampleCount(c.accuracy->ItemIndex(), candidates);
  // Refused before StartJob, so there is no job to end on this path.
  if (samples < 4) {
    Refuse("Cannot align; not enough points",
           "At least 4 vertices are required on the source mesh.\r\nIf the mesh has more vertices "
           "then\r\nincrease "
           "point sampling, or\r\nuse the whole mesh");
    return;
  }
  // Zero means a plain run: one pose, and a progress bar that counts iterations instead of poses.
  const int32_t n = RobustAlignCB->isChecked() ? RandomPositionsTB->value() : 0;
  const int32_t iterations = c.iterations->value();
  // With start positions the bar advances once per pose: 5 positions make it 21 long.
  StartJob(AutoAlignBut, AligningCaption, n > 0 ? 4 * n + 1 : iterations);
  // The user can close a mesh while messages are pumped. The links then test false, where the
  // plain pointers in o would dangle.
  TRecordLink<TMeshSurface> source(o.source), target(o.target);
  const auto alive = [&] { return source && target; };
  if (AlignScaleSameSizeCB->isChecked()) {
    const double size = source->CentroidSize(true);
    // A source of size zero cannot be scaled by a ratio. Otherwise sizes 50 for the source and 60
    // for the target give a factor of 1.2.
    if (size != 0) {
      const double s = target->CentroidSize(true) / size;
      host_.scaleAnyChild(*source, s);
      host_.postToConsole(Format("Source mesh scaled by: %g.", {s}));
      host_.poseChanged();
      host_.drawDisplay();
    }
  }
  // Computed after the scaling, so that the start poses and the copies below belong to the scaled
  // source.
  const std::vector<TMatrix4d> poses = RobustStartPoses(*source, *target, n);
  const TAlignStepSettings settings = ModeSettings(mamRigid, samples);
  const auto targetCopy = MeshWorkCopy(*target, AlignTargetTree(settings));
  // The source can be copied once because these steps move it as a whole through its matrix; the
  // non-rigid run, which changes the vertices themselves, passes no such copy.
  const auto sourceCopy = MeshWorkCopy(*source, TWorkTree::None);
  // The steps share their matching buffers and start each search from the last match.
  const auto memory = std::make_shared<TAlignRunMemory>();
  TVd3Array points;
  double bestMSD = MissingDistance, bestAve = 0;
  // If no pose yields a residual below MissingDistance, this first pose stays the best and the
  // source is put back there.
  TMatrix4d best = poses[0];
  for (size_t k = 0; k < poses.size() && alive(); ++k) {
    // The first pose is where the source already stands. Later ones are absolute, so the present
    // matrix is undone within the same movement.
    if (k >= 1)
      ApplyStep(*source, MatrixMultiply4x4D(MatrixInverse4x4D(source->theMatrix), poses[k]));
    // Declared outside the iterations so that the comparison below sees the last step of this
    // pose.
    TAlignStepResult last;
    for (int32_t i = 0; i < iterations && alive(); ++i) {
      TMyAlignThread thread(*source, *target, settings, targetCopy, sourceCopy, memory);
      // A stopped step leaves no points: the pair then keeps none.
      points.clear();
      last = RunStep(thread, true);
      // The pump inside RunStep may have let a mesh close, so nothing is dereferenced before this
      // test.
      if (!alive()) break;
      if (!last.terminatedFlag) points = last.thePoints;
      if (last.MSD < MissingDistance) {
        ApplyStep(*source, last.theMatrix);
        PostStepLine(samples, last);
      } else {
        host_.postToConsole("Error or interrupted by user.");
      }
      if (n == 0) ProgressBar->setValue(ProgressBar->value() + 1);
      if (!jobRunning_) break;
    }
    if (n > 0 && alive()) {
      if (last.MSD < bestMSD) {
        bestMSD = last.MSD;
        bestAve = last.AveDist;
        best = source->theMatrix;
      }
      ProgressBar->setValue(ProgressBar->value() + 1);
    }
    if (!jobRunning_) break;
  }
  jobRunning_ = false;
  if (n > 0 && alive()) {
    // Reached after a stop as well: the source then goes to the best pose found so far.
    ApplyStep(*source, MatrixMultiply4x4D(MatrixInverse4x4D(source->theMatrix), best));
    // Carries just the two numbers that PostStepLine prints, since the full result of the best
    // step was not kept.
    TAlignStepResult shown;
    shown.MSD = bestMSD;
    shown.AveDist = bestAve;
    PostStepLine(samples, shown);
  }
  if (alive()) RecordPair(*source, *target, points);
  EndJob(AutoAlignBut, AlignCaption);
}

// Deforms the source towards the target in steps with fewer and fewer smoothing passes. The
// vertices themselves change, so one undo of the coordinates covers the whole run instead of one
// movement per step.
void TMeshAlignFrm::RunNonRigidAlignment()
{
  const TAlignObjects o = GetAlignObjects();
  const TAutoModeControls& c = modeControls[mamNonRigid];
  double threshold = 0;
  if (!CheckMeshes(o, false) || !CheckMoved(*o.source, *o.target, false) ||
      !CheckThreshold(c.threshold, threshold) || !CheckOverhang(c.excludeOverhang, *o.target))
    return;
  const int32_t start = NonRInitialSmoothingTB->value(), end = NonRFinalSmoothingTB->value();
  // Equal values are refused too, so the number of passes really falls during a run of several
  // steps.
  if (end >= start) {
    BalloonTip->Show(
        NonRFinalSmoothingTB, 3, QStringLiteral("Smoothing at start should be higher than at end"),
        QStringLiteral("Non-rigid alignment starts with many smoothing steps, to allow gradual "
                       "adaptation, and ends with few steps, to allow a close fit."));
    return;
  }
  // Taken before the job starts, while the coordinates are untouched; if it fails, the run ends
  // with nothing to restore.
  if (!host_.takeCoordsUndo(*o.source, "Non-rigid alignment")) return;
  const int32_t iterations = c.iterations->value();
  StartJob(AutoAlignBut, AligningCaption, iterations);
  TRecordLink<TMeshSurface> source(o.source), target(o.target);
  // The sample count is the full number of source vertices, not a share of them as in the rigid
  // run.
  TAlignStepSettings settings = ModeSettings(mamNonRigid, int32_t(o.source->vertices.size()));
  const auto targetCopy = MeshWorkCopy(*target, AlignTargetTree(settings));
  TVd3Array points;
  int32_t alpha = 0;
  for (int32_t i = 0; source && target; ++i) {
    alpha = NonRigidSmoothingSteps(i, iterations, start, end);
    settings.alpha = alpha;
    TMyAlignThread thread(*source, *target, settings, targetCopy);
    points.clear();
    const TAlignStepResult r = RunStep(thread, true);
    // The thread writes its new positions into the source only here, after it has finished. A
    // stopped step is never applied, and a refusal by ApplyNonRigid ends the run.
    if (r.terminatedFlag || !thread.ApplyNonRigid()) break;
    points = r.thePoints;
    PostStepLine(int32_t(source->vertices.size()), r);
    host_.drawDisplay();
    ProgressBar->setValue(ProgressBar->value() + 1);
    // The exits stand at the bottom, so a step with no smoothing left is still applied before the
    // loop ends.
    if (alpha <= 0 || !jobRunning_ || i + 1 >= iterations) break;
  }
  jobRunning_ = false;
  if (source && target) RecordPair(*source, *target, points);
  EndJob(AutoAlignBut, AlignCaption);
  host_.updateActionsAndMenus();
  host_.drawDisplay();
}

// Makes a single step, with no iterations, between two meshes whose vertices correspond one to
// one, hence the test for equal counts.
void TMeshAlignFrm::RunVertexToVertexAlignment()
{
  const TAlignObjects o = GetAlignObjects();
  if (!CheckMeshes(o, false) || !CheckMoved(*o.source, *o.target, false)) return;
  if (o.source->vertices.size() != o.target->vertices.size()) {
    Refuse("The two meshes do not have the same number of vertices.",
           "The selected alignment mode is a vertex-to-vertex alignment.");
    return;
  }
  // Nothing to stop: the step blocks, and the button keeps its caption.
  host_.enableMainWindow(false);
  SetControlsEnabled(false);
  ProgressBar->setValue(0);
  {
    // The inner block ends the wait cursor and the thread object before the windows are enabled
    // again.
    const TWaitCursor wait;
    TMyAlignThread thread(*o.source, *o.target, ModeSettings(mamV2V, 0));
    // No messages are pumped here, so no click can close a mesh halfway and the plain pointers
    // will do.
    const TAlignStepResult r = RunStep(thread, false);
    if (r.Usable()) {
      ApplyStep(*o.source, r.theMatrix);
      PostStepLine(int32_t(o.source->vertices.size()), r);
    }
  }
  host_.enableMainWindow(true);
  SetControlsEnabled(true);
}

void TMeshAlignFrm::RunIsoPointsAlignment()
{
  const TAlignObjects o = GetAlignObjects();
  const TAutoModeControls& c = modeControls[mamIsoPoints];
  double threshold = 0;
  if (!CheckMeshes(o, false) || !CheckMoved(*o.source, *o.target, false) ||
      !CheckThreshold(c.threshold, threshold))
    return;
  const int32_t iterations = c.iterations->value();
  // Samples are drawn from the isoline points of the source, not from its vertices. There may be
  // none: the run still starts, and its steps then report that they found nothing.
  const int32_t samples =
      AlignSampleCount(c.accuracy->ItemIndex(), int32_t(o.source->isoLinePoints.size()));
  StartJob(AutoAlignBut, AligningCaption, iterations);
  TRecordLink<TMeshSurface> source(o.source), target(o.target);
  const TAlignStepSettings settings = ModeSettings(mamIsoPoints, samples);
  const auto targetCopy = MeshWorkCopy(*target, AlignTargetTree(settings));
  TVd3Array points;
  for (int32_t i = 0; i < iterations && source && target; ++i) {
    TMyAlignThread thread(*source, *target, settings, targetCopy);
    points.clear();
    const TAlignStepResult r = RunStep(thread, true);
    // A stopped step or a closed mesh ends the run before the result is used.
    if (r.terminatedFlag || !source || !target) break;
    points = r.thePoints;
    // A step without pairs (a source without isoline points) says so, as the rigid run
    // does, instead of a line of meaningless distances.
    if (r.Usable()) {
      ApplyStep(*source, r.theMatrix);
      PostStepLine(samples, r);
    } else {
      host_.postToConsole("Error or interrupted by user.");
    }
    ProgressBar->setValue(ProgressBar->value() + 1);
    if (!jobRunning_) break;
  }
  jobRunning_ = false;
  if (source && target) RecordPair(*source, *target, points);
  EndJob(AutoAlignBut, AlignCaption);
}

// Moves a dataset instead of a mesh, so it makes its own tests for a missing object. It does not
// fill LastICPResult, whose source is a mesh.
void TMeshAlignFrm::RunDatasetAlignment()
{
  const TAlignObjects o = GetAlignObjects();
  const TAutoModeControls& c = modeControls[mamDigPoints];
  double threshold = 0;
  if (!o.dataset) {
    Refuse("Current object is not a Dataset",
           "The selected alignment mode is for Datasets. Select a dataset or change the alignment "
           "mode.");
    return;
  }
  if (!o.target) {
    Refuse("No mesh selected as Reference", "Select a mesh as the Reference Object.");
    return;
  }
  if (!CheckMoved(*o.dataset, *o.target, true) || !CheckThreshold(c.threshold, threshold) ||
      !CheckOverhang(c.excludeOverhang, *o.target))
    return;
  const int32_t iterations = c.iterations->value();
  StartJob(AutoAlignBut, AligningCaption, iterations);
  TRecordLink<TRadiograph> dataset(o.dataset);
  TRecordLink<TMeshSurface> target(o.target);
  // The sample count is passed as 0, since this mode offers no choice of accuracy.
  const TAlignStepSettings settings = ModeSettings(mamDigPoints, 0);
  const auto targetCopy = MeshWorkCopy(*target, AlignTargetTree(settings));
  for (int32_t i = 0; i < iterations && dataset && target; ++i) {
    TMyAlignThread thread(*dataset, *target, settings, targetCopy);
    const TAlignStepResult r = RunStep(thread, true);
    if (r.terminatedFlag || !dataset || !target) break;
    if (r.Usable()) {
      ApplyStep(*dataset, r.theMatrix);
      host_.postToConsole(
          Format("Root Mean Squared Distance (mm): %.6g,  Average distance (mm): %.6g.",
                 {std::sqrt(r.MSD) / LengthUnitFactor, r.AveDist / LengthUnitFactor}));
    } else {
      host_.postToConsole(NoPairsText);
    }
    ProgressBar->setValue(ProgressBar->value() + 1);
    if (!jobRunning_) break;
  }
  EndJob(AutoAlignBut, AlignCaption);
}

// Notes which meshes were aligned, the matched points and the relative pose. An empty list of
// points is allowed and still makes the pair active.
void TMeshAlignFrm::RecordPair(TMeshSurface& source, TMeshSurface& target, const TVd3Array& points)
{
  LastICPResult.active = true;
  LastICPResult.source = &source;
  LastICPResult.target = &target;
  // The step's points are world points; the pair keeps them in the target's own frame,
  // where its matrix carries them wherever the target is moved later.
  const TMatrix4d toTarget = MatrixInverse4x4D(target.theMatrix);
  LastICPResult.targetPoints.clear();
  for (const vectord3& p : points)
    LastICPResult.targetPoints.push_back(MatrixTransformPoint3D(p, toTarget));
  // Points left from an earlier pair would not belong to these meshes.
  LastICPResult.sourcePoints.clear();
  // Leads from the target's frame to the world and on into the source's frame. With the target
  // shifted by 5 and the source by 2 along one axis, the result is a shift of 3.
  LastICPResult.target2sourceMatrix =
      MatrixMultiply4x4D(target.theMatrix, MatrixInverse4x4D(source.theMatrix));
}

void TMeshAlignFrm::CopyPairDistances()
{
  // Without distances the clipboard keeps what it had.
  if (PairDistances.empty()) return;
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  QStringList lines;
  // The stored values are squared distances, so the root is taken before the conversion to
  // millimetres.
  for (float d : PairDistances)
    lines << Q(FloatToStr(std::sqrt(double(d)) / LengthUnitFactor, locale));
  QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}
