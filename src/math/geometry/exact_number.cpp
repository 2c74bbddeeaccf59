/*
 * Does arithmetic on values held as unevaluated sums of Doubles, keeping rounding errors as extra
 * components. Subtraction adds the negated operand, and multiplication adds up scaled copies of
 * the longer operand, one per nonzero component of the shorter. Only products are compressed.
 */
#include "math/geometry/exact_number.h"

#include <utility>

#include "math/geometry/predicates.h"

namespace {

// The sum as a Double and its rounding error, for |a| >= |b|.
inline void FastTwoSum(double a, double b, double& x, double& y)
{
  x = a + b;
  y = b - (x - a);
}

// The same value in as few components as the sum allows, so that products stay short.
T1DDoubleVector Compress(const T1DDoubleVector& e)
{
  const auto m = int(e.size());
  T1DDoubleVector g(e.size());
  // The first pass runs from the largest component down and packs nonzero remainders' sums at the
  // top of g; the second runs back up and emits the leftovers smallest first. {1, 2, 4} becomes
  // {7}.
  int bottom = m - 1;
  double q = e[size_t(m - 1)];
  for (int i = m - 2; i >= 0; --i) {
    double sum, rest;
    FastTwoSum(q, e[size_t(i)], sum, rest);
    if (rest != 0) {
      g[size_t(bottom--)] = sum;
      q = rest;
    } else {
      q = sum;
    }
  }
  g[size_t(bottom)] = q;
  T1DDoubleVector h;
  h.reserve(size_t(m - bottom));
  for (int i = bottom + 1; i < m; ++i) {
    double sum, rest;
    FastTwoSum(g[size_t(i)], q, sum, rest);
    if (rest != 0) h.push_back(rest);
    q = sum;
  }
  // Pushed even when zero, so the result is never empty and its last component carries the sign.
  h.push_back(q);
  return h;
}

TExpansion Sum(const T1DDoubleVector& e, const T1DDoubleVector& f)
{
  T1DDoubleVector h;
  const int n = ExpansionSumZeroElim(int(e.size()), e, int(f.size()), f, h);
  // n counts the components in use; anything beyond it is dropped.
  h.resize(size_t(n));
  return TExpansion(std::move(h));
}

}  // namespace

TExpansion::TExpansion(T1DDoubleVector parts) : parts_(std::move(parts))
{
  // Sign reads the last component, so there must be one.
  if (parts_.empty()) parts_.push_back(0.0);
}

TExpansion operator+(const TExpansion& a, const TExpansion& b)
{
  return Sum(a.Parts(), b.Parts());
}

TExpansion operator-(const TExpansion& a)
{
  T1DDoubleVector parts = a.Parts();
  for (double& p : parts) p = -p;
  return TExpansion(std::move(parts));
}

TExpansion operator-(const TExpansion& a, const TExpansion& b)
{
  return a + (-b);
}

TExpansion operator*(const TExpansion& a, const TExpansion& b)
{
  const T1DDoubleVector& e = a.Parts().size() >= b.Parts().size() ? a.Parts() : b.Parts();
  const T1DDoubleVector& f = a.Parts().size() >= b.Parts().size() ? b.Parts() : a.Parts();
  TExpansion product;
  T1DDoubleVector scaled;
  for (double factor : f) {
    if (factor == 0) continue;
    const int n = ScaleExpansionZeroElim(int(e.size()), e, factor, scaled);
    if (n == 0) continue;
    // scaled is reused between rounds, so only its first n entries belong to this factor.
    product = Sum(product.Parts(), T1DDoubleVector(scaled.begin(), scaled.begin() + n));
  }
  return TExpansion(Compress(product.Parts()));
}
