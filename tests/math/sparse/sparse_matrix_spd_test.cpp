/*
 * Pins down the storage layer of the sparse symmetric matrix, which keeps only the upper triangle
 * in compressed columns: p_col marks where each column starts, i_row holds the rows and x_val the
 * values. A matrix is created with a fixed capacity, its pattern is filled column by column from
 * the left, and only then are values added. The tests read these arrays directly, so they depend
 * on the exact layout. Several share one small example matrix, whose factor is also used to see
 * what copying and clearing keep.
 */
#include "math/sparse/sparse_matrix_spd.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// 4x4 example: entries (0,0) (0,1) (1,1) (1,2) (2,2) (0,3) (3,3).
TSparseMatrixSPD Example()
{
  // Capacity 10 exceeds the 7 entries used, so later checks on the values look at the first 7
  // only.
  TSparseMatrixSPD a(4, 10);
  T1DIntegerArray c0{0}, c1{1, 0}, c2{2, 1}, c3{3, 0};
  a.FillRowIndices(0, c0);
  a.FillRowIndices(1, c1);
  a.FillRowIndices(2, c2);
  a.FillRowIndices(3, c3);
  // Values are given by their lower-triangle coordinates and land in the mirrored upper entries,
  // so x_val begins 4, 1, 5, 2, 6, 3, 7.
  a.AddValue(0, 0, 4);
  a.AddValue(1, 0, 1);
  a.AddValue(1, 1, 5);
  a.AddValue(2, 1, 2);
  a.AddValue(2, 2, 6);
  a.AddValue(3, 0, 3);
  a.AddValue(3, 3, 7);
  return a;
}

}  // namespace

TEST(SparseStorage, CreateSizesArraysAndCapacity)
{
  TSparseMatrixSPD a(3, 5);
  EXPECT_EQ(a.ncol, 3);
  EXPECT_EQ(a.nnz, 5);
  // Before any column is filled, the last pointer holds the capacity; filling the last column
  // replaces it with the real entry count.
  EXPECT_EQ(a.p_col, (T1DIntegerArray{0, 0, 0, 5}));
  EXPECT_EQ(a.i_row.size(), 5u);
  EXPECT_EQ(a.x_val, T1DDoubleVector(5, 0.0));
}

TEST(SparseStorage, FillRowIndicesSortsKeepsUpperRowsAndEndsColumns)
{
  TSparseMatrixSPD a(4, 10);
  T1DIntegerArray c0{0}, c1{3, 1, 0, 2}, c2{3}, c3{2, 3, 0};
  a.FillRowIndices(0, c0);
  a.FillRowIndices(1, c1);
  EXPECT_EQ(c1, (T1DIntegerArray{0, 1, 2, 3}));  // the caller's list is sorted in place
  a.FillRowIndices(2, c2);  // only rows below the diagonal: empty
  a.FillRowIndices(3, c3);
  // Column 1 keeps rows 0 and 1 of its four, column 2 keeps none and so repeats the pointer 3, and
  // column 3 keeps 0, 2 and 3, ending at 6.
  EXPECT_EQ(a.p_col, (T1DIntegerArray{0, 1, 3, 3, 6}));  // p_col[n] = entries stored
  EXPECT_EQ(std::vector<int32_t>(a.i_row.begin(), a.i_row.begin() + 6),
            (std::vector<int32_t>{0, 0, 1, 0, 2, 3}));
  T1DIntegerArray ignored{0};
  a.FillRowIndices(4, ignored);  // col >= n does nothing
  EXPECT_EQ(a.p_col[4], 6);
}

TEST(SparseStorage, FillRowIndicesRejectsBadInput)
{
  TSparseMatrixSPD a(2, 2);
  T1DIntegerArray rows{0};
  EXPECT_THROW(a.FillRowIndices(-1, rows), std::out_of_range);
  T1DIntegerArray negative{-1, 0};
  EXPECT_THROW(a.FillRowIndices(0, negative), std::out_of_range);
  T1DIntegerArray c0{0}, c1{0, 1};
  a.FillRowIndices(0, c0);
  EXPECT_THROW(a.FillRowIndices(1, c1), std::out_of_range);  // 3 entries, capacity 2
}

TEST(SparseStorage, AddValueAddressesTheUpperEntryAndIgnoresOthers)
{
  TSparseMatrixSPD a = Example();
  a.AddValue(0, 1, 0.5);  // same entry as (1, 0)
  a.AddValue(0, 2, 9.0);  // not in the pattern
  // AddValue accumulates: 1 from the example plus 0.5 gives 1.5.
  EXPECT_EQ(a.x_val[1], 1.5);
  T1DDoubleVector expected{4, 1.5, 5, 2, 6, 3, 7};
  EXPECT_EQ(T1DDoubleVector(a.x_val.begin(), a.x_val.begin() + 7), expected);
  // An index outside the matrix throws, unlike a valid position absent from the pattern, which is
  // silently ignored.
  EXPECT_THROW(a.AddValue(4, 0, 1.0), std::out_of_range);
  a.Clear();
  EXPECT_THROW(a.AddValue(0, 0, 1.0), std::out_of_range);
}

