// Orthogonal slices of a volume in the 3D view: a quad over the clip box textured with
// the slice's windowed colours or gradient magnitudes, the voxel labels blended over it,
// framed in the colour of its axis.
#include <cmath>

#include "math/geometry/curves.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"
#include "image/record/raw_image.h"
#include "volume/record/raw_volume.h"
#include "volume/render/marching_squares.h"
#include "volume/render/volume_render_settings.h"

namespace {

// In-plane axes of a plane: u along the texture's columns, v along its rows.
struct TSliceAxes {
  // Axis indices, 0 x, 1 y, 2 z; slice is the axis held fixed.
  int32_t slice, u, v;
};
// For plane 0 the texture columns run along y, whereas SliceGridAxes runs its columns along z.
// Texture code and contour code must each keep to their own table.
constexpr TSliceAxes kSlicePlaneAxes[3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};

// A power-of-two texture side of at least 256 that holds n voxels. Wider slices get a
// wider texture, so that every voxel shows.
int32_t TextureSide(int32_t n)
{
  // 100 voxels give 256, 300 give 512.
  int32_t side = 256;
  while (side < n) side *= 2;
  return side;
}

// The voxel of texture column (or row) i over an axis of n voxels: the voxels repeat
// mirrored beyond the axis end.
int32_t MirroredVoxel(int32_t i, int32_t n)
{
  // For n = 3 the columns 0 to 5 read voxels 0, 1, 2, 2, 1, 0: the end voxel appears twice. n must
  // not be 0.
  const int32_t r = i % n;
  return (i / n) % 2 == 0 ? r : n - 1 - r;
}

// The label colours blended over a texel with weight alpha: the mean colour of the
// labels set in mask (multi-label mode) or the current label's colour when it is set
// (single-label mode).
void BlendLabels(const TRawVolume& v, uint8_t mask, double alpha, tagRGBTRIPLE& texel)
{
  auto blend = [alpha](float c, uint8_t& b) {
    // The result is rounded down: label 255 over texel 100 at alpha 0.25 is 138.75, stored as 138.
    b = uint8_t(std::floor(double(c) * alpha + double(b) * (1 - alpha)));
  };
  if (v.undoSegMode) {
    // A mask has eight label bits, so the label number is held to 0 to 7.
    const uint8_t e = uint8_t(1u << (v.currentLabel & 7));
    if ((mask & e) != e) return;
    const tagRGBTRIPLE& c = v.theLabelsInfo[size_t(v.currentLabel & 7)].color;
    blend(c.rgbtBlue, texel.rgbtBlue);
    blend(c.rgbtGreen, texel.rgbtGreen);
    blend(c.rgbtRed, texel.rgbtRed);
    return;
  }
  // Also keeps count above 0 for the divisions below.
  if (mask == 0) return;
  float b = 0, g = 0, r = 0;
  int32_t count = 0;
  for (size_t j = 0; j < 8; ++j)
    if (mask & (1u << j)) {
      b += v.theLabelsInfo[j].color.rgbtBlue;
      g += v.theLabelsInfo[j].color.rgbtGreen;
      r += v.theLabelsInfo[j].color.rgbtRed;
      ++count;
    }
  blend(b / float(count), texel.rgbtBlue);
  blend(g / float(count), texel.rgbtGreen);
  blend(r / float(count), texel.rgbtRed);
}

}  // namespace

bool TRawVolume::SliceInRange(int32_t slice, uint8_t plane) const
{
  // The upper bound is excluded: a clip range of 0 to 10 accepts slices 0 to 9.
  const int32_t a = kSlicePlaneAxes[plane % 3].slice;
  return clip[0][size_t(a)] <= double(slice) && double(slice) < clip[1][size_t(a)];
}

