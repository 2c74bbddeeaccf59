#pragma once

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// "Smooth" of the Normals menu: each vertex normal of aMesh becomes the mean of itself and
// its neighbours' (one pass); the mesh is marked changed. No undo step.
void MeshSmoothNormals(TMeshSurface& aMesh);
// The normals' "Smooth" command on aMesh: MeshSmoothNormals as one undo step, the page
// and the display refreshed.
void MeshSmoothNormalsCommand(TCommandContext& window, TMeshSurface& aMesh);

// The smoothing commands of the selected mesh ("Modify Vertices" menu): "Smooth...",
// "Smooth Along Normals", "Smooth Selection Boundary" and "Fair...", each one undo step of
// positions and normals run with progress and Stop (a stopped or refused run leaves the
// mesh as it was and no undo step, and says why on the console); and the normals' "Smooth".
void RegisterMeshSmoothingCommands(TCommandRegistry& commands, TCommandContext& window);
