#pragma once

#include <string>
#include <vector>

#include "document/derived/der_point.h"

// The kind lists the editors offer, in table order. Kept apart from the windows: the
// kind tables name a field after a word the window toolkit reserves.

// The 90 measurement kinds as the user reads them, reference kinds as "[R] " and the name.
std::vector<std::string> VariableKindCaptions();
// The 31 constructions (row i is kind i + 1).
std::vector<std::string> DerPointKindCaptions();
TDerPointKind DerPointKindOfRow(int row);
