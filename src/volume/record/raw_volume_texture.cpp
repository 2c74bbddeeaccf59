// The pictures of the isosurface textures: a file of the rendering folder stretched onto
// 256 x 256 texels.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/program/program_folders.h"
#include "math/text/text_helpers.h"
#include "platform/bitmap.h"
#include "volume/record/raw_volume.h"

namespace {

// The source pixels under target texel t of 256 along a side of n pixels: at least one,
// every pixel the texel covers when the picture is larger.
void Span(int t, int n, int& first, int& end)
{
  first = std::min(n - 1, t * n / 256);
  end = std::max(first + 1, std::min(n, ((t + 1) * n + 255) / 256));
}

// The picture stretched whole onto 256 x 256, each texel the mean of the pixels it covers;
// texel [u][v] is column u, row v. An empty picture gives black texels.
void Stretch(const Bitmap& picture, TIsoTextureData& data)
{
  const int w = picture.Width(), h = picture.Height();
  for (int u = 0; u < 256; ++u)
    for (int v = 0; v < 256; ++v) {
      tagRGBTRIPLE& texel = data[size_t(256 * u + v)];
      texel = {};
      if (picture.Empty()) continue;
      int x0, x1, y0, y1;
      Span(u, w, x0, x1);
      Span(v, h, y0, y1);
      double b = 0, g = 0, r = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint32_t p = picture.ScanLine(y)[x];
          b += p & 0xFF;
          g += (p >> 8) & 0xFF;
          r += (p >> 16) & 0xFF;
        }
      const double count = double((x1 - x0) * (y1 - y0));
      texel = {uint8_t(std::nearbyint(b / count)), uint8_t(std::nearbyint(g / count)),
               uint8_t(std::nearbyint(r / count))};
    }
}

}  // namespace

bool LoadIsoTexture(TRawVolume& volume, int32_t idx, const std::string& folder)
{
  const std::string& name = volume.isoLinesTexture[size_t(idx & 1)];
  if (name.empty()) return false;
  const std::string ext = AsciiLower(std::filesystem::path(name).extension().string());
  Bitmap picture;
  if (ext == ".bmp" || ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
    try {
      picture.LoadFromFile((std::filesystem::path(folder) / name).string());
    } catch (const std::exception&) {
      return false;
    }
  }
  Stretch(picture, volume.isoLinesTextureData[size_t(idx & 1)]);
  return true;
}

int32_t TRawVolume::GetTextureData(int32_t idx)
{
  const size_t k = size_t(idx & 1);
  if (isoLinesTexture[k].empty()) return 0;
  if (LoadIsoTexture(*this, idx, RenderingFolder)) return 0;
  isoLinesTexture[k].clear();
  return -1;
}
