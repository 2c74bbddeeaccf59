#pragma once

#include <cstdint>

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// The "Repair" and "Normals" menus of the selected mesh: "Repair Mesh" (one undo step
// "Repair"), "Diagnostics" (console lines only), the four selections of faulty triangles
// and vertices, "Calculate" and the two flips of the normals (one undo step each).
void RegisterMeshRepairCommands(TCommandRegistry& commands, TCommandContext& window);

// The same commands on one mesh: "Repair Mesh", "Flip Normals" of selection group sel (0:
// every triangle) and "Calculate" of the normals.
void MeshRepair(TCommandContext& window, TMeshSurface& mesh);
void MeshFlipNormals(TCommandContext& window, TMeshSurface& mesh, int32_t sel);
void MeshCalcNormals(TCommandContext& window, TMeshSurface& mesh);
