#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/processing/colour_maps.h"

// The colour-map editor's text work, without windows: cell texts, the clipboard's text
// form and the colour-map file.

// A cell's component: a whole number from 0 to 255 (blanks around it allowed).
bool ParseColourComponent(const std::string& text, uint8_t& value);

// The rows of the clipboard text, each split into fields: lines end at CR, LF or both;
// fields are separated by commas, and also by blanks, tabs and other control
// characters; double quotes enclose a field (a doubled quote inside stands for one).
std::vector<std::vector<std::string>> SplitPastedText(const std::string& text);

// The clipboard text of a block of cells: a tab between cells, CR LF between rows,
// nothing after the last cell or row.
std::string JoinCopiedCells(const std::vector<std::vector<std::string>>& rows);

// Writes a colour-map file (256 red, 256 green, 256 blue bytes) complete or not at
// all: an existing file stays as it was when writing fails. Answers the error, empty
// when the file was written.
std::string SaveColorMapFile(const TLutArray& map, const std::string& fileName);
