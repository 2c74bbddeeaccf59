#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/measure/variable.h"
#include "framework/text/format_settings.h"

// The text side of a variable's norm grids: the cells of a grid (From, To, Mean,
// St. Dev.), as typed, in the user's number format, and the clipboard text of a grid.

using TNormCells = std::array<std::string, 4>;
using TNormList = std::vector<std::unique_ptr<TNormalValue>>;

// Grids hold at most this many rows, the header row included; a paste reads at most as
// many lines.
inline constexpr int kMaxNormGridRows = 1000;

// The four values of a norm as a grid shows them ("0.###").
TNormCells NormCells(const TNormalValue& norm, const TFormatSettings& settings);

// The norms a grid's rows stand for, in row order: a row whose four cells are all
// numbers gives a norm (its deviation made positive); other rows are skipped. A cell of
// row r whose text is still as NormCells showed loaded[r] keeps that value exactly.
TNormList NormsOfRows(const std::vector<TNormCells>& rows, const std::vector<TNormalValue>& loaded,
                      const TFormatSettings& settings);

// The clipboard text of a grid: the rows' cells joined by tabs, each row ended by CR LF.
std::string NormRowsText(const std::vector<TNormCells>& rows);

// Clipboard text read into rows. Fields are split by tabs when the text holds a tab
// anywhere, else by blanks; only the first four fields of a line count and a line whose
// counted fields are all empty is skipped. A cell is set to its field when the field is
// a number; other cells (nullopt) keep what the grid had there.
struct TNormPaste {
  std::vector<std::array<std::optional<std::string>, 4>> rows;
  // A counted field was not a number.
  bool failed = false;
};
TNormPaste PasteNormText(const std::string& text, const TFormatSettings& settings);
