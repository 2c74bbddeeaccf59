#pragma once

#include <fstream>
#include <iterator>
#include <string>

// Every byte of a fixture of tests/data/volume.
inline std::string ReadFixture(const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/volume/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
