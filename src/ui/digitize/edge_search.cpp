/*
 * Finds an edge along a search line in four steps without shared state. The sampler renders a
 * strip, which becomes grey values; these are weighted across the line, smoothed along it and
 * differentiated twice. Sign changes of the second difference then give the candidates, from which
 * the search mode picks one or a pair. Finally the chosen sample offset is turned back into a
 * point in data units.
 */
#include "ui/digitize/edge_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "document/construct/point_sets.h"
#include "platform/bitmap.h"

namespace {

// Rounding noise on a flat stretch could alternate in sign and pass for inflections; differences
// below this are set to 0.
constexpr double TinyDifference = 1e-10;

// Inflections of the smoothed brightness weighted by the first difference, then only the
// local maxima of those.
std::vector<double> EdgeCandidates(const TIntensityProfile& p)
{
  const size_t n = p.first.size();
  std::vector<double> z(n, 0.0);
  // A sign change between k and k + 1 is booked at k: second differences 4 and -2 at 40 and 41
  // with a first difference of 12 give z[40] = 12.
  for (size_t k = 0; k + 1 < n; ++k)
    if (p.second[k] * p.second[k + 1] < 0) z[k] = p.first[k];
  std::vector<double> peaks(n, 0.0);
  // The first and last sample are never peaks. Negative weights may remain, but every pick asks
  // for a value above 0, which shuts out edges of the unwanted direction.
  for (size_t k = 1; k + 1 < n; ++k)
    if (z[k] >= z[k - 1] && z[k] >= z[k + 1]) peaks[k] = z[k];
  return peaks;
}

// The first index of 1 .. N - 2 whose value exceeds every earlier one and 0; -1 for none.
int32_t ArgMax(const std::vector<double>& values)
{
  int32_t best = -1;
  double top = 0.0;
  for (size_t k = 1; k + 1 < values.size(); ++k)
    if (values[k] > top) {
      top = values[k];
      best = static_cast<int32_t>(k);
    }
  return best;
}

}  // namespace

double EdgeLockSigma(int32_t samples)
{
  return samples * 0.2 / 6.0;
}

int32_t EdgeLockRows(int32_t samples)
{
  const auto rows = static_cast<int32_t>(std::nearbyint(6.0 * EdgeLockSigma(samples)));
  // An odd count gives the strip a true centre row: 100 samples make 20, raised to 21.
  return rows % 2 == 0 ? rows + 1 : rows;
}

std::vector<double> EdgeLockKernel(int32_t rows, double sigma)
{
  const int32_t half = rows / 2;
  std::vector<double> w;
  double sum = 0.0;
  for (int32_t j = -half; j <= half; ++j) {
    w.push_back(std::exp(-double(j) * j / (sigma * sigma)));
    sum += w.back();
  }
  for (double& v : w) v /= sum;
  return w;
}

double PixelLuminance(uint32_t argb)
{
  const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return 0.3 * r + 0.59 * g + 0.11 * b;
}

std::vector<double> StripLuminance(const Bitmap& strip)
{
  std::vector<double> grey;
  grey.reserve(size_t(strip.Width()) * strip.Height());
  for (int y = 0; y < strip.Height(); ++y) {
    const uint32_t* row = strip.ScanLine(y);
    for (int x = 0; x < strip.Width(); ++x) grey.push_back(PixelLuminance(row[x]));
  }
  return grey;
}

std::vector<double> CentralDifference(const std::vector<double>& v)
{
  const size_t n = v.size();
  std::vector<double> d(n, 0.0);
  if (n < 2) return d;
  d[0] = v[1] - v[0];
  d[n - 1] = v[n - 1] - v[n - 2];
  // Not halved, so a ramp of 1 per sample gives 2 inside and 1 at both ends.
  for (size_t k = 1; k + 1 < n; ++k) d[k] = v[k + 1] - v[k - 1];
  for (double& x : d)
    if (std::fabs(x) < TinyDifference) x = 0.0;
  return d;
}

TIntensityProfile IntensityProfile(const std::vector<double>& grey, int32_t samples, int32_t rows,
                                   int32_t transition)
{
  if (samples < 3 || rows < 1 || grey.size() != size_t(samples) * size_t(rows))
    throw std::invalid_argument("edge search strip: size does not match its samples and rows");
  const std::vector<double> w = EdgeLockKernel(rows, EdgeLockSigma(samples));
  const int32_t half = rows / 2;
  std::vector<double> across(samples, 0.0);
  TIntensityProfile p;
  // The centre row unweighted: with 21 rows of 100 samples, values 1000 to 1099.
  p.pixels.assign(grey.begin() + size_t(half) * samples, grey.begin() + size_t(half + 1) * samples);
  for (int32_t k = 0; k < samples; ++k)
    for (int32_t j = 0; j < rows; ++j) across[k] += grey[size_t(j) * samples + k] * w[j];

  p.smooth.assign(samples, 0.0);
  for (int32_t k = 0; k < samples; ++k) {
    // Near the ends part of the kernel falls outside. Dividing by the weight that remains keeps an
    // even brightness even; otherwise the ends would darken and look like edges.
    double sum = 0.0, weight = 0.0;
    for (int32_t j = -half; j <= half; ++j)
      if (k + j >= 0 && k + j < samples) {
        sum += across[k + j] * w[j + half];
        weight += w[j + half];
      }
    p.smooth[k] = sum / weight;
  }
  p.first = CentralDifference(p.smooth);
  // Must be taken before the loop below changes the signs of the first difference, or the
  // inflections would move.
  p.second = CentralDifference(p.first);
  for (double& d : p.first) {
    // Makes the wanted edges positive: 0 flips falling ones, 1 takes the magnitude, and 2 leaves
    // falling ones negative and so rejected.
    if (transition == 0)
      d = -d;
    else if (transition == 1)
      d = std::fabs(d);
  }
  return p;
}

