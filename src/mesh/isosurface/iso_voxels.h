#pragma once
// Voxel sources of the isosurface builders and the samplers over them. Private to the
// mesh library's builders: a source reads voxel (x, y, z) with indices inside the grid;
// the builders check the grid before they make one.

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

// A source also classifies one row along x at a time, out[x] = At(x, y, z) > cutoff, so
// that the y and z addresses are resolved once per row (and a row stored contiguously is
// compared without the x table).

// A flat array addressed through one offset table per axis.
template <class T>
struct TFlatVoxels {
  const T* voxels;
  const uint32_t* lx;
  const uint32_t* ly;
  const uint32_t* lz;
  int32_t nx, ny, nz;
  bool contiguousX;  // lx[x] == lx[0] + x
  T At(int32_t x, int32_t y, int32_t z) const { return voxels[lx[x] + ly[y] + lz[z]]; }
  template <class Map>
  void AboveInRow(int32_t y, int32_t z, int32_t cutoff, uint8_t* out, Map map) const
  {
    const T* base = voxels + ly[y] + lz[z];
    if (contiguousX) {
      base += lx[0];
      for (int32_t x = 0; x < nx; ++x) out[x] = map(base[x]) > cutoff;
    } else {
      for (int32_t x = 0; x < nx; ++x) out[x] = map(base[lx[x]]) > cutoff;
    }
  }
  void AboveInRow(int32_t y, int32_t z, int32_t cutoff, uint8_t* out) const
  {
    AboveInRow(y, z, cutoff, out, [](T v) { return static_cast<int32_t>(v); });
  }
};
using TFlatVoxels16 = TFlatVoxels<uint16_t>;

// One bit of a flat byte array (a label of the segmentation voxels): 0 or the bit value.
struct TLabelBitVoxels {
  TFlatVoxels<uint8_t> bytes;
  uint8_t mask;
  int32_t nx, ny, nz;
  uint16_t At(int32_t x, int32_t y, int32_t z) const { return bytes.At(x, y, z) & mask; }
  void AboveInRow(int32_t y, int32_t z, int32_t cutoff, uint8_t* out) const
  {
    const uint8_t m = mask;
    bytes.AboveInRow(y, z, cutoff, out, [m](uint8_t v) { return static_cast<int32_t>(v & m); });
  }
};

// Nested rows indexed [x][y][z].
struct TNestedVoxels16 {
  const T3D16bitData* data;
  int32_t nx, ny, nz;
  uint16_t At(int32_t x, int32_t y, int32_t z) const { return (*data)[x][y][z]; }
  void AboveInRow(int32_t y, int32_t z, int32_t cutoff, uint8_t* out) const
  {
    for (int32_t x = 0; x < nx; ++x) out[x] = (*data)[x][y][z] > cutoff;
  }
};

// True when AddrLUT has three rows and every address it forms lies below count.
bool AddressTableFits(const TAddrLUT& AddrLUT, size_t count);
// True when every row of the nested volume has the lengths of the first.
bool NestedVolumeIsRectangular(const T3D16bitData& data);

template <class V>
TFlatVoxels<typename std::remove_cv_t<V>> MakeFlatVoxels(const std::vector<V>& voxels,
                                                         const TAddrLUT& AddrLUT)
{
  const std::vector<uint32_t>& lx = AddrLUT[0];
  bool contiguous = true;
  for (size_t x = 1; x < lx.size() && contiguous; ++x) contiguous = lx[x] == lx[0] + x;
  return {voxels.data(),
          lx.data(),
          AddrLUT[1].data(),
          AddrLUT[2].data(),
          static_cast<int32_t>(lx.size()),
          static_cast<int32_t>(AddrLUT[1].size()),
          static_cast<int32_t>(AddrLUT[2].size()),
          contiguous};
}

namespace iso_detail {

inline int32_t Clamp(int32_t i, int32_t n)
{
  return i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
}

// Sample indices i-1, i, i+1, i+2 of one axis, each replaced as the border demands: the
// first by i, the third by i, the fourth by the third.
inline std::array<int32_t, 4> BlockIndices(int32_t i, int32_t n)
{
  std::array<int32_t, 4> r{i - 1, i, i + 1, i + 2};
  if (r[0] < 0) r[0] = i;
  if (r[2] > n - 1) r[2] = i;
  if (r[3] > n - 1) r[3] = r[2];
  return r;
}

// The 3D Sobel sums at block position (cx, cy, cz) of a 4x4x4 block, b[x][y][z].
inline std::array<int32_t, 3> SobelInBlock(const int32_t (&b)[4][4][4], int32_t cx, int32_t cy,
                                           int32_t cz)
{
  static constexpr int32_t w[3] = {1, 2, 1};
  std::array<int32_t, 3> g{0, 0, 0};
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t wk = w[j] * w[k];
      g[0] += wk * (b[cx + 2][cy + j][cz + k] - b[cx][cy + j][cz + k]);
      g[1] += wk * (b[cx + j][cy + 2][cz + k] - b[cx + j][cy][cz + k]);
      g[2] += wk * (b[cx + j][cy + k][cz + 2] - b[cx + j][cy + k][cz]);
    }
  return g;
}

}  // namespace iso_detail

