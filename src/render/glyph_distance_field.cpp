/*
 * Turns a glyph bitmap into signed distances by way of a larger work image. The glyph is first
 * thresholded into +kFar inside and -kFar outside, then its border pixels are set to 0, and from
 * these zeros the chamfer passes spread distances inwards and outwards. The edge step has to come
 * before the passes, which have no other source to start from. The sign tells the passes which
 * pixels are theirs, and the result is sampled down at the end.
 */
#include "render/glyph_distance_field.h"

#include <algorithm>

int32_t SDFRenderSize = 512;
int32_t SDFSpread = 41;
int32_t SDFGlyphSize = 64;

namespace {

// Marks pixels no distance has reached. It has to exceed the real distances, since a pass replaces
// a value only by one of smaller magnitude.
constexpr float kFar = 1000.0f;
constexpr float kAxis = 0.9619f;
constexpr float kDiagonal = 1.3604f;

struct TNeighbour {
  int dc, dr;
  float weight;
};
// These four are already visited when scanning down and to the right, so one sweep carries a
// distance across the image; kBackward mirrors them for the opposite scan.
constexpr TNeighbour kForward[4] = {
    {-1, -1, kDiagonal}, {0, -1, kAxis}, {1, -1, kDiagonal}, {-1, 0, kAxis}};
constexpr TNeighbour kBackward[4] = {
    {1, 0, kAxis}, {-1, 1, kDiagonal}, {0, 1, kAxis}, {1, 1, kDiagonal}};

class TWorkImage {
public:
  TWorkImage(int rows, int cols) : rows_(rows), cols_(cols), data_(size_t(rows) * cols, -kFar) {}
  float& At(int r, int c) { return data_[size_t(r) * cols_ + c]; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // One chamfer pass over rows [r0, r1] and columns [c0, c1] in the given
  // direction. Inside: pixels > 0 take neighbour + weight when that is > 0
  // and smaller; outside: pixels < 0 take neighbour - weight when that is < 0
  // and larger.
  void Pass(int r0, int r1, int c0, int c1, bool forward, bool inside)
  {
    // Forward neighbours lie in the row above, backward ones in the row below, so the
    // first row is reached only backwards and the last one only forwards.
    r0 = std::max(r0, forward ? 1 : 0);
    r1 = std::min(r1, forward ? rows_ - 1 : rows_ - 2);
    // Keeps c - 1 and c + 1 inside the row; the outermost columns are read but not written.
    c0 = std::max(c0, 1);
    c1 = std::min(c1, cols_ - 2);
    const TNeighbour* neighbours = forward ? kForward : kBackward;
    const int rStart = forward ? r0 : r1, rEnd = forward ? r1 + 1 : r0 - 1,
              rStep = forward ? 1 : -1;
    const int cStart = forward ? c0 : c1, cEnd = forward ? c1 + 1 : c0 - 1,
              cStep = forward ? 1 : -1;
    for (int r = rStart; r != rEnd; r += rStep)
      for (int c = cStart; c != cEnd; c += cStep) {
        float& pixel = At(r, c);
        // Zero fails both tests, so edge pixels stay fixed as the source of all distances.
        if (inside ? pixel <= 0.0f : pixel >= 0.0f) continue;
        for (int k = 0; k < 4; ++k) {
          const float n = At(r + neighbours[k].dr, c + neighbours[k].dc);
          // Going inwards along a row from an edge pixel gives 0, 0.9619, 1.9238; outwards the
          // same values come out negative.
          const float t = inside ? n + neighbours[k].weight : n - neighbours[k].weight;
          if (inside ? (t > 0.0f && t < pixel) : (t < 0.0f && t > pixel)) pixel = t;
        }
      }
  }

private:
  int rows_, cols_;
  std::vector<float> data_;
};

}  // namespace

std::vector<float> GlyphDistanceField(const TGlyphBitmap& bitmap, int32_t ascent,
                                      int32_t& textureWidth)
{
  const int spread = SDFSpread;
  const int width = 2 * spread + bitmap.width;
  const int factor = SDFRenderSize / SDFGlyphSize;
  // Rounds up, so a partly filled last column is kept: with the initial settings a bitmap 31 wide
  // gives width 113 and 15 columns.
  textureWidth = (width * SDFGlyphSize + SDFRenderSize - 1) / SDFRenderSize;
  std::vector<float> field(size_t(SDFGlyphSize) * textureWidth, -kFar);
  if (bitmap.width == 0 || bitmap.height == 0) return field;

  TWorkImage work(SDFRenderSize, width);
  const int top = ascent - bitmap.originY;
  const int r0 = spread + top;
  for (int row = 0; row < bitmap.height; ++row) {
    const int r = r0 + row;
    // Rows of a glyph that reaches beyond the work image are cut off.
    if (r < 0 || r >= work.Rows()) continue;
    for (int col = 0; col < bitmap.width; ++col)
      if (bitmap.levels[size_t(row) * bitmap.width + col] > 2) work.At(r, spread + col) = kFar;
  }
  // Edge: glyph pixels touching the outside become 0.
  const int rLast = std::min(r0 + bitmap.height - 1, work.Rows() - 2);
  // The first and last image rows are left out because the test below reads the rows above and
  // below.
  for (int r = std::max(r0, 1); r <= rLast; ++r)
    for (int c = spread; c < spread + bitmap.width; ++c) {
      if (work.At(r, c) == -kFar) continue;
      bool touches = false;
      for (int dr = -1; dr <= 1 && !touches; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if ((dr || dc) && work.At(r + dr, c + dc) == -kFar) {
            touches = true;
            break;
          }
      // Writing during the scan is harmless: only exactly -kFar counts as outside, so a new 0 does
      // not make its neighbours edge pixels too.
      if (touches) work.At(r, c) = 0.0f;
    }
  const int c0 = spread, c1 = spread + bitmap.width - 1;
  work.Pass(r0, r0 + bitmap.height - 1, c0, c1, true, true);
  work.Pass(r0, r0 + bitmap.height - 1, c0, c1, false, true);
  work.Pass(r0, r0 + bitmap.height + spread - 1, 1, width - 2, true, false);
  // Starts spread rows above the glyph, which the forward pass could not fill since it carries
  // distances downwards only.
  work.Pass(top, r0 + bitmap.height + spread - 2, 1, width - 2, false, false);

  for (int r = 0; r < SDFGlyphSize; ++r) {
    const int R =
        r == 0 ? 0 : (r == SDFGlyphSize - 1 ? SDFRenderSize - 1 : r * factor + factor / 2);
    for (int c = 0; c < textureWidth; ++c) {
      // Samples lie mid-cell, the outer ones on the image border. In the example of width 113,
      // column 14 would otherwise read pixel 116, past the last one, 112.
      const int C = c == 0 ? 0 : (c == textureWidth - 1 ? width - 1 : c * factor + factor / 2);
      // Converts render pixels to texels: with a factor of 8, -8 becomes -1.
      field[size_t(r) * textureWidth + c] = work.At(R, C) / float(factor);
    }
  }
  return field;
}
