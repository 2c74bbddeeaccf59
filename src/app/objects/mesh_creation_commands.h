#pragma once

class TCommandContext;
class TCommandRegistry;

// "Create from Selection", "Create from All Selections" and "Separate" of the selected
// mesh, and "Merge Meshes" of the Create page with the page's grid, weights, name and
// colour; "Create Convex Hull" of the selected mesh or point cloud and "Create Ball Pivoting
// Surface..." of the selected mesh, named and coloured from the Create page.
void RegisterMeshCreationCommands(TCommandRegistry& commands, TCommandContext& window);