// The negated 3D Sobel gradient at grid point (x, y, z), neighbours clamped into the
// grid (a one-sided difference at the border). Equals TSobelField::GradientAt at that point.
template <class V>
vectord3 GridGradient(const V& vox, int32_t x, int32_t y, int32_t z)
{
  using iso_detail::Clamp;
  const int32_t xs[3] = {Clamp(x - 1, vox.nx), x, Clamp(x + 1, vox.nx)};
  const int32_t ys[3] = {Clamp(y - 1, vox.ny), y, Clamp(y + 1, vox.ny)};
  const int32_t zs[3] = {Clamp(z - 1, vox.nz), z, Clamp(z + 1, vox.nz)};
  int32_t b[3][3][3];
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t k = 0; k < 3; ++k) b[i][j][k] = vox.At(xs[i], ys[j], zs[k]);
  static constexpr int32_t w[3] = {1, 2, 1};
  int32_t g[3] = {0, 0, 0};
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t wk = w[j] * w[k];
      g[0] += wk * (b[2][j][k] - b[0][j][k]);
      g[1] += wk * (b[j][2][k] - b[j][0][k]);
      g[2] += wk * (b[j][k][2] - b[j][k][0]);
    }
  return {-static_cast<double>(g[0]), -static_cast<double>(g[1]), -static_cast<double>(g[2])};
}

// The negated, trilinearly weighted Sobel gradient of the cell p truncates to, keeping the
// voxels of the last cells used and the corner gradients computed in them, since the
// points of a vertex search, and of the next vertex along the row, mostly share cells.
template <class V>
class TSobelField {
public:
  explicit TSobelField(const V& vox) : vox_(vox) {}

  // False, gradient untouched, when that cell index lies outside the grid.
  bool GradientAt(const vectord3& p, vectord3& gradient)
  {
    // Truncation toward zero keeps a coordinate in (-1, 0) on index 0.
    if (!(p[0] > -1.0 && p[0] < vox_.nx && p[1] > -1.0 && p[1] < vox_.ny && p[2] > -1.0 &&
          p[2] < vox_.nz))
      return false;
    const int32_t i = static_cast<int32_t>(p[0]), j = static_cast<int32_t>(p[1]),
                  k = static_cast<int32_t>(p[2]);
    const std::array<int32_t, 3> cell{i, j, k};
    if (cells_[last_].cell != cell) {
      int32_t n = 0;
      while (n < kCells && cells_[n].cell != cell) ++n;
      if (n < kCells) {
        last_ = n;
      } else {
        last_ = next_;
        next_ = (next_ + 1) % kCells;
        Fill(cell);
      }
    }
    TCell& e = cells_[last_];
    const double fx = p[0] - i, fy = p[1] - j, fz = p[2] - k;
    static constexpr int32_t corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    double sum[3] = {0, 0, 0};
    for (int32_t n = 0; n < 8; ++n) {
      const auto& c = corner[n];
      const double w = (c[0] ? fx : 1 - fx) * (c[1] ? fy : 1 - fy) * (c[2] ? fz : 1 - fz);
      if (w == 0) continue;  // adds nothing; grid points and edge points have few corners
      if (!((e.known >> n) & 1)) {
        e.corners[n] = iso_detail::SobelInBlock(e.block, c[0], c[1], c[2]);
        e.known |= 1u << n;
      }
      for (int32_t a = 0; a < 3; ++a) sum[a] += w * e.corners[n][a];
    }
    gradient = {-sum[0], -sum[1], -sum[2]};
    return true;
  }

private:
  static constexpr int32_t kCells = 4;
  struct TCell {
    std::array<int32_t, 3> cell{-1, -1, -1};  // no cell lies at -1: never matches unfilled
    int32_t block[4][4][4] = {};
    std::array<int32_t, 3> corners[8] = {};
    uint32_t known = 0;  // bit n: corners[n] holds corner n's gradient
  };

  // Fills entry last_ with the voxels of the cell.
  void Fill(const std::array<int32_t, 3>& cell)
  {
    const auto xs = iso_detail::BlockIndices(cell[0], vox_.nx);
    const auto ys = iso_detail::BlockIndices(cell[1], vox_.ny);
    const auto zs = iso_detail::BlockIndices(cell[2], vox_.nz);
    TCell& e = cells_[last_];
    for (int32_t a = 0; a < 4; ++a)
      for (int32_t c = 0; c < 4; ++c)
        for (int32_t d = 0; d < 4; ++d) e.block[a][c][d] = vox_.At(xs[a], ys[c], zs[d]);
    e.cell = cell;
    e.known = 0;
  }

