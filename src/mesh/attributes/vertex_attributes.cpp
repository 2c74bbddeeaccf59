// Vertex attributes: setting, histograms, ranges, selection, colour mapping, smoothing and
// statistics over the scalar each vertex may carry (NaN: none).

#include "mesh/attributes/vertex_attributes.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <new>

#include "math/geometry/matrix_ops.h"
#include "math/linalg/pca_nipals.h"
#include "math/text/sorting.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Serves both as the start value of running minima and maxima and as the mark from which an
// incoming distance counts as missing.
constexpr double MaxSingle = FLT_MAX;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The parameter p matters only to cases 1 and 3. With a = -0.5 and p = 2, case 1 gives tanh(-1),
// about -0.76, case 2 gives 0.5 and case 3 about 0.76. NaN passes through each case, so callers
// test HasAttr first.
double Transformed(double a, int32_t transformFunc, double p)
{
  switch (transformFunc) {
    case 1: return std::tanh(a * p);
    case 2: return std::abs(a);
    case 3: return std::tanh(std::abs(a) * p);
    default: return a;
  }
}

// Selection lives in bit 0 of bitFlag; code that changes it must leave the remaining bits as they
// are.
bool Selected(const TMeshVertex& v)
{
  return (v.bitFlag & 1) != 0;
}

// Comparisons with NaN are false, so a vertex without attribute has to be skipped by this test
// rather than by a range check.
bool HasAttr(const TMeshVertex& v)
{
  return !std::isnan(v.attr);
}

}  // namespace

// setToMin wins over setToMax, and aValue counts only when both are false. The extreme is searched
// over the whole mesh even with selectedOnly, which limits just the writing. If no vertex has an
// attribute, the extreme stays NaN, and NaN as the value removes the attribute from the vertices
// written.
void VertexAttributesSet(TMeshSurface& mesh, double aValue, bool setToMin, bool setToMax,
                         bool selectedOnly)
{
  double lo = NaN, hi = NaN;
  if (setToMin || setToMax)
    for (const TMeshVertex& v : mesh.vertices) {
      if (!HasAttr(v)) continue;
      // The NaN start value makes the first attribute found the initial extreme, with no sentinel
      // that could leak into the mesh.
      if (std::isnan(lo) || v.attr < lo) lo = v.attr;
      if (std::isnan(hi) || v.attr > hi) hi = v.attr;
    }
  const double value = setToMin ? lo : setToMax ? hi : aValue;
  for (TMeshVertex& v : mesh.vertices)
    if (!selectedOnly || Selected(v)) v.attr = static_cast<float>(value);
}

// The leading :: selects the free function; without it the name would find this member again and
// recurse. The other forwarding members rely on the same thing.
void TMeshSurface::VertexAttributesSet(double aValue, bool setToMin, bool setToMax,
                                       bool selectedOnly)
{
  ::VertexAttributesSet(*this, aValue, setToMin, setToMax, selectedOnly);
}

// Entries pair with vertices by index, so an array of another length is ignored as a whole and the
// old attributes stay.
void ApplyVertexAttributes(TMeshSurface& mesh, const T1DSingleVector& distancesAr)
{
  if (distancesAr.size() != mesh.vertices.size()) return;
  // A distance of FLT_MAX or more, infinity included, becomes NaN and so means no attribute. A NaN
  // distance fails the comparison and is copied, with the same result.
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    mesh.vertices[i].attr =
        distancesAr[i] >= MaxSingle ? std::numeric_limits<float>::quiet_NaN() : distancesAr[i];
}

void TMeshSurface::ApplyVertexAttributes(const T1DSingleVector& distancesAr)
{
  ::ApplyVertexAttributes(*this, distancesAr);
}