TSliceTexture TRawVolume::SliceTexture(int32_t slice, uint8_t plane) const
{
  // The texture holds the whole slice; the clip box affects only the texture coordinates. The
  // slice number is not checked here, and DrawSlice calls this only after SliceInRange.
  const TSliceAxes axes = kSlicePlaneAxes[plane % 3];
  const std::array<int32_t, 3> counts{xnum, ynum, znum};
  const int32_t nu = counts[size_t(axes.u)], nv = counts[size_t(axes.v)];
  TSliceTexture t;
  t.width = TextureSide(nu);
  t.height = TextureSide(nv);
  // With 300 voxels in a texture 512 wide, a clip end of 300 becomes 0.586.
  t.s0 = float(clip[0][size_t(axes.u)] / t.width);
  t.s1 = float(clip[1][size_t(axes.u)] / t.width);
  t.t0 = float(clip[0][size_t(axes.v)] / t.height);
  t.t1 = float(clip[1][size_t(axes.v)] / t.height);
  t.texels.assign(size_t(t.width) * size_t(t.height), tagRGBTRIPLE{});
  if (nu == 0 || nv == 0 || theVoxels16.empty()) return t;

  const bool labels = HasLabels && ShowVolumeLabels && !theLabelVoxels.empty();
  const double alpha = VolumeLabelsOpacity;
  // One column and row past the last voxel are filled too, when the texture has room. They repeat
  // the edge voxel, so linear filtering at the border does not mix in the black padding.
  const int32_t lastCol = std::min(t.width - 1, nu), lastRow = std::min(t.height - 1, nv);
  auto voxelAt = [&](int32_t col, int32_t row) {
    std::array<int32_t, 3> p{};
    p[size_t(axes.slice)] = slice;
    p[size_t(axes.u)] = MirroredVoxel(col, nu);
    p[size_t(axes.v)] = MirroredVoxel(row, nv);
    return p;
  };
  auto texelAt = [&](int32_t col, int32_t row) -> tagRGBTRIPLE& {
    return t.texels[size_t(t.width) * size_t(row) + size_t(col)];
  };

  if (!SliceGradientsShow) {
    for (int32_t row = 0; row <= lastRow; ++row)
      for (int32_t col = 0; col <= lastCol; ++col) {
        const auto p = voxelAt(col, row);
        const uint32_t k = VoxelAddress(p[0], p[1], p[2]);
        tagRGBTRIPLE& texel = texelAt(col, row);
        // The raw value becomes a display grey first, and the grey then picks the colour.
        texel = mipLUT[Win16bitLUT[theVoxels16[k]]];
        if (labels) BlendLabels(*this, theLabelVoxels[k], alpha, texel);
      }
    return t;
  }

  // Gradient magnitudes by central differences of the display grey (one-sided neighbours
  // mirrored at the ends), scaled by the largest one of the slice.
  std::vector<float> magnitude(t.texels.size(), 0.0f);
  // Labels can be blended only after the largest magnitude is known, so their masks are kept until
  // the second pass.
  std::vector<uint8_t> masks(labels ? t.texels.size() : 0, 0);
  auto grey = [&](std::array<int32_t, 3> p) {
    return int32_t(Win16bitLUT[theVoxels16[VoxelAddress(p[0], p[1], p[2])]]);
  };
  // Starting at 1 avoids dividing by zero in a uniform slice.
  float largest = 1.0f;
  for (int32_t row = 0; row <= lastRow; ++row)
    for (int32_t col = 0; col <= lastCol; ++col) {
      const auto p = voxelAt(col, row);
      int32_t G = 0;
      // All three axes count, so the neighbouring slices are read as well.
      for (size_t a = 0; a < 3; ++a) {
        const int32_t n = counts[a];
        if (n < 2) continue;  // no neighbour along a single voxel: no change along it
        auto previous = p, next = p;
        // At either end of an axis both neighbours are the same voxel, so that axis adds nothing
        // there. The difference is not halved, since scaling by the largest magnitude cancels a
        // common factor.
        previous[a] = p[a] == 0 ? 1 : p[a] - 1;
        next[a] = p[a] == n - 1 ? n - 2 : p[a] + 1;
        const int32_t d = grey(previous) - grey(next);
        G += d * d;
      }
      // G times its inverse square root is the square root of G; 0 is kept out because it has no
      // inverse root.
      const float m = G == 0 ? 0.0f : float(G) * FastInvSqrt(float(G));
      if (m > largest) largest = m;
      const size_t at = size_t(t.width) * size_t(row) + size_t(col);
      magnitude[at] = m;
      if (labels) masks[at] = theLabelVoxels[VoxelAddress(p[0], p[1], p[2])];
    }
  // Covers the padding as well, where magnitude 0 gives the first colour of mipLUT.
  for (size_t at = 0; at < t.texels.size(); ++at) {
    const float r = magnitude[at] / largest;
    // The square root brightens weak edges: 0.04 of the largest magnitude maps to index 51 rather
    // than 10.
    const auto idx = size_t(std::nearbyint(std::sqrt(double(r)) * 255));
    t.texels[at] = mipLUT[std::min<size_t>(idx, 255)];
    if (labels) BlendLabels(*this, masks[at], alpha, t.texels[at]);
  }
  return t;
}