TEST(SparseStorage, TransposeListsRowsDiagonalFirst)
{
  const TSparseMatrixSPD a = Example();
  T1DIntegerArray tp, ti;
  T1DDoubleVector tx;
  ASSERT_TRUE(a.Transpose(a.p_col, a.i_row, a.x_val, tp, ti, tx, true));
  EXPECT_EQ(tp, (T1DIntegerArray{0, 3, 5, 6, 7}));
  // Row 0 has entries in columns 0, 1 and 3. Each row starts with its diagonal because the upper
  // triangle has nothing to the left of it.
  EXPECT_EQ(ti, (T1DIntegerArray{0, 1, 3, 1, 2, 2, 3}));
  EXPECT_EQ(tx, (T1DDoubleVector{4, 1, 3, 5, 2, 6, 7}));
  T1DDoubleVector untouched{42};
  ASSERT_TRUE(a.Transpose(a.p_col, a.i_row, a.x_val, tp, ti, untouched, false));
  EXPECT_EQ(untouched, T1DDoubleVector{42});
}

TEST(SparseStorage, SubmatrixUpLeftCopiesTheLeadingBlock)
{
  TSparseMatrixSPD a = Example();
  ASSERT_TRUE(a.Cholesky());
  auto sub = a.SubmatrixUpLeft(2);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->ncol, 2);
  EXPECT_EQ(sub->p_col, (T1DIntegerArray{0, 1, 3}));
  EXPECT_EQ(sub->x_val, (T1DDoubleVector{4, 1, 5}));
  EXPECT_TRUE(sub->Lx.empty());
  auto empty = a.SubmatrixUpLeft(0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->ncol, 0);
  auto full = a.SubmatrixUpLeft(4);
  ASSERT_TRUE(full);
  // The copy holds exactly the 7 stored entries, without the spare capacity of the source, and the
  // factor's permutation is not carried over.
  EXPECT_EQ(full->x_val, T1DDoubleVector(a.x_val.begin(), a.x_val.begin() + 7));
  EXPECT_TRUE(full->Pinv.empty());
  EXPECT_THROW(a.SubmatrixUpLeft(5), std::out_of_range);
}

TEST(SparseStorage, VectorProductOfBlocksBelowAndAboveTheDiagonal)
{
  const TSparseMatrixSPD a = Example();
  // Rows 2..3, columns 0..1: full matrix block [[0, 2], [3, 0]].
  T1DDoubleVector below(2, -1.0);
  // The arguments are first row, first column, input and output, whose lengths set the block size.
  // Row 2 gives 2 * 100 = 200 and row 3 gives 3 * 10 = 30, both read from mirrored entries; the
  // initial -1 shows that the output is overwritten, not added to.
  EXPECT_TRUE(a.VectorProduct(2, 0, {10, 100}, below));
  EXPECT_EQ(below, (T1DDoubleVector{200, 30}));
  // Rows 0..1, columns 2..3: [[0, 3], [2, 0]].
  T1DDoubleVector above(2, -1.0);
  EXPECT_TRUE(a.VectorProduct(0, 2, {10, 100}, above));
  EXPECT_EQ(above, (T1DDoubleVector{300, 20}));
  // Columns at or past c + q are skipped: only column 2 of rows 0..1.
  T1DDoubleVector narrow(2, -1.0);
  EXPECT_TRUE(a.VectorProduct(0, 2, {10}, narrow));
  EXPECT_EQ(narrow, (T1DDoubleVector{0, 20}));
  T1DDoubleVector none;
  EXPECT_TRUE(a.VectorProduct(2, 0, {1, 1}, none));
  T1DDoubleVector tooMany(3);
  // Three rows starting at row 2 would reach row 4, past the end of the matrix.
  EXPECT_THROW(a.VectorProduct(2, 0, {1, 1}, tooMany), std::out_of_range);
}

TEST(SparseStorage, ClearVariantsDropTheirArrays)
{
  TSparseMatrixSPD a = Example();
  ASSERT_TRUE(a.Cholesky());
  // ClearA drops the matrix entries but keeps the order and the factor, whereas Clear also empties
  // the factor and resets the order, yet leaves the Lnnz count standing.
  a.ClearA();
  EXPECT_TRUE(a.x_val.empty() && a.i_row.empty() && a.p_col.empty());
  EXPECT_EQ(a.ncol, 4);
  EXPECT_FALSE(a.Lx.empty());
  const int32_t lnnz = a.Lnnz;
  a.Clear();
  EXPECT_TRUE(a.Lx.empty() && a.Pinv.empty());
  EXPECT_EQ(a.ncol, 0);
  EXPECT_EQ(a.Lnnz, lnnz);
}
