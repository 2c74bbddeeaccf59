#include "stats/pca/block_products.h"

namespace {

constexpr size_t kTileRows = 4;
constexpr size_t kTileCols = 8;

// One tile of at most kTileRows x kTileCols results, kept in registers over the whole
// depth when its size is the full one (the compiler then knows every bound).
template <size_t Rows, size_t Cols>
[[gnu::always_inline]] inline void Tile(TBlockFactor A, const double* b, size_t bStride,
                                        double* out, size_t outStride, size_t rows, size_t cols,
                                        size_t depth)
{
  const size_t R = Rows ? Rows : rows, C = Cols ? Cols : cols;
  double acc[kTileRows][kTileCols] = {};
  for (size_t k = 0; k < depth; ++k) {
    const double* bk = b + k * bStride;
    const double* ak = A.a + k * A.kStep;
    for (size_t r = 0; r < R; ++r) {
      const double x = ak[r * A.rStep];
      for (size_t c = 0; c < C; ++c) acc[r][c] += x * bk[c];
    }
  }
  for (size_t r = 0; r < R; ++r)
    for (size_t c = 0; c < C; ++c) out[r * outStride + c] += acc[r][c];
}

[[gnu::always_inline]] inline void Product(TBlockFactor A, const double* b, size_t bStride,
                                           double* out, size_t outStride, size_t rows, size_t cols,
                                           size_t depth)
{
  for (size_t r = 0; r < rows; r += kTileRows) {
    const size_t tileRows = rows - r < kTileRows ? rows - r : kTileRows;
    const TBlockFactor At{A.a + r * A.rStep, A.kStep, A.rStep};
    for (size_t c = 0; c < cols; c += kTileCols) {
      const size_t tileCols = cols - c < kTileCols ? cols - c : kTileCols;
      double* o = out + r * outStride + c;
      if (tileRows == kTileRows && tileCols == kTileCols)
        Tile<kTileRows, kTileCols>(At, b + c, bStride, o, outStride, 0, 0, depth);
      else
        Tile<0, 0>(At, b + c, bStride, o, outStride, tileRows, tileCols, depth);
    }
  }
}

// The same loops built for processors with 256-bit vectors and fused multiply-add, chosen
// at run time: the default build targets every x86-64 processor.
[[gnu::target("avx2,fma")]] void ProductWide(TBlockFactor A, const double* b, size_t bStride,
                                             double* out, size_t outStride, size_t rows,
                                             size_t cols, size_t depth)
{
  Product(A, b, bStride, out, outStride, rows, cols, depth);
}

void ProductPlain(TBlockFactor A, const double* b, size_t bStride, double* out, size_t outStride,
                  size_t rows, size_t cols, size_t depth)
{
  Product(A, b, bStride, out, outStride, rows, cols, depth);
}

}  // namespace

void BlockProductAdd(TBlockFactor A, const double* b, size_t bStride, double* out,
                     size_t outStride, size_t rows, size_t cols, size_t depth)
{
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  (wide ? ProductWide : ProductPlain)(A, b, bStride, out, outStride, rows, cols, depth);
}
