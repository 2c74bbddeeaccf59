#pragma once

class TCommandContext;
class TCommandRegistry;

// "Create from Selection", "Create from All Selections" and "Separate" of the selected
// mesh, and "Merge Meshes" of the Create page with the page's grid, weights, name and
// colour.
void RegisterMeshCreationCommands(TCommandRegistry& commands, TCommandContext& window);
