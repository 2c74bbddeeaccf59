#pragma once

class TCommandContext;
class TCommandRegistry;

// The commands on the outline of the 3D view's Area Select tool: "Select Vertices" (the
// outline selects vertices instead of triangles), "Clear Outline" (kept as the previous
// one) and "Previous Outline".
void RegisterOutlineCommands(TCommandRegistry& commands, TCommandContext& window);
