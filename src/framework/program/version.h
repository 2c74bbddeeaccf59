#pragma once

#include <string>

// Product name of the running program.
inline constexpr const char* ProductName = "Morvane";

// "major.minor.release.build" of the running program, taken from the project version
// the build was configured with (a missing fourth number is 0): the file version
// compared with the "version" line of translation map files and written into files.
std::string ProgramFileVersion();
