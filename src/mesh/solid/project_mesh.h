#pragma once
// Projecting a mesh's vertices onto another surface.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;
struct TLongProcessStruct;

// Moves every vertex onto the closest point of the surface of the mesh aStruct.obj
// points to, found in world coordinates and stored in this mesh's frame
// (solid/project_mesh.cpp); marks the mesh modified, resets its bounding and clip box.
// Normals are left as they were. Nothing for no target or this mesh itself. Refused
// (rtFatal) with the mesh unchanged: a target without triangles (EC_NoMeshData), a stop
// (EC_UserCancelled), no memory (EC_NoMemory).
void ProjectMesh(TMeshSurface& mesh, TLongProcessStruct& aStruct);

// ProjectMesh with plain arguments: onto sourceMesh, the bar aGauge (may be null).
void ProjectMeshOld(TMeshSurface& mesh, const TMeshSurface& sourceMesh, TProgressGauge* aGauge);
