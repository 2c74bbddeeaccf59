#pragma once

#include <cstdint>

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;
class TOpenPatients;
struct TNewMeshLook;

// The surface at wall world units inside (dir 0) or outside (dir 1) a closed mesh, at the
// resolution detail, as the Inset / Offset command and scripts make it: with createNew a
// new mesh of the patient placed as aMesh, named and coloured from look and selected (the
// offered colour moves on), else joined to aMesh (its new triangles to the active selection
// group when selectResult). Runs with progress and Stop; a stopped run changes nothing. A
// mesh without positive volume is left alone; a wall that leaves no surface is told on
// the console. The new mesh, or null.
TMeshSurface* MeshHollow(TOpenPatients& open, TMeshSurface& aMesh, int32_t dir, double wall,
                         int32_t detail, bool selectResult, bool createNew,
                         const TNewMeshLook& look);

// "Inset / Offset Surface..." of the mesh operations: refuses an open mesh, asks its
// options, takes one undo step of the whole mesh and runs MeshHollow.
void RegisterMeshHollowCommands(TCommandRegistry& commands, TCommandContext& window);