TV3Array TRawVolume::SliceIsolines(int32_t slice, uint8_t plane, int32_t m) const
{
  TV3Array vertices;
  if (!SliceInRange(slice, plane) || theVoxels16.empty()) return vertices;
  const TSliceGridAxes axes = SliceGridAxes(plane);
  const std::array<int32_t, 3> counts{xnum, ynum, znum};
  const int32_t columns = counts[size_t(axes.columnAxis)], rows = counts[size_t(axes.rowAxis)];
  // The clip test alone does not bound the slice by the voxel count, so this is checked before
  // reading.
  if (slice >= counts[size_t(kSlicePlaneAxes[plane % 3].slice)]) return vertices;
  // Inner voxels are corners of four cells; the copy spares looking up their addresses each time.
  std::vector<uint16_t> grid(size_t(columns) * size_t(rows));
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      const auto p = SliceGridVoxel(plane, slice, c, r);
      grid[size_t(r) * size_t(columns) + size_t(c)] = theVoxels16[VoxelAddress(p[0], p[1], p[2])];
    }
  auto at = [&](int32_t c, int32_t r) { return int32_t(grid[size_t(r) * size_t(columns) + size_t(c)]); };
  // Cells whose corners lie within the clip box's voxels, and within the slice.
  auto cellRange = [&](int32_t axis, int32_t n) {
    const auto lo = int32_t(std::nearbyint(clip[0][size_t(axis)]));
    const auto hi = int32_t(std::nearbyint(clip[1][size_t(axis)]));
    // A cell also reads the next voxel, so the last cell starts 2 below the upper bound: 0 to 10
    // gives cells 0 to 8. A range too thin for a cell ends before it starts, and the loops do
    // nothing.
    return std::array<int32_t, 2>{std::max(lo, 0), std::min(hi, n) - 2};
  };
  const auto cr = cellRange(axes.columnAxis, columns), rr = cellRange(axes.rowAxis, rows);
  // The small offset puts the level between whole voxel values. With a threshold of 100, a voxel
  // of 100 lies below and one of 101 above, and no corner falls exactly on the level.
  const auto t = float(volThresholds[size_t(m & 1)] + 0.01);
  const double level = t;
  for (int32_t c = cr[0]; c <= cr[1]; ++c)
    for (int32_t r = rr[0]; r <= rr[1]; ++r) {
      const double g[4] = {at(c, r) - level, at(c + 1, r) - level, at(c + 1, r + 1) - level,
                           at(c, r + 1) - level};
      MarchSquareCell(g, c, r, [&](double x, double y) {
        const auto p = SliceGridPoint(plane, slice, x, y);
        vertices.push_back({p[0], p[1], p[2]});
      });
    }
  return vertices;
}

