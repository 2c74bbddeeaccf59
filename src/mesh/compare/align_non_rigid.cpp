// The non-rigid step: matched displacements, spread to the unmatched vertices, smoothed
// over ring-neighbourhoods and applied to a copy of the source's positions.

#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/compare/align_match.h"
#include "mesh/compare/align_steps.h"
#include "mesh/compare/vertex_ranges.h"
#include "mesh/model/mesh_surface.h"

namespace {

using TDisplacements = std::vector<std::optional<vectord3>>;

// Averages only the displacements that are present: empty entries are skipped and not counted.
// Three neighbours holding (2,0,0), (4,0,0) and nothing give (3,0,0), not (2,0,0). When none is
// present, any becomes false and the zero vector is returned, so a caller that must tell no data
// from no movement has to look at any.
vectord3 Mean(const TDisplacements& disp, const T1DIntegerArray& around, bool& any)
{
  vectord3 sum{0, 0, 0};
  int32_t count = 0;
  for (const int32_t v : around) {
    const auto& d = disp[size_t(v)];
    if (!d) continue;
    for (size_t k = 0; k < 3; ++k) sum[k] += (*d)[k];
    ++count;
  }
  any = count > 0;
  if (any)
    for (double& c : sum) c /= count;
  return sum;
}

// Gives a vertex without a displacement the mean of its one-ring neighbours that have
// one, pass after pass in index order (in place) until a pass fills nothing.
void FillMissing(const TMeshSurface& mesh, TDisplacements& disp)
{
  T1DIntegerArray ring;
  bool filled = true;
  while (filled) {
    filled = false;
    // Working in place lets a vertex filled early in a pass feed later ones in the same pass. The
    // loop ends because entries are only ever filled, never emptied; a separate piece of the mesh
    // without one matched vertex stays empty.
    for (size_t v = 0; v < disp.size(); ++v) {
      if (disp[v]) continue;
      ring.clear();
      bool onBoundary;
      mesh.GetRingNeighbourhood(int32_t(v), ring, onBoundary);
      bool any;
      const vectord3 mean = Mean(disp, ring, any);
      if (!any) continue;
      disp[v] = mean;
      filled = true;
    }
  }
}

// One Jacobi pass: each displacement becomes the mean over its ring-neighbourhood.
void SmoothOnce(const TMeshSurface& mesh, int32_t ring, TDisplacements& disp)
{
  // Results go to a second array, so every mean reads the values from before the pass, whatever
  // the order or split of the ranges, and each range writes only its own entries.
  TDisplacements next(disp.size());
  ForEachRange(disp.size(), [&](size_t begin, size_t end) {
    T1DIntegerArray around;
    for (size_t v = begin; v < end; ++v) {
      if (!disp[v]) continue;
      around.clear();
      mesh.GetNRingNeighbourhood(int32_t(v), ring, around);
      bool any;
      next[v] = Mean(disp, around, any);
    }
  });
  disp.swap(next);
}

}  // namespace

TAlignStepResult AlignNonRigid(const TAlignStepInput& in, const TAlignStepSettings& settings,
                               std::stop_token stop)
{
  TAlignStepResult result;
  if (!in.source || !in.target) return result;
  const TMeshSurface& source = *in.source;
  const TAlignTargetView target(*in.target);
  const size_t n = source.vertices.size();
  const TMatrix4d inverse = MatrixInverse4x4D(in.sourceMatrix);
  const TMatrix4d normalMatrix = MatrixTranspose4x4D(inverse);
  result.ptCountS = int32_t(n);

  TVd3Array points(n), matched(n);
  // Squared distances are never negative, so -1 can mark a vertex without a match.
  T1DSingleVector d(n, -1.0f);
  std::atomic<bool> stopped = false;
  ForEachRange(n, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      if (stop.stop_requested()) {
        stopped = true;
        // This leaves only the current range; the other ranges see the request through their own
        // check.
        return;
      }
      const TMeshVertex& v = source.vertices[i];
      points[i] = MatrixTransformPoint3D({v.x, v.y, v.z}, in.sourceMatrix);
      const vector3 normal = MatrixTransformNormal3S({v.nx, v.ny, v.nz}, normalMatrix);
      float di;
      if (MatchOnTarget(target, points[i], normal, settings, matched[i], di)) d[i] = di;
    }
  });
  if (stopped) {
    result.terminatedFlag = true;
    return result;
  }

  // Unmatched vertices count in the quantile, as the cut is taken over all of them.
  const float cut = n > 0 ? OverlapCut(d, settings.overlap) : 0.0f;
  TDisplacements disp(n);
  // The -1 entries sort lowest and pull the cut down. With 10 vertices, 4 unmatched and overlap
  // 0.5, the index is round(4.5) = 4, the smallest matched distance. They would pass the cut
  // themselves, hence the test for d >= 0.
  for (size_t i = 0; i < n; ++i)
    if (d[i] >= 0 && PairKept(d[i], cut, settings.hardThreshold))
      disp[i] = vectord3{matched[i][0] - points[i][0], matched[i][1] - points[i][1],
                         matched[i][2] - points[i][2]};
  // Filling comes before smoothing because SmoothOnce passes over empty vertices.
  FillMissing(source, disp);
  for (int32_t pass = 0; pass < settings.alpha; ++pass)
    SmoothOnce(source, std::max(settings.ring, 1), disp);

  TMeshSurface moved;
  moved.vertices = source.vertices;
  moved.edges = source.edges;
  double sum = 0, sumRoot = 0;
  int32_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!disp[i]) continue;
    // Measured before the conversion below, so MSD and AveDist are in world units even when the
    // pose scales.
    const double length = VectorLength3D(*disp[i]);
    sum += length * length;
    sumRoot += length;
    // Vertices are stored in the mesh's own coordinates. A displacement is a difference of two
    // points, so it is turned back as a direction, without the pose's translation.
    const vectord3 local = MatrixTransformDirection3D(*disp[i], inverse);
    TMeshVertex& v = moved.vertices[i];
    v.x = float(v.x + local[0]);
    v.y = float(v.y + local[1]);
    v.z = float(v.z + local[2]);
    ++count;
  }
  result.MSD = count > 0 ? sum / count : 0.0;
  result.AveDist = count > 0 ? sumRoot / count : 0.0;
  // The normals depend on the new positions, so this has to follow the loop that moves the
  // vertices.
  moved.CalculateVertexNormalsFromFaces(true);
  result.movedVertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const TMeshVertex& v = moved.vertices[i];
    result.movedVertices[i] = {v.nx, v.ny, v.nz, v.x, v.y, v.z};
  }
  return result;
}
