#pragma once
// Joining another mesh to this one through a pair of holes that face each other.

#include <cstdint>

class TMeshSurface;

// Joins aMesh to this one: the hole of each that the other's vertices vote nearest and
// that votes back is bridged by BridgeHolesRefine after a copy of aMesh was appended. A
// hole of up to 50 vertices votes with every vertex, a longer one with 50 drawn from the
// program's generator (MeshRandom, not reseeded here). False, this mesh unchanged, when
// either has no hole or no two holes face each other; aMesh keeps its geometry (its hole
// list is detected).
bool ZipMeshRefine(TMeshSurface& mesh, TMeshSurface& aMesh);