// The caller sizes aHisto, and its length sets the number of bins. minV and maxV return the
// extremes of the transformed attributes, not the range used for binning, and both become 0 when
// nothing can be binned.
void VertexAttributesHisto(const TMeshSurface& mesh, T1DIntegerArray& aHisto, double& minV,
                           double& maxV, int32_t transformFunc, double transformParam,
                           double rangeMin, double rangeMax)
{
  minV = MaxSingle;
  maxV = -MaxSingle;
  int32_t count = 0;
  for (const TMeshVertex& v : mesh.vertices) {
    if (!HasAttr(v)) continue;
    ++count;
    const double t = Transformed(v.attr, transformFunc, transformParam);
    if (t < minV) minV = t;
    if (t > maxV) maxV = t;
  }
  // Passing 0 for both ends asks for the range of the data. Equal attributes then give an empty
  // range and end in the return below with zeroed bins, which also avoids the division by zero
  // further down.
  if (rangeMin == 0 && rangeMax == 0) rangeMin = minV, rangeMax = maxV;
  std::fill(aHisto.begin(), aHisto.end(), 0);
  if (rangeMin >= rangeMax || count == 0) {
    minV = maxV = 0;
    return;
  }
  const double n1 = static_cast<double>(aHisto.size()) - 1;
  for (const TMeshVertex& v : mesh.vertices) {
    if (!HasAttr(v)) continue;
    const double t = Transformed(v.attr, transformFunc, transformParam);
    // Rounding centres the first and last bins on the ends of the range. With 5 bins over 0 to 1,
    // n1 is 4, so t = 0.3 gives 1.2 and lands in bin 1. A value less than half a bin outside the
    // range still counts in the end bin.
    const double k = std::nearbyint(n1 * (t - rangeMin) / (rangeMax - rangeMin));
    // A bin index that does not fit an Integer (or is NaN) is left out.
    if (!(k >= 0 && k <= n1 && k <= INT32_MAX)) continue;
    ++aHisto[static_cast<size_t>(k)];
  }
}

void TMeshSurface::VertexAttributesHisto(T1DIntegerArray& aHisto, double& minV, double& maxV,
                                         int32_t transformFunc, double transformParam,
                                         double rangeMin, double rangeMax) const
{
  ::VertexAttributesHisto(*this, aHisto, minV, maxV, transformFunc, transformParam, rangeMin,
                          rangeMax);
}

