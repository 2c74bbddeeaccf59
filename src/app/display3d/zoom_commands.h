#pragma once

class TCommandRegistry;
class TDisplay2D;
class TView3D;

// "Zoom In" and "Zoom Out": they zoom the display shown, the 3D view or the 2D display.
void RegisterZoomCommands(TCommandRegistry& commands, TView3D& view, TDisplay2D& display2D);
