// Sliding semilandmarks of a dataset: pairing with the reference, directions from the
// curves and the surface, and moving the points with the writing back that follows.

#include <algorithm>
#include <cmath>

#include "document/patient/rad_dirty.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/reference_shape.h"
#include "document/tracing/sliding_semilandmarks.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

// Where the points' directions come from; a mesh-only step takes no volume.
struct TDirectionSource {
  // When this yields neither a mesh nor a volume projector, surface points have no directions and
  // their pairs are flagged.
  TRadChild* surface = nullptr;
  bool meshOnly = false;
};

bool NonZero(const vectord3& v)
{
  // A NaN component compares unequal to 0 and passes here, so callers need the finiteness test as
  // well.
  return v[0] != 0 || v[1] != 0 || v[2] != 0;
}

// A curve or surface point's directions at p into dirs; false when it has none.
bool Directions(int32_t kind, TXRayElement* object, const TDirectionSource& source,
                const vectord3& p, std::array<vectord3, 2>& dirs)
{
  // A curve point fills only dirs[0], and dirs[1] stays zero as the caller set it up; a surface
  // point fills both. A tangent of zero length counts as none.
  if (kind == skCurve) {
    auto* curve = dynamic_cast<TDigSnake*>(object);
    if (curve && curve->TangentAtPt(p[0], p[1], p[2], dirs[0]) && VectorFinite3D(dirs[0]) &&
        NonZero(dirs[0]))
      return true;
    // Clears what a rejected tangent left behind, since the caller stores dirs even when the
    // result is false.
    dirs = {};
    return false;
  }
  // A mesh takes precedence, and the volume is asked only when there is no mesh projector. With
  // meshOnly set, a volume therefore leaves the point without directions.
  bool found = false;
  if (TMeshSurfaceProjector* mesh = MeshProjectorOf(source.surface))
    found = mesh->TangentAtPt(p, dirs[0], dirs[1]);
  else if (TIsosurfaceProjector* volume = IsosurfaceProjectorOf(source.surface))
    found = !source.meshOnly && volume->TangentAtPt(p, dirs[0], dirs[1]);
  if (found && VectorFinite3D(dirs[0]) && VectorFinite3D(dirs[1])) return true;
  dirs = {};
  return false;
}

