#pragma once
// Spin images and the alignment they give.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Vertices take part at their world positions, through theMatrix.

// The bilinearly splatted histogram [radial bin][axial bin] of the vertices about the
// axis through Position along the unit Direction: radial nodes from the axis out to
// theRad, axial nodes from -theLen/2 to +theLen/2; normalised to sum 1 (all zeros when
// no vertex falls inside).
void CalcSpinImage(const TMeshSurface& mesh, const vectord3& Position, const vectord3& Direction,
                   double theRad, double theLen, int32_t nBinsRad, int32_t nBinsLen,
                   T2DDoubleArray& Spin);

// The rigid transform (p' = p * aMoveMatrix) that moves this mesh onto aRefMesh: spin
// images about the reference centroid along the unit refDirs are matched among those of
// this mesh along 100 sphere directions and the matched pairs fitted; outlier leaves out
// the worst-fitting direction. The identity when either mesh has no vertex.
void MeshAlignBySpinImages(const TMeshSurface& mesh, const TMeshSurface& aRefMesh,
                           const TVd3Array& refDirs, TMatrix4d& aMoveMatrix, bool outlier);

// The same with the 26 directions of the 3 x 3 x 3 grid about the centre added to refDirs.
void MeshAlignBySpinImages3x3(const TMeshSurface& mesh, const TMeshSurface& aRefMesh,
                              const TVd3Array& refDirs, TMatrix4d& aMoveMatrix, bool outlier);
