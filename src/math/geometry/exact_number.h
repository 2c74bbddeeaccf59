#pragma once
// Two number types for the exact sign of a polynomial in Doubles, written once as a template
// over the number type: TBoundedDouble carries a Double and a bound on its distance from the
// exact value (a quick filter that knows when it cannot decide), TExpansion is exact (a sum
// of non-overlapping Doubles, as in predicates.h). ExactSign evaluates an expression with the
// first and falls back to the second only where the bound does not settle the sign.

#include <cmath>
#include <limits>

#include "framework/vector_types.h"

struct TBoundedDouble {
  double value = 0;
  double error = 0;  // |exact - value| <= error

  TBoundedDouble() = default;
  // An exact input.
  TBoundedDouble(double v) : value(v) {}  // NOLINT(google-explicit-constructor)
  TBoundedDouble(double v, double e) : value(v), error(e) {}

  // +1 or -1 when the bound settles the sign, 0 when it cannot.
  int CertainSign() const
  {
    if (value > error) return 1;
    if (-value > error) return -1;
    return 0;
  }
};

namespace bounded_detail {
// Rounding unit and a slack factor that covers the rounding of the bound itself; the
// smallest subnormal covers an operation whose result falls below the normal range.
constexpr double Unit = std::numeric_limits<double>::epsilon() / 2;
constexpr double Slack = 1 + 8 * Unit;
constexpr double Tiny = std::numeric_limits<double>::denorm_min();
}  // namespace bounded_detail

inline TBoundedDouble operator+(const TBoundedDouble& a, const TBoundedDouble& b)
{
  using namespace bounded_detail;
  const double v = a.value + b.value;
  return {v, (a.error + b.error + Unit * std::fabs(v)) * Slack + Tiny};
}
inline TBoundedDouble operator-(const TBoundedDouble& a, const TBoundedDouble& b)
{
  using namespace bounded_detail;
  const double v = a.value - b.value;
  return {v, (a.error + b.error + Unit * std::fabs(v)) * Slack + Tiny};
}
inline TBoundedDouble operator-(const TBoundedDouble& a)
{
  return {-a.value, a.error};
}
inline TBoundedDouble operator*(const TBoundedDouble& a, const TBoundedDouble& b)
{
  using namespace bounded_detail;
  const double v = a.value * b.value;
  return {v, (std::fabs(a.value) * b.error + std::fabs(b.value) * a.error + a.error * b.error +
              Unit * std::fabs(v)) *
                     Slack +
                 Tiny};
}

// An exact sum of Doubles: components of increasing magnitude that do not overlap, the last
// carrying the sign; zero is the single component 0.
class TExpansion {
public:
  TExpansion() : parts_{0.0} {}
  TExpansion(double v) : parts_{v} {}  // NOLINT(google-explicit-constructor)
  explicit TExpansion(T1DDoubleVector parts);

  int Sign() const { return parts_.back() > 0 ? 1 : (parts_.back() < 0 ? -1 : 0); }
  const T1DDoubleVector& Parts() const { return parts_; }

private:
  T1DDoubleVector parts_;
};

TExpansion operator+(const TExpansion& a, const TExpansion& b);
TExpansion operator-(const TExpansion& a, const TExpansion& b);
TExpansion operator-(const TExpansion& a);
TExpansion operator*(const TExpansion& a, const TExpansion& b);

// The exact sign (-1, 0, 1) of expr(N), a generic callable that builds its value in the number
// type N from exact Double inputs: first with TBoundedDouble, then, where that cannot decide,
// with TExpansion.
template <class Expr>
int ExactSign(const Expr& expr)
{
  const int quick = TBoundedDouble(expr(TBoundedDouble())).CertainSign();
  if (quick != 0) return quick;
  return TExpansion(expr(TExpansion())).Sign();
}
