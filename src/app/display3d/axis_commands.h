#pragma once

class TCommandContext;
class TCommandRegistry;
class TView3D;

// The 3D view's aids about the axes: the planes through the axes ("Plane on Y-Z", "X-Z",
// "X-Y") and the pivot turned to the rotation axis or moved to the viewing centre.
void RegisterAxisCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view);
