#pragma once

class TCommandContext;
class TCommandRegistry;

// "Create Point Cloud from Isolines" and "Create Point Cloud from Selected Vertices": a new
// point cloud of the current patient holding the selected mesh's isoline points or its
// selected vertices, placed where they lie in the world; the mesh stays selected.
void RegisterMeshCloudCommands(TCommandRegistry& commands, TCommandContext& window);
