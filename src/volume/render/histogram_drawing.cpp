// The histograms of the histogram window: the 2D intensity x gradient histogram as a
// texture with the class curves along its edges, and the voxel-value histogram as a line.
#include <cmath>

#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"
#include "volume/record/raw_volume.h"

namespace {

// Turns a volume's histograms into texels and line vertices, and draws them. HistogramImage,
// HistogramCurve and Histogram1DLine only compute and make no GL calls; DrawHistogram and
// Draw1DHistogram pass their results on. The picture covers 0 to 255 on both axes, one unit per
// class, and the curves use the same units, so they line up with it.
constexpr int32_t Classes = 256;
// ln(100): a curve entry of 100 (log scale) drawn linearly reaches 2 * 100.
constexpr float LnHundred = 4.6051f;

}  // namespace

std::vector<tagRGBTRIPLE> TRawVolume::HistogramImage() const
{
  // Starts all black, which is also the result when there is no usable histogram.
  std::vector<tagRGBTRIPLE> image(size_t(Classes) * Classes);
  if (theMaxHisto == 0 || theHistogram.size() < image.size()) return image;
  const bool labels = theHistogramLabels.size() >= image.size();
  for (int32_t g = 0; g < Classes; ++g)
    for (int32_t i = 0; i < Classes; ++i) {
      // The histogram is stored by intensity first, the image by gradient row first. Intensity 3
      // with gradient 10 is read from cell 778 and written to texel 2563.
      const size_t cell = size_t(i) * Classes + size_t(g);
      const auto q = float(double(theHistogram[cell]) / double(theMaxHisto));
      // The power lifts sparse cells: a cell at 1% of the maximum gets grey 32 instead of 3.
      const auto v = float(std::pow(q, 0.45f));
      const auto b = uint8_t(std::nearbyint(double(v) * 255));
      tagRGBTRIPLE& t = image[size_t(g) * Classes + size_t(i)];
      if (labels && theHistogramLabels[cell] != 0)
        t = {0, b, 0};
      else
        t = {b, b, b};
    }
  return image;
}

TV3Array TRawVolume::HistogramCurve(bool gradient, bool drawLog) const
{
  const std::array<float, 256>& h = gradient ? gradHisto : lineHisto;
  TV3Array curve{{0, 0, 0}};
  for (int32_t k = 0; k < Classes; ++k) {
    // An entry of 50 gives 100 in log mode and about 20 in linear mode; an entry of 100 gives 200
    // in both.
    const float level = drawLog ? 2 * h[size_t(k)] : 2 * std::exp(h[size_t(k)] / 100 * LnHundred);
    curve.push_back(gradient ? vector3{level, float(k), 0} : vector3{float(k), level, 0});
  }
  return curve;
}

TV3Array TRawVolume::Histogram1DLine() const
{
  // The line rises from the origin, then has one vertex per voxel value, starting at globalMin.
  TV3Array line{{0, 0, 0}};
  for (size_t k = 0; k < the1DHisto.size(); ++k)
    line.push_back({float(globalMin + k), the1DHisto[k], 0});
  return line;
}

void TRawVolume::DrawHistogram(bool drawIntHisto, bool drawGradHisto, bool drawLog) const
{
  if (theMaxHisto == 0 || theHistogram.empty()) return;
  const std::vector<tagRGBTRIPLE> image = HistogramImage();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glActiveTexture(GL_TEXTURE0);
  const TGLTexture texture = TGLTexture::Generate();
  glBindTexture(GL_TEXTURE_2D, texture.Name());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  // With sRGB storage the sampler converts to linear; this is chosen when ShaderGammaCorrection is
  // off.
  glTexImage2D(GL_TEXTURE_2D, 0, ShaderGammaCorrection ? GL_RGB8 : GL_SRGB8, Classes, Classes, 0,
               GL_BGR, GL_UNSIGNED_BYTE, image.data());
  SetCurrentColor4f(1, 1, 1, 1);
  // Vertices alternate position and texture coordinate.
  GLDrawTexturedQuad(GL_TRIANGLE_STRIP,
                     {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {1, 0, 0}, {0, 255, 0}, {0, 1, 0},
                      {255, 255, 0}, {1, 1, 0}},
                     0, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (drawIntHisto) {
    SetCurrentColor4f(1, 1, 1, 1);
    GLDrawVertices(GL_LINE_STRIP, HistogramCurve(false, drawLog));
  }
  if (drawGradHisto) {
    SetCurrentColor4f(1, 1, 0, 1);
    GLDrawVertices(GL_LINE_STRIP, HistogramCurve(true, drawLog));
  }
}

void TRawVolume::Draw1DHistogram() const
{
  SetCurrentColor4f(1, 1, 1, 1);
  GLDrawVertices(GL_LINE_STRIP, Histogram1DLine());
}