// Trims the same number of sorted values from both ends, so a few outliers do not stretch the
// range. On false, rangeMin and rangeMax keep the caller's values.
bool VertexAttributesNiceRange(const TMeshSurface& mesh, double& rangeMin, double& rangeMax,
                               double percent, int32_t transformFunc, double transformParam)
{
  if (!(percent > 0 && percent < 100)) return false;
  T1DDoubleVector values;
  // Without the memory for the values there is no range: the ends stay as they were.
  try {
    // Reserving for every vertex up front means the push_back calls below never reallocate, so
    // this is the one place where filling the list can run out of memory.
    values.reserve(mesh.vertices.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (const TMeshVertex& v : mesh.vertices)
    if (HasAttr(v)) values.push_back(Transformed(v.attr, transformFunc, transformParam));
  const auto m = static_cast<int32_t>(values.size());
  if (m == 0) return false;
  QuickSortDoubles(values, 0, m - 1);
  // For 50 values and 10 percent, k is 5 and the range runs from values[5] to values[44].
  const double k = std::nearbyint(m * percent / 100);
  // Rounding can reach m on small sets: one value at 60 percent gives k = 1, which is past the
  // end.
  if (k >= m) return false;
  rangeMin = values[static_cast<size_t>(k)];
  rangeMax = values[static_cast<size_t>(m - 1 - k)];
  return true;
}

bool TMeshSurface::VertexAttributesNiceRange(double& rangeMin, double& rangeMax, double percent,
                                             int32_t transformFunc, double transformParam) const
{
  return ::VertexAttributesNiceRange(*this, rangeMin, rangeMax, percent, transformFunc,
                                     transformParam);
}

// The bits of mode combine: 1 takes values below threshold1, 2 those between the thresholds with
// both ends included, 4 those above threshold2. Mode 5 with thresholds 1 and 3 thus selects below
// 1 and above 3. Vertices without attribute keep their selection state.
void SelectVerticesFromAttributes(TMeshSurface& mesh, double threshold1, double threshold2,
                                  int32_t mode)
{
  for (TMeshVertex& v : mesh.vertices) {
    if (!HasAttr(v)) continue;
    const double a = v.attr;
    const bool chosen = ((mode & 1) && a < threshold1) || ((mode & 2) && threshold1 <= a && a <= threshold2) ||
                        ((mode & 4) && a > threshold2);
    // Rewrites bit 0 alone, so a vertex that is not chosen is deselected while its other flags
    // survive.
    v.bitFlag = static_cast<uint8_t>((v.bitFlag & ~1u) | (chosen ? 1u : 0u));
  }
  mesh.attrThreshold1 = threshold1;
  mesh.attrThreshold2 = threshold2;
}

void TMeshSurface::SelectVerticesFromAttributes(double threshold1, double threshold2, int32_t mode)
{
  ::SelectVerticesFromAttributes(*this, threshold1, threshold2, mode);
}

// The thresholds are compared with transformed values, so they must be given on the transformed
// scale. Vertices without attribute, and those outside the range unless extendRange is set, take
// the mesh's own colour.
void MapAttributesToVCols(TMeshSurface& mesh, const TLutArray& aLut, double thresholdLow,
                          double thresholdHigh, int32_t transformFunc, double transformParam,
                          bool extendRange)
{
  if (!mesh.HasVertexAttributes()) return;
  double lo = thresholdLow, hi = thresholdHigh;
  // One NaN threshold is enough to replace both by the extremes of the data.
  if (std::isnan(lo) || std::isnan(hi)) {
    lo = MaxSingle;
    hi = -MaxSingle;
    for (const TMeshVertex& v : mesh.vertices) {
      if (!HasAttr(v)) continue;
      const double t = Transformed(v.attr, transformFunc, transformParam);
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
  }
  // An empty range would make the scale infinite; the colours already present are kept instead.
  if (lo == hi) return;
  const double scale = 256 / (hi - lo);
  const tagRGBTRIPLE own = mesh.color();
  for (TMeshVertex& v : mesh.vertices) {
    tagRGBTRIPLE c = own;
    if (HasAttr(v)) {
      const double t = Transformed(v.attr, transformFunc, transformParam);
      if (extendRange || (t >= lo && t <= hi)) {
        // With lo = 0 and hi = 2 the scale is 128, so t = 1 picks entry 128, while t = 2 gives 256
        // and is clamped to 255. The clamp also sends values outside the range to the end entries
        // when extendRange is set.
        const double entry = std::clamp(std::floor((t - lo) * scale), 0.0, 255.0);
        c = aLut[static_cast<size_t>(entry)];
      }
    }
    v.r = c.rgbtRed;
    v.g = c.rgbtGreen;
    v.b = c.rgbtBlue;
  }
  mesh.SetRenderUpdate(nruVertexColors);
}

void TMeshSurface::MapAttributesToVCols(const TLutArray& aLut, double thresholdLow,
                                        double thresholdHigh, int32_t transformFunc,
                                        double transformParam, bool extendRange)
{
  ::MapAttributesToVCols(*this, aLut, thresholdLow, thresholdHigh, transformFunc, transformParam,
                         extendRange);
}

void FilterVertexAttributes(TMeshSurface& mesh, int32_t filter)
{
  // Results go to a separate array so that each vertex reads its neighbours' old values; writing
  // in place would make the outcome depend on vertex order.
  std::vector<float> result(mesh.vertices.size());
  T1DIntegerArray ring;
  std::vector<float> set;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const float own = mesh.vertices[i].attr;
    result[i] = own;
    // A vertex without attribute is not filled in from its neighbours.
    if (std::isnan(own)) continue;
    bool onBoundary;
    mesh.GetRingNeighbourhood(static_cast<int32_t>(i), ring, onBoundary);
    set.assign(1, own);
    for (int32_t n : ring)
      if (HasAttr(mesh.vertices[static_cast<size_t>(n)]))
        set.push_back(mesh.vertices[static_cast<size_t>(n)].attr);
    if (filter == 0) {
      double sum = 0;
      for (float a : set) sum += a;
      result[i] = static_cast<float>(sum / static_cast<double>(set.size()));
      continue;
    }
    std::sort(set.begin(), set.end());
    // With an even count this takes the upper of the two middle values: 1, 2, 3, 4 gives 3.
    if (filter == 1) result[i] = set[set.size() / 2];
    if (filter == 2 && set.front() < own) result[i] = set.back();
  }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i].attr = result[i];
}

void TMeshSurface::FilterVertexAttributes(int32_t filter)
{
  ::FilterVertexAttributes(*this, filter);
}

// Casts a ray from the vertex against its normal, with both start and direction taken through
// theMatrix. NaN, meaning no attribute, is returned when nothing is hit; an index out of range
// throws from at().
double ComputeShapeDiameterFunction(const TMeshSurface& mesh, int32_t vIdx)
{
  const TMeshVertex& v = mesh.vertices.at(static_cast<size_t>(vIdx));
  const vectord3 P{v.x, v.y, v.z};
  const vectord3 start = MatrixTransformPoint3D(P, mesh.theMatrix);
  const vectord3 dir = MatrixTransformDirection3D(vectord3{-v.nx, -v.ny, -v.nz}, mesh.theMatrix);
  vectord3 hit{};
  if (mesh.TriRayIntersection(start, dir, hit, true) < 0) return NaN;
  return std::hypot(hit[0] - P[0], hit[1] - P[1], hit[2] - P[2]);
}

double TMeshSurface::ComputeShapeDiameterFunction(int32_t vIdx) const
{
  return ::ComputeShapeDiameterFunction(*this, vIdx);
}

void ComputeAttributeHistoAtVertex(TMeshSurface& mesh, int32_t, int32_t ringN, TVd2Array& theHisto)
{
  theHisto.clear();
  T1DIntegerArray ring;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    TMeshVertex& v = mesh.vertices[i];
    if (!(std::abs(v.x) < ringN && v.ny > 0)) continue;
    // Selects through bit 0 alone: the other flag bits belong to other users.
    v.bitFlag |= 1;
    mesh.GetNRingNeighbourhood(static_cast<int32_t>(i), 1, ring);
    double sum = 0;
    for (int32_t n : ring) sum += mesh.vertices[static_cast<size_t>(n)].attr;
    // Each entry pairs tanh of twice the ring's mean attribute with the vertex's z, so a mean of
    // 0.5 is stored as about 0.76.
    theHisto.push_back({std::tanh(2 * sum / static_cast<double>(ring.size())), v.z});
  }
}