int32_t EdgeBiasShift(const std::vector<double>& second, int32_t start, int32_t bias)
{
  const auto n = static_cast<int32_t>(second.size());
  if (bias == 0 || start <= 1 || start >= n - 2) return start;
  const bool rising = second[start + 1] > second[start];
  const auto keeps = [&](int32_t a, int32_t b) {  // second[a] -> second[b] keeps direction
    return rising ? second[b] > second[a] : second[b] < second[a];
  };
  int32_t forward = start;
  while (forward + 1 <= n - 2 && keeps(forward, forward + 1)) ++forward;
  int32_t backward = start;
  while (backward - 1 >= 1 && keeps(backward - 1, backward)) --backward;
  const int32_t toMax = rising ? forward : backward;
  const int32_t toMin = rising ? backward : forward;
  const int32_t end = bias > 0 ? toMax : toMin;
  // With second differences 0, 5, 2, -3, -6, -4, 0 and start 2, the run goes from 1 (maximum) to 4
  // (minimum): bias 100 gives 1, -100 gives 4 and -50 gives 3.
  return start + static_cast<int32_t>(std::nearbyint((end - start) * std::abs(bias) / 100.0));
}

TEdgeLock FindEdge(const TIntensityProfile& profile, const TEdgeSearchSettings& settings)
{
  TEdgeLock lock;
  const auto n = static_cast<int32_t>(profile.first.size());
  if (!settings.lock || n < 3) return lock;
  std::vector<double> peaks = EdgeCandidates(profile);
  const auto shift = [&](int32_t k) { return EdgeBiasShift(profile.second, k, settings.lockBias); };
  // The closest search reaches from m to 2m and down to 0, and 2m is at most n - 2, so its indices
  // stay in range.
  const int32_t m = (n - 2) / 2;
  int32_t i1 = -1, i2 = -1, i3 = -1;
  switch (settings.searchMode) {
    case esMostProminent:
      if (const int32_t k = ArgMax(peaks); k >= 0) i1 = shift(k);
      break;
    case esClosest:
      for (int32_t k = 0; k <= m && i1 < 0; ++k) {
        // At equal distance the edge further along the line wins.
        if (peaks[m + k] > 0)
          i1 = shift(m + k);
        else if (peaks[m - k] > 0)
          i1 = shift(m - k);
      }
      break;
    case esBetweenMostProminent:
      i2 = ArgMax(peaks);
      if (i2 >= 0) {
        // Kept unshifted, so that a lone edge is shifted just once below and both ends of the pair
        // coincide.
        i3 = i2;
        // Removes the strongest peak so that the next ArgMax finds the runner-up.
        peaks[i2] = 0.0;
        i2 = shift(i2);
        if (const int32_t k = ArgMax(peaks); k >= 0) i3 = k;
        i3 = shift(i3);
        i1 = (i2 + i3) / 2;
      }
      break;
    case esBetweenClosest:
      for (int32_t k = m; k < n && i2 < 0; ++k)
        if (peaks[k] > 0) i2 = shift(k);
      for (int32_t k = m; k >= 0 && i3 < 0; --k)
        if (peaks[k] > 0) i3 = shift(k);
      if (i2 >= 0 && i3 >= 0)
        i1 = (i2 + i3) / 2;
      else if (i2 >= 0 || i3 >= 0)
        i1 = i2 = i3 = std::max(i2, i3);
      // A missing side is -1, so the maximum is the edge that was found: 60 and -1 give 60.
      break;
    default: break;
  }
  if (i1 < 0) return lock;
  const int32_t centre = n / 2;
  lock.peakCenter = i1 - centre;
  // The single-edge modes leave i2 and i3 at -1, which for 100 samples gives -51, one step before
  // the first sample.
  lock.peak1 = i2 - centre;
  lock.peak2 = i3 - centre;
  lock.found = true;
  return lock;
}

const std::vector<double>& ProfileOfKind(const TIntensityProfile& profile, int32_t kind)
{
  switch (kind) {
    case pkFirst: return profile.first;
    case pkSecond: return profile.second;
    case pkPixels: return profile.pixels;
    default: return profile.smooth;
  }
}

TLineEdge SearchEdgeAlongLine(const TStripSampler& sample, double x, double y, double halfLength,
                              double theta, const TEdgeSearchSettings& settings)
{
  constexpr int32_t N = EdgeLockSamples;
  const int32_t rows = EdgeLockRows(N);
  // Starts opaque black: if nothing is drawn, the profile is flat, no edge is found and the point
  // stays at (x, y).
  Bitmap strip(N, rows, 0xFF000000u);
  if (sample)
    sample(strip, std::nearbyint(x), std::nearbyint(y), 2 * halfLength, 2 * halfLength * rows / N,
           -theta * 180 / std::numbers::pi);
  TLineEdge result;
  result.profile = IntensityProfile(StripLuminance(strip), N, rows, settings.transition);
  result.lock = FindEdge(result.profile, settings);
  // With halfLength 5 a sample is 0.1 units, so an offset of 10 moves the point 1 unit along the
  // line before it is turned by theta.
  result.x = x + result.lock.peakCenter * (2 * halfLength / N);
  result.y = y;
  RotatePoint2D(result.x, result.y, theta, {x, y});
  return result;
}