// Checks the shared preconditions and copies the pairs with their directions; -1 when a
// precondition fails. With transferFirst the dataset is copied into its template once
// the reference and the landmarks have passed.
int32_t PreparePairs(TXRay& dataset, TRadiograph* ref, const T1DIntegerArray& landmarks,
                     const T1DIntegerArray& slidingAr,
                     const std::vector<TXRayElement*>& slidingObjAr, const TDirectionSource& source,
                     bool transferFirst, TSlidingPairs& pairs)
{
  // The checks that read no points come first, so these failures leave the template untouched. Too
  // few valid pairs or a coordinate that is not finite shows up only after the copy.
  if (!ref) return -1;
  const TXRayType* other = ReferenceTemplate(*ref);
  if (!dataset.xRType || !other || dataset.xRType->name != other->name) return -1;
  if (landmarks.empty() || slidingAr.size() != landmarks.size() ||
      slidingObjAr.size() != landmarks.size())
    return -1;
  if (transferFirst) dataset.TransferTo();

  // Gives the reference point when both sides are valid, otherwise null. The at() call throws for
  // a position outside the point list, and a negative one becomes a huge size_t and throws too. As
  // the counting pass visits every landmark, the filling pass can index directly.
  auto validPair = [&](size_t k) -> TXRPoint* {
    const size_t j = static_cast<size_t>(landmarks[k]);
    TXRPoint& point = *dataset.Points.at(j);
    TXRPoint* refPoint = ReferencePoint(*ref, j);
    return refPoint && refPoint->GetValid() && point.GetValid() ? refPoint : nullptr;
  };
  // Counting is a pass of its own so that pairs is not reset until three valid pairs are certain.
  size_t count = 0;
  for (size_t k = 0; k < landmarks.size(); ++k)
    if (validPair(k)) ++count;
  if (count < 3) return -1;

  pairs = {};
  // Stays true only while z is exactly 0 on both sides of every pair; one landmark at z = 0.1
  // keeps three columns for all rows.
  bool flat = true;
  for (size_t k = 0; k < landmarks.size(); ++k) {
    TXRPoint* refPoint = validPair(k);
    if (!refPoint) continue;
    TXRPoint& point = *dataset.Points[static_cast<size_t>(landmarks[k])];
    pairs.reference.push_back({refPoint->GetX(), refPoint->GetY(), refPoint->GetZ()});
    pairs.dataset.push_back({point.GetX(), point.GetY(), point.GetZ()});
    flat = flat && pairs.reference.back()[2] == 0 && pairs.dataset.back()[2] == 0;
    // Skipped landmarks shift the rows, so each row records its point. With landmarks 4, 7, 9, 12
    // and point 7 invalid, rows 0, 1, 2 belong to points 4, 9, 12.
    pairs.pointIndex.push_back(landmarks[k]);
    pairs.kinds.push_back(slidingAr[k]);
    std::array<vectord3, 2> dirs{};
    const int32_t kind = slidingAr[k];
    const vectord3 p = {point.GetX(), point.GetY(), point.GetZ()};
    // A missing direction does not drop the pair: it stays with zero directions, and the flag
    // tells the solver that at least one is lacking.
    if ((kind == skCurve || kind == skSurface) &&
        !Directions(kind, slidingObjAr[k], source, p, dirs))
      pairs.directionsMissing = true;
    pairs.directions.push_back(dirs);
  }
  // Has to run before the rows are cut to two columns, because it reads row[2].
  for (const auto* rows : {&pairs.reference, &pairs.dataset})
    for (const auto& row : *rows)
      if (!VectorFinite3D({row[0], row[1], row[2]})) return -1;
  pairs.dims = flat ? 2 : 3;
  if (flat)
    for (auto* rows : {&pairs.reference, &pairs.dataset})
      for (auto& row : *rows) row.resize(2);
  return 0;
}

// Moves each pair's point by its displacement (z only in 3D) and refreshes the pair's
// row of S from the point. False, with nothing moved, when the dataset no longer holds
// the points or a new coordinate would not be finite. old receives the coordinates
// before the move.
bool MovePoints(TXRay& dataset, const TSlidingPairs& pairs, const T2DRealArray& moves,
                T2DRealArray& S, std::vector<vectord3>& old)
{
  // The work is split into two passes: the first computes and checks every new position, the
  // second writes. That is what lets a failure at the last pair leave the first point unmoved.
  // moves needs one row per pair with at least dims columns.
  const size_t dims = static_cast<size_t>(pairs.dims);
  std::vector<vectord3> moved;
  old.clear();
  for (size_t i = 0; i < pairs.pointIndex.size(); ++i) {
    const size_t j = static_cast<size_t>(pairs.pointIndex[i]);
    if (j >= dataset.Points.size()) return false;
    TXRPoint& p = *dataset.Points[j];
    old.push_back({p.GetX(), p.GetY(), p.GetZ()});
    vectord3 to = old.back();
    for (size_t e = 0; e < dims; ++e) to[e] += moves[i][e];
    if (!VectorFinite3D(to)) return false;
    moved.push_back(to);
  }
  S.assign(moved.size(), T1DRealVector(dims));
  for (size_t i = 0; i < moved.size(); ++i) {
    TXRPoint& p = *dataset.Points[static_cast<size_t>(pairs.pointIndex[i])];
    p.SetX(moved[i][0]);
    p.SetY(moved[i][1]);
    if (dims == 3) p.SetZ(moved[i][2]);
    // S is read back from the point rather than taken from moved, so the energy or distance
    // computed later describes the coordinates the point really holds.
    const vectord3 now = {p.GetX(), p.GetY(), p.GetZ()};
    for (size_t e = 0; e < dims; ++e) S[i][e] = now[e];
  }
  return true;
}

