/*
 * Turns a sensor mosaic, in which each cell has measured one colour, into a cropped full-colour
 * image in place. The black level is subtracted, red and blue are scaled to green, the missing
 * colours are interpolated, and the values are clamped and cut to the sensor area. Interpolation
 * builds a horizontal and a vertical estimate for each pixel and keeps the one whose surroundings
 * are more uniform. Unusable input ends in an EDemosaicError, possibly after earlier steps have
 * already changed the mosaic.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "image/formats/cr2_image.h"
#include "image/formats/cr2_raw.h"

namespace {

using TRow = std::vector<RGBTriple16>;

class EDemosaicError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TSite { siteRed, siteGreen, siteBlue };

// Colour measured at a cell: even rows run red, green, red, and odd rows green, blue, green. The
// parity counts from the corner of the uncropped frame.
TSite SiteOf(int32_t r, int32_t c)
{
  if (r % 2 == 0 && c % 2 == 0) return siteRed;
  if (r % 2 == 1 && c % 2 == 1) return siteBlue;
  return siteGreen;
}

uint16_t Clamp16(double v)
{
  if (v < 0) return 0;
  if (v > 65535) return 65535;
  return static_cast<uint16_t>(std::nearbyint(v));
}

// Rounds v after limiting it to the range spanned by a and b, whichever is larger, so an estimate
// cannot overshoot its two neighbours.
uint16_t ClampBetween(uint16_t a, uint16_t b, double v)
{
  return static_cast<uint16_t>(
      std::nearbyint(std::clamp<double>(v, std::min(a, b), std::max(a, b))));
}

// Squared colour distance in 32-bit signed arithmetic; a larger value is an overflow.
int32_t Distance(const RGBTriple16& a, const RGBTriple16& b)
{
  int64_t sum = 0;
  for (int64_t d : {int64_t{a.red} - b.red, int64_t{a.green} - b.green, int64_t{a.blue} - b.blue}) {
    sum += d * d;
    // A difference of 46341 in a single channel is already too large, as its square exceeds
    // 2147483647.
    if (d * d > INT32_MAX || sum > INT32_MAX) throw EDemosaicError("A colour distance overflows");
  }
  return static_cast<int32_t>(sum);
}

void SubtractBlackLevel(T2D_RGB16data& m)
{
  if (m.size() < 1001 || m[0].size() < 11)
    throw EDemosaicError("The raw image is too small for its masked border");
  uint32_t sums[3] = {0, 0, 0};
  // 991 rows by 6 columns make 5946 cells, about a quarter of them red, a quarter blue and half
  // green. Dividing by the total and multiplying by 4 or 2 therefore gives the mean of each
  // colour.
  for (int32_t r = 10; r <= 1000; ++r)
    for (int32_t c = 5; c <= 10; ++c) {
      const RGBTriple16& e = m[r][c];
      const TSite s = SiteOf(r, c);
      sums[s] += s == siteRed ? e.red : s == siteGreen ? e.green : e.blue;
    }
  const uint16_t red = Clamp16(sums[siteRed] / 5946.0 * 4);
  const uint16_t green = Clamp16(sums[siteGreen] / 5946.0 * 2);
  const uint16_t blue = Clamp16(sums[siteBlue] / 5946.0 * 4);
  auto less = [](uint16_t v, uint16_t black) {
    // Values under the black level become 0 instead of wrapping round to large unsigned numbers.
    return static_cast<uint16_t>(v < black ? 0 : v - black);
  };
  for (TRow& row : m)
    for (RGBTriple16& e : row) {
      e.red = less(e.red, red);
      e.green = less(e.green, green);
      e.blue = less(e.blue, blue);
    }
}

void WhiteBalance(T2D_RGB16data& m, const TCR2Sensor& sensor)
{
  if (sensor.green1 == 0) throw EDemosaicError("The green white-balance level is 0");
  // The gain is rounded to single precision before use, which can affect the last digit of
  // results. Green is the reference and stays unchanged.
  const double redGain = static_cast<float>(static_cast<double>(sensor.red) / sensor.green1);
  const double blueGain = static_cast<float>(static_cast<double>(sensor.blue) / sensor.green1);
  for (TRow& row : m)
    for (RGBTriple16& e : row) {
      const double red = std::nearbyint(e.red * redGain);
      const double blue = std::nearbyint(e.blue * blueGain);
      // Too large a product is an error rather than being clamped: with a gain of 2, a red of
      // 32768 gives 65536 and throws.
      if (red > 65535 || blue > 65535) throw EDemosaicError("A white-balanced value exceeds 16 bits");
      e.red = static_cast<uint16_t>(red);
      e.blue = static_cast<uint16_t>(blue);
    }
}

// Adaptive homogeneity-directed demosaicing over a five-row window of horizontal and
// vertical estimates, writing rows 5 to height - 7 and columns 1 to width - 2 in place.
class TDemosaic {
public:
  TDemosaic(T2D_RGB16data& m, int32_t width, int32_t height)
      : m_(m),
        w_(width),
        h_(height),
        eh_(5, TRow(w_)),
        ev_(5, TRow(w_)),
        mh_(3, std::vector<int32_t>(w_)),
        mv_(3, std::vector<int32_t>(w_))
  {}

  // Slot s of the window holds mosaic row i_ + s. Green must be known in the rows above and below
  // before RedBlue, and all colours in three rows before Homogeneity, so each stage trails the
  // previous one by a row. The part before the loop fills the window and scores rows 4 and 5; each
  // turn then loads a row, scores row i_ + 2 and writes row i_ + 1.
  void Run()
  {
    i_ = 2;
    for (int s = 0; s < 5; ++s) eh_[s] = ev_[s] = m_[i_ + s];
    for (int s = 0; s < 5; ++s) Green(s);
    for (int s = 1; s < 4; ++s) RedBlue(s);
    Shift();
    i_ = 3;
    eh_[4] = ev_[4] = m_[i_ + 4];
    Green(4);
    RedBlue(3);
    Homogeneity(1);
    // Homogeneity stores its scores in slot 2, so those of row 4 move to slot 1 before row 5 is
    // scored.
    mh_[1] = mh_[2];
    mv_[1] = mv_[2];
    Homogeneity(2);
    do {
      Shift();
      ++i_;
      mh_[0] = mh_[1], mh_[1] = mh_[2];
      mv_[0] = mv_[1], mv_[1] = mv_[2];
      eh_[4] = ev_[4] = m_[i_ + 4];
      Green(4);
      RedBlue(3);
      Homogeneity(2);
      Choose();
    } while (i_ + 7 < h_ - 1);
  }

private:
  static uint16_t& Channel(RGBTriple16& e, TSite s)
  {
    return s == siteRed ? e.red : s == siteGreen ? e.green : e.blue;
  }

  // Moves the window down one row by swapping buffers without copying pixels; slot 4 then holds a
  // stale row that the caller must overwrite.
  void Shift()
  {
    for (int s = 0; s < 4; ++s) {
      std::swap(eh_[s], eh_[s + 1]);
      std::swap(ev_[s], ev_[s + 1]);
    }
  }

  void Green(int s)
  {
    const int32_t y = i_ + s;
    const TSite own = y % 2 == 0 ? siteRed : siteBlue;
    for (int32_t x = y % 2 == 0 ? 2 : 3; x <= w_ - 3; x += 2) {
      auto X = [&](int32_t r, int32_t c) -> int32_t { return Channel(m_[r][c], own); };
      auto G = [&](int32_t r, int32_t c) -> int32_t { return m_[r][c].green; };
      // Four times the mean of the two greens plus a correction from the curvature of the measured
      // colour. Greens 100 and 110 around a red of 60 with outer reds of 40 give 460 / 4 = 115,
      // which is then limited to 110.
      const int32_t horizontal =
          2 * X(y, x) + 2 * G(y, x - 1) + 2 * G(y, x + 1) - X(y, x - 2) - X(y, x + 2);
      const int32_t vertical =
          2 * X(y, x) + 2 * G(y - 1, x) + 2 * G(y + 1, x) - X(y - 2, x) - X(y + 2, x);
      eh_[s][x].green = ClampBetween(m_[y][x - 1].green, m_[y][x + 1].green, horizontal / 4.0);
      ev_[s][x].green = ClampBetween(m_[y - 1][x].green, m_[y + 1][x].green, vertical / 4.0);
    }
  }

  // Interpolates the difference from green rather than the colour itself, since it varies less
  // across edges. A green of 100 between red differences of -20 and -10 gets red 85. The row's own
  // colour comes from left and right; the other from above and below at green sites, or from the
  // four diagonals.
  void RedBlue(int s)
  {
    for (std::vector<TRow>* buffer : {&eh_, &ev_}) {
      std::vector<TRow>& e = *buffer;
      auto d = [&](int t, int32_t x, TSite c) -> int32_t {
        return int32_t{Channel(e[t][x], c)} - e[t][x].green;
      };
      const bool evenRow = (i_ + s) % 2 == 0;
      const TSite across = evenRow ? siteRed : siteBlue;  // the colour of this row's sites
      const TSite other = evenRow ? siteBlue : siteRed;
      for (int32_t x = evenRow ? 1 : 2; x <= w_ - 3; x += 2)
        Channel(e[s][x], across) =
            Clamp16(e[s][x].green + (d(s, x - 1, across) + d(s, x + 1, across)) / 2.0);
      for (int32_t x = 1; x <= w_ - 3; ++x) {
        const bool greenSite = evenRow ? x % 2 == 1 : x % 2 == 0;
        const double diff = greenSite ? (d(s - 1, x, other) + d(s + 1, x, other)) / 2.0
                                      : (d(s - 1, x - 1, other) + d(s - 1, x + 1, other) +
                                         d(s + 1, x - 1, other) + d(s + 1, x + 1, other)) /
                                            4.0;
        Channel(e[s][x], other) = Clamp16(e[s][x].green + diff);
      }
    }
  }

  void Homogeneity(int s)
  {
    for (int32_t x = 1; x <= w_ - 2; ++x) {
      const RGBTriple16& h = eh_[s][x];
      const RGBTriple16& v = ev_[s][x];
      // The tolerance adapts to the spot: the larger step along each estimate's own direction, and
      // of those two the smaller.
      const int32_t epsilon =
          std::min(std::max(Distance(h, eh_[s][x - 1]), Distance(h, eh_[s][x + 1])),
                   std::max(Distance(v, ev_[s - 1][x]), Distance(v, ev_[s + 1][x])));
      auto count = [&](const std::vector<TRow>& e, const RGBTriple16& p) {
        int32_t n = 0;
        for (const RGBTriple16* q : {&e[s][x - 1], &e[s][x + 1], &e[s - 1][x], &e[s + 1][x]})
          n += Distance(p, *q) <= epsilon;
        return n;
      };
      mh_[2][x] = count(eh_, h);
      mv_[2][x] = count(ev_, v);
    }
  }

  void Choose()
  {
    TRow& out = m_[i_ + 1];
    for (int32_t x = 1; x <= w_ - 2; ++x) {
      int32_t sh = 0, sv = 0;
      // Scores are summed over 3 x 3 cells to steady the choice. Columns 0 and w_ - 1 are never
      // scored and contribute 0.
      for (int r = 0; r < 3; ++r)
        for (int32_t c = x - 1; c <= x + 1; ++c) {
          sh += mh_[r][c];
          sv += mv_[r][c];
        }
      const RGBTriple16& h = eh_[1][x];
      const RGBTriple16& v = ev_[1][x];
      if (sv > sh)
        out[x] = v;
      else if (sh > sv)
        out[x] = h;
      else
        out[x] = {static_cast<uint16_t>((h.blue + v.blue) / 2),
                  static_cast<uint16_t>((h.green + v.green) / 2),
                  static_cast<uint16_t>((h.red + v.red) / 2)};
    }
  }

  T2D_RGB16data& m_;
  int32_t w_, h_;
  int32_t i_ = 0;
  std::vector<TRow> eh_, ev_;
  std::vector<std::vector<int32_t>> mh_, mv_;
};

void ClampAndCrop(T2D_RGB16data& m, int32_t bits, const TCR2Sensor& s)
{
  // 14 bits give 16383. Balancing and interpolation may have pushed values above the sensor's
  // range.
  const uint16_t top = static_cast<uint16_t>((1u << bits) - 1);
  for (TRow& row : m)
    for (RGBTriple16& e : row) {
      e.red = std::min(e.red, top);
      e.green = std::min(e.green, top);
      e.blue = std::min(e.blue, top);
    }
  const int32_t w = static_cast<int32_t>(m[0].size()), h = static_cast<int32_t>(m.size());
  if (s.left < 0 || s.top < 0 || s.left > s.right || s.top > s.bottom || s.right >= w ||
      s.bottom >= h)
    throw EDemosaicError("The sensor area lies outside the raw image");
  // Rows move upwards, and a source row is never above its target, so no row is overwritten or
  // shortened before it is read. Both bounds are inclusive: left 2 and right 5 keep 4 columns.
  for (int32_t r = 0; r <= s.bottom - s.top; ++r) {
    std::copy(m[r + s.top].begin() + s.left, m[r + s.top].begin() + s.right + 1, m[r].begin());
    m[r].resize(s.right - s.left + 1);
  }
  m.resize(s.bottom - s.top + 1);
}

}  // namespace

void TCR2Image::DemosaicAHD(T2D_RGB16data& mosaic, int32_t width, int32_t height)
{
  // The window reaches two rows beyond row 8 before the first row is written.
  constexpr int32_t kLeastRows = 11, kLeastColumns = 3;
  if (height < kLeastRows || width < kLeastColumns || mosaic.size() < size_t(height))
    throw EDemosaicError("The raw image is too small to demosaic");
  // The demosaicer indexes rows without checks, so each one must reach the stated width.
  for (int32_t r = 0; r < height; ++r)
    if (mosaic[size_t(r)].size() < size_t(width))
      throw EDemosaicError("The raw image is too small to demosaic");
  TDemosaic(mosaic, width, height).Run();
}

// The order matters. The black level needs the masked border that cropping removes, and it must go
// before the gains would scale it. Cropping comes last because an odd left or top would shift the
// colour pattern. The size check in the first step also guarantees the row 0 used below.
void ConvertCR2Mosaic(T2D_RGB16data& mosaic, int32_t bits, const TCR2Sensor& sensor)
{
  SubtractBlackLevel(mosaic);
  WhiteBalance(mosaic, sensor);
  TCR2Image::DemosaicAHD(mosaic, static_cast<int32_t>(mosaic[0].size()),
                         static_cast<int32_t>(mosaic.size()));
  ClampAndCrop(mosaic, bits, sensor);
}
