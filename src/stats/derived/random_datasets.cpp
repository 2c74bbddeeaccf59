/*
 * Turns the coordinates of superimposed datasets into new point sets and formats the statistics
 * about them as text. PointSpreads condenses the batch to a mean and deviation per point, which
 * RandomPoints draws from and SpreadText prints, while PermutedPoints works on the coordinates
 * directly. Both makers advance the caller's generator, so the order of calls decides the result
 * for a given seed. Points are matched by index throughout.
 */
#include "stats/derived/random_datasets.h"

#include <cmath>

#include "framework/text/format_settings.h"
#include "stats/report/results_file.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A standard normal pair from two uniform draws. 1 - u keeps the logarithm finite when a
// draw is 0.
void NormalPair(TUniformRandom& random, double& first, double& second)
{
  // The smallest value here is 1/4294967296, a power of two that a float holds exactly, so the
  // narrowing cannot turn it into 0. A draw of 0 gives u1 = 1 and a radius of 0.
  const float u1 = static_cast<float>(1.0 - random.Real());
  const float u2 = static_cast<float>(random.Real());
  const double r = std::sqrt(-2 * std::log(static_cast<double>(u1)));
  first = static_cast<float>(r * std::cos(kTwoPi * u2));
  second = static_cast<float>(r * std::sin(kTwoPi * u2));
}

// A value after a tab in the user's number format: one digit, the decimal separator and
// 8 digits, "E", the exponent's sign and three digits, right-aligned in 16 characters.
std::string Number(double v, const TFormatSettings& locale)
{
  std::string s = ScientificText(v, 8);
  if (const size_t point = s.find('.'); point != std::string::npos)
    s[point] = locale.DecimalSeparator;
  // Longer text is kept whole, since the padding only fills up to 16 characters.
  return "\t" + (s.size() < 16 ? std::string(16 - s.size(), ' ') + s : s);
}

}  // namespace

uint32_t TUniformRandom::Below(uint32_t n)
{
  seed_ = seed_ * 134775813u + 1u;
  // The high half of the 64-bit product scales the seed to the range without a modulo: a seed of
  // 2147483648 with n = 10 gives 5. The result stays below n, except that n = 0 gives 0.
  return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
}

double TUniformRandom::Real()
{
  // Advances the same seed as Below, so mixing the two calls shifts what each returns next.
  // Unsigned wrap-around supplies the modulus.
  seed_ = seed_ * 134775813u + 1u;
  return seed_ / 4294967296.0;
}

std::vector<TPointSpread> PointSpreads(const TDatasetCoords& coords)
{
  // The first dataset sets the number of points; every other one must have at least as many, as
  // they are indexed without a check.
  const size_t points = coords.empty() ? 0 : coords[0].size();
  std::vector<TPointSpread> spreads(points);
  for (size_t p = 0; p < points; ++p) {
    TPointSpread& s = spreads[p];
    for (const auto& dataset : coords)
      if (dataset[p].valid) {
        ++s.n;
        s.mean.x += dataset[p].x;
        s.mean.y += dataset[p].y;
        s.mean.z += dataset[p].z;
      }
    if (s.n == 0) continue;
    // Until here mean holds plain sums. A point valid nowhere skips this line and keeps valid =
    // false.
    s.mean = {s.mean.x / s.n, s.mean.y / s.n, s.mean.z / s.n, true};
    if (s.n < 2) continue;
    for (const auto& dataset : coords)
      if (dataset[p].valid) {
        s.sd.x += (dataset[p].x - s.mean.x) * (dataset[p].x - s.mean.x);
        s.sd.y += (dataset[p].y - s.mean.y) * (dataset[p].y - s.mean.y);
        s.sd.z += (dataset[p].z - s.mean.z) * (dataset[p].z - s.mean.z);
      }
    // Divides by n - 1, hence the exit above for a single value. For x of 1, 2 and 3 the mean is
    // 2, the squares add up to 2 and the deviation is 1.
    s.sd = {std::sqrt(s.sd.x / (s.n - 1)), std::sqrt(s.sd.y / (s.n - 1)),
            std::sqrt(s.sd.z / (s.n - 1)), true};
  }
  return spreads;
}

