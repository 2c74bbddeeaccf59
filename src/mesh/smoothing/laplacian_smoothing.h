#pragma once
// Smoothing and fairing. The long ones take their parameters from the block, compute on copies and
// change the mesh only when they ran to the end: Stop (LongProcessStep) or a refused input leave
// it exactly as it was, with returnType rtFatal and errorCode EC_UserCancelled (stopped),
// EC_InvalidBoundary (edges of three or more triangles) or EC_NoMeshData (nothing to work on). The
// fairing and the border smoothing keep the corners of zero-area triangles where they are and move
// the rest. None recomputes vertex normals.

#include <cstdint>

class TMeshSurface;
struct TLongProcessStruct;

// Uniform Laplacian smoothing: int1 passes of every vertex towards the mean of its one-ring, all
// at once per pass, with steps 0.9 single1 and -single1 in turn (bool2: always 0.9 single1, which
// shrinks); bool1 keeps vertices on open edges, bool3 moves only vertices with a triangle in
// ActiveSelection when it holds any. Taubin's lambda|mu smoothing (1995). On every core.
void SmoothMesh(TMeshSurface& mesh, TLongProcessStruct& aStruct);

// The same step, single1 every pass, taken only along each vertex's stored normal
// (a vertex with a zero normal stays); bool2 is not read.
void SmoothMeshAlongNormals(TMeshSurface& mesh, TLongProcessStruct& aStruct);
