#pragma once
// A benchmark's own command-line flag beside Google Benchmark's: every "<flag>value"
// argument is handed to use(value) and taken out of argv, so that only Google Benchmark's
// own arguments are left for benchmark::Initialize.
#include <cstring>
#include <functional>
#include <string_view>

inline void TakeFlag(int& argc, char** argv, std::string_view flag,
                     const std::function<void(const char* value)>& use)
{
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag.data(), flag.size()) == 0)
      use(argv[i] + flag.size());
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
}
