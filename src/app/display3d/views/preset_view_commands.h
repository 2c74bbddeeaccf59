#pragma once

class TCommandContext;
class TCommandRegistry;
class TView3D;

// The 3D view's preset views ("Superior" to "XY - 2D", the last also taking the 3D lock)
// and "Target Object", which aims the view at the selected record.
void RegisterPresetViewCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view);
