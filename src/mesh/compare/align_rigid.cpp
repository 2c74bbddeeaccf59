// The rigid, iso-point and digitized-point ICP steps: sample, match, trim, fit.

#include <algorithm>
#include <functional>
#include <numeric>
#include <span>

#include "framework/program/work_crew.h"
#include "math/geometry/matrix_ops.h"
#include "math/text/sorting.h"
#include "mesh/compare/align_match.h"
#include "mesh/compare/align_steps.h"
#include "mesh/compare/vertex_ranges.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Matches sample i at s into q and d; false when unmatched. hint is the previous match's
// place in the target's point tree, for the nearest-vertex search to start from; plane,
// when given, takes the unit normal of a tangent plane matched on.
using TMatcher =
    std::function<bool(size_t i, const vectord3& s, vectord3& q, float& d, int32_t& hint, vectord3* plane)>;

// Samples a core matches at a time.
constexpr size_t MatchBlock = 4096;

// Matches every sample (over every core, in blocks), keeps the pairs that pass
// the trimming in sample order and fits them: onto the matched points, or with onPlanes
// onto the tangent planes matched on. With keepPoints the result lists the source points
// used. memory, when given, lends the buffers; nearest, when not empty,
// holds per sample where its search starts and takes where it ended.
TAlignStepResult MatchTrimFit(TVd3Array samples, const TMatcher& match,
                              const TAlignStepSettings& settings, std::stop_token stop,
                              bool onPlanes, bool keepPoints, TAlignRunMemory* memory = nullptr,
                              std::span<int32_t> nearest = {})
{
  TAlignStepResult result;
  TVd3Array ownMatched;
  T1DSingleVector ownPairD;
  TVd3Array ownPlanes;
  TVd3Array& matched = memory ? memory->matched : ownMatched;
  T1DSingleVector& pairD = memory ? memory->pairD : ownPairD;
  TVd3Array& planes = memory ? memory->planes : ownPlanes;
  matched.resize(samples.size());
  pairD.resize(samples.size());
  planes.resize(onPlanes ? samples.size() : 0);
  // Blocks go to whichever core is free, so a core the machine lends elsewhere delays
  // only its own block; each nearest-vertex search starts from the sample's match of the
  // run's previous step, or else from the core's previous match.
  TWorkCrew crew;
  struct alignas(64) THint {
    int32_t place = -1;
  };
  std::vector<THint> hints(size_t(crew.Threads()));
  const bool finished = crew.Share(samples.size(), MatchBlock, TShareWatch{}, [&](int32_t thread, size_t i) {
    if (stop.stop_requested()) return false;
    float di;
    int32_t& hint = nearest.empty() ? hints[size_t(thread)].place : nearest[i];
    pairD[i] = match(i, samples[i], matched[i], di, hint, onPlanes ? &planes[i] : nullptr) ? di : -1.0f;
    return true;
  });
  if (!finished) {
    result.terminatedFlag = true;
    return result;
  }
  // The cut is the quantile of the matched pairs' distances, needed only when trimming.
  const bool trimming = settings.overlap < 1 || settings.hardThreshold > 0;
  float cut = MissingDistance;
  if (trimming) {
    T1DSingleVector d;
    for (const float di : pairD)
      if (di >= 0) d.push_back(di);
    if (d.empty()) return result;
    cut = OverlapCut(d, settings.overlap);
  }
  // Kept pairs in sample order, compacted in place.
  TVd3Array sources = std::move(samples);
  TVd3Array& targets = matched;
  size_t kept = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (pairD[i] < 0 || (trimming && !PairKept(pairD[i], cut, settings.hardThreshold))) continue;
    if (kept != i) {
      sources[kept] = sources[i];
      targets[kept] = targets[i];
      if (onPlanes) planes[kept] = planes[i];
    }
    ++kept;
  }
  sources.resize(kept);
  targets.resize(kept);
  if (sources.empty()) return result;
  if (onPlanes) {
    planes.resize(kept);
    FitPairsToPlanes(sources, targets, planes, result);
  } else {
    FitPairs(sources, targets, result);
  }
  if (keepPoints) result.thePoints = std::move(sources);
  return result;
}

// The first count entries of 0..n-1 in random order, or all in order when count >= n.
T1DIntegerArray Sample(T1DIntegerArray candidates, int32_t count)
{
  if (count < int32_t(candidates.size())) {
    ShuffleIntegers(candidates);
    candidates.resize(size_t(std::max(count, 0)));
  }
  return candidates;
}

T1DIntegerArray Candidates(const TMeshSurface& source, bool selectedOnly, int32_t group)
{
  T1DIntegerArray list;
  if (selectedOnly) {
    std::vector<bool> used(source.vertices.size(), false);
    for (size_t t = 0; t < source.groupingTris.size(); ++t)
      if ((source.groupingTris[t] & 31) == group)
        for (size_t k = 0; k < 3; ++k) used[size_t(source.edges[3 * t + k].v)] = true;
    for (size_t v = 0; v < used.size(); ++v)
      if (used[v]) list.push_back(int32_t(v));
  }
  if (list.empty()) {
    list.resize(source.vertices.size());
    std::iota(list.begin(), list.end(), 0);
  }
  return list;
}

}  // namespace

