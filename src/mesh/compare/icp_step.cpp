// One step of iterative-closest-point alignment of this mesh onto another, as an
// operation of the mesh: samples of the source matched to the target's closest vertices
// or surface points, trimmed by a distance quantile and a hard threshold, and the
// least-squares rigid motion of the kept pairs. Everything is in world coordinates, the
// frame the target's trees are built in.

#include "mesh/compare/icp_step.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "math/geometry/matrix_ops.h"
#include "math/linalg/procrustes.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

// Parallel arrays: entry i of each belongs to the same pair. Points are in world coordinates and
// distances are squared, so trimming must filter all three together.
struct TIcpPairs {
  TVd3Array sources, targets;
  T1DDoubleVector distances2;
};

// The candidate vertices: the corners of the active group's triangles with sourceSelection
// (when there are any), otherwise all; then the samples, every candidate once in order
// when count reaches their number, else drawn at random.
T1DIntegerArray IcpSamples(const TMeshSurface& source, int32_t count, bool sourceSelection)
{
  // Marking corners first lists a vertex shared by several triangles only once, and in ascending
  // order.
  T1DIntegerArray candidates;
  if (sourceSelection) {
    std::vector<bool> corner(source.vertices.size());
    for (size_t t = 0; t < source.groupingTris.size(); ++t)
      if ((source.groupingTris[t] & 31) == ActiveSelection)
        for (size_t k = 0; k < 3; ++k) corner[size_t(source.edges[3 * t + k].v)] = true;
    for (size_t v = 0; v < corner.size(); ++v)
      if (corner[v]) candidates.push_back(int32_t(v));
  }
  // Reached without a selection request and also when the active group has no triangles.
  if (candidates.empty())
    for (size_t v = 0; v < source.vertices.size(); ++v) candidates.push_back(int32_t(v));
  const auto c = int32_t(candidates.size());
  count = std::min(count, c);
  if (count <= 0) return {};
  if (count == c) return candidates;
  // Seeded from the clock, so repeated calls draw different samples. Draws are with replacement: a
  // vertex picked twice yields two pairs and weighs double in the fit.
  std::mt19937 random(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int32_t> pick(0, c - 1);
  T1DIntegerArray samples(static_cast<size_t>(count));
  for (int32_t& s : samples) s = candidates[size_t(pick(random))];
  return samples;
}

// Matches the samples (false when breakLoop ended it) and trims the pairs; pairs ends
// empty when none is kept.
bool MatchIcpPairs(TMeshSurface& source, const TMeshSurface& target, float overlap, double hardThreshold,
                   int32_t ptCountS, int32_t matchingOpt, int32_t searchExact, bool sourceSelection,
                   bool excludeOverhang, bool cancellable, TIcpPairs& pairs)
{
  for (int32_t v : IcpSamples(source, ptCountS, sourceSelection)) {
    // The flag is cleared as it is consumed, so the next step is not stopped by the same request.
    // This write is why source is not const.
    if (cancellable && source.breakLoop) {
      source.breakLoop = false;
      return false;
    }
    const TMeshVertex& p = source.vertices[size_t(v)];
    const vectord3 s = MatrixTransformPoint3D({p.x, p.y, p.z}, source.theMatrix);
    const vectord3 n = MatrixTransformNormal3D({p.nx, p.ny, p.nz}, source.theMatrix);
    // A negative value marks a sample without a match; real squared distances are zero or more.
    double d2 = -1;
    vectord3 q{};
    // The trees are used only if already built. With the needed tree absent, or another
    // matchingOpt, each sample stays unmatched and the pairs end empty.
    if (matchingOpt == 0 && target.theKdTree) {
      double sq = 0;
      const int32_t w = target.ClosestVertexIdx(s[0], s[1], s[2], {float(n[0]), float(n[1]), float(n[2])}, sq,
                                                searchExact);
      // A closest vertex on the border drops the sample altogether; no search for the next nearest
      // inner vertex follows.
      if (w >= 0 && (!excludeOverhang || !target.VertexOnBoundary(w))) {
        d2 = sq;
        const TMeshVertex& tv = target.vertices[size_t(w)];
        q = MatrixTransformPoint3D({tv.x, tv.y, tv.z}, target.theMatrix);
      }
    } else if (matchingOpt == 1 && target.theKdTreeTri) {
      double d = 0;
      int32_t region = -1;
      vectord3 bary;
      const int32_t t = target.theKdTreeTri->SearchExactNN(s[0], s[1], s[2], d, region, q, bary, target.vertices,
                                                           target.edges, target.theMatrix);
      bool rejected = t < 0;
      if (!rejected && excludeOverhang) {
        // Regions 1 to 3 mean the closest point lies on a side, 4 and up on a corner. For t = 5,
        // region 2 tests edges[16] for a missing neighbour and region 4 tests the vertex of
        // edges[15]. Points inside the triangle are kept.
        if (region >= 1 && region <= 3) rejected = target.edges[size_t(3 * t + region - 1)].e < 0;
        if (region >= 4) rejected = target.VertexOnBoundary(target.edges[size_t(3 * t + region - 4)].v);
      }
      // The triangle search gives a plain length, squared here to match what the vertex search
      // returns.
      if (!rejected) d2 = d * d;
    }
    if (d2 < 0) continue;
    pairs.sources.push_back(s);
    pairs.targets.push_back(q);
    pairs.distances2.push_back(d2);
  }
  const size_t m = pairs.distances2.size();
  // With both trims off, the pairs stay as matched. If only the hard threshold is on, the quantile
  // is 1 and its cut is the largest distance, so it removes nothing.
  if (m == 0 || (overlap >= 1 && hardThreshold <= 0)) return true;
  // A copy is sorted, because sorting distances2 itself would break its match with the point
  // arrays.
  T1DDoubleVector sorted = pairs.distances2;
  std::sort(sorted.begin(), sorted.end());
  // A negative overlap cuts at the smallest distance rather than before the first.
  const double quantile = std::clamp(double(overlap), 0.0, 1.0);
  // For squared distances 1, 4, 9, 16, 25 and an overlap of 0.5, the index is 4 * 0.5 = 2, the cut
  // is 9 and three pairs stay.
  const auto at = size_t(std::nearbyint(double(m - 1) * quantile));
  const double cut = sorted[at];
  TIcpPairs kept;
  for (size_t i = 0; i < m; ++i) {
    const double d2 = pairs.distances2[i];
    // Pairs equal to the cut are kept, so ties can leave more than the requested fraction. The
    // quantile alone always keeps at least the smallest pair; only the hard threshold can empty
    // the list.
    if (d2 > cut || (hardThreshold > 0 && d2 > hardThreshold)) continue;
    kept.sources.push_back(pairs.sources[i]);
    kept.targets.push_back(pairs.targets[i]);
    kept.distances2.push_back(d2);
  }
  pairs = std::move(kept);
  return true;
}

}  // namespace

