#include <cmath>
#include <functional>
#include <random>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "bitmap_fixtures.h"
#include "image/processing/auto_thresholds.h"
#include "image/processing/local_threshold.h"

namespace {

struct ReferenceCase {
  std::string name;
  T1DIntegerArray histogram;
  std::map<std::string, T1DIntegerArray> thresholds;  // "otsu", "yen", "multi3", "multi4"
};

// thresholds.txt from tests/tools/image_processing_references.py (scikit-image).
std::vector<ReferenceCase> ReadReferenceCases()
{
  std::ifstream file(ProcessingData("thresholds.txt"));
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "case") {
      cases.emplace_back();
      size_t bins = 0;
      in >> cases.back().name >> bins;
      std::getline(file, line);
      std::istringstream counts(line);
      cases.back().histogram.resize(bins);
      for (int32_t& c : cases.back().histogram) counts >> c;
    } else if (!key.empty()) {
      for (int32_t t; in >> t;) cases.back().thresholds[key].push_back(t);
    }
  }
  return cases;
}

void ExpectWithinOneBin(const T1DIntegerArray& ours, const T1DIntegerArray& reference, int bin = 1)
{
  ASSERT_EQ(ours.size(), reference.size());
  for (size_t i = 0; i < ours.size(); ++i)
    EXPECT_NEAR(ours[i], reference[i], bin) << "threshold " << i;
}

TEST(AutoThresholds, AgreeWithScikitImage)
{
  const std::vector<ReferenceCase> cases = ReadReferenceCases();
  ASSERT_EQ(cases.size(), 7u);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int bin = c.histogram.size() == 4096 ? 8 : 1;  // merged bins of 8
    for (const auto& [method, expected] : c.thresholds) {
      SCOPED_TRACE(method);
      if (method == "otsu") ExpectWithinOneBin({OtsuThresholdSingle(c.histogram)}, expected);
      if (method == "yen") ExpectWithinOneBin({YenThreshold(c.histogram)}, expected);
      if (method == "multi3" || method == "multi4") {
        T1DIntegerArray ours;
        OtsuThresholds(c.histogram, method == "multi3" ? 3 : 4, ours);
        ExpectWithinOneBin(ours, expected, bin);
        for (int32_t t : ours) EXPECT_EQ(t % bin, 0);
      }
    }
  }
}

TEST(AutoThresholds, MaximumEntropyHandWorked)
{
  // Uniform counts: ln(s + 1) + ln(255 - s) is largest at s = 127.
  EXPECT_EQ(MaxEntropyThreshold256(T1DIntegerArray(256, 5)), 127);
  // Uniform on 100..199 with the range 100..199: the middle split.
  T1DIntegerArray band(300, 0);
  for (int i = 100; i <= 199; ++i) band[i] = 3;
  EXPECT_EQ(MaxEntropyThreshold(band, 100, 199), 149);
  EXPECT_EQ(MaxEntropyThreshold(band, 120, 120), 120);
  // Nine equal levels split into three of three: ln 3 three times.
  T1DIntegerArray nine(20, 0);
  for (int i = 4; i <= 12; ++i) nine[i] = 2;
  int32_t t1 = -1, t2 = -1;
  MaxEntropyThresholds2(nine, t1, t2);
  EXPECT_EQ(t1, 6);
  EXPECT_EQ(t2, 9);
  // A volume histogram of 3000 equal levels: thirds of 1000. Summing each class afresh for
  // every pair would take some 10^10 steps here; running sums take 4.5 million.
  MaxEntropyThresholds2(T1DIntegerArray(3000, 9), t1, t2);
  EXPECT_EQ(t1, 999);
  EXPECT_EQ(t2, 1999);
}

