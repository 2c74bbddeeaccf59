#pragma once

#include <limits>

// A quiet NaN: the value of an unset coordinate or result.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
