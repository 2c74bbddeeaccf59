/*
 * Improves contrast by remapping the grey levels of a bitmap in place. The bitmap functions first
 * keep the levels in a separate plane, gather histograms or extremes from them, and then write new
 * levels computed from that plane. The whole-picture functions use one 256-entry table; the
 * adaptive ones collect a histogram per tile and blend between up to four tiles at each pixel,
 * which avoids visible tile borders. Results are bounded by LevelOf before they are stored.
 */
#include "image/processing/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "image/processing/contrast_tiles.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

// Clamped to 0..255 before conversion; not-a-number becomes 0.
uint8_t LevelOf(double v)
{
  // Negated because comparisons with not-a-number are false, so that case ends here too;
  // converting it or an out-of-range value to an integer would be undefined.
  if (!(v >= 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(RoundEven(v));
}

void StartProgress(TProgressGauge* progress, int32_t max)
{
  if (!progress) return;
  progress->SetMax(max);
  progress->SetPosition(0);
}

void StepProgress(TProgressGauge* progress, int y)
{
  // Adds to the gauge's own position instead of setting it from y, so a second pass over the rows
  // continues where the first one stopped.
  if (progress && y % 10 == 0) ProgressBarStep(progress, progress->Position() + 10);
}

// The plane must hold width * height levels, row after row from the top, matching the bitmap.
void MapGreyPixels(Bitmap& bitmap, const std::vector<uint8_t>& plane, const uint8_t (&map)[256])
{
  const int w = bitmap.Width();
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint32_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x)
      row[x] = WithGrey(row[x], map[plane[static_cast<size_t>(y) * w + x]]);
  }
}

// First level from the bottom (lo) and from the top (hi) at which the running count
// exceeds the limit; 0 and 255 when none does.
void LevelLimits(const std::array<int32_t, 256>& histogram, int64_t limit, int& lo, int& hi)
{
  lo = 0;
  hi = 255;
  int64_t running = 0;
  // With a limit of 10 and counts 6, 3, 4 at levels 0, 1, 2 the running count is 6, 9, 13, so lo
  // becomes 2.
  for (int i = 0; i < 256; ++i)
    if ((running += histogram[i]) > limit) {
      lo = i;
      break;
    }
  running = 0;
  for (int i = 255; i >= 0; --i)
    if ((running += histogram[i]) > limit) {
      hi = i;
      break;
    }
}

uint8_t Stretch(int g, double lo, double hi)
{
  // Equal limits would divide by zero; the level is then kept. Otherwise limits 50 and 200 take
  // level 125 to 75 * 255 / 150 = 127.5, stored as 128, and levels outside the limits clamp to 0
  // or 255.
  if (lo == hi) return static_cast<uint8_t>(g);
  return LevelOf((g - lo) * 255.0 / (hi - lo));
}

}  // namespace

void AutoImproveBitmap(Bitmap* bitmap)
{
  if (!bitmap || bitmap->Empty()) return;
  const std::vector<uint8_t> plane = GreyPlaneAndGreyPixels(*bitmap);
  int64_t histogram[256] = {};
  for (uint8_t g : plane) ++histogram[g];
  const double perLevel = static_cast<double>(plane.size()) / 256.0;
  uint8_t map[256];
  int64_t cumulative = 0;
  for (int i = 0; i < 256; ++i) {
    cumulative += histogram[i];
    // Makes the new level follow the share of pixels up to i. With 25600 pixels perLevel is 100: a
    // running count of 12800 gives 128 - 1 = 127 and the full count 255, while a count of 0 gives
    // -1, which clamps to 0.
    map[i] = LevelOf(RoundEven(cumulative / perLevel) - 1.0);
  }
  MapGreyPixels(*bitmap, plane, map);
}

// Cuts bins down to the limit and spreads the cut counts evenly over bins with room, in several
// rounds because bins that fill up take less than their share. The total may change slightly, as
// the shares are rounded.
void ClipHistogram(std::span<int32_t> histogram, int32_t limit)
{
  const int64_t n = static_cast<int64_t>(histogram.size());
  if (n == 0) return;
  int64_t excess = 0;
  for (int32_t& h : histogram)
    if (h > limit) {
      excess += h - limit;
      h = limit;
    }
  int64_t inc = 0;
  bool moved = true;
  do {
    // Rounding can hand out more than there is: an excess of 3 over 4 bins gives 1 each and leaves
    // -1. The next share then rounds to 0 and ends the loop; a small positive rest is dropped the
    // same way.
    inc = static_cast<int64_t>(std::nearbyint(static_cast<double>(excess) / n));
    moved = false;
    for (int32_t& h : histogram) {
      // A bin with more room than the share takes all of it; one closer to the limit only fills up
      // to it.
      if (h < limit - inc) {
        h += static_cast<int32_t>(inc);
        excess -= inc;
        moved = moved || inc != 0;
      } else if (h < limit) {
        excess -= limit - h;
        h = limit;
        moved = true;
      }
    }
    // A limit below the mean count leaves excess that no bin can take: stop then too.
  } while (inc > 0 && moved);
}

