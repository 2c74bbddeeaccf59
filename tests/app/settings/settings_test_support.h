#pragma once

#include <string>
#include <vector>

// Puts every variable the settings file touches back to its built-in value, with the
// program folders under "/home/user/Documents" and fixed dates, so written files do not
// depend on the clock, the locale or earlier tests. The main 3D camera is a camera as the
// 3D view makes it.
void RestoreBuiltInSettings();

// The text of a file.
std::string ReadText(const std::string& fileName);
// Writes a file with the given text.
void WriteText(const std::string& fileName, const std::string& text);
// The text without its "Version=" line, which follows the program's version.
std::string WithoutVersionLine(const std::string& text);
