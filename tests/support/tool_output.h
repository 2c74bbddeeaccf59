#pragma once

#include <cstdio>
#include <string>

// What a command line prints on its standard output (the caller quotes its arguments).
inline std::string ToolOutput(const std::string& command)
{
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}