// Works in three steps: the first pass fills the plane and tile histograms, then each tile gets
// its map, and the last pass blends the maps. Only the last pass advances the gauge, hence its
// maximum of h.
void AdaptiveHistogramEqualize(Bitmap* bitmap, int32_t tilePercent, double clipPercent,
                               TProgressGauge* progress)
{
  if (!bitmap || bitmap->Empty()) return;
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  StartProgress(progress, h);
  ContrastTiles tiles(w, h, tilePercent);
  std::vector<uint8_t> plane(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const uint8_t g = LevelOf(0.3 * PixelRed(p) + 0.59 * PixelGreen(p) + 0.11 * PixelBlue(p));
      plane[static_cast<size_t>(y) * w + x] = g;
      tiles.Add(x, y, g);
    }
  }
  // Each tile's equalising map, from its (clipped) histogram.
  std::vector<std::array<uint8_t, 256>> maps(tiles.histograms.size());
  for (size_t t = 0; t < maps.size(); ++t) {
    auto& hist = tiles.histograms[t];
    const double c = tiles.counts[t];
    // The limit runs from the mean count at 0 percent up to the whole tile at 100, where clipping
    // would change nothing and is skipped. A tile of 2560 pixels at 50 percent gets 10 + 2550 *
    // 0.5 = 1285.
    if (clipPercent < 100.0)
      ClipHistogram(hist, RoundEven(c / 256.0 + (c - c / 256.0) * clipPercent / 100.0));
    const double mean = c / 256.0;
    int64_t below = 0;  // bins 0..g
    int64_t above = 0;  // bins g+1..255
    for (int g = 0; g < 256; ++g) above += hist[g];
    for (int g = 0; g < 256; ++g) {
      below += hist[g];
      above -= hist[g];
      // Clipping can leave a histogram that no longer sums to c. Counting dark levels from below
      // and bright ones from above still ends the map at exactly c, thus at 255, and puts the
      // difference between levels 125 and 126.
      const double cum = g < 126 ? below : c - above;
      maps[t][g] = mean == 0.0 ? 0 : LevelOf(RoundEven(cum / mean) - 1.0);
    }
  }
  for (int y = 0; y < h; ++y) {
    const TileBlend by = BlendAlong(y, tiles.side, tiles.lastY);
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const TileBlend bx = BlendAlong(x, tiles.side, tiles.lastX);
      const uint8_t g = plane[static_cast<size_t>(y) * w + x];
      // Each neighbouring tile maps the pixel's level itself, and the four results are weighted by
      // the horizontal times the vertical weight; rounding happens once, on the sum.
      const double v = maps[tiles.Index(bx.t0, by.t0)][g] * bx.w0 * by.w0 +
                       maps[tiles.Index(bx.t1, by.t0)][g] * bx.w1 * by.w0 +
                       maps[tiles.Index(bx.t0, by.t1)][g] * bx.w0 * by.w1 +
                       maps[tiles.Index(bx.t1, by.t1)][g] * bx.w1 * by.w1;
      row[x] = WithGrey(row[x], LevelOf(v));
    }
    StepProgress(progress, y);
  }
}

void AutoLevelsBitmap(Bitmap* bitmap, int32_t cutOffPercent)
{
  if (!bitmap || bitmap->Empty()) return;
  const std::vector<uint8_t> plane = GreyPlaneAndGreyPixels(*bitmap);
  std::array<int32_t, 256> histogram{};
  for (uint8_t g : plane) ++histogram[g];
  // The number of pixels that may be cut at each end: 2 percent of 1000 is 20, so lo becomes the
  // level of the 21st darkest pixel.
  const int64_t limit = RoundEven(static_cast<double>(plane.size()) * cutOffPercent / 100.0);
  int lo = 0, hi = 255;
  LevelLimits(histogram, limit, lo, hi);
  uint8_t map[256];
  for (int g = 0; g < 256; ++g) map[g] = Stretch(g, lo, hi);
  MapGreyPixels(*bitmap, plane, map);
}

