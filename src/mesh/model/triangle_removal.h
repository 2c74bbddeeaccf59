#pragma once
// Removing triangles from a mesh in place, for work that removes in several steps and
// brings the mesh's dependents (bounds, clip, dynamics) up to date once at its end.

#include <vector>

#include "mesh/model/mesh_surface.h"

// What TMeshSurface::DeleteTriangles does, short of updating the dependents: removes the
// triangles whose flag is set, the vertices left without triangles, keeps the order of the
// rest and opens the twins that led to removed triangles. An edge that loses a half-edge
// while one of its others is marked TwinNonManifold is paired again on what stays, as
// Consolidate pairs it (two become twins, one is open). False, the mesh unchanged, when
// the flags are fewer than the triangles or memory runs out; true otherwise.
bool RemoveTriangles(TMeshSurface& mesh, const std::vector<bool>& toBeDeleted);
