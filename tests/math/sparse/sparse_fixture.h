#pragma once
// Patterns of tests/data/math/sparse_patterns.txt and CSparse's results for them in
// tests/data/math/sparse_reference.txt (see tests/tools/math_sparse_*).

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "math/sparse/sparse_matrix_spd.h"

struct SparsePattern {
  std::string name;
  int32_t n = 0;
  std::vector<T1DIntegerArray> columns;  // rows of each column, upper triangle with diagonal
};

inline std::vector<SparsePattern> SparsePatterns()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/math/sparse_patterns.txt");
  std::vector<SparsePattern> all;
  std::string line;
  while (std::getline(in, line)) {
    SparsePattern p;
    std::istringstream head(line);
    if (!(head >> p.name >> p.n)) continue;
    for (int32_t j = 0; j < p.n && std::getline(in, line); ++j) {
      std::istringstream cols(line);
      T1DIntegerArray rows;
      for (int32_t r; cols >> r;) rows.push_back(r);
      p.columns.push_back(rows);
    }
    all.push_back(p);
  }
  return all;
}

// The value list of "<key> v0 v1 ..." in sparse_reference.txt.
inline std::vector<int64_t> SparseReference(const std::string& key)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/math/sparse_reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string tag;
    ls >> tag;
    if (tag != key) continue;
    std::vector<int64_t> values;
    for (int64_t v; ls >> v;) values.push_back(v);
    return values;
  }
  return {};
}

// Matrix with the pattern, off-diagonal values -1 - 0.01*(i+j) and a diagonal that
// makes it strictly diagonally dominant (so positive definite).
inline std::unique_ptr<TSparseMatrixSPD> BuildSpd(const SparsePattern& p)
{
  size_t count = 0;
  for (const auto& c : p.columns) count += c.size();
  auto a = std::make_unique<TSparseMatrixSPD>(p.n, static_cast<int32_t>(count));
  std::vector<double> rowSum(p.n, 0.0);
  for (int32_t j = 0; j < p.n; ++j) {
    T1DIntegerArray rows = p.columns[j];
    a->FillRowIndices(j, rows);
  }
  for (int32_t j = 0; j < p.n; ++j)
    for (int32_t i : p.columns[j])
      if (i != j) {
        const double v = -1.0 - 0.01 * (i + j);
        a->AddValue(i, j, v);
        rowSum[i] += -v;
        rowSum[j] += -v;
      }
  for (int32_t j = 0; j < p.n; ++j) a->AddValue(j, j, rowSum[j] + 1.0 + 0.1 * j);
  return a;
}

// y = A*x over the full symmetric matrix from the stored triangle.
inline T1DDoubleVector SymmetricProduct(const TSparseMatrixSPD& a, const T1DDoubleVector& x)
{
  T1DDoubleVector y(a.ncol, 0.0);
  for (int32_t j = 0; j < a.ncol; ++j)
    for (int32_t p = a.p_col[j]; p < a.p_col[j + 1]; ++p) {
      const int32_t i = a.i_row[p];
      y[i] += a.x_val[p] * x[j];
      if (i != j) y[j] += a.x_val[p] * x[i];
    }
  return y;
}