void AdaptiveLevelsBitmap(Bitmap* bitmap, int32_t tilePercent, int32_t cutOffPercent,
                          TProgressGauge* progress)
{
  if (!bitmap || bitmap->Empty()) return;
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  // Both passes over the rows report progress, so the gauge counts each row twice.
  StartProgress(progress, 2 * h);
  ContrastTiles tiles(w, h, tilePercent);
  std::vector<uint8_t> plane(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t g = PixelGrey(row[x]);
      plane[static_cast<size_t>(y) * w + x] = g;
      row[x] = WithGrey(row[x], g);
      tiles.Add(x, y, g);
    }
    StepProgress(progress, y);
  }
  std::vector<int> lo(tiles.counts.size(), 0), hi(tiles.counts.size(), 255);
  for (size_t t = 0; t < tiles.counts.size(); ++t) {
    // A tile without pixels keeps the limits 0 and 255, with which Stretch leaves levels as they
    // are.
    if (tiles.counts[t] == 0) continue;
    const int64_t limit = RoundEven(tiles.counts[t] * static_cast<double>(cutOffPercent) / 100.0);
    LevelLimits(tiles.histograms[t], limit, lo[t], hi[t]);
  }
  for (int y = 0; y < h; ++y) {
    const TileBlend by = BlendAlong(y, tiles.side, tiles.lastY);
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const TileBlend bx = BlendAlong(x, tiles.side, tiles.lastX);
      const int i00 = tiles.Index(bx.t0, by.t0), i10 = tiles.Index(bx.t1, by.t0);
      const int i01 = tiles.Index(bx.t0, by.t1), i11 = tiles.Index(bx.t1, by.t1);
      const double w00 = bx.w0 * by.w0, w10 = bx.w1 * by.w0, w01 = bx.w0 * by.w1,
                   w11 = bx.w1 * by.w1;
      // Blends the limits of the tiles and stretches once, unlike AdaptiveHistogramEqualize, which
      // blends levels that are already mapped. The limits may therefore be fractions.
      const double loW = lo[i00] * w00 + lo[i10] * w10 + lo[i01] * w01 + lo[i11] * w11;
      const double hiW = hi[i00] * w00 + hi[i10] * w10 + hi[i01] * w01 + hi[i11] * w11;
      row[x] = WithGrey(row[x], Stretch(plane[static_cast<size_t>(y) * w + x], loW, hiW));
    }
    StepProgress(progress, y);
  }
}

// Gives each level a membership mu and passes it through an exponential curve so that mu = 1
// becomes 255. Membership is linear for type 0, a sigmoid for 1 and a Gaussian around the
// brightest level for 2 and 3.
void FuzzyHistogramHyperbolize(Bitmap* bitmap, int32_t membershipType, double beta,
                               double sigmoidGamma, double sigmoidX0, double gaussSigma)
{
  if (!bitmap || bitmap->Empty()) return;
  const std::vector<uint8_t> plane = GreyPlaneAndGreyPixels(*bitmap);
  int gmin = 255, gmax = 0;
  for (uint8_t g : plane) {
    gmin = std::min<int>(gmin, g);
    gmax = std::max<int>(gmax, g);
  }
  // A picture of a single level would make the range 0 and the divisions below undefined.
  if (gmin == gmax || membershipType < 0 || membershipType > 3) return;
  const double range = gmax - gmin;
  const double invE = std::exp(-1.0);
  // The Gaussian membership of the darkest level, where d is 1. Type 3 subtracts its curve value
  // so that gmin maps to 0 and gmax still to 255.
  const double mu0 = std::exp(-1.0 / (2.0 * gaussSigma * gaussSigma));
  uint8_t map[256];
  for (int g = 0; g < 256; ++g) map[g] = static_cast<uint8_t>(g);
  for (int g = gmin; g <= gmax; ++g) {
    const double u = (g - gmin) / range;
    const double d = (gmax - g) / range;
    double mu = u;
    if (membershipType == 1) mu = 1.0 / (1.0 + std::exp(sigmoidGamma * (sigmoidX0 - u)));
    if (membershipType >= 2) mu = std::exp(-0.5 * (d / gaussSigma) * (d / gaussSigma));
    // For type 0 and beta 1, mu = 0.5 gives e = 0.6065 and the level 255 * 0.3935 / 0.6321 =
    // 158.7, stored as 159.
    const double e = std::exp(-std::pow(mu, beta));
    const double level = membershipType == 3 ? 255.0 * (e - std::exp(-std::pow(mu0, beta))) /
                                                   (invE - std::exp(-std::pow(mu0, beta)))
                                             : 255.0 / (invE - 1.0) * (e - 1.0);
    map[g] = LevelOf(RoundEven(level));
  }
  MapGreyPixels(*bitmap, plane, map);
}
