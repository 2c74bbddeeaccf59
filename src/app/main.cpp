#include <cstdio>

#include "framework/program/version.h"

int main()
{
  std::printf("%s %s\n", ProductName, ProgramFileVersion().c_str());
  return 0;
}
