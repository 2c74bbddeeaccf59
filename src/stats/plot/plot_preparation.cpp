/*
 * Turns a table of scores and the chosen axes into the layout of a 3D scatter plot. PreparePlot
 * scans the data limits, replaces or widens them, converts units, then derives the scale, ticks
 * and group statistics; each step reads layout fields set by the ones before, so the order
 * matters. PlotTicks later lists tick positions from the finished layout, while
 * PlotRegressionSamples stands apart and supplies parameter values for a curve.
 */
#include "stats/plot/plot_preparation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "math/geometry/curves.h"

namespace {

constexpr double kTiny = 1e-12;

bool AxesInRows(const TPlotSource& s)
{
  const size_t columns = s.table->RowLength();
  return std::all_of(s.axes.begin(), s.axes.end(), [&](int32_t c) {
    return c >= 0 && static_cast<size_t>(c) < columns;
  });
}

bool IsComponent(const TPlotSource& s, int32_t c)
{
  // Columns 0 and 1 precede the components, so column 2 belongs to variances[0].
  return c >= 2 && static_cast<size_t>(c - 2) < s.variances.size();
}

void ScanRows(const TPlotSource& s, TPlotLayout& l)
{
  const T2DRealArray& rows = s.table->PCScoresData;
  // Starts from reversed limits so that the first row replaces them. Without rows they stay
  // reversed, and SetExtents overwrites them, as PreparePlot then accepts component axes only.
  l.dataMin.fill(std::numeric_limits<float>::max());
  l.dataMax.fill(-std::numeric_limits<float>::max());
  l.sizeMin = l.sizeMax = l.sizeMean = 0;
  if (rows.empty()) return;
  l.sizeMin = l.sizeMax = rows[0][1];
  for (const auto& row : rows) {
    for (int32_t a = 0; a < 3; ++a) {
      l.dataMin[a] = std::min(l.dataMin[a], row[s.axes[a]]);
      l.dataMax[a] = std::max(l.dataMax[a], row[s.axes[a]]);
    }
    l.sizeMin = std::min(l.sizeMin, row[1]);
    l.sizeMax = std::max(l.sizeMax, row[1]);
    l.sizeMean += row[1];
  }
  l.sizeMean /= static_cast<double>(rows.size());
  // From here on the two limits are deviations from the mean: sizes 2, 3 and 7 have mean 4 and
  // leave -2 and 3.
  l.sizeMin -= l.sizeMean;
  l.sizeMax -= l.sizeMean;
}

void SetExtents(const TPlotSource& s, const TPlotSettings& st, bool hasRows, TPlotLayout& l)
{
  if (hasRows && st.axesExtents == 0) {
    // The lower limit moves first, so the upper margin is taken from the widened range: 0..100
    // becomes -5..105.25.
    for (int32_t a = 0; a < 3; ++a) l.dataMin[a] -= 0.05 * (l.dataMax[a] - l.dataMin[a]);
    for (int32_t a = 0; a < 3; ++a) l.dataMax[a] += 0.05 * (l.dataMax[a] - l.dataMin[a]);
    return;
  }
  // Half-width in standard deviations. Without rows, extents 0 also lands here and gets 4.
  const double m = st.axesExtents == 1 ? 2 : st.axesExtents == 2 ? 3 : 4;
  for (int32_t a = 0; a < 3; ++a) {
    // Other columns have no variance to go by and keep the limits of the scan.
    if (!IsComponent(s, s.axes[a])) continue;
    const double sd = std::sqrt(s.variances[s.axes[a] - 2]);
    l.dataMin[a] = -sd * m;
    l.dataMax[a] = sd * m;
  }
}

void SetUnits(const TPlotSource& s, const TPlotSettings& st, TPlotLayout& l)
{
  l.axisUnit = {1, 1, 1};
  if (!st.sdUnits) return;
  for (int32_t a = 0; a < 3; ++a) {
    // A zero variance keeps unit 1, as dividing by its root would spoil the limits.
    if (!IsComponent(s, s.axes[a]) || s.variances[s.axes[a] - 2] <= 0) continue;
    l.axisUnit[a] = std::sqrt(s.variances[s.axes[a] - 2]);
    l.dataMin[a] /= l.axisUnit[a];
    l.dataMax[a] /= l.axisUnit[a];
  }
}

void SetTicks(const TPlotSettings& st, TPlotLayout& l)
{
  for (int32_t a = 0; a < 3; ++a) {
    // Component limits are whole numbers of deviations here, such as -2..2, so unit steps meet
    // both ends without rounding outwards.
    if (st.sdUnits && st.axesExtents != 0) {
      l.tickStep[a] = 1;
      l.axisMin[a] = l.dataMin[a];
      l.axisMax[a] = l.dataMax[a];
    } else {
      double step = NiceNumber(NiceNumber(l.dataMax[a] - l.dataMin[a], false) / l.tickCount[a], true);
      // A zero range on this axis must not lead to division by zero or to the logarithm of 0
      // below.
      if (step == 0) step = 1;
      l.tickStep[a] = step;
      // Widens to whole steps: -5..105.25 with step 20 becomes -20..120.
      l.axisMin[a] = std::floor(l.dataMin[a] / step) * step;
      l.axisMax[a] = std::ceil(l.dataMax[a] / step) * step;
    }
    // Step 0.05 has a logarithm near -1.3, floored to -2, so 2 decimals; step 20 needs none.
    l.decimals[a] = std::max(0, -static_cast<int32_t>(std::floor(std::log10(l.tickStep[a]))));
    l.axisOffset[a] = ((l.axisMax[a] - l.axisMin[a]) / 2 + l.axisMin[a]) * l.scale;
  }
}

void GroupStatistics(const TPlotSource& s, const TPlotSettings& st, TPlotLayout& l)
{
  const TSpecimenTable& t = *s.table;
  std::array<std::array<double, 3>, kGroupCount> sum{}, sq{};
  l.groupCount.fill(0);
  // Answers -1 for rows whose group is out of range or hidden, so both passes count the same rows.
  const auto counted = [&](size_t r) {
    const int32_t g = t.GroupsData[r];
    return g >= 0 && g < kGroupCount && st.groupVisible[g] ? g : -1;
  };
  for (size_t r = 0; r < t.Count(); ++r) {
    const int32_t g = counted(r);
    if (g < 0) continue;
    for (int32_t a = 0; a < 3; ++a) sum[g][a] += l.Map(a, t.PCScoresData[r][s.axes[a]]);
    ++l.groupCount[g];
  }
  for (int32_t g = 0; g < kGroupCount; ++g)
    if (l.groupCount[g] != 0)
      for (int32_t a = 0; a < 3; ++a) sum[g][a] /= l.groupCount[g];
  // A second pass, since the deviations need the finished means.
  if (st.variability > 0)
    for (size_t r = 0; r < t.Count(); ++r) {
      const int32_t g = counted(r);
      if (g < 0) continue;
      for (int32_t a = 0; a < 3; ++a) {
        const double d = l.Map(a, t.PCScoresData[r][s.axes[a]]) - sum[g][a];
        sq[g][a] += d * d;
      }
    }
  for (int32_t g = 0; g < kGroupCount; ++g) {
    const int32_t n = l.groupCount[g];
    for (int32_t a = 0; a < 3; ++a) {
      l.groupMean[g][a] = static_cast<float>(sum[g][a]);
      double spread = 0;
      // A single point has no spread and would divide by zero. Setting 2 turns the standard
      // deviation into the standard error: 6 over 9 points becomes 2.
      if (st.variability > 0 && n > 1) {
        spread = std::sqrt(sq[g][a] / (n - 1));
        if (st.variability == 2) spread /= std::sqrt(static_cast<double>(n));
      }
      l.groupSpread[g][a] = static_cast<float>(spread);
    }
  }
}

}  // namespace

