#pragma once

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// The holes of the selected mesh: "Holes..." shows the Mesh Holes window or closes it
// (checked while it is shown; it follows every change of the selection), "Selected" of
// the hole pop-up menu of the 3D view toggles the hole under the mouse, and a VIFF or XV
// depth image opened as a mesh first asks for its "VIFF Load Options".
void RegisterMeshHolesCommands(TCommandRegistry& commands, TCommandContext& window);

// "Zip With...": joins partner to the selected mesh along the pair of holes that face
// each other, as one undo step ("Mesh Zip"), and says on the console when no two holes
// face each other.
void MeshZipWith(TCommandContext& window, TMeshSurface& partner);
