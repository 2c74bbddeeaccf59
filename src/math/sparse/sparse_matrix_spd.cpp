/*
 * Builds the stored upper triangle column by column and reads it back as products, transposes and
 * leading blocks. FillRowIndices starts a column where the one before it ended, so the column
 * starts must be complete before AddValue searches them. Transpose turns stored columns into rows,
 * which VectorProduct needs for blocks that are not below the diagonal. Misuse throws through one
 * shared helper.
 */
#include "math/sparse/sparse_matrix_spd.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "math/text/sorting.h"

namespace {

[[noreturn]] void RangeError(const char* what, const char* condition)
{
  throw std::out_of_range(std::string("TSparseMatrixSPD::") + what + ": " + condition);
}

}  // namespace

TSparseMatrixSPD::TSparseMatrixSPD(int32_t ncols, int32_t nnzero)
{
  if (ncols < 0 || nnzero < 0) RangeError("Create", "negative order or capacity");
  ncol = ncols;
  nnz = nnzero;
  p_col.assign(static_cast<size_t>(ncols) + 1, 0);
  p_col[ncols] = nnzero;
  i_row.assign(nnzero, 0);
  x_val.assign(nnzero, 0.0);
}

void TSparseMatrixSPD::Clear()
{
  ClearA();
  ClearLPInv();
  ncol = 0;
  nnz = 0;
}

void TSparseMatrixSPD::ClearA()
{
  // Swapping with a temporary gives the memory back, which clear() need not do. As ncol stays, the
  // empty p_col is what shows that no matrix is held: FillRowIndices then returns quietly, while
  // AddValue and SubmatrixUpLeft throw.
  T1DDoubleVector().swap(x_val);
  T1DIntegerArray().swap(i_row);
  T1DIntegerArray().swap(p_col);
}

void TSparseMatrixSPD::ClearLPInv()
{
  T1DIntegerArray().swap(Pinv);
  TFactorValueArray().swap(Lx);
  TFactorIndexArray().swap(Li);
  T1DIntegerArray().swap(Lp);
}

void TSparseMatrixSPD::FillRowIndices(int32_t col, T1DIntegerArray& rowIndices)
{
  if (col < 0) RangeError("FillRowIndices", "negative column");
  if (col >= ncol || p_col.size() != static_cast<size_t>(ncol) + 1) return;
  // Both the test of the smallest row and the binary search below depend on this order.
  QuickSortIntegerArray(rowIndices, 0, static_cast<int32_t>(rowIndices.size()) - 1);
  if (!rowIndices.empty() && rowIndices.front() < 0) RangeError("FillRowIndices", "negative row");
  // Column 2 with rows {4, 0, 2} sorts to {0, 2, 4}; two rows are <= 2, so kept is 2 and row 4 is
  // dropped.
  const auto kept = static_cast<int32_t>(
      std::upper_bound(rowIndices.begin(), rowIndices.end(), col) - rowIndices.begin());
  const int32_t start = p_col[col];
  if (start < 0 || static_cast<int64_t>(start) + kept > static_cast<int64_t>(i_row.size()))
    RangeError("FillRowIndices", "pattern larger than the capacity");
  std::copy_n(rowIndices.begin(), kept, i_row.begin() + start);
  p_col[col + 1] = start + kept;
}

void TSparseMatrixSPD::AddValue(int32_t row, int32_t col, double value)
{
  // By symmetry (3, 1) and (1, 3) both reach row 1 of column 3.
  const int32_t c = std::max(row, col), r = std::min(row, col);
  if (c < 0 || c >= ncol || p_col.size() != static_cast<size_t>(ncol) + 1 || r < 0)
    RangeError("AddValue", "index outside the matrix");
  for (int32_t p = p_col[c]; p < p_col[c + 1]; ++p)
    if (i_row[p] == r) x_val[p] += value;
}

