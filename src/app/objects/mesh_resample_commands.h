#pragma once

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// The resampling commands of the selected mesh: "Decimate...", "Remesh..." and
// "Subdivide..." ("Modify Vertices" menu), each asking its options, and "Optimize Edges"
// ("Mesh Operations" menu); each takes one undo step of the whole mesh and runs with
// progress and Stop where it may take long.
void RegisterMeshResampleCommands(TCommandRegistry& commands, TCommandContext& window);

// "Optimize Edges" on one mesh: edge swaps with progress and Stop, one undo step, the
// count of swaps on the console. Silent (for scripts) goes on without asking when there is
// no memory to keep the undo step.
void MeshOptimizeEdges(TCommandContext& window, TMeshSurface& mesh, bool silent);
