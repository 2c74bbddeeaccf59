#pragma once
// Distances from one mesh's vertices to another mesh.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// Distances in millimetres from every vertex (with sourceSelection the corners of the
// active selection group's triangles, when it holds any) to theTarget's surface, one
// entry per vertex, MissingDistance where none (see SurfaceDistance), measured over
// every core on copies of both meshes. Asks LongProcessStep (aGauge 0..100) between
// looks; stopped, it answers -1 and leaves distancesAr as it was. Otherwise the number
// of distances recorded (mesh_distances.cpp).
int32_t Mesh2MeshDistance(const TMeshSurface& mesh, const TMeshSurface& theTarget,
                          bool sourceSelection, bool excludeOverhang, bool absoluteValues,
                          TProgressGauge* aGauge, T1DSingleVector& distancesAr);

// The world distance in millimetres from each vertex (each selected one with
// sourceSelection) to the same vertex of theTarget, compact in vertex order; nothing
// happens when the vertex counts differ.
void Mesh2MeshDistanceByVertexIdx(const TMeshSurface& mesh, const TMeshSurface& theTarget,
                                  bool sourceSelection, T1DSingleVector& distancesAr);