TEST(AutoThresholds, DegenerateHistograms)
{
  T1DIntegerArray single(256, 0);
  single[77] = 1000;
  EXPECT_EQ(MaxEntropyThreshold256(single), 77);
  EXPECT_EQ(YenThreshold(single), 0);
  EXPECT_EQ(OtsuThresholdSingle(single), 0);
  int32_t t1 = -1, t2 = -1;
  MaxEntropyThresholds2(single, t1, t2);
  EXPECT_EQ(t1, 77);
  EXPECT_EQ(t2, 77);
  single[150] = 10;  // two occupied levels: no three non-empty classes
  MaxEntropyThresholds2(single, t1, t2);
  EXPECT_EQ(t1, 77);
  EXPECT_EQ(t2, 77);

  T1DIntegerArray thresholds;
  OtsuThresholds(T1DIntegerArray(256, 4), 6, thresholds);
  EXPECT_EQ(thresholds, T1DIntegerArray(5, 0));
  OtsuThresholds(T1DIntegerArray(256, 0), 3, thresholds);
  EXPECT_EQ(thresholds, T1DIntegerArray(2, 0));

  // Level times count passes 2^31: the sums are formed in double precision.
  T1DIntegerArray bright(256, 0);
  bright[10] = 1000000;
  bright[255] = 9000000;
  EXPECT_EQ(OtsuThresholdSingle(bright), 10);
}

TEST(AutoThresholds, MultiOtsuLeavesTheEndBinsOut)
{
  // Worked by hand: bins 0 and 5 hold the values beyond a window. Bin 5 takes no part
  // and bin 0 is replaced by bin 1; the classes run over bins 1..4 plus bin 5 counted as
  // bin 4 again (weights 1 1 9 9 9 at 1..5). Sums of S^2 / P, a single bin scoring 0:
  // split after 1: 0 + 110^2/28 = 432.1; after 2: 4.5 + 108^2/27 = 436.5;
  // after 3: 30^2/11 + 81^2/18 = 446.3; after 4: 66^2/20 + 0 = 217.8.
  // (With the end bins as they stand the split would come after bin 2.)
  T1DIntegerArray t;
  OtsuThresholds({50, 1, 1, 9, 9, 50}, 2, t);
  EXPECT_EQ(t, T1DIntegerArray({3}));
  // Only the end bins occupied: nothing is left to split.
  T1DIntegerArray ends(256, 0);
  ends[0] = 500;
  ends[255] = 500;
  OtsuThresholds(ends, 3, t);
  EXPECT_EQ(t, T1DIntegerArray({0, 0}));
}

namespace {

// The search written out as nested loops over every threshold tuple (i1 outermost),
// for comparison with the routine on histograms small enough to search exhaustively.
T1DIntegerArray ExhaustiveOtsu(const T1DIntegerArray& h, int t)
{
  const int n = int(h.size());
  int m = n;
  while (m > 512) m /= 2;
  const int k = n / m;
  std::vector<double> P(m, 0.0);
  double total = 0;
  for (int i = 0; i <= m - 2; ++i) {
    for (int j = i * k; j < i * k + k; ++j) P[i] += h[j];
    total += P[i];
  }
  P[0] = P[1];
  P[m - 1] = P[m - 2];
  T1DIntegerArray best(t - 1, 0);
  if (total == 0) return best;
  auto H = [&](int u, int v) {
    if (u == v) return 0.0;
    double pp = 0, ss = 0;
    for (int i = u; i <= v; ++i) pp += P[i] / total, ss += i * (P[i] / total);
    return pp == 0 ? 0.0 : ss * ss / pp;
  };
  double max = 0;
  std::vector<int> idx(t + 1, 0);
  idx[0] = 0;
  idx[t] = m - 1;
  std::function<void(int)> search = [&](int j) {
    if (j == t) {
      double sum = 0;
      for (int c = 0; c < t; ++c) sum += H(idx[c] + 1, idx[c + 1]);
      if (sum > max) {
        max = sum;
        for (int c = 1; c < t; ++c) best[c - 1] = idx[c] * k;
      }
      return;
    }
    for (idx[j] = idx[j - 1] + 1; idx[j] <= m - t + j - 1; ++idx[j]) search(j + 1);
  };
  search(1);
  return best;
}

}  // namespace

TEST(AutoThresholds, MultiOtsuFindsTheExhaustiveSplit)
{
  // Random histograms with empty stretches and heavy end bins, and one of 1100 bins merged
  // into 275 bins of 4 whose last input bins are dropped.
  std::mt19937 random(20261219);
  struct Case {
    int bins, classes;
  };
  for (const Case c : {Case{40, 2}, Case{40, 3}, Case{40, 4}, Case{60, 5}, Case{1100, 3}}) {
    for (int trial = 0; trial < 4; ++trial) {
      T1DIntegerArray h(c.bins, 0);
      for (int32_t& v : h) v = random() % 3 == 0 ? 0 : int32_t(random() % 1000);
      h.front() = 100000;
      h.back() = 100000;
      T1DIntegerArray ours;
      OtsuThresholds(h, c.classes, ours);
      EXPECT_EQ(ours, ExhaustiveOtsu(h, c.classes)) << c.bins << " bins, " << c.classes
                                                     << " classes, trial " << trial;
    }
  }
}

