#pragma once

#include <cstdint>
#include <string>

#include "document/elements/element_types.h"
#include "document/traced/dig_point.h"

// The landmark kinds table as the points editor reads it (kept apart from the windows:
// the table's field names clash with the window kit's keywords).

// The number of kinds the editor offers and the kind, user name and auxiliary labels of
// row `row` (0 .. KindRowCount() - 1).
int32_t KindRowCount();
TDigPointKind KindOfRow(int32_t row);
std::string KindCaption(int32_t row);
// The element kind expected in reference slot 0..4 of a kind; xrNone for none.
TElementType KindSlotType(TDigPointKind kind, int32_t slot);
// The auxiliary labels of a kind, separated by "|"; empty for an unknown kind.
std::string KindAuxLabels(TDigPointKind kind);