void TMeshSurface::ComputeAttributeHistoAtVertex(int32_t vIdx, int32_t ringN, TVd2Array& theHisto)
{
  ::ComputeAttributeHistoAtVertex(*this, vIdx, ringN, theHisto);
}

// Returns the number of vertices used, which callers need to check: at 0, ave and Stdev are 0 but
// minV and maxV still hold DBL_MAX and -DBL_MAX.
int32_t AttributeStatistics(const TMeshSurface& mesh, bool selectedOnly, bool absFlag,
                            bool applyTransform, double& ave, double& minV, double& maxV,
                            double& Stdev)
{
  minV = DBL_MAX;
  maxV = -DBL_MAX;
  double mean = 0, sumSq = 0;
  int32_t n = 0;
  for (const TMeshVertex& v : mesh.vertices) {
    // A vertex without attribute would turn the mean and deviation into NaN.
    if ((selectedOnly && !Selected(v)) || !HasAttr(v)) continue;
    double a = v.attr;
    // The absolute value comes before tanh, so with both flags the statistics describe tanh(|a|).
    if (absFlag) a = std::abs(a);
    if (applyTransform) a = std::tanh(a);
    ++n;
    const double oldMean = mean;
    mean += (a - mean) / n;
    // The running update needs the deviation from the mean both before and after this value. For 1
    // and 3 the mean goes from 1 to 2 and sumSq becomes 2 * 1 = 2, so Stdev is sqrt(2 / 1), about
    // 1.41.
    sumSq += (a - oldMean) * (a - mean);
    if (a < minV) minV = a;
    if (a > maxV) maxV = a;
  }
  ave = mean;
  Stdev = n >= 2 ? std::sqrt(sumSq / (n - 1)) : 0;
  return n;
}

