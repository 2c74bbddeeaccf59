#include "framework/program/version.h"

#include <gtest/gtest.h>

#include "framework/translation/translation.h"

// The version comes from the project version the build was configured with.
TEST(ProgramVersion, IsTheProjectVersionOfTheBuild)
{
  EXPECT_EQ(ProgramFileVersion(), MORVANE_PROJECT_VERSION ".0");
  EXPECT_EQ(GetModuleVersionText(""), ProgramFileVersion());
  EXPECT_EQ(GetModuleVersionText("/proc/self/exe"), ProgramFileVersion());
  EXPECT_EQ(GetModuleVersionText("/usr/lib/x86_64-linux-gnu/libc.so.6"), "0");
  EXPECT_EQ(GetModuleVersionText("/no/such/module.so"), "0");
}
