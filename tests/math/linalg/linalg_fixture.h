/*
 * Gives the numeric tests their reference matrices and an elementwise comparison with a tolerance.
 * Each lookup opens the file again and scans it from the top, so no state is kept between calls.
 */
#pragma once
// Reads named matrices from a fixture in tests/data/math/ (linalg_reference.txt, written
// by tests/tools/math_linalg_reference.py, unless another file is named): blocks of
// "name rows cols" and row lines.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/vector_types.h"

inline T2DRealArray LinalgFixture(const std::string& name,
                                  const std::string& file = "linalg_reference.txt")
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/math/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string tag;
    size_t rows = 0, cols = 0;
    // A row of numbers can also parse as a header: "1 2 3" reads as tag 1 with size 2x3. Comparing
    // the tag with the name rules it out.
    if (!(head >> tag >> rows >> cols) || tag != name) continue;
    T2DRealArray m(rows, T1DRealVector(cols));
    for (auto& row : m)
      for (double& v : row) in >> v;
    return m;
  }
  // This marks the test as failed but does not stop it, so the caller goes on with an empty
  // matrix.
  ADD_FAILURE() << "fixture block missing: " << name << " in " << file;
  return {};
}

inline T1DRealVector LinalgFixtureRow(const std::string& name,
                                      const std::string& file = "linalg_reference.txt")
{
  T2DRealArray m = LinalgFixture(name, file);
  return m.empty() ? T1DRealVector{} : m[0];
}

inline void ExpectMatrixNear(const T2DRealArray& actual, const T2DRealArray& expected, double tol)
{
  // ASSERT leaves this helper, not the calling test, and keeps the loops below from indexing past
  // the end.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(actual[i].size(), expected[i].size()) << "row " << i;
    for (size_t j = 0; j < expected[i].size(); ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], tol) << "at (" << i << ", " << j << ")";
  }
}