int32_t TMeshSurface::AttributeStatistics(bool selectedOnly, bool absFlag, bool applyTransform,
                                          double& ave, double& minV, double& maxV,
                                          double& Stdev) const
{
  return ::AttributeStatistics(*this, selectedOnly, absFlag, applyTransform, ave, minV, maxV,
                               Stdev);
}

// The direction is in the mesh's own coordinates, since theMatrix is not applied. False, with
// dirVector untouched, means that no vertex is selected.
bool BestFitLineSelectedVertices(const TMeshSurface& mesh, vectord3& dirVector)
{
  T2DRealArray rows;
  for (const TMeshVertex& v : mesh.vertices)
    if (Selected(v)) rows.push_back({v.x, v.y, v.z});
  if (rows.empty()) return false;
  T2DRealArray scores(rows.size(), std::vector<double>(1)), loadings(3, std::vector<double>(1));
  PCANipals(2, rows, scores, loadings);
  dirVector = {loadings[0][0], loadings[1][0], loadings[2][0]};
  // One component that is not finite clears the whole vector. The function still returns true, so
  // callers must expect a zero direction.
  for (double& c : dirVector)
    if (!std::isfinite(c)) dirVector = {0, 0, 0};
  return true;
}

bool TMeshSurface::BestFitLineSelectedVertices(vectord3& dirVector) const
{
  return ::BestFitLineSelectedVertices(*this, dirVector);
}

// Counts the distances between every pair of vertices used by the triangles of group sel. The bins
// span 0 to the largest distance found, so their width depends on the data.
void CalcSelectedVertexDistanceHisto(const TMeshSurface& mesh, int32_t sel, int32_t nbins,
                                     T1DDoubleVector& theHisto)
{
  theHisto.assign(static_cast<size_t>(std::max(nbins, 0)), 0.0);
  if (nbins <= 0) return;
  // Marking by vertex index makes a vertex shared by several triangles count once.
  std::vector<bool> used(mesh.vertices.size());
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t)
    if (mesh.groupingTris[static_cast<size_t>(t)] == sel)
      for (int32_t k = 0; k < 3; ++k)
        used[static_cast<size_t>(mesh.edges[static_cast<size_t>(3 * t + k)].v)] = true;
  std::vector<vectord3> pts;
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    if (used[i]) pts.push_back({mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z});
  std::vector<double> dists;
  // The distances are stored because the bin width is known only after the last pair. Memory grows
  // with the square of the vertex count: 4 points give 6 distances, 10,000 give almost 50 million.
  dists.reserve(pts.size() * (pts.size() - (pts.empty() ? 0 : 1)) / 2);
  double dmax = 0;
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) {
      const double d = std::hypot(pts[i][0] - pts[j][0], pts[i][1] - pts[j][1], pts[i][2] - pts[j][2]);
      dists.push_back(d);
      dmax = std::max(dmax, d);
    }
  const double w = dmax / nbins;
  for (double d : dists) {
    // With 4 bins and a largest distance of 8 the width is 2, so 3 falls in bin 1, while 8 gives 4
    // and is held to the last bin, 3. Coincident points give width 0 and go to bin 0.
    const double k = w > 0 ? std::floor(d / w) : 0;
    theHisto[static_cast<size_t>(std::min(k, static_cast<double>(nbins - 1)))] += 1;
  }
}

void TMeshSurface::CalcSelectedVertexDistanceHisto(int32_t sel, int32_t nbins,
                                                   T1DDoubleVector& theHisto) const
{
  ::CalcSelectedVertexDistanceHisto(*this, sel, nbins, theHisto);
}
