/*
 * Pins down the dense matrix routines on inputs small enough to check by hand: products,
 * transpose, diagonal, 2x2 eigenpairs and Gram-Schmidt on columns. Results come back through
 * reference arguments, which the routines resize as needed, so several tests start from an output
 * of the wrong shape. Gram-Schmidt instead works in place on the matrix it is given.
 */
#include "math/linalg/dense_matrix.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

TEST(DenseProducts, OddSizedProductEqualsHandWorkedValues)
{
  // 3x2 by 2x3 gives an odd 3x3 result, so the last row and column are checked too: the corner is
  // 5*9 + 6*12 = 117.
  const T2DRealArray a{{1, 2}, {3, 4}, {5, 6}};
  const T2DRealArray b{{7, 8, 9}, {10, 11, 12}};
  T2DRealArray c;
  RealMatrixMultiply(a, b, c);
  const T2DRealArray expected{{27, 30, 33}, {61, 68, 75}, {95, 106, 117}};
  EXPECT_EQ(c, expected);

  T2DRealArray c2;  // 2x3 by 3x2 covers the even-block path with an odd inner size
  RealMatrixMultiply(b, a, c2);
  EXPECT_EQ(c2, (T2DRealArray{{76, 100}, {103, 136}}));
}

TEST(DenseProducts, OutputMayAliasAnOperand)
{
  T2DRealArray a{{1, 2}, {3, 4}};
  // Writing results straight into the operand would spoil later entries: with a[0][0] already 7,
  // the next one would be 7*2 + 2*4 = 22 instead of 10.
  RealMatrixMultiply(a, a, a);
  EXPECT_EQ(a, (T2DRealArray{{7, 10}, {15, 22}}));
  RealMatrixTranspose(a, a);
  EXPECT_EQ(a, (T2DRealArray{{7, 15}, {10, 22}}));
}

TEST(DenseProducts, TransposeVectorProductAndDiagonal)
{
  T2DRealArray t;
  RealMatrixTranspose({{1, 2, 3}, {4, 5, 6}}, t);
  EXPECT_EQ(t, (T2DRealArray{{1, 4}, {2, 5}, {3, 6}}));

  T1DRealVector r{99, 99, 99, 99};
  // The vector may be longer than the matrix is wide: the trailing 7 is ignored and row 0 gives 1
  // - 3 = -2. The result shrinks from four entries to two.
  RealMatrixVectorProduct({{1, 2, 3}, {4, 5, 6}}, {1, 0, -1, 7}, r);
  EXPECT_EQ(r, (T1DRealVector{-2, -2}));

  T2DRealArray d{{5}};
  RealMatrixDiagonal({2, 3}, d);
  EXPECT_EQ(d, (T2DRealArray{{2, 0}, {0, 3}}));
}

TEST(DenseProducts, MismatchedSizesThrowWithoutTouchingTheOutput)
{
  T2DRealArray c{{42}};
  EXPECT_THROW(RealMatrixMultiply({{1, 2}}, {{1, 2}}, c), std::out_of_range);
  // The second row of the left matrix is too short; a ragged operand is rejected like a wrong
  // inner size.
  EXPECT_THROW(RealMatrixMultiply({{1, 2}, {3}}, {{1}, {2}}, c), std::out_of_range);
  EXPECT_EQ(c, (T2DRealArray{{42}}));
  T1DRealVector r;
  EXPECT_THROW(RealMatrixVectorProduct({{1, 2, 3}}, {1, 2}, r), std::out_of_range);
}

TEST(Eigen2x2, ClosedFormCases)
{
  struct Case {
    T2DRealArray m;
    double l1, l2;
    vectord2 e1, e2;
  };
  // The larger eigenvalue comes first, and eigenvectors are not normalised. With c != 0 the vector
  // is (l - d, c): for {{2, 1}, {1, 2}}, l = 3 gives (1, 1) and l = 1 gives (-1, 1).
  const Case cases[] = {
      {{{2, 0}, {0, 5}}, 5, 2, {0, 1}, {1, 0}},
      {{{5, 0}, {0, 2}}, 5, 2, {1, 0}, {0, 1}},
      {{{2, 1}, {1, 2}}, 3, 1, {1, 1}, {-1, 1}},
      // c = 0, b != 0: e = (b, l - a)
      {{{1, 2}, {0, 3}}, 3, 1, {2, 2}, {2, 0}},
  };
  for (const auto& c : cases) {
    double l1, l2;
    vectord2 e1, e2;
    Eigen2x2(c.m, l1, l2, e1, e2);
    EXPECT_DOUBLE_EQ(l1, c.l1);
    EXPECT_DOUBLE_EQ(l2, c.l2);
    EXPECT_EQ(e1, c.e1);
    EXPECT_EQ(e2, c.e2);
  }
  double l1, l2;
  vectord2 e1, e2;
  Eigen2x2({{0, -1}, {1, 0}}, l1, l2, e1, e2);  // a rotation: complex eigenvalues
  EXPECT_TRUE(std::isnan(l1));
  EXPECT_TRUE(std::isnan(l2));
}

TEST(GramSchmidt, OrthonormalisesColumnsAndSkipsZeroColumns)
{
  // Column 1 minus its projection on column 0 is (0, 1, 1), which normalises to sqrt(0.5) in both
  // places. Column 2 has no length to divide by and must stay zero.
  T2DRealArray m{{1, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  RealMatrixGramSchmidt(m, 3, true, false);
  const T2DRealArray expected{{1, 0, 0}, {0, std::sqrt(0.5), 0}, {0, std::sqrt(0.5), 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], expected[i][j], 1e-15);
}

TEST(GramSchmidt, LastOnlyWithoutNormalisingKeepsEarlierColumns)
{
  // Earlier columns need not be unit length: the projection divides by their norm.
  T2DRealArray m{{2, 3}, {0, 4}};
  // The projection factor is 6 / 4 = 1.5, the dot product over the squared length of column 0, and
  // (3, 4) - 1.5 * (2, 0) = (0, 4).
  RealMatrixGramSchmidt(m, 2, false, true);
  EXPECT_EQ(m, (T2DRealArray{{2, 0}, {0, 4}}));
  T2DRealArray z{{1, 2}, {1, 2}};  // column 1 is a multiple of column 0
  RealMatrixGramSchmidt(z, 2, true, true);
  // Nothing is left of column 1, so it becomes zero rather than NaN. Column 0 keeps (1, 1)
  // although normalising is on, because just the last column is processed.
  EXPECT_EQ(z, (T2DRealArray{{1, 0}, {1, 0}}));
}
