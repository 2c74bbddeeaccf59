// Wide histograms, window clipping and the grey x gradient histogram pass over the
// meta-bricks.
#include <algorithm>
#include <cmath>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

constexpr size_t kHistogramCells = 256 * 256;

// Natural logarithms of the non-zero entries, then scaled so that the largest is 100.
template <class Range>
void LogScale(Range& values)
{
  // Starting at 0 is enough, since the logarithm of a count of 1 or more is never negative.
  float m = 0;
  for (float& v : values) {
    // A count of 1 becomes 0, the same as an empty entry. Counts 1, 10 and 100 become 0, 2.303 and
    // 4.605, and after scaling 0, 50 and 100.
    if (v != 0) v = std::log(v);
    m = std::max(m, v);
  }
  // All counts 0 or 1 give a largest logarithm of 0: nothing to scale.
  if (m == 0) m = 1;
  for (float& v : values) v = v * 100 / m;
}

}  // namespace

float TRawVolume::ConvertWin16toFloat(double aVal) const
{
  // These two tests also cover a window of zero width: with winMin equal to winMax one of them
  // always returns, so the division below never has a zero divisor.
  if (aVal <= winMin) return 0;
  if (aVal > winMax) return 1;
  return static_cast<float>((aVal - winMin) / (winMax - winMin));
}

// Values outside the window are counted in the end bins, so the bins add up to the number of
// voxels. A window of 100..300 gives 201 bins; a voxel of 50 lands in bin 0 and one of 400 in bin
// 200.
void TRawVolume::CalcWideHistoWindow(T1DIntegerArray& aHisto) const
{
  const int32_t bins = winMax >= winMin ? winMax - winMin + 1 : 1;
  aHisto.assign(static_cast<size_t>(bins), 0);
  for (uint32_t z = 0; z < znum; ++z)
    for (uint32_t y = 0; y < ynum; ++y)
      for (uint32_t x = 0; x < xnum; ++x) {
        const int32_t v = theVoxels16[VoxelAddress(x, y, z)];
        ++aHisto[static_cast<size_t>(std::clamp(v - winMin, 0, bins - 1))];
      }
}

// Bin b counts the voxels of value b + globalMin; HistoClipMax and HistoClipMin rely on this to
// turn a bin back into a value.
void TRawVolume::CalcWideHisto(T1DIntegerArray& aHisto) const
{
  const int32_t bins = globalMax >= globalMin ? globalMax - globalMin + 1 : 1;
  aHisto.assign(static_cast<size_t>(bins), 0);
  for (uint32_t z = 0; z < znum; ++z)
    for (uint32_t y = 0; y < ynum; ++y)
      for (uint32_t x = 0; x < xnum; ++x) {
        const int32_t v = theVoxels16[VoxelAddress(x, y, z)];
        ++aHisto[static_cast<size_t>(std::clamp(v - globalMin, 0, bins - 1))];
      }
}

// Walks down from the highest bin until the fraction clip of the voxels has been passed, and puts
// the upper window limit there. Win16bitLUT is not rebuilt here; that takes a call to
// CalcWin16LookUp.
void TRawVolume::HistoClipMax(double clip)
{
  // TakeBricks keeps globalMax at 255 or more, so a volume whose values fit in a byte leaves here
  // with its window unchanged.
  if (globalMax < 256) return;
  T1DIntegerArray h;
  CalcWideHisto(h);
  const int64_t n = int64_t{xnum} * ynum * znum;
  // Voxels in the lowest bin, often background, do not count towards the total. With 1000 voxels,
  // 600 of them at globalMin, a clip of 0.01 gives a target of 4, not 10.
  const auto target = static_cast<int64_t>(std::nearbyint(clip * double(n - h[0])));
  int64_t sum = 0;
  for (size_t b = h.size(); b-- > 0;) {
    sum += h[b];
    if (sum < target) continue;
    int32_t m = static_cast<int32_t>(b) + globalMin;
    // The limit is kept above winMin first and capped at globalMax last, so it never leaves the
    // data range, even if winMin already equals globalMax.
    if (m <= winMin) m = winMin + 1;
    if (m > globalMax) m = globalMax;
    tempwinMax = winMax = static_cast<uint16_t>(m);
    dirtyWinMinMax = false;
    return;
  }
}

// The mirror of HistoClipMax, walking up from the lowest bin. Here the lowest bin counts in the
// total: with 600 of 1000 voxels at globalMin and a clip of 0.01 the target is 10, bin 0 reaches
// it at once and winMin becomes globalMin.
void TRawVolume::HistoClipMin(double clip)
{
  if (globalMax < 256) return;
  T1DIntegerArray h;
  CalcWideHisto(h);
  const int64_t n = int64_t{xnum} * ynum * znum;
  const auto target = static_cast<int64_t>(std::nearbyint(clip * double(n)));
  int64_t sum = 0;
  for (size_t b = 0; b < h.size(); ++b) {
    sum += h[b];
    if (sum < target) continue;
    int32_t m = static_cast<int32_t>(b) + globalMin;
    if (m >= winMax) m = winMax - 1;
    // Done last, so that the subtraction above cannot leave a value below the data range, or a
    // negative one that would wrap in the cast to 16 bits.
    if (m < globalMin) m = globalMin;
    tempwinMin = winMin = static_cast<uint16_t>(m);
    dirtyWinMinMax = false;
    return;
  }
}