TEST(ChannelHistograms, CountEachChannel)
{
  Bitmap b(2, 1);
  b.SetPixel(0, 0, Argb(9, 10, 20, 30));
  b.SetPixel(1, 0, Argb(9, 10, 30, 20));
  TChannelHistogram h;
  h[5] = {7, 7, 7};
  int32_t channels = 0;
  BitmapChannelHistograms(&b, h, channels);
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(h[10][0], 2);
  EXPECT_EQ(h[20][1], 1);
  EXPECT_EQ(h[30][1], 1);
  EXPECT_EQ(h[30][2], 1);
  EXPECT_EQ(h[20][2], 1);
  EXPECT_EQ(h[5][0], 0);
}

// The local threshold as its description reads: every window of every radius votes on
// each of its pixels, directly.
Bitmap DirectLocalThreshold(const Bitmap& source)
{
  const int w = source.Width(), h = source.Height();
  std::vector<int> g(w * h), votes(w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = source.Pixel(x, y);
      g[y * w + x] = (30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF)) / 100;
    }
  for (int r = 5; r <= 30; ++r)
    for (int cy = r; cy <= h - r - 1; ++cy)
      for (int cx = r; cx <= w - r - 1; ++cx) {
        const int n = (2 * r + 1) * (2 * r + 1);
        double sum = 0;
        for (int y = cy - r; y <= cy + r; ++y)
          for (int x = cx - r; x <= cx + r; ++x) sum += g[y * w + x];
        const double mean = sum / n;
        double dev = 0;
        for (int y = cy - r; y <= cy + r; ++y)
          for (int x = cx - r; x <= cx + r; ++x)
            dev += (g[y * w + x] - mean) * (g[y * w + x] - mean);
        const double sigma = std::sqrt(dev / n);
        const double t = (mean / 255) *
                         (1 + 2 * std::exp(-10 * mean / 255) + 0.25 * ((sigma / 255) / 0.5 - 1)) *
                         255;
        for (int y = cy - r; y <= cy + r; ++y)
          for (int x = cx - r; x <= cx + r; ++x) votes[y * w + x] += g[y * w + x] > t ? 1 : -1;
      }
  Bitmap out = source;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.SetPixel(x, y, Grey(votes[y * w + x] > 0 ? 255 : 0, Alpha(source.Pixel(x, y))));
  return out;
}

TEST(LocalThreshold, MatchesTheDirectVoteAndKeepsAlpha)
{
  // Dark text-like strokes on an uneven bright page, with coloured noise.
  Bitmap page(70, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 70; ++x) {
      const int base = 120 + x + (y * 7) % 23;
      const bool stroke = (x % 17 < 3) || (y % 19 < 2);
      const int v = stroke ? base / 3 : base;
      page.SetPixel(x, y,
                    Argb((x + y) % 256, std::min(255, v + x % 5), v, std::min(255, v + y % 3)));
    }
  Bitmap fast = page;
  LocalThresholdBitmap(&fast);
  EXPECT_EQ(fast, DirectLocalThreshold(page));
  EXPECT_EQ(Level(fast.Pixel(40, 30)), 255u);  // page
  EXPECT_EQ(Level(fast.Pixel(40, 38)), 0u);  // stroke row
  EXPECT_EQ(Level(fast.Pixel(4, 30)),
            255u);  // the edge strip is voted on by the windows reaching it
}

TEST(LocalThreshold, ImagesBelowElevenPixelsBecomeBlack)
{
  Bitmap b = ColourBitmap(10, 40);
  LocalThresholdBitmap(&b);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.Pixel(x, y) & 0xFFFFFFu, 0u);
  EXPECT_EQ(Alpha(b.Pixel(3, 5)), Alpha(ColourBitmap(10, 40).Pixel(3, 5)));
}

}  // namespace