// Undoes a successful MovePoints, which left one entry in old for each pair. It restores
// coordinates only, so it belongs before WriteBack, which also changes the template and the
// derived values.
void RestorePoints(TXRay& dataset, const TSlidingPairs& pairs, const std::vector<vectord3>& old)
{
  for (size_t i = 0; i < old.size(); ++i)
    dataset.Points[static_cast<size_t>(pairs.pointIndex[i])]->SetXYZ(old[i][0], old[i][1],
                                                                     old[i][2]);
}

// The dataset marked changed and passed through its template with its derived values
// reset, its handles and bounds rebuilt.
void WriteBack(TXRay& dataset)
{
  // The order matters: TransferTo carries the moved points into the template before TransferFrom
  // reads it back; the other way round, the template's earlier coordinates would come back over
  // the move. xRType must exist, which PreparePairs has checked.
  dataset.SetDirty(true, d_Radiograph_PointTransform, "");
  dataset.TransferTo();
  dataset.xRType->ResetDerPoints();
  dataset.xRType->ResetVariables();
  dataset.TransferFrom();
  dataset.UpdateMarkers();
  dataset.CalculateBoundingCoords();
}

}  // namespace

// Turns a group into three parallel arrays for the sliding methods, with points given as positions
// in the template's list. Points are matched by identity, and one that is not in the template is
// left out. A mode list shorter than the points means fixed for the rest, and a short curve list
// means no curve.
TSlidingArrays SlidingArraysOf(const TXRSlidingGroup& group, const TXRayType& aTemplate)
{
  struct TEntry {
    int32_t index, kind;
    TXRayElement* curve;
  };
  std::vector<TEntry> entries;
  for (size_t i = 0; i < group.points.size(); ++i) {
    const int32_t kind = i < group.slidingModes.size() ? group.slidingModes[i] : skFixed;
    // Only fixed, curve, surface and free points take part; ignored and unknown are left out.
    if (kind < skFixed || kind > skFree) continue;
    const auto& list = aTemplate.DigPoints;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const auto& p) { return p.get() == group.points[i]; });
    if (at == list.end()) continue;
    TXRayElement* curve = i < group.slidingCurves.size() ? group.slidingCurves[i] : nullptr;
    entries.push_back({static_cast<int32_t>(at - list.begin()), kind, curve});
  }
  // Fixed points come first, and the stable sort keeps the group's order within a kind. Points at
  // positions 5, 2, 8 with modes curve, fixed, curve give landmarks 2, 5, 8.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.kind < b.kind; });
  TSlidingArrays arrays;
  for (const TEntry& e : entries) {
    arrays.landmarks.push_back(e.index);
    arrays.slidingAr.push_back(e.kind);
    arrays.slidingObjAr.push_back(e.curve);
  }
  return arrays;
}

// First of three steps: Prepare copies what is needed out of the dataset, Solve works on that copy
// alone, and Publish writes the result to the dataset. Clearing the solution first keeps Publish
// from using one of an earlier run.
int32_t TFastSlideJob::Prepare(TXRay& dataset, TRadiograph* aRefRad,
                               const T1DIntegerArray& landmarks, const T1DIntegerArray& slidingAr,
                               const std::vector<TXRayElement*>& slidingObjAr, TRadChild* aSurface)
{
  solution_ = {};
  solved_ = PreparePairs(dataset, aRefRad, landmarks, slidingAr, slidingObjAr, {aSurface, false},
                         true, pairs_);
  return solved_;
}

int32_t TFastSlideJob::Solve(double slidingStep, const TSlidingProgress& progress,
                             const std::atomic<bool>* cancel)
{
  // Without pairs there is nothing to solve. The result is also kept in solved_, and Publish
  // refuses to move points unless it is 0.
  if (pairs_.dataset.empty()) return solved_ = -1;
  solved_ = SolveFastSlide(pairs_, slidingStep, progress, cancel, solution_);
  return solved_;
}