// Needs the bricks laid out by BuildMetaBricks and a Win16bitLUT that matches the window. The
// bricks tile the volume without overlap, so each voxel is counted once while its brick's ranges
// are gathered.
int32_t TRawVolume::CalculateHistogramForTransferFunct(TProgressGauge* aGauge)
{
  const size_t bricks = theHBricks.size();
  // At least 1, as i % step below would otherwise divide by zero with fewer than 100 bricks.
  const size_t step = std::max<size_t>(1, bricks / 100);
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(static_cast<int32_t>(std::min<size_t>(bricks, 100)));
  }
  globalGradMin = INT32_MAX;
  globalGradMax = 0;
  theHistogram.assign(kHistogramCells, 0.0f);
  theHistogramLabels.assign(kHistogramCells, 0);
  lineHisto.fill(0);
  gradHisto.fill(0);
  // Only cleared, not resized: its length was set from globalMin and globalMax in TakeBricks.
  std::fill(the1DHisto.begin(), the1DHisto.end(), 0.0f);
  // Label voxels are read at the same address as the grey voxels, so both arrays must have the
  // same size.
  const bool labels = HasLabels && theLabelVoxels.size() == theVoxels16.size();
  // Normally any label bit counts; in undoSegMode only that of the current label, for example mask
  // 4 for label 2.
  const uint8_t mask =
      undoSegMode && currentLabel >= 0 ? uint8_t(1u << currentLabel) : uint8_t(0xFF);

  // Address of the neighbour before and after along an axis, the side voxel standing in
  // for a missing neighbour.
  auto before = [&](int axis, int32_t i) { return AddrLUT[axis][i > 0 ? i - 1 : 0]; };
  auto after = [&](int axis, int32_t i, int32_t n) {
    return AddrLUT[axis][i < n - 1 ? i + 1 : n - 1];
  };
  // Gradients are taken from windowed greys of 0..255, not raw values, so they change with the
  // window.
  auto grey = [&](uint32_t a) { return int32_t{Win16bitLUT[theVoxels16[a]]}; };
  for (size_t i = 0; i < bricks; ++i) {
    THierarchicalBrick& b = theHBricks[i];
    // Minima start high and maxima low, so that the first voxel sets both.
    b.minRaw = 255;
    b.maxRaw = 0;
    b.minGrad = 65535;
    b.maxGrad = 0;
    b.minPureRaw = 65535;
    b.maxPureRaw = 0;
    b.empty = true;
    for (int32_t z = b.z; z < b.ez; ++z) {
      const uint32_t zc = AddrLUT[2][z], zm = before(2, z), zp = after(2, z, znum);
      for (int32_t y = b.y; y < b.ey; ++y) {
        const uint32_t yc = AddrLUT[1][y], ym = before(1, y), yp = after(1, y, ynum);
        for (int32_t x = b.x; x < b.ex; ++x) {
          const uint32_t xc = AddrLUT[0][x], xm = before(0, x), xp = after(0, x, xnum);
          // An address is the sum of one table entry per axis. Swapping a single term gives the
          // neighbour along that axis, across brick borders too.
          const uint32_t a = xc + yc + zc;
          const uint16_t v = theVoxels16[a];
          const uint8_t g = Win16bitLUT[v];
          const int32_t dx = grey(xm + yc + zc) - grey(xp + yc + zc);
          const int32_t dy = grey(xc + ym + zc) - grey(xc + yp + zc);
          const int32_t dz = grey(xc + yc + zm) - grey(xc + yc + zp);
          // The factor of about a third keeps the root within a byte: three differences of 255
          // give 255. A lone difference of 30 gives 17.
          const auto sq = static_cast<float>(0.33333 * double(dx * dx + dy * dy + dz * dz));
          const auto G = static_cast<uint8_t>(std::min(255.0f, std::nearbyint(std::sqrt(sq))));
          // A value outside the global range (left by an outside edit) is not counted
          // in the raw histogram rather than indexing past it.
          if (v >= globalMin && size_t(v - globalMin) < the1DHisto.size())
            the1DHisto[v - globalMin] += 1;
          lineHisto[g] += 1;
          theHistogram[g * 256u + G] += 1;
          gradHisto[G] += 1;
          b.minRaw = std::min(b.minRaw, g);
          b.maxRaw = std::max(b.maxRaw, g);
          b.minPureRaw = std::min(b.minPureRaw, v);
          b.maxPureRaw = std::max(b.maxPureRaw, v);
          b.minGrad = std::min<uint16_t>(b.minGrad, G);
          b.maxGrad = std::max<uint16_t>(b.maxGrad, G);
          if (labels && (theLabelVoxels[a] & mask)) theHistogramLabels[g * 256u + G] = 1;
        }
      }
    }
    // Events go through, but a histogram half made is none: it runs to its end.
    if (i % step == 0) LongProcessStep(aGauge, int32_t(i / step) + 1);
  }
  // Starts at 1, so the maximum stays positive even when no cell holds more than one voxel. Unlike
  // the histograms passed to LogScale, this one keeps its plain logarithms.
  theMaxHisto = 1;
  for (float& c : theHistogram)
    if (c != 0) {
      c = std::log(c);
      theMaxHisto = std::max(theMaxHisto, c);
    }
  LogScale(lineHisto);
  LogScale(gradHisto);
  LogScale(the1DHisto);
  // The GPU's luminance data follows the window and the voxels.
  Create3DTextureLum();
  return 0;
}
