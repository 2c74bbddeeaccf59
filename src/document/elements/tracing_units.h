#pragma once

#include <cstdint>

// Internal tracing coordinate units per displayed millimetre (10 from program start).
// Stored pen widths and length parameters are multiples of it.
extern int32_t CoordUnitsPerLengthUnit;