vector3 TPlotLayout::PlotPoint(const std::vector<double>& row,
                               const std::array<int32_t, 3>& axes) const
{
  return {static_cast<float>(Map(0, row[axes[0]])), static_cast<float>(Map(1, row[axes[1]])),
          static_cast<float>(Map(2, row[axes[2]]))};
}

bool PreparePlot(const TPlotSource& source, const TPlotSettings& settings, TPlotLayout& out)
{
  if (!source.table || source.variances.empty()) return false;
  TSpecimenTable& table = *source.table;
  const bool hasRows = table.Count() > 0;
  const bool allComponents = std::all_of(source.axes.begin(), source.axes.end(),
                                         [&](int32_t c) { return IsComponent(source, c); });
  if (!hasRows && !allComponents) return false;
  if (hasRows && !AxesInRows(source)) return false;
  table.EqualizeLengths();

  TPlotLayout l;
  ScanRows(source, l);
  SetExtents(source, settings, hasRows, l);
  SetUnits(source, settings, l);
  for (int32_t a = 0; a < 3; ++a) l.range[a] = std::fabs(l.dataMax[a] - l.dataMin[a]);
  if (std::all_of(l.range.begin(), l.range.end(), [](double r) { return r < kTiny; }))
    return false;
  int32_t longest = 0;
  for (int32_t a = 1; a < 3; ++a)
    if (l.range[a] > l.range[longest]) longest = a;
  const double L = l.range[longest];
  if (L <= kTiny) return false;
  for (int32_t a = 0; a < 3; ++a) {
    // Ticks are shared out by length: ranges 10, 4 and 0 get 12, 5 and, through the next line, 1.
    l.tickCount[a] = a == longest ? 12 : static_cast<int32_t>(std::ceil(l.range[a] * 12 / L));
    if (l.tickCount[a] == 0) l.tickCount[a] = 1;
  }
  // The longest data range spans 1000 plot units. SetTicks needs both this and the tick counts.
  l.scale = 1000 / L;
  SetTicks(settings, l);
  if (hasRows) GroupStatistics(source, settings, l);
  // Assigned only on success, so a false answer leaves the caller's layout as it was.
  out = l;
  return true;
}

std::vector<double> PlotTicks(const TPlotLayout& layout, int32_t axis)
{
  std::vector<double> ticks;
  const double step = layout.tickStep[axis];
  double u = layout.axisMin[axis];
  // The half step of tolerance keeps the last tick despite rounding in the repeated sums: -20..120
  // by 20 gives 8 ticks. The cap bounds the loop if the step is tiny.
  do {
    ticks.push_back(u);
    u += step;
  } while (u < layout.axisMax[axis] + step / 2 && ticks.size() < 10000);
  return ticks;
}

std::vector<double> PlotRegressionSamples(int32_t kind, double tmin, double tmax)
{
  if (kind <= 0 || kind > 3 || tmin > tmax) return {};
  // Kind 1 needs only its two ends; kinds 2 and 3 get 51 evenly spaced values, 0.2 apart for
  // 0..10.
  if (kind == 1) return {tmin, tmax};
  std::vector<double> t(51);
  for (int32_t i = 0; i <= 50; ++i) t[i] = tmin + i * (tmax - tmin) / 50;
  return t;
}
