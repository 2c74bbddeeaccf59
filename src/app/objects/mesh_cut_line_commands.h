#pragma once

class QMenu;
class TCommandContext;
class TCommandRegistry;

// The cut line's menu of the selected mesh: "Clear Cut Line"; "Copy Cut Line" keeps the
// line in world coordinates for as long as the window lives, "Paste Cut Line" puts it onto
// the selected mesh at the same place in the world (no undo step: the mesh is unchanged);
// "All Options..." shows the "Mesh Cut Options" window. Fills menu ("Cut the Mesh", those
// four, "Closed Path" and "End Extensions").
void RegisterMeshCutLineCommands(QMenu& menu, TCommandRegistry& commands, TCommandContext& window);