TMatrix4d AlignByICP(TMeshSurface& mesh, const TMeshSurface& theTarget, float overlap,
                     double hardThreshold, int32_t ptCountS, int32_t matchingOpt,
                     int32_t searchExact, bool sourceSelection, bool excludeOverhang,
                     TVector4d& MSD, TVector2d& AveDist)
{
  TIcpPairs pairs;
  // Matching runs before MSD is written, so a stopped step leaves both outputs as the caller
  // passed them.
  if (!MatchIcpPairs(mesh, theTarget, overlap, hardThreshold, ptCountS, matchingOpt, searchExact,
                     sourceSelection, excludeOverhang, true, pairs))
    return MatrixIdentity4x4D();
  const double largest = std::numeric_limits<float>::max();
  // Set before the empty check, so a step without pairs reports the largest value instead of a
  // perfect zero.
  MSD = {largest, largest, largest, largest};
  if (pairs.distances2.empty()) return MatrixIdentity4x4D();
  // Both means describe the pairs before the motion. Squared distances 4 and 16 give MSD[1] = 10
  // and AveDist[0] = (2 + 4) / 2 = 3.
  double sum2 = 0, sum = 0;
  for (double d2 : pairs.distances2) {
    sum2 += d2;
    sum += std::sqrt(d2);
  }
  MSD[1] = sum2 / double(pairs.distances2.size());
  AveDist[0] = sum / double(pairs.distances2.size());
  TMatrix4d T;
  // The targets go first: T carries the second list onto the first, so swapping the arguments
  // would give the opposite motion.
  RigidAlignPoints(pairs.targets, pairs.sources, T);
  return T;
}

TMatrix4d TMeshSurface::AlignByICP(const TMeshSurface& theTarget, float overlap,
                                   double hardThreshold, int32_t ptCountS, int32_t matchingOpt,
                                   int32_t searchExact, bool sourceSelection, bool excludeOverhang,
                                   TVector4d& MSD, TVector2d& AveDist)
{
  // The leading :: is needed, because inside the class the plain name finds this member and hides
  // the free function.
  return ::AlignByICP(*this, theTarget, overlap, hardThreshold, ptCountS, matchingOpt, searchExact,
                      sourceSelection, excludeOverhang, MSD, AveDist);
}

// Repeats the matching and trimming of a step without fitting. When samples are drawn at random
// this is a fresh draw, so the points can differ from those an AlignByICP call used.
int32_t PointsUsedByICP(TMeshSurface& mesh, const TMeshSurface& theTarget, float overlap,
                        double hardThreshold, int32_t ptCountS, int32_t, int32_t searchExact,
                        bool sourceSelection, bool excludeOverhang, TVd3Array& thePoints)
{
  TIcpPairs pairs;
  // Not cancellable, so a pending breakLoop stays set for the next alignment step, and the result
  // can be ignored because it is always true.
  MatchIcpPairs(mesh, theTarget, overlap, hardThreshold, ptCountS, 0, searchExact, sourceSelection,
                excludeOverhang, false, pairs);
  if (pairs.sources.empty()) return 0;
  // The pairs hold world points, so the inverse matrix takes them back to the mesh's own frame.
  const TMatrix4d toOwn = MatrixInverse4x4D(mesh.theMatrix);
  thePoints.clear();
  for (const vectord3& s : pairs.sources) thePoints.push_back(MatrixTransformPoint3D(s, toOwn));
  return int32_t(thePoints.size());
}

int32_t TMeshSurface::PointsUsedByICP(const TMeshSurface& theTarget, float overlap,
                                      double hardThreshold, int32_t ptCountS, int32_t matchingOpt,
                                      int32_t searchExact, bool sourceSelection,
                                      bool excludeOverhang, TVd3Array& thePoints)
{
  return ::PointsUsedByICP(*this, theTarget, overlap, hardThreshold, ptCountS, matchingOpt,
                           searchExact, sourceSelection, excludeOverhang, thePoints);
}