bool TSparseMatrixSPD::Transpose(const T1DIntegerArray& Cp, const T1DIntegerArray& Ci,
                                 const T1DDoubleVector& Cx, T1DIntegerArray& ATp,
                                 T1DIntegerArray& ATi, T1DDoubleVector& ATx,
                                 bool includeValues) const
{
  const int32_t n = ncol;
  if (Cp.size() < static_cast<size_t>(n) + 1)
    RangeError("Transpose", "column starts shorter than n+1");
  const int32_t count = Cp[n];
  if (count < 0 || static_cast<size_t>(count) > Ci.size() ||
      (includeValues && static_cast<size_t>(count) > Cx.size()))
    RangeError("Transpose", "fewer entries than the column starts give");
  for (int32_t k = 0; k < count; ++k)
    if (Ci[k] < 0 || Ci[k] >= n) RangeError("Transpose", "row index outside the matrix");
  try {
    // The result grows in locals and is moved out at the end, so the inputs stay readable even if
    // an output is the same array.
    T1DIntegerArray tp(static_cast<size_t>(n) + 1, 0), ti(count), next(n);
    T1DDoubleVector tx;
    if (includeValues) tx.resize(count);
    // Counting row i in slot i + 1 lets the running sum yield the starts: rows {0, 0, 1} with n =
    // 2 give {0, 2, 1}, then {0, 2, 3}.
    for (int32_t k = 0; k < count; ++k) ++tp[Ci[k] + 1];
    for (int32_t i = 0; i < n; ++i) tp[i + 1] += tp[i];
    std::copy_n(tp.begin(), n, next.begin());
    // Visiting the columns in ascending order is what leaves each result column sorted. next holds
    // the free slot of each row, so tp keeps the starts.
    for (int32_t j = 0; j < n; ++j) {
      for (int32_t p = Cp[j]; p < Cp[j + 1]; ++p) {
        const int32_t q = next[Ci[p]]++;
        ti[q] = j;
        if (includeValues) tx[q] = Cx[p];
      }
    }
    ATp = std::move(tp);
    ATi = std::move(ti);
    if (includeValues) ATx = std::move(tx);
    return true;
  } catch (const std::bad_alloc&) {
    T1DIntegerArray().swap(ATp);
    T1DIntegerArray().swap(ATi);
    T1DDoubleVector().swap(ATx);
    return false;
  }
}

std::unique_ptr<TSparseMatrixSPD> TSparseMatrixSPD::SubmatrixUpLeft(int32_t nc) const
{
  if (nc < 0 || nc > ncol || p_col.size() != static_cast<size_t>(ncol) + 1)
    RangeError("SubmatrixUpLeft", "block order outside 0..n");
  // FillRowIndices stores no row beyond the column's own index, so the first nc columns are
  // exactly the block and array prefixes can be copied unfiltered.
  const int32_t count = p_col[nc];
  try {
    auto sub = std::make_unique<TSparseMatrixSPD>(nc, count);
    std::copy_n(p_col.begin(), nc + 1, sub->p_col.begin());
    std::copy_n(i_row.begin(), count, sub->i_row.begin());
    std::copy_n(x_val.begin(), count, sub->x_val.begin());
    return sub;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool TSparseMatrixSPD::VectorProduct(int32_t r, int32_t c, const T1DDoubleVector& aV,
                                     T1DDoubleVector& x) const
{
  const auto m = static_cast<int64_t>(x.size());
  const auto q = static_cast<int64_t>(aV.size());
  if (m == 0) return true;
  if (r < 0 || c < 0 || r + m > ncol) RangeError("VectorProduct", "block rows outside the matrix");
  const int64_t cEnd = c + q;
  if (c < r) {
    // Below the diagonal: row i of the block is column i of the stored triangle.
    for (int64_t i = r; i < r + m; ++i) {
      double s = 0;
      for (int32_t p = p_col[i]; p < p_col[i + 1]; ++p) {
        const int32_t j = i_row[p];
        if (j >= c && j < cEnd) s += x_val[p] * aV[j - c];
      }
      x[i - r] = s;
    }
    return true;
  }
  T1DIntegerArray tp, ti;
  T1DDoubleVector tx;
  if (!Transpose(p_col, i_row, x_val, tp, ti, tx, true)) return true;
  // Column i of the transpose holds row i from the diagonal rightwards. With c = 2 and three
  // values in aV, entries in columns 2 to 4 meet aV[0] to aV[2].
  for (int64_t i = r; i < r + m; ++i) {
    double s = 0;
    for (int32_t p = tp[i]; p < tp[i + 1]; ++p) {
      const int32_t j = ti[p];
      if (j >= c && j < cEnd) s += tx[p] * aV[j - c];
    }
    x[i - r] = s;
  }
  return true;
}