int32_t TFastSlideJob::Publish(TXRay& dataset, double& bendingE0, double& bendingE1,
                               const TSlidingProgress& progress)
{
  // The starting energy is handed over even if the solve ended with a non-zero result, provided it
  // was computed; bendingE1 needs the moved points and is set only after the move.
  if (solution_.hasEnergy) bendingE0 = solution_.bendingE0;
  if (solved_ != 0) return solved_;
  T2DRealArray S;
  std::vector<vectord3> old;
  if (!MovePoints(dataset, pairs_, solution_.moves, S, old)) return -1;
  if (progress) progress(2, 8);
  bendingE1 = TPSBendingEnergy(S, solution_.B);
  WriteBack(dataset);
  if (progress) progress(3, 0);
  // A result of 1 means that the points were moved and written back but one of the energies is not
  // a number. If the solution has no energy, the bendingE0 tested here is the value the caller
  // passed in.
  return std::isnan(bendingE0) || std::isnan(bendingE1) ? 1 : 0;
}

int32_t TXRay::RelaxSlide_Ref2Self_Fast(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                        const T1DIntegerArray& slidingAr,
                                        const std::vector<TXRayElement*>& slidingObjAr,
                                        TRadChild* aSurface, double& bendingE0, double& bendingE1,
                                        double slidingStep, const TSlidingProgress& progress,
                                        const std::atomic<bool>* cancel)
{
  TFastSlideJob job;
  if (job.Prepare(*this, aRefRad, landmarks, slidingAr, slidingObjAr, aSurface) != 0) return -1;
  // The result needs no test here, since Publish returns the stored one before moving anything.
  job.Solve(slidingStep, progress, cancel);
  return job.Publish(*this, bendingE0, bendingE1, progress);
}

int32_t TXRay::RelaxSlide_Ref2Self_Original(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                            const T1DIntegerArray& slidingAr,
                                            const std::vector<TXRayElement*>& slidingObjAr,
                                            TRadChild* aSurface, double& bendingE0,
                                            double& bendingE1, TProgressGauge* aGauge)
{
  TSlidingPairs pairs;
  // Passing true for meshOnly means that surface points get directions from a mesh but not from a
  // volume, unlike in the fast and Procrustes variants.
  if (PreparePairs(*this, aRefRad, landmarks, slidingAr, slidingObjAr, {aSurface, true}, true,
                   pairs) != 0)
    return -1;
  TSlideSolution solution;
  if (SolveDenseSlide(pairs, aGauge, solution) != 0) return -1;
  T2DRealArray S;
  std::vector<vectord3> old;
  if (!MovePoints(*this, pairs, solution.moves, S, old)) return -1;
  StepSlideGauge(aGauge);
  // Both energies are assigned only after the move has succeeded, so a return of -1 leaves the
  // caller's values as they were.
  bendingE0 = solution.bendingE0;
  bendingE1 = TPSBendingEnergy(S, solution.B);
  WriteBack(*this);
  return 0;
}

int32_t TXRay::SlideByProcrustesDist(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                     const T1DIntegerArray& slidingAr,
                                     const std::vector<TXRayElement*>& slidingObjAr,
                                     TRadChild* aSurface, double& PDistance0, double& PDistance1,
                                     double slidingStep, TProgressGauge* aGauge)
{
  TSlidingPairs pairs;
  if (PreparePairs(*this, aRefRad, landmarks, slidingAr, slidingObjAr, {aSurface, false}, true,
                   pairs) != 0)
    return -1;
  // The three steps fall after pairing, after solving and after moving.
  if (aGauge) {
    aGauge->SetMax(3);
    aGauge->SetPosition(0);
  }
  StepSlideGauge(aGauge);
  T2DRealArray moves, fittedRef, S;
  double d0 = 0, d1 = 0;
  if (!SolveProcrustesSlide(pairs, slidingStep, moves, fittedRef, d0)) return -1;
  StepSlideGauge(aGauge);
  std::vector<vectord3> old;
  if (!MovePoints(*this, pairs, moves, S, old)) return -1;
  StepSlideGauge(aGauge);
  // The reference is fitted again to the moved points to get the distance after sliding. If that
  // fails, the move is undone before WriteBack has run, and neither distance is handed out.
  if (!FitReferenceOnto(S, fittedRef, d1)) {
    RestorePoints(*this, pairs, old);
    return -1;
  }
  PDistance0 = d0;
  PDistance1 = d1;
  WriteBack(*this);
  return 0;
}
