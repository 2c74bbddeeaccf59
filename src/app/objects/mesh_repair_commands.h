#pragma once

class TCommandContext;
class TCommandRegistry;

// The "Repair" and "Normals" menus of the selected mesh: "Repair Mesh" (one undo step
// "Repair"), "Diagnostics" (console lines only), the four selections of faulty triangles
// and vertices, "Calculate" and the two flips of the normals (one undo step each).
void RegisterMeshRepairCommands(TCommandRegistry& commands, TCommandContext& window);