std::vector<TPointCoords> PermutedPoints(const TDatasetCoords& coords, size_t i, bool nonRandom,
                                         TUniformRandom& random)
{
  // With no datasets the result has no points, so neither i % n nor the indexing below runs with n
  // = 0. In turn, i = 7 with three datasets takes dataset 1.
  const size_t n = coords.size();
  std::vector<TPointCoords> points(coords.empty() ? 0 : coords[0].size());
  for (size_t p = 0; p < points.size(); ++p)
    points[p] = coords[nonRandom ? i % n : random.Below(static_cast<uint32_t>(n))][p];
  return points;
}

std::vector<TPointCoords> RandomPoints(const std::vector<TPointSpread>& spreads,
                                       TUniformRandom& random)
{
  std::vector<TPointCoords> points(spreads.size());
  for (size_t p = 0; p < spreads.size(); ++p) {
    const TPointSpread& s = spreads[p];
    if (s.n == 0) continue;
    points[p] = s.mean;
    if (s.n < 2) continue;
    // Two pairs are drawn for three coordinates and the fourth deviate is dropped, so a point with
    // a deviation uses four uniform draws and any other point none.
    double gx = 0, gy = 0, gz = 0, unused = 0;
    NormalPair(random, gx, gy);
    NormalPair(random, gz, unused);
    points[p] = {s.mean.x + s.sd.x * gx, s.mean.y + s.sd.y * gy, s.mean.z + s.sd.z * gz, true};
  }
  return points;
}

std::string SpreadText(const std::vector<TPointSpread>& spreads, const std::vector<std::string>& names)
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  std::string text = "Name\tX\tY\tZ\tSD(X)\tSD(Y)\tSD(Z)\r\n";
  for (size_t p = 0; p < spreads.size(); ++p) {
    const TPointSpread& s = spreads[p];
    // A point beyond the end of names still gets its line, with an empty name.
    text += p < names.size() ? names[p] : std::string();
    if (s.n >= 1)
      text += Number(s.mean.x, locale) + Number(s.mean.y, locale) + Number(s.mean.z, locale);
    if (s.n >= 2) text += Number(s.sd.x, locale) + Number(s.sd.y, locale) + Number(s.sd.z, locale);
    text += "\r\n";
  }
  return text;
}

float OnePassCorrelation(const std::vector<float>& x, const std::vector<float>& y)
{
  float sxx = 0, syy = 0, sxy = 0;
  float mx = x.empty() ? 0 : x[0], my = y.empty() ? 0 : y[0];
  for (size_t k = 1; k < x.size() && k < y.size(); ++k) {
    // The weight k/(k+1) makes the running sums equal the sums about the final mean. For 1, 2, 3:
    // k = 1 adds 1 x 1/2 and moves the mean to 1.5, then k = 2 adds 2.25 x 2/3, giving 2 with mean
    // 2.
    const float w = static_cast<float>(k) / static_cast<float>(k + 1);
    const float dx = x[k] - mx, dy = y[k] - my;
    sxx += dx * dx * w;
    syy += dy * dy * w;
    sxy += dx * dy * w;
    // The means move only after the sums are updated, because dx and dy must be measured from the
    // mean of the earlier values.
    mx += dx / static_cast<float>(k + 1);
    my += dy / static_cast<float>(k + 1);
  }
  return sxy / (std::sqrt(sxx) * std::sqrt(syy));
}

std::string CorrelationText(const std::vector<std::string>& pairNames, const std::vector<bool>& inUse,
                            const std::vector<std::vector<float>>& samples)
{
  // Header and sample lines share this filter, which keeps their columns aligned. inUse and every
  // sample need an entry for each pair name.
  auto line = [&](auto field) {
    std::string text;
    bool first = true;
    for (size_t l = 0; l < pairNames.size(); ++l) {
      if (!inUse[l]) continue;
      if (!first) text += '\t';
      first = false;
      text += field(l);
    }
    return text + "\r\n";
  };
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  std::string text = line([&](size_t l) { return pairNames[l]; });
  // Number starts with a tab, which is cut off here because line places the separators itself.
  for (const auto& sample : samples)
    text += line([&](size_t l) { return Number(sample[l], locale).substr(1); });
  return text;
}
