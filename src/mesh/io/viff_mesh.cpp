/*
 * Turns a depth image into a height-field mesh. Samples become scaled depths on a pixel grid, and
 * each cell of four neighbouring pixels yields up to two triangles, split along the diagonal with
 * the smaller depth step. Filters drop triangles that touch zero depth or have too long an edge.
 * Vertices are numbered on first use, so pixels without a triangle leave none; the arrays start at
 * their largest possible size and are cut at the end.
 */
#include "mesh/io/viff_mesh.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "framework/files/file_io.h"
#include "image/formats/viff_image.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

std::function<bool(TVIFFLoadChoices&)> AskVIFFMeshLoadOptions;
TVIFFLoadChoices VIFFLoadChoices;

namespace {

// Does no bounds check: the caller first compares the data size with SampleBytes, so the two must
// list the same storage types. memcpy avoids misaligned reads.
float Sample(const TViffImage& image, size_t i)
{
  const uint8_t* p = image.theStream.Memory();
  switch (image.DataStorageType) {
    case 1: return p[i];
    case 2: { uint16_t v; std::memcpy(&v, p + 2 * i, 2); return v; }
    case 4: { uint32_t v; std::memcpy(&v, p + 4 * i, 4); return float(v); }
    case 5: { float v; std::memcpy(&v, p + 4 * i, 4); return v; }
    default: return 0;
  }
}

size_t SampleBytes(int32_t storageType)
{
  return storageType == 1 ? 1 : storageType == 2 ? 2 : storageType == 4 || storageType == 5 ? 4 : 0;
}

}  // namespace

