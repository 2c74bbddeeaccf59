#pragma once
// The numpy and scipy references of tests/tools/stats_morphometric_reference.py: named
// matrices read from tests/data/stats/<case>.txt, and tables made from them.

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "framework/vector_types.h"
#include "stats/batch/dataset_table.h"

inline std::map<std::string, T2DRealArray> LoadReference(const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/stats/" + name + ".txt");
  if (!in) throw std::runtime_error("missing reference " + name);
  std::map<std::string, T2DRealArray> blocks;
  std::string key;
  size_t rows = 0, cols = 0;
  while (in >> key >> rows >> cols) {
    T2DRealArray& m = blocks[key];
    m.assign(rows, T1DRealVector(cols));
    for (auto& row : m)
      for (double& v : row) {
        std::string text;
        in >> text;
        v = std::stod(text);
      }
  }
  return blocks;
}

// A table of the configurations (one per row, point by point) in dims dimensions.
inline TDatasetTable TableOf(const T2DRealArray& configs, int32_t dims)
{
  TDatasetTable t;
  t.Reset(static_cast<int32_t>(configs[0].size()) / dims, dims, configs.size());
  for (size_t i = 0; i < configs.size(); ++i)
    t.AddRow(configs[i], "Specimen " + std::to_string(i + 1), static_cast<int32_t>(i % 2));
  return t;
}
