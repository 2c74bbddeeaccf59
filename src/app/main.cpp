#include <cstdio>

#include "framework/files/file_io.h"
#include "framework/program/version.h"

int main()
{
  // A save beyond the file-size limit must report its write error, not end the program.
  IgnoreFileSizeLimitSignal();
  std::printf("%s %s\n", ProductName, ProgramFileVersion().c_str());
  return 0;
}
