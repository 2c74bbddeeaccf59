#pragma once

#include <cstdio>
#include <string>

// The standard output of a shell command line (built by the test from fixed programs and
// temporary file names).
inline std::string CommandOutput(const std::string& command)
{
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}
