#pragma once
// Reads the reference fixtures written by tests/tools/math_geometry_*.py: one case
// per line, a tag followed by numbers.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<double>> FixtureRows(const std::string& file, const std::string& tag)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/math/" + file);
  std::vector<std::vector<double>> rows;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream ls(text);
    std::string t;
    ls >> t;
    if (t != tag) continue;
    std::vector<double> row;
    double v;
    while (ls >> v) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}
