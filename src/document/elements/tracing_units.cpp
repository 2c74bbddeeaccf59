/*
 * Holds one changeable, program-wide scale; at 10, 25 units are 2.5 mm.
 */
#include "document/elements/tracing_units.h"

int32_t CoordUnitsPerLengthUnit = 10;