TAlignStepResult AlignRigid(const TAlignStepInput& in, const TAlignStepSettings& settings,
                            std::stop_token stop)
{
  if (!in.source || !in.target) return {};
  const TMeshSurface& source = *in.source;
  const TAlignTargetView target(*in.target);
  const TMatrix4d normalMatrix = MatrixTranspose4x4D(MatrixInverse4x4D(in.sourceMatrix));
  T1DIntegerArray candidates = Candidates(source, settings.selectedOnly, in.selectionGroup);
  const bool inOrder = settings.ptCountS >= int32_t(candidates.size());
  const T1DIntegerArray sample = Sample(std::move(candidates), settings.ptCountS);
  std::span<int32_t> nearest;
  if (in.memory && inOrder) {
    if (in.memory->nearest.size() != sample.size()) in.memory->nearest.assign(sample.size(), -1);
    nearest = in.memory->nearest;
  }
  // The normals serve only the search that filters by them.
  const bool withNormals = settings.searchExact >= 3;
  TVd3Array points(sample.size());
  std::vector<vector3> normals(withNormals ? sample.size() : 0);
  ForEachRange(sample.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const TMeshVertex& v = source.vertices[size_t(sample[i])];
      points[i] = MatrixTransformPoint3D({v.x, v.y, v.z}, in.sourceMatrix);
      if (withNormals) normals[i] = MatrixTransformNormal3S({v.nx, v.ny, v.nz}, normalMatrix);
    }
  });
  const vector3 noNormal{0, 0, 0};
  return MatchTrimFit(
      std::move(points),
      [&](size_t i, const vectord3& s, vectord3& q, float& d, int32_t& hint, vectord3* plane) {
        return MatchOnTarget(target, s, withNormals ? normals[i] : noNormal, settings, q, d, hint, plane);
      },
      settings, stop, settings.matchingOpt == amNormalPlane, true, in.memory, nearest);
}

TAlignStepResult AlignIsoPoints(const TAlignStepInput& in, const TAlignStepSettings& settings,
                                std::stop_token stop)
{
  if (!in.source || !in.target) return {};
  const TMeshSurface& target = *in.target;
  T1DIntegerArray all(in.source->isoLinePoints.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = int32_t(i);
  const T1DIntegerArray sample = Sample(std::move(all), settings.ptCountS);
  TVd3Array points(sample.size());
  for (size_t i = 0; i < sample.size(); ++i) {
    const vector3& p = in.source->isoLinePoints[size_t(sample[i])];
    points[i] = MatrixTransformPoint3D({p[0], p[1], p[2]}, in.sourceMatrix);
  }
  return MatchTrimFit(
      std::move(points),
      [&](size_t, const vectord3& s, vectord3& q, float& d, int32_t&, vectord3*) {
        double sq;
        const int32_t j = target.ClosestIsoPointIdx(s[0], s[1], s[2], sq, settings.searchExact);
        if (j < 0) return false;
        const vector3& t = target.isoLinePoints[size_t(j)];
        q = MatrixTransformPoint3D({t[0], t[1], t[2]}, target.theMatrix);
        d = float(sq);
        return true;
      },
      settings, stop, false, true);
}

TAlignStepResult AlignDigitizedPoints(const TAlignStepInput& in, const TAlignStepSettings& settings,
                                      std::stop_token stop)
{
  if (!in.target) return {};
  const TAlignTargetView target(*in.target);
  const vector3 noNormal{0, 0, 0};
  return MatchTrimFit(
      in.digitizedPoints,
      [&](size_t, const vectord3& s, vectord3& q, float& d, int32_t& hint, vectord3* plane) {
        return MatchOnTarget(target, s, noNormal, settings, q, d, hint, plane);
      },
      settings, stop, settings.matchingOpt == amNormalPlane, false);
}

TAlignStepResult AlignVertexToVertex(const TAlignStepInput& in, const TAlignStepSettings& settings)
{
  TAlignStepResult result;
  result.selectedOnly = settings.selectedOnly;
  if (!in.source || !in.target || in.source->vertices.size() != in.target->vertices.size())
    return result;
  const TMeshSurface& source = *in.source;
  if (result.selectedOnly && source.SelectedVerticesCount() == 0) result.selectedOnly = false;
  TVd3Array sources, targets;
  for (size_t i = 0; i < source.vertices.size(); ++i) {
    if (result.selectedOnly && !source.IsVertexSelected(int32_t(i))) continue;
    const TMeshVertex& s = source.vertices[i];
    const TMeshVertex& t = in.target->vertices[i];
    sources.push_back(MatrixTransformPoint3D({s.x, s.y, s.z}, in.sourceMatrix));
    targets.push_back(MatrixTransformPoint3D({t.x, t.y, t.z}, in.target->theMatrix));
  }
  if (sources.empty()) return result;
  FitPairs(sources, targets, result);
  return result;
}
