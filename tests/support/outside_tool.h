#pragma once

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

// The XML checker the file-format tests compare with.
inline constexpr const char* kXmllint = "/usr/bin/xmllint";

// True in continuous integration (CI=true), where scripts/install-deps.sh has set the
// machine up and every outside tool a test runs must be present.
inline bool RunningInContinuousIntegration()
{
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

// Ends the current test unless the outside program at `path` exists: a skip on a
// developer's machine, a failure in CI, where a skip would hide a missing install step.
#define REQUIRE_OUTSIDE_TOOL(path)                                                    \
  do {                                                                                \
    if (!std::filesystem::exists(path)) {                                             \
      if (RunningInContinuousIntegration())                                           \
        GTEST_FAIL() << (path) << " is missing; scripts/install-deps.sh installs it"; \
      GTEST_SKIP() << (path) << " is not installed";                                  \
    }                                                                                 \
  } while (false)
