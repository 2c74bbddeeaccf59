#pragma once

class TCommandContext;
class TCommandRegistry;
class TDisplay2D;

// The 2D display's commands: Fit All and Best Fit (as the zoom box's entries of the same
// names) and the grid switch.
void RegisterDisplay2DCommands(TCommandRegistry& commands, TCommandContext& window,
                               TDisplay2D& display);
