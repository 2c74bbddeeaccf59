#pragma once

class TCommandContext;
class TCommandRegistry;
class TView3D;

// The commands on the outline of the 3D view's Area Select tool: "Select Vertices" (the
// outline selects vertices instead of triangles), "Clear Outline" (kept as the previous
// one), "Previous Outline", and "Select Inside", "Deselect Inside", "Select Outside",
// which apply the outline to the selected mesh or volume on the side they name.
void RegisterOutlineCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view);
