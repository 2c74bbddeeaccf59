/*
 * Tests the dense inverse, Cholesky factor and linear solver, and the conjugate gradient solver
 * for sparse matrices, against numpy results from the fixture file and small systems worked by
 * hand. The inverse and the dense solver report a singular matrix by returning false, while the
 * solvers throw std::out_of_range for sizes that do not fit. The sparse tests write their matrices
 * densely and pass them through ToCsr first. Iterative solves start from the contents of x, so x
 * must be filled before the call.
 */
#include "math/linalg/dense_solve.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "linalg_fixture.h"

TEST(RealMatrixInvert, MatchesNumpyInverse)
{
  T2DRealArray a = LinalgFixture("inv_in");
  ASSERT_TRUE(RealMatrixInvert(a));
  ExpectMatrixNear(a, LinalgFixture("inv_out"), 1e-12);
}

TEST(RealMatrixInvert, RefusesNonSquareAndSingular)
{
  T2DRealArray wide{{1, 2, 3}, {4, 5, 6}};
  const T2DRealArray before = wide;
  // A non-square matrix is refused before anything is written. For the singular case below just
  // the return value is checked, so callers should not count on the contents after a failure
  // there.
  EXPECT_FALSE(RealMatrixInvert(wide));
  EXPECT_EQ(wide, before);
  T2DRealArray zeroRow{{1, 2}, {0, 0}};
  EXPECT_FALSE(RealMatrixInvert(zeroRow));
  T2DRealArray empty;
  // A matrix with no rows counts as inverted, so callers need no special case for it.
  EXPECT_TRUE(RealMatrixInvert(empty));
}

TEST(RealMatrixCholesky, MatchesNumpyFactor)
{
  T2DRealArray l;
  RealMatrixCholesky(LinalgFixture("chol_in"), l);
  ExpectMatrixNear(l, LinalgFixture("chol_out"), 1e-13);
}

TEST(RealMatrixCholesky, NonPositivePivotGivesZeroAndEmptyGivesEmpty)
{
  T2DRealArray l;
  // The first column is (2, 1), which leaves 1 - 1*1 = 0 for the second pivot. The entry becomes
  // 0, with no error reported.
  RealMatrixCholesky({{4, 2}, {2, 1}}, l);  // semidefinite: second pivot exactly 0
  EXPECT_EQ(l, (T2DRealArray{{2, 0}, {1, 0}}));
  // l still holds the 2x2 factor from above, so this also shows that old output is cleared.
  RealMatrixCholesky({}, l);
  EXPECT_TRUE(l.empty());
}

TEST(SolveLinearSystem, MatchesNumpySolve)
{
  // The system is passed as one augmented matrix, n rows by n + 1 columns, with the right-hand
  // side in the last column.
  T2DRealArray a = LinalgFixture("solve_in");
  const T1DRealVector expected = LinalgFixtureRow("solve_x");
  T1DRealVector x(expected.size() + 2, 7.0);  // a longer buffer keeps its tail
  ASSERT_TRUE(SolveLinearSystem(a, x));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(x[i], expected[i], 1e-12);
  EXPECT_EQ(x.back(), 7.0);
}

TEST(SolveLinearSystem, PivotsAndDetectsSingularity)
{
  // The first pivot is 0, so the rows must be swapped before eliminating. The equations read x1 =
  // 2 and x0 = 3.
  T2DRealArray a{{0, 1, 2}, {1, 0, 3}};
  double x[2];
  // ASSERT rather than EXPECT: x is uninitialised until a solve succeeds.
  ASSERT_TRUE(SolveLinearSystem(a, x));
  EXPECT_EQ(x[0], 3);
  EXPECT_EQ(x[1], 2);
  T2DRealArray same{{1, 2, 3}, {1, 2, 3}};
  // Eliminating with equal rows leaves 1*2 - 1*2 = 0 as the second pivot.
  EXPECT_FALSE(SolveLinearSystem(same, x));
  T2DRealArray square{{1, 2}, {3, 4}};
  // Two rows need three columns; here the right-hand side column is absent. That is a size error
  // and throws, unlike a singular matrix, which returns false.
  EXPECT_THROW(SolveLinearSystem(square, x), std::out_of_range);
  T2DRealArray ok{{1, 2, 3}, {3, 4, 5}};
  EXPECT_THROW(SolveLinearSystem(ok, std::span<double>(x, 1)), std::out_of_range);
}

namespace {

// Compressed sparse rows: the entries of row i lie at indices starts[i] up to, but not including,
// starts[i + 1] in values and columns. starts therefore has one element more than there are rows.
struct Csr {
  T1DRealVector values;
  T1DIntegerArray columns, starts;
};

// Copies the nonzero entries row by row. {{2, 0}, {0, 3}} gives values 2, 3, columns 0, 1 and
// starts 0, 1, 2.
Csr ToCsr(const T2DRealArray& a)
{
  Csr c;
  c.starts.push_back(0);
  for (const auto& row : a) {
    for (size_t j = 0; j < row.size(); ++j)
      if (row[j] != 0) {
        c.values.push_back(row[j]);
        c.columns.push_back(static_cast<int32_t>(j));
      }
    // Pushed for a row without nonzeros too; it then repeats the previous offset, so a 2x2 zero
    // matrix has starts 0, 0, 0.
    c.starts.push_back(static_cast<int32_t>(c.values.size()));
  }
  return c;
}

}  // namespace

