/*
 * Holds the changeable table of ten styles that Draw indexes by position, kept apart from the
 * constant built-in values so that a reset can copy them back.
 */
#include "document/measure/render/position_styles.h"

namespace {

constexpr std::array<TPositionStyle, 10> kBuiltIn{{
    {0x000000, DashStyleSolid, 0},
    {0xFF0000, DashStyleSolid, 0},
    {0x0000FF, DashStyleSolid, 0},
    {0x61AEFD, DashStyleSolid, 0},
    {0x00FFFF, DashStyleSolid, 0},
    {0xB67B2C, DashStyleSolid, 0},
    {0xDFD0A4, DashStyleSolid, 0},
    {0x1C19D7, DashStyleSolid, 0},
    {0xFF00FF, DashStyleSolid, 0},
    {0x000000, DashStyleDot, 0},
}};

}  // namespace

std::array<TPositionStyle, 10> PositionStyles = kBuiltIn;

void ResetPositionStyles()
{
  PositionStyles = kBuiltIn;
}