TReturnStruct TMeshSurface::LoadFromVIFFFile(const std::string& theFileName, TProgressGauge*,
                                             bool& readNormals)
{
  readNormals = false;
  // Starts as a load error and is cleared only once a triangle exists, so the early returns report
  // failure.
  TReturnStruct result{rtFatal, EC_FileLoadError, {}, {}};
  MemoryStream file;
  try {
    file.LoadFromFile(theFileName);
  } catch (const EStreamError& e) {
    return AccessFailure(theFileName, TStatus::FromException(e));
  }
  TVIFFLoadChoices options = VIFFLoadChoices;
  if (AskVIFFMeshLoadOptions) {
    if (!AskVIFFMeshLoadOptions(options)) return {rtFatal, EC_UserCancelled, {}, {}};
    // Kept only after the dialog is confirmed; cancelling leaves the earlier options in place.
    VIFFLoadChoices = options;
  }
  const double d = options.depthUnitsPerMm;
  // The default 1000 gives 1 / (1000 / 10) = 0.01, so a raw depth of 2500 becomes 25, ten mesh
  // units per millimetre.
  const float zs = static_cast<float>(d != 0 && std::isfinite(d) ? 1 / (d / 10) : 0.01);
  TViffImage image;
  if (!image.LoadFromStream(file)) return result;
  const int32_t W = image.width, H = image.height;
  const size_t bytes = SampleBytes(image.DataStorageType);
  // Unusable samples count as depth zero: a load error with skipZero on, a flat sheet with both
  // filters off.
  const bool samplesUsable = image.SamplesPerPixel == 1 && bytes > 0 &&
                             size_t(image.theStream.Size()) >= size_t(W) * size_t(H) * bytes;
  // Every image the reader accepts holds at least a byte per pixel, which bounds the grids.
  if (W < 2 || H < 2 || int64_t(W) * H > image.theStream.Size() ||
      int64_t(W - 1) * (H - 1) * 6 > std::numeric_limits<int32_t>::max())
    return result;
  const float px = image.XPixelSize * 10000, py = image.YPixelSize * 10000;
  // The limit is squared to spare square roots and uses the larger step: t = 4 with steps 5 and 3
  // gives 400, an edge of 20.
  const float L = px > py ? (options.t * px) * (options.t * px) : (options.t * py) * (options.t * py);
  std::vector<float> Z(size_t(W) * H);
  for (size_t i = 0; i < Z.size(); ++i) Z[i] = samplesUsable ? Sample(image, i) * zs : 0;
  // Vertex index of each pixel, -1 until a triangle needs it.
  std::vector<int32_t> N(Z.size(), -1);
  SetVerticesLength(W * H);
  SetEdgesLength(6 * (W - 1) * (H - 1));
  int32_t nv = 0;
  size_t ne = 0;
  auto z = [&](int32_t x, int32_t y) { return Z[size_t(y) * W + x]; };
  auto vertex = [&](int32_t x, int32_t y) {
    int32_t& n = N[size_t(y) * W + x];
    if (n < 0) {
      n = nv++;
      vertices[size_t(n)].x = x * px;
      vertices[size_t(n)].y = y * py;
      vertices[size_t(n)].z = z(x, y);
    }
    return n;
  };
  using Corner = std::array<int32_t, 2>;
  // Builds the triangle of the stored corners when the filters let it; the vertices are
  // made in the order given.
  auto build = [&](const std::array<Corner, 3>& stored, const std::array<Corner, 3>& made,
                   const std::array<float, 3>& squaredEdges) {
    // Both filters run before any vertex is made, so a refused triangle leaves nothing behind.
    for (const Corner& c : stored)
      if (options.skipZero && z(c[0], c[1]) == 0) return false;
    if (options.thresholdOn)
      for (float e : squaredEdges)
        if (!(e <= L)) return false;
    for (const Corner& c : made) vertex(c[0], c[1]);
    for (const Corner& c : stored) edges[ne++].v = vertex(c[0], c[1]);
    return true;
  };
  auto sq = [](float a) { return a * a; };
  for (int32_t y = 0; y + 1 < H; ++y)
    for (int32_t x = 0; x + 1 < W; ++x) {
      // Depths 10 and 50 in row y, 12 and 11 in the next, give dA = 38² = 1444 and dB = 1, so the
      // cell is split from (x, y) to (x + 1, y + 1).
      const float dA = sq(z(x + 1, y) - z(x, y + 1)), dB = sq(z(x, y) - z(x + 1, y + 1));
      const float px2 = px * px, py2 = py * py;
      if (dB <= dA) {
        // When the first triangle is refused, the second is not tried. The stored corners of all
        // four variants turn the same way, which keeps neighbouring triangles consistently
        // oriented.
        if (!build({{{x + 1, y}, {x + 1, y + 1}, {x, y}}}, {{{x, y}, {x + 1, y}, {x + 1, y + 1}}},
                   {px2 + sq(z(x, y) - z(x + 1, y)), py2 + sq(z(x + 1, y) - z(x + 1, y + 1)), px2 + py2 + dB}))
          continue;
        build({{{x + 1, y + 1}, {x, y + 1}, {x, y}}}, {{{x, y}, {x, y + 1}, {x + 1, y + 1}}},
              {px2 + sq(z(x, y + 1) - z(x + 1, y + 1)), py2 + sq(z(x, y) - z(x, y + 1)), px2 + py2 + dB});
      } else {
        if (!build({{{x, y}, {x + 1, y}, {x, y + 1}}}, {{{x, y}, {x + 1, y}, {x, y + 1}}},
                   {px2 + sq(z(x, y) - z(x + 1, y)), py2 + sq(z(x, y) - z(x, y + 1)), px2 + py2 + dA}))
          continue;
        build({{{x + 1, y + 1}, {x, y + 1}, {x + 1, y}}}, {{{x + 1, y + 1}, {x + 1, y}, {x, y + 1}}},
              {px2 + sq(z(x, y + 1) - z(x + 1, y + 1)), py2 + sq(z(x + 1, y) - z(x + 1, y + 1)), px2 + py2 + dA});
      }
    }
  // Cuts off the unused tail; the vertices in use are numbered from 0 without gaps.
  SetVerticesLength(nv);
  SetEdgesLength(static_cast<int32_t>(ne));
  if (ne > 0) result = {};
  return result;
}
