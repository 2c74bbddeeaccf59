#pragma once

class TCommandContext;
class TCommandRegistry;
class TView3D;

// The 3D view's commands: the switches of what the scene draws (axes, bounding box,
// orientation cube, clip box on both displays, cut-line closing and end extensions, in-view
// outline selection, object widget, the 3D lock, ruler crossings, printer box, integrated
// axes), the axes style, the light presets, the clip resets and target, the cut-line points'
// menu, the pivot's size, zoom and display mode, and the grids.
void RegisterView3DCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view);
