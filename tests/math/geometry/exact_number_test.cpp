// The exact sign of polynomials in Doubles: hand-worked cases where Double arithmetic loses
// the answer, an exact zero, and one the quick bound settles alone.

#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/exact_number.h"

namespace {

// (1 + 2^-30)(1 - 2^-30) - 1 = -2^-60, which rounds to 0 in Double; 2^100 x 2^100 - 2^200
// + 1 = 1 beside terms of 2^200; 3 x 7 - 21 = 0; 2 x 3 - 5 = 1 with nothing lost.
TEST(ExactNumber, SignsThatDoubleLoses)
{
  const double tiny = std::ldexp(1.0, -30), big = std::ldexp(1.0, 100);
  const auto cancelling = [&](auto zero) {
    using N = decltype(zero);
    return (N(1.0) + N(tiny)) * (N(1.0) - N(tiny)) - N(1.0);
  };
  EXPECT_EQ((1.0 + tiny) * (1.0 - tiny) - 1.0, 0.0) << "Double rounds the product to 1";
  EXPECT_EQ(TBoundedDouble(cancelling(TBoundedDouble())).CertainSign(), 0) << "the bound knows it cannot tell";
  EXPECT_EQ(ExactSign(cancelling), -1);
  EXPECT_EQ(ExactSign([&](auto zero) {
              using N = decltype(zero);
              return N(big) * N(big) - N(big * big) + N(1.0);
            }),
            1);
  EXPECT_EQ(ExactSign([](auto zero) {
              using N = decltype(zero);
              return N(3.0) * N(7.0) - N(21.0);
            }),
            0);
  const auto plain = [](auto zero) {
    using N = decltype(zero);
    return N(2.0) * N(3.0) - N(5.0);
  };
  EXPECT_EQ(TBoundedDouble(plain(TBoundedDouble())).CertainSign(), 1);
  EXPECT_EQ(ExactSign(plain), 1);
}

// Products of expansions stay exact: (2^60 + 1)(2^60 - 1) is 2^120 - 1, one less than 2^120.
TEST(ExactNumber, ProductsOfExpansionsAreExact)
{
  const double p60 = std::ldexp(1.0, 60);
  const TExpansion product = (TExpansion(p60) + TExpansion(1.0)) * (TExpansion(p60) - TExpansion(1.0));
  EXPECT_EQ((product - TExpansion(std::ldexp(1.0, 120))).Sign(), -1);
  EXPECT_EQ((product - TExpansion(std::ldexp(1.0, 120)) + TExpansion(1.0)).Sign(), 0);
  EXPECT_EQ(product.Parts().back(), std::ldexp(1.0, 120)) << "the largest component carries the value";
}

}  // namespace
