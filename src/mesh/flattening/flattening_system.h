#pragma once
// The discrete quantities of a disk-like mesh that boundary first flattening works on:
// the angle at every triangle corner, a numbering that puts the interior vertices first
// and the boundary vertices after them in boundary order, the angle defects of the
// interior, the exterior angles and edge lengths along the boundary, and the cotangent
// Laplacian (plus a small diagonal shift that makes it positive definite).

#include <cstdint>
#include <memory>

#include "framework/vector_types.h"
#include "math/sparse/sparse_matrix_spd.h"

class TMeshSurface;

// Angle of the triangle of half-edge h at the corner opposite h (at the vertex of
// next(h)), in radians; 0 when one of the two sides meeting there has length 0.
double FlatteningCornerAngle(const TMeshSurface& mesh, const TVd3Array& positions, int32_t h);

struct TFlatteningSystem {
  int32_t nI = 0;  // interior vertices: indices 0 .. nI-1, in vertex order
  int32_t nB = 0;  // boundary vertices: index nI + j for boundary vertex j
  T1DIntegerArray index;  // row of each vertex; -1 for a vertex no triangle uses
  T1DIntegerArray boundaryVertex;  // vertex of boundary index j
  T1DDoubleVector alpha;  // corner angle of each half-edge
  T1DDoubleVector K;  // angle defect of each interior vertex, by interior index
  T1DDoubleVector k;  // exterior angle of each boundary vertex
  T1DDoubleVector l;  // length of boundary edge j (from boundary vertex j+1 to j)
  std::unique_ptr<TSparseMatrixSPD> A;  // order nI + nB
};

// Builds the system of a mesh with one boundary loop, given as its open half-edges in
// walking order (GetEdgesOfLargestBoundary): boundary vertex j is the head of
// boundaryEdges[n-1-j], so the numbering walks the loop against its half-edges.
// positions holds one point per vertex. goOn is asked between the stages; false when it
// answered false.
bool BuildFlatteningSystem(const TMeshSurface& mesh, const TVd3Array& positions,
                           const T1DIntegerArray& boundaryEdges, TFlatteningSystem& system,
                           bool (*goOn)() = nullptr);
