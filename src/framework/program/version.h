#pragma once

#include <string>

// Product name and version of the running program.
inline constexpr const char* ProductName = "Morvane";
inline constexpr int ProgramVersionMajor = 4;
inline constexpr int ProgramVersionMinor = 1;
inline constexpr int ProgramVersionRelease = 0;
inline constexpr int ProgramVersionBuild = 0;

// "4.1.0.0": the file version compared with the "version" line of translation map files.
std::string ProgramFileVersion();