  const V& vox_;
  TCell cells_[kCells];
  int32_t last_ = 0;  // the entry used last
  int32_t next_ = 0;  // the entry the next new cell replaces
};

namespace iso_detail {

// Twice the Catmull-Rom basis applied to four samples: the coefficients of powers 0..3.
inline void CatmullRom(int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t* c, size_t stride)
{
  c[0] = 2 * p1;
  c[stride] = p2 - p0;
  c[2 * stride] = 2 * p0 - 5 * p1 + 4 * p2 - p3;
  c[3 * stride] = -p0 + 3 * p1 - 3 * p2 + p3;
}

}  // namespace iso_detail

// Tensor-product Catmull-Rom interpolation of the 4x4x4 voxels around the cell of a
// point (border samples replicated), keeping the coefficients of the last cells used: a
// vertex search moves to and fro between the cells around a grid point, and the next
// vertex along the row searches the same cells again.
template <class V>
class TTricubicField {
public:
  explicit TTricubicField(const V& vox) : vox_(vox) {}

  // False, value untouched, when the point's cell (rounded down) lies outside the grid.
  bool ValueAtPoint(const vectord3& p, float& value)
  {
    const double flx = std::floor(p[0]), fly = std::floor(p[1]), flz = std::floor(p[2]);
    if (!(flx >= 0 && flx <= vox_.nx - 1 && fly >= 0 && fly <= vox_.ny - 1 && flz >= 0 &&
          flz <= vox_.nz - 1))
      return false;
    const int32_t ix = static_cast<int32_t>(flx), iy = static_cast<int32_t>(fly),
                  iz = static_cast<int32_t>(flz);
    const std::array<int32_t, 3> cell{ix, iy, iz};
    if (cell_[last_] != cell) {
      int32_t k = 0;
      while (k < kCells && cell_[k] != cell) ++k;
      if (k < kCells) {
        last_ = k;
      } else {
        last_ = next_;
        next_ = (next_ + 1) % kCells;
        Fill(cell);
      }
    }
    const double fx = p[0] - ix, fy = p[1] - iy, fz = p[2] - iz;
    float v = 0.0f;
    double wz = 1.0;
    for (int32_t k = 0; k < 4; ++k) {
      double wy = 1.0;
      for (int32_t j = 0; j < 4; ++j) {
        const double* q = &q_[last_][16 * k + 4 * j];
        v = static_cast<float>(v + wz * wy * (q[0] + fx * (q[1] + fx * (q[2] + fx * q[3]))));
        wy *= fy;
      }
      wz *= fz;
    }
    value = v;
    return true;
  }

private:
  static constexpr int32_t kCells = 8;
  // Samples are at most 16 bits, so every sum below stays under 12^3 * 65535 < 2^31.
  static_assert(sizeof(decltype(std::declval<const V&>().At(0, 0, 0))) <= 2);

  // Fills entry last_ with the coefficients of the cell: the separable product, exact in
  // integers, so it equals the full 64x64 product.
  void Fill(const std::array<int32_t, 3>& cell)
  {
    using iso_detail::CatmullRom;
    const auto xs = iso_detail::BlockIndices(cell[0], vox_.nx);
    const auto ys = iso_detail::BlockIndices(cell[1], vox_.ny);
    const auto zs = iso_detail::BlockIndices(cell[2], vox_.nz);
    int32_t tx[4][4][4];  // [c][b][i]: z, y, power of x
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t b = 0; b < 4; ++b)
        CatmullRom(vox_.At(xs[0], ys[b], zs[c]), vox_.At(xs[1], ys[b], zs[c]),
                   vox_.At(xs[2], ys[b], zs[c]), vox_.At(xs[3], ys[b], zs[c]), tx[c][b], 1);
    int32_t ty[4][4][4];  // [c][j][i]
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t i = 0; i < 4; ++i)
        CatmullRom(tx[c][0][i], tx[c][1][i], tx[c][2][i], tx[c][3][i], &ty[c][0][i], 4);
    int32_t tz[4][4][4];  // [k][j][i]
    for (int32_t j = 0; j < 4; ++j)
      for (int32_t i = 0; i < 4; ++i)
        CatmullRom(ty[0][j][i], ty[1][j][i], ty[2][j][i], ty[3][j][i], &tz[0][j][i], 16);
    const int32_t* t = &tz[0][0][0];
    for (int32_t n = 0; n < 64; ++n) q_[last_][n] = 0.125 * static_cast<double>(t[n]);
    cell_[last_] = cell;
  }

  const V& vox_;
  double q_[kCells][64] = {};
  // No cell lies at -1: entries not yet filled never match.
  std::array<int32_t, 3> cell_[kCells] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
                                          {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  int32_t last_ = 0;  // the entry used last
  int32_t next_ = 0;  // the entry the next new cell replaces
};
