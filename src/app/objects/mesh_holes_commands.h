#pragma once

class QMenu;
class TCommandContext;
class TCommandRegistry;

// The holes of the selected mesh: "Holes..." shows the Mesh Holes window or closes it
// (checked while it is shown; it follows every change of the selection), "Selected" of
// the hole pop-up menu of the 3D view toggles the hole under the mouse, and a VIFF or XV
// depth image opened as a mesh first asks for its "VIFF Load Options".
void RegisterMeshHolesCommands(TCommandRegistry& commands, TCommandContext& window);

// Fills the "Zip With..." menu with one item per mesh of every open patient, captioned
// "patient: mesh", the selected mesh's disabled; an item joins its mesh to the selected
// one along the pair of holes that face each other, as one undo step ("Mesh Zip"), and says
// on the console when no two holes face each other.
void FillMeshZipMenu(QMenu& menu, TCommandContext& window);
