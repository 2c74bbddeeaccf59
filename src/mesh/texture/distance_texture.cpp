/*
 * Turns a colour table into a small two-row picture and makes each triangle corner point at one of
 * its pixels by the distance of its vertex. The picture and its 512 texture coordinates are
 * rebuilt on each application, and the edges then store plain entry numbers into them. A corner's
 * opacity is therefore chosen by the entry number alone.
 */
#include "mesh/texture/distance_texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/files/streams.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t Entries = 256;

}  // namespace

void CreateDistanceTexture(TMeshSurface& mesh, std::span<const tagRGBTRIPLE> colorTable)
{
  mesh.texWidth = Entries;
  mesh.texHeight = 2;
  if (!mesh.texPixelsMS) mesh.texPixelsMS = std::make_unique<MemoryStream>();
  mesh.texPixelsMS->Clear();
  std::vector<uint8_t> pixels(size_t(Entries) * 2 * 4);
  for (size_t row = 0; row < 2; ++row)
    for (size_t i = 0; i < size_t(Entries); ++i) {
      const tagRGBTRIPLE c = i < colorTable.size() ? colorTable[i] : mesh.color();
      uint8_t* p = &pixels[(row * Entries + i) * 4];
      p[0] = c.rgbtBlue, p[1] = c.rgbtGreen, p[2] = c.rgbtRed, p[3] = row == 0 ? 0 : 255;
    }
  mesh.texPixelsMS->Write(pixels.data(), int64_t(pixels.size()));
  mesh.texPixelsMS->SetPosition(0);
}

void ApplyDistanceTexture(TMeshSurface& mesh, float lowerDist, float upperDist,
                          std::span<const tagRGBTRIPLE> colorTable,
                          const T1DSingleVector& distances, bool clampToRange)
{
  if (distances.size() != mesh.vertices.size()) return;
  CreateDistanceTexture(mesh, colorTable);
  // Entry k is the opaque colour k (top row), entry 256 + k the transparent one.
  mesh.texVertices.resize(2 * Entries);
  // The half pixel aims at pixel centres, so filtering does not mix in the neighbouring colour:
  // entry 0 lies at 0.5 / 256, entry 255 at 255.5 / 256.
  for (int32_t k = 0; k < Entries; ++k) {
    mesh.texVertices[size_t(k)] = {(float(k) + 0.5f) / Entries, 0.75f};
    mesh.texVertices[size_t(Entries + k)] = {(float(k) + 0.5f) / Entries, 0.25f};
  }
  const double span = double(upperDist) - lowerDist;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3) {
    bool missing[3] = {false, false, false};
    int32_t sum = 0, count = 0;
    for (size_t k = 0; k < 3; ++k) {
      double d = distances[size_t(mesh.edges[t + k].v)];
      if (d >= std::numeric_limits<float>::max()) {
        missing[k] = true;
        continue;
      }
      if (clampToRange) {
        d = std::clamp(d, double(lowerDist), double(upperDist));
      } else if (d > upperDist || d < lowerDist) {
        missing[k] = true;
        continue;
      }
      // With a range of 0 to 10, a distance of 5 gives 128. The upper limit itself gives 256,
      // which the clamp brings back to 255; without it that corner would land on a transparent
      // entry.
      const int32_t index =
          std::clamp(int32_t(std::floor((d - lowerDist) / span * Entries)), 0, Entries - 1);
      mesh.edges[t + k].t = index;
      sum += index;
      ++count;
    }
    // This waits for a second pass because the mean needs all the valid corners. Valid entries 100
    // and 103 give 101, so the missing corner takes 357; a triangle with no valid corner takes
    // 256.
    for (size_t k = 0; k < 3; ++k)
      if (missing[k]) mesh.edges[t + k].t = (count > 0 ? sum / count : 0) + Entries;
  }
  mesh.SetRenderUpdate(nruTexture);
}
