/*
 * Scans the reference text file for a line whose name matches the key and returns as many numbers
 * as its count states, or records a test failure.
 */
#include "reference_data.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

std::vector<double> ReferenceValues(const std::string& key)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/render/reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    size_t count = 0;
    fields >> name >> count;
    if (name != key) continue;
    std::vector<double> values(count);
    for (double& v : values) fields >> v;
    return values;
  }
  ADD_FAILURE() << "reference value set missing: " << key;
  return {};
}