void TRawVolume::DrawSliceIsolines(int32_t slice, uint8_t plane) const
{
  if (!FVisible || !SliceInRange(slice, plane)) return;
  ModelViewStack->PushMatrix();
  // Declared after the push, so the matrix is restored even when building the vertices throws.
  struct PopOnExit {
    ~PopOnExit() { ModelViewStack->PopMatrix(); }
  } pop;
  ModelViewStack->MultMatrix(theMatrix);
  // One contour set for each of the two volume thresholds, in its own colour.
  for (int32_t m = 0; m < 2; ++m) {
    const TV3Array vertices = SliceIsolines(slice, plane, m);
    const tagRGBTRIPLE& c = isoLinesColors[size_t(m)];
    SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
    if (!vertices.empty()) GLDrawVertices(GL_LINES, vertices);
  }
}

void TRawVolume::DrawSlice(int32_t slice, uint8_t plane) const
{
  if (!FVisible) return;
  const TSliceAxes axes = kSlicePlaneAxes[plane % 3];
  // Red for x, green for y, blue for z.
  static constexpr float OutlineColors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float* color = OutlineColors[plane % 3];
  auto corner = [&](double u, double v) {
    std::array<double, 3> p{};
    // The half voxel matches SliceGridPoint, which puts the contours in the plane of the quad.
    p[size_t(axes.slice)] = slice + 0.5;
    p[size_t(axes.u)] = u;
    p[size_t(axes.v)] = v;
    return vector3{float(p[0]), float(p[1]), float(p[2])};
  };
  const double umin = clip[0][size_t(axes.u)], umax = clip[1][size_t(axes.u)];
  const double vmin = clip[0][size_t(axes.v)], vmax = clip[1][size_t(axes.v)];
  const vector3 c0 = corner(umin, vmin), c1 = corner(umax, vmin), c2 = corner(umax, vmax),
                c3 = corner(umin, vmax);
  // Decides on the texture and contours; the outline is drawn even for a slice outside the clip
  // box.
  const bool inRange = SliceInRange(slice, plane);

  ModelViewStack->PushMatrix();
  {
    struct PopOnExit {
      ~PopOnExit() { ModelViewStack->PopMatrix(); }
    } pop;
    ModelViewStack->MultMatrix(theMatrix);
    SetCurrentColor4f(color[0], color[1], color[2], 1);
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    const std::array<int32_t, 3> counts{xnum, ynum, znum};
    // A slice wider than the largest texture of the context shows its outline only.
    const bool fits = TextureSide(counts[size_t(axes.u)]) <= maxSide && TextureSide(counts[size_t(axes.v)]) <= maxSide;
    if (inRange && fits) {
      const TSliceTexture t = SliceTexture(slice, plane);
      glActiveTexture(GL_TEXTURE0);
      const TGLTexture texture = TGLTexture::Generate();
      glBindTexture(GL_TEXTURE_2D, texture.Name());
      const GLint filter = InterpolatePixels ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
      // GL_BGR matches the byte order of the texels. The width is a multiple of 256, so rows of
      // 3-byte texels also meet an unpack alignment of 4.
      glTexImage2D(GL_TEXTURE_2D, 0, ShaderGammaCorrection ? GL_RGB8 : GL_SRGB8, t.width,
                   t.height, 0, GL_BGR, GL_UNSIGNED_BYTE, t.texels.data());
      // Pushes the quad slightly back in depth, so that the outline and contours in the same plane
      // stay visible.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.0f, 1.0f);
      // Position and texture coordinate alternate. A strip needs the corners in zigzag order, c0,
      // c1, c3, c2, while the outline below goes round them.
      const TV3Array quad{c0, {t.s0, t.t0, 0}, c1, {t.s1, t.t0, 0},
                          c3, {t.s0, t.t1, 0}, c2, {t.s1, t.t1, 0}};
      GLDrawTexturedQuad(GL_TRIANGLE_STRIP, quad, 1, 0);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    GLDrawVertices(GL_LINE_LOOP, TV3Array{c0, c1, c2, c3});
  }
  // The inner scope has already popped theMatrix. The contour methods apply it themselves, so
  // calling them inside that scope would apply it twice.
  if (!inRange) return;
  if (IsolinesShow) {
    DrawSliceIsolines(slice, plane);
    if (AdaptiveThresholdToolActive) DrawSliceIsolinesLocalThreshold(slice, plane);
  }
}
