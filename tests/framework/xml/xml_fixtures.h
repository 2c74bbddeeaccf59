#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The XML fixtures of tests/data/xml.
inline const std::string kXmlData = std::string(MORVANE_TEST_DATA) + "/xml/";

// Every byte of the file.
inline std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
