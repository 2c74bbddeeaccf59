#pragma once

#include <cstdint>
#include <string>

class TRadiograph;

// The measurement values of a dataset as plain text for other programs: the values of
// the variables its current analysis shows, in the analysis' order, each as the display
// formats it ("N/A" when it cannot be computed) and followed by the delimiter that
// delimiter (0 tab, 1 comma, 2 blank, 3 CR LF) selects. No names, units or headers;
// empty without a current analysis. With the comma delimiter a value holding a comma or a
// quote is quoted as in CSV.
std::string ResultsText(TRadiograph& dataset, int32_t delimiter);
