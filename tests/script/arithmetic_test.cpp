// Arithmetic and number printing against Python's results for the same expressions
// (tests/tools/script_arithmetic_reference.py).
#include <gtest/gtest.h>

#include <fstream>

#include "script_runner.h"

namespace {

TEST(Arithmetic, MatchesPython)
{
  std::ifstream in(MORVANE_TEST_DATA "/script/arithmetic.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    // The first tab ends the expression; the rest of the line is the expected output, compared as
    // text so that number formatting is checked too.
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string expression = line.substr(0, tab);
    EXPECT_EQ(Value(expression), line.substr(tab + 1)) << expression;
    ++cases;
  }
  // An empty fixture would otherwise pass without one comparison.
  EXPECT_GT(cases, 0);
}

TEST(Arithmetic, VectorsPrintThreeExponentDigits)
{
  EXPECT_EQ(Value("vector3(1e20, 1.5e-7, 0)"), "(1E020, 1.5E-007, 0)");
  EXPECT_EQ(Value("vector2(0.1, -2.5)"), "(0.1, -2.5)");
  // Outside a vector the exponent is not padded to three digits.
  EXPECT_EQ(Value("1e20"), "1E20");
}

}  // namespace
