#pragma once
// Numbered series of ordinary image files named by a pattern: prefix "[" fields "]"
// suffix, the fields split at "#": a whole number n stands for n characters of the
// number, "*" for a number of any width, anything else for itself. CT[3].tif names
// CT001.tif ...; CT[3#.#4].bmp names CT123.0001.bmp ...

#include <cstdint>
#include <string>
#include <vector>

#include "ui/volume_open/series_tree.h"

struct TNumberedPattern {
  std::string prefix, mask, suffix;  // mask: "?" one character, "*" any run
  size_t numberStart = 0;            // where the number begins in every name (0-based)
  bool fixedLengthNumbers = true;
};

// False for a pattern without "[" and "]" or with no field between them.
bool ParseNumberedPattern(const std::string& pattern, TNumberedPattern& out);
// The names of folder's files the pattern matches (numbers of fixed width: exactly as
// long as the mask), sorted by their numbers; numbers are read with "." as the decimal
// point whatever the user's locale and with their sign, "+" or "-", and names whose number
// part is no number sort by text.
std::vector<std::string> ListNumberedFiles(const std::string& folder, const TNumberedPattern& pattern);
// One SERIES node with one IMAGE node per file (folder + name), in the order given.
void BuildNumberedTree(TVolumeOpenTree& tree, const std::string& folder,
                       const std::vector<std::string>& names);
