/*
 * Takes the bounding box of the image's corners in world space, walks a square texel grid over it
 * and fetches one pixel per texel by inverse mapping. Each texel gets its z from the plane through
 * the corners, and the inverted placement matrix turns that world point into a bitmap column and
 * row. Going from texel to pixel leaves no holes when the image is rotated or enlarged.
 */
#include "image/analysis/morph_texture.h"

#include <algorithm>
#include <cmath>

#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

TMorphTexture BuildMorphTexture(const TRawImage& image)
{
  TMorphTexture t;
  T2DSingleArray c;
  image.CornerCoords(c);
  float minX = c[0][0], maxX = c[0][0], minY = c[0][1], maxY = c[0][1];
  for (const auto& p : c) {
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  }
  const double w = std::nearbyint(maxX - minX), h = std::nearbyint(maxY - minY);
  t.size = static_cast<float>(std::max(w, h));
  t.originX = static_cast<int32_t>(std::nearbyint(minX));
  t.originY = static_cast<int32_t>(std::nearbyint(minY));
  t.rgb.assign(static_cast<size_t>(TMorphTexture::Side) * TMorphTexture::Side * 3, 255);
  // A box whose sides both round to 0 yields a plain white texture and never reaches the division
  // by size.
  if (!(t.size > 0)) return t;
  // Texels per world unit: a size of 256 gives 2, so column 3 samples x = minX + 1.5. Sampling
  // starts at the unrounded minimum, not at originX.
  const double k = TMorphTexture::Side / t.size;
  // The image plane through the first three corners.
  const double ux = c[1][0] - c[0][0], uy = c[1][1] - c[0][1], uz = c[1][2] - c[0][2];
  const double vx = c[2][0] - c[0][0], vy = c[2][1] - c[0][1], vz = c[2][2] - c[0][2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double offset = -(nx * c[0][0] + ny * c[0][1] + nz * c[0][2]);
  const TMatrix4d inverse = MatrixInverse4x4D(image.theMatrix);
  const Bitmap& b = image.RI_bitmap;
  uint8_t* out = t.rgb.data();
  for (int i = 0; i < TMorphTexture::Side; ++i) {
    const double y = minY + i / k;
    for (int j = 0; j < TMorphTexture::Side; ++j, out += 3) {
      const double x = minX + j / k;
      const double z = nz != 0 ? -(nx * x + ny * y + offset) / nz : c[0][2];
      const vectord3 p = MatrixTransformPoint3D({x, y, z}, inverse);
      const double px = std::nearbyint(p[0]), py = std::nearbyint(p[1]);
      // The negated test also skips NaN coordinates, and the loop header still advances out, so
      // the texel stays white.
      if (!(px >= 0 && py >= 0 && px < b.Width() && py < b.Height())) continue;
      const uint32_t pixel = b.ScanLine(static_cast<int>(py))[static_cast<int>(px)];
      out[0] = (pixel >> 16) & 0xFF;
      out[1] = (pixel >> 8) & 0xFF;
      out[2] = pixel & 0xFF;
    }
  }
  return t;
}