TEST(SparseCSRConjugateGradient, ConvergesToNumpySolution)
{
  const T2DRealArray a = LinalgFixture("cg_matrix");
  const T1DRealVector b = LinalgFixtureRow("cg_b");
  const T1DRealVector expected = LinalgFixtureRow("cg_x");
  const Csr c = ToCsr(a);
  T1DRealVector x(b.size(), 0.0);
  SparseCSRConjugateGradient(c.values, c.columns, c.starts, b, x, 100, 1e-12);
  for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(x[i], expected[i], 1e-10);
}

TEST(SparseCSRConjugateGradient, StopsOnTheRatioOfConsecutiveResiduals)
{
  // tridiag(-1, 4, -1) of order 6, b = 1..6, the soft-body call (50 iterations, tol
  // 0.01): every step shrinks the squared residual by less than 1e4 until the sixth
  // gives the exact solution, so x equals numpy's. A rule relative to the start
  // residual stops after four steps, 2e-3 away.
  const Csr c = ToCsr(LinalgFixture("cg_tridiag"));
  const T1DRealVector expected = LinalgFixtureRow("cg_tridiag_x");
  T1DRealVector x(6, 0.0);
  SparseCSRConjugateGradient(c.values, c.columns, c.starts, T1DRealVector{1, 2, 3, 4, 5, 6}, x, 50,
                             0.01);
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(x[i], expected[i], 1e-12) << i;

  // diag(1, 2), b = (1, 1), x0 = 0, worked by hand: alpha = 2/3 gives (2/3, 2/3) after
  // one step; the second step is exact. A tolerance of 1 or more runs no step.
  const Csr d = ToCsr({{1, 0}, {0, 2}});
  // After one step the residual is (1/3, -1/3), whose square is 2/9 against 2 at the start. That
  // ratio of 1/9 is too large for a tolerance of 0.01 to stop on, so the second step runs.
  const struct {
    int maxIter;
    double tol;
    T1DRealVector expected;
  } cases[] = {
      {1, 0.01, {2.0 / 3, 2.0 / 3}}, {50, 0.01, {1, 0.5}}, {50, 1.0, {0, 0}}, {0, 0.01, {0, 0}}};
  for (const auto& k : cases) {
    T1DRealVector y{0, 0};
    SparseCSRConjugateGradient(d.values, d.columns, d.starts, T1DRealVector{1, 1}, y, k.maxIter,
                               k.tol);
    for (size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(y[i], k.expected[i], 1e-15)
          << "maxIter " << k.maxIter << " tol " << k.tol << " at " << i;
  }
}

TEST(SparseCSRConjugateGradient, ExactStartAndBreakdownLeaveFiniteValues)
{
  const Csr c = ToCsr({{2, 0}, {0, 3}});
  T1DRealVector x{1, 1};
  // x already solves the system, so the starting residual is 0 and any ratio against it would be
  // 0/0.
  SparseCSRConjugateGradient(c.values, c.columns, c.starts, T1DRealVector{2, 3}, x, 50, 0.01);
  EXPECT_EQ(x, (T1DRealVector{1, 1}));

  // A zero matrix: p.Ap is 0 on the first step; x must stay as it was, not NaN.
  const Csr z = ToCsr({{0, 0}, {0, 0}});
  T1DRealVector y{0, 0};
  SparseCSRConjugateGradient(z.values, z.columns, z.starts, T1DRealVector{1, 1}, y, 50, 0.01);
  EXPECT_EQ(y, (T1DRealVector{0, 0}));

  T1DRealVector shortX{0};
  EXPECT_THROW(SparseCSRConjugateGradient(c.values, c.columns, c.starts, T1DRealVector{2, 3},
                                          shortX, 50, 0.01),
               std::out_of_range);
}

TEST(DenseSolvers, NotANumberInputFinishesWithoutCrashing)
{
  const double nan = std::nan("");
  T2DRealArray inv{{nan, nan}, {nan, nan}};
  // Comparisons with NaN are false, which can upset pivot searches and singularity checks. Return
  // values are ignored on purpose: the calls just have to come back.
  RealMatrixInvert(inv);
  T2DRealArray sys{{nan, 1, 2}, {1, nan, 3}};
  double x[2];
  SolveLinearSystem(sys, x);
  T2DRealArray l;
  RealMatrixCholesky({{nan, 0}, {0, 1}}, l);
  EXPECT_EQ(l.size(), 2u);
}
