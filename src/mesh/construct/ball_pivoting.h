#pragma once
// Ball pivoting over a mesh's vertices.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Ball pivoting (construct/ball_pivoting.cpp): a surface over the vertices whose
// triangles each have an empty ball of radius single1 (0: ten times the mean edge) on
// their side (bool1: front, else back), grown from the kept mesh triangles or one seed
// triangle over the front of open edges. The soup, three points per triangle facing the
// side's normals, goes to vd3 when the run ends or is stopped (LongProcessGoOn);
// vd3 stays as passed for a radius below the mean edge, fewer than 4 vertices or no
// seed. The mesh is not changed. MeshAwareBallPivot tests kept triangles with their
// face normal and puts no edge between two border vertices of the mesh back on the
// front; BallPivot tests them with the vertex normals.
void MeshAwareBallPivot(TMeshSurface& mesh, TLongProcessStruct& aStruct);
void BallPivot(TMeshSurface& mesh, TLongProcessStruct& aStruct);

// BallPivot on the front side, then the vertices the result left unused move to the
// centroid of their one-ring in up to 500 sweeps (this changes the mesh).
void BallPivotSmooth(TMeshSurface& mesh, TLongProcessStruct& aStruct);
