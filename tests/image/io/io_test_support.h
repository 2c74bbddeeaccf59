#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Path of a fixture under tests/data/image/io.
std::string IoFixture(const std::string& name);

// The samples of a plain (text) PGM or PPM file, with its size and maximum value.
struct PlainPnm {
  int width = 0;
  int height = 0;
  int maxValue = 0;
  std::vector<int> samples;
};
PlainPnm ParsePlainPnm(const std::string& text);

// Output of a shell command and its exit status.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& command);
