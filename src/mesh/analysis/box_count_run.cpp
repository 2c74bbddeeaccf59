/*
 * Measures how the number of boxes needed to cover a point set changes with box size, and reads a
 * fractal dimension from the slope on log scales. One TBoxCountArray carries the run:
 * BoxCountSizes creates it with sizes alone, RunBoxCounts fills in the counts or drops entries,
 * and FitBoxCounts fits what remains. Sizes stay in coordinate units for the counting and become
 * mm only for the fits.
 */
#include "mesh/analysis/box_count_run.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/program/long_process.h"
#include "framework/text/format_settings.h"
#include "image/analysis/fractal_box_counting.h"
#include "math/linalg/dense_solve.h"
#include "render/primitives/draw_settings.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The unit shifts every log10(size) by the same amount, so it affects the line's intercept but not
// its slope.
double SizeInMM(const TBoxCount& box)
{
  return box.bsize / SceneUnitsPerMM;
}

}  // namespace

vectord3 CentreBoxCountPoints(TVd3Array& points)
{
  if (points.empty()) return {0, 0, 0};
  vectord3 lo = points[0];
  vectord3 hi = points[0];
  for (const vectord3& p : points)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  // The middle of the extremes, not the mean of the points: x values 0, 1 and 10 move by 5 to -5,
  // -4 and 5.
  const vectord3 centre{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  for (vectord3& p : points)
    for (int k = 0; k < 3; ++k) p[k] -= centre[k];
  return {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
}

TBoxCountArray BoxCountSizes(const TBoxCountSettings& settings, double largestExtent)
{
  const double scale = settings.percent ? largestExtent / 100 : double(SceneUnitsPerMM);
  const double lo = settings.minSize * scale;
  const double hi = settings.maxSize * scale;
  // At least two sizes, since n - 1 is a divisor below and both ends are written on their own.
  const int32_t n = std::max(settings.numSizes, 2);
  TBoxCountArray counts(static_cast<size_t>(n));
  // A constant ratio spaces the sizes evenly on the log axis: 5 to 20 in 3 sizes gives q = 2 and
  // so 5, 10, 20. Both ends must be positive.
  const double q = std::pow(10.0, (std::log10(hi) - std::log10(lo)) / (n - 1));
  counts[0].bsize = lo;
  for (int32_t i = 1; i < n - 1; ++i) counts[size_t(i)].bsize = counts[size_t(i) - 1].bsize * q;
  // Set directly, so that rounding from the repeated products does not reach the last size.
  counts[size_t(n) - 1].bsize = hi;
  return counts;
}

double BoxCountLog(int32_t count)
{
  return static_cast<double>(std::log10(static_cast<float>(count)));
}

TBoxCountFit FitBoxCounts(const TBoxCountArray& counts)
{
  TBoxCountFit fit{kNaN, kNaN, kNaN, kNaN, kNaN};
  double m = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, sx3 = 0, sx4 = 0, sxxy = 0;
  for (const TBoxCount& box : counts) {
    if (box.count <= 0) continue;
    const double x = std::log10(SizeInMM(box));
    const double y = BoxCountLog(box.count);
    m += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    sx3 += x * x * x;
    sx4 += x * x * x * x;
    sxxy += x * x * y;
  }
  // Zero when all sizes coincide, where no line is defined. The log points (0, 2) and (1, 1) give
  // det 1, slope -1 and intercept 2.
  const double det = m * sxx - sx * sx;
  if (m >= 2 && std::fabs(det) > 1e-10) {
    fit.FitSlope = (m * sxy - sx * sy) / det;
    fit.FitIntercept = (sy - fit.FitSlope * sx) / m;
  }
  if (m >= 3) {
    // Normal equations of c[0] + c[1] x + c[2] x^2 with the right side as last column; three
    // unknowns need three points. Without a solution the parabola stays NaN.
    T2DRealArray a{{m, sx, sxx, sy}, {sx, sxx, sx3, sxy}, {sxx, sx3, sx4, sxxy}};
    double c[3];
    if (SolveLinearSystem(a, c)) {
      fit.FitQuadC = c[0];
      fit.FitQuadB = c[1];
      fit.FitQuadA = c[2];
    }
  }
  return fit;
}

void RunBoxCounts(TProgressGauge* gauge, const TVd3Array& points, const TBoxCountSettings& settings,
                  TBoxCountArray& counts, std::vector<std::string>& failures,
                  const std::function<void()>& sizeDone,
                  const std::function<void(const std::vector<std::string>&)>& sizeFailed)
{
  // i advances only after a success: erasing a failed size lets the next one slide into its place.
  for (size_t i = 0; i < counts.size();) {
    TBoxCount& box = counts[i];
    TBoxCover cover;
    const TReturnStruct result =
        FractalBoxCounting(gauge, points, box.bsize, settings.translations, settings.rotations,
                           settings.planarOffsets, settings.planarRotations, cover);
    if (result.returnType == rtOK) {
      box.count = cover.count;
      box.origin = cover.origin;
      box.rotMatrix = cover.rotMatrix;
      box.gridLength = cover.gridLength;
      ++i;
      if (sizeDone) sizeDone();
      continue;
    }
    // A failed size has no count (or only that of the placements tried before a stop):
    // it leaves the run, and a stop leaves the sizes after it too.
    std::vector<std::string> lines{result.title};
    if (!result.subtitle.empty()) lines.push_back(result.subtitle);
    failures.insert(failures.end(), lines.begin(), lines.end());
    if (sizeFailed) sizeFailed(lines);
    const bool stopped = !LongProcessGoOn();
    counts.erase(counts.begin() + static_cast<std::ptrdiff_t>(i),
                 stopped ? counts.end() : counts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

std::string BoxCountResultText(const TBoxCountFit& fit)
{
  // The parabola is required too, so a run left with two sizes gets this message even when its
  // line was fitted.
  if (std::isnan(fit.FitSlope) || std::isnan(fit.FitQuadA) || std::isnan(fit.FitQuadB) ||
      std::isnan(fit.FitQuadC))
    return "Could not calculate fractal dimension.";
  return Format("log(N) =  %.4f \u00d7 log(Size) + %.4f", {fit.FitSlope, fit.FitIntercept}) + "\n" +
         Format("log(N) =  %.4f \u00d7 log(Size)\u00b2 + %.4f \u00d7 log(Size) + %.4f",
                {fit.FitQuadA, fit.FitQuadB, fit.FitQuadC}) +
         "\n" + Format("Fractal dimension: %.4f", {-fit.FitSlope});
}
