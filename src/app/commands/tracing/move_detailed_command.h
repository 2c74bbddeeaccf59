#pragma once

#include <functional>

#include "framework/vector_types.h"

class TCommandContext;
class TCommandRegistry;

// The 2D rotation point of the display's tools, read and set (the display follows).
struct TRotationPointAccess {
  std::function<TFloatPoint()> get;
  std::function<void(double x, double y)> set;
};

// "Move 2D..." shows the Move 2D window, made at its first use and kept; it follows the
// current objects with the other tool windows. Returns what shows a new rotation point
// in the window, for the display's tools to call whenever the point changes.
std::function<void()> RegisterMoveDetailedCommand(TCommandRegistry& commands,
                                                  TCommandContext& window,
                                                  TRotationPointAccess rotationPoint);
