#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "math/sparse/sparse_matrix_spd.h"
#include "sparse_fixture.h"

namespace {

using Solver = int (TSparseMatrixSPD::*)(const T1DDoubleVector&, T1DDoubleVector&, int,
                                         double) const;

struct Variant {
  const char* name;
  Solver solve;
};

const Variant kVariants[] = {
    {"plain", &TSparseMatrixSPD::SolveConjugateGradient},
    {"jacobi", &TSparseMatrixSPD::SolveConjugateGradientJacobiPrecond},
    {"sgs", &TSparseMatrixSPD::SolveConjugateGradientSGSPrecond},
    {"ichol", &TSparseMatrixSPD::SolveConjugateGradientICholeskyPrecond},
};

SparsePattern Pattern(const std::string& name)
{
  for (auto& p : SparsePatterns())
    if (p.name == name) return p;
  ADD_FAILURE() << "no pattern " << name;
  return {};
}

// Diagonal matrix diag(1, 2, ..., n) stored with one entry per column.
TSparseMatrixSPD Diagonal(int32_t n)
{
  TSparseMatrixSPD a(n, n);
  for (int32_t j = 0; j < n; ++j) {
    T1DIntegerArray r{j};
    a.FillRowIndices(j, r);
    a.AddValue(j, j, j + 1.0);
  }
  return a;
}

}  // namespace

TEST(SparseConjugateGradient, EveryVariantSolvesAMeshLikeSystem)
{
  const auto a = BuildSpd(Pattern("icosphere"));
  T1DDoubleVector truth(a->ncol);
  for (int32_t i = 0; i < a->ncol; ++i) truth[i] = std::cos(0.3 * i);
  const T1DDoubleVector b = SymmetricProduct(*a, truth);
  int plainIterations = 0;
  for (const auto& v : kVariants) {
    SCOPED_TRACE(v.name);
    T1DDoubleVector x;  // empty: starts from zero
    const int k = ((*a).*v.solve)(b, x, 0, 1e-10);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, a->ncol);
    for (int32_t i = 0; i < a->ncol; ++i) EXPECT_NEAR(x[i], truth[i], 1e-9);
    if (v.solve == &TSparseMatrixSPD::SolveConjugateGradient) plainIterations = k;
    if (v.solve == &TSparseMatrixSPD::SolveConjugateGradientICholeskyPrecond) {
      EXPECT_LT(k, plainIterations);  // the preconditioner must pay off
    }
  }
}

TEST(SparseConjugateGradient, ExactPreconditionersStopInIterationZero)
{
  const TSparseMatrixSPD d = Diagonal(6);
  const T1DDoubleVector b{1, 2, 3, 4, 5, 6};
  for (const auto& v : kVariants) {
    T1DDoubleVector x;
    const int k = (d.*v.solve)(b, x, 0, 1e-12);
    if (v.solve == &TSparseMatrixSPD::SolveConjugateGradient) {
      // Six distinct eigenvalues take six iterations, which maxIter 0 (the length of b)
      // allows: it stops in the last, iteration 5.
      EXPECT_EQ(k, 5);
    } else {
      EXPECT_EQ(k, 0) << v.name;
    }
    for (double xi : x) EXPECT_NEAR(xi, 1.0, 1e-12) << v.name;
  }
  // On a tridiagonal matrix the no-fill factor is the exact Cholesky factor.
  const auto t = BuildSpd(Pattern("tridiagonal"));
  T1DDoubleVector x;
  EXPECT_EQ(t->SolveConjugateGradientICholeskyPrecond(T1DDoubleVector(t->ncol, 1.0), x, 0, 1e-12),
            0);
}

TEST(SparseConjugateGradient, IterationCountsAndStartVector)
{
  const auto a = BuildSpd(Pattern("grid2d"));
  const T1DDoubleVector b(a->ncol, 1.0);
  // tol 0 never stops early: exactly maxIter iterations.
  T1DDoubleVector x;
  EXPECT_EQ(a->SolveConjugateGradientJacobiPrecond(b, x, 5, 0.0), 5);
  // A start vector already within tol still runs one iteration and stops in it.
  T1DDoubleVector solved;
  ASSERT_GE(a->SolveConjugateGradient(b, solved, 0, 1e-12), 0);
  solved[0] += 1e-9;
  T1DDoubleVector start = solved;
  EXPECT_EQ(a->SolveConjugateGradient(b, start, 0, 1e-3), 0);
  EXPECT_NE(start, solved);
  // A longer x is cut to n, a shorter one padded with zeros.
  T1DDoubleVector longer(a->ncol + 3, 0.0);
  a->SolveConjugateGradient(b, longer, 1, 1e-3);
  EXPECT_EQ(longer.size(), static_cast<size_t>(a->ncol));
}

TEST(SparseConjugateGradient, ZeroResidualAndBreakdownAreReported)
{
  const auto a = BuildSpd(Pattern("grid2d"));
  // b = 0, x = 0: nothing to do, x stays finite.
  T1DDoubleVector x;
  for (const auto& v : kVariants) {
    EXPECT_EQ(((*a).*v.solve)(T1DDoubleVector(a->ncol, 0.0), x, 0, 1e-6), 0) << v.name;
    for (double xi : x) EXPECT_EQ(xi, 0.0);
  }
  // An indefinite matrix: p.Ap <= 0 is a breakdown, not a quiet run to maxIter.
  TSparseMatrixSPD m(2, 3);
  T1DIntegerArray c0{0}, c1{0, 1};
  m.FillRowIndices(0, c0);
  m.FillRowIndices(1, c1);
  m.AddValue(0, 0, 1.0);
  m.AddValue(1, 1, -1.0);
  T1DDoubleVector y;
  EXPECT_EQ(m.SolveConjugateGradient({0.0, 1.0}, y, 50, 1e-8), -2);
  for (double yi : y) EXPECT_TRUE(std::isfinite(yi));
}

TEST(SparseConjugateGradient, AStopRequestEndsTheSolveAtAFiniteIterate)
{
  auto a = BuildSpd(Pattern("grid2d"));
  const T1DDoubleVector b(a->ncol, 1.0);
  for (const auto& v : kVariants) {
    SCOPED_TRACE(v.name);
    int asked = 0;
    a->goOn = [&asked] { return ++asked < 3; };
    T1DDoubleVector x;
    EXPECT_EQ(((*a).*v.solve)(b, x, 0, 0.0), -3);
    EXPECT_EQ(asked, 3);  // asked before every iteration: two ran
    ASSERT_EQ(x.size(), static_cast<size_t>(a->ncol));
    for (double xi : x) EXPECT_TRUE(std::isfinite(xi));
  }
}

TEST(SparseConjugateGradient, BadInputThrows)
{
  const TSparseMatrixSPD d = Diagonal(3);
  T1DDoubleVector x;
  EXPECT_THROW(d.SolveConjugateGradient({1.0, 2.0}, x, 0, 1e-6), std::out_of_range);
  TSparseMatrixSPD missing(2, 2);
  T1DIntegerArray c0{0}, c1{0};
  missing.FillRowIndices(0, c0);
  missing.FillRowIndices(1, c1);  // column 1 lacks (1, 1)
  EXPECT_THROW(missing.SolveConjugateGradientSGSPrecond({1.0, 1.0}, x, 0, 1e-6),
               std::invalid_argument);
}
