#pragma once
// One linear tetrahedral finite element of a soft body: isotropic linear elasticity over
// the tetrahedron of four particles. The stiffness is formed once from the rest shape;
// the element reads its particles' positions from the body on every call.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

class TSoftBody;

using TTetraTable = std::array<std::array<double, 4>, 4>;

class TTetraSoft {
public:
  void SetVertices(int32_t i0, int32_t i1, int32_t i2, int32_t i3) { vIdx = {i0, i1, i2, i3}; }
  // Rest edge matrix, stiffness tables, KStiffness, face normals and barycenter from the
  // particles' current positions. False, leaving everything after Xbar and XBarInv as it
  // was, when the rest volume is not positive (a flat or inverted element).
  bool InitializeRest();
  // Linear nodal forces -K u from the displacements against the saved positions pos0.
  void ComputeForcesStiffness();
  // Nonlinear nodal forces from the Green strain of the displacement gradient against the
  // rest shape, stress by Hooke's law with Emod and vPoisson, and the tractions on the
  // current faces shared by their corners; zero in the rest shape and under a rigid motion,
  // the linear forces for small displacements (tetra_green_forces.cpp).
  void ComputeForces();
  // forces := 0 (the force operations overwrite forces themselves).
  void ClearForces() { forces = {}; }
  void TransferForcesToParticles() const;
  // Appends the element's four faces, shrunk to 75 % about the centroid, as position and
  // unit-normal pairs of triangles; refreshes normv.
  void DrawOgl(TV3Array& triangles);

  TSoftBody* parent = nullptr;
  std::array<int32_t, 4> vIdx{0, 0, 0, 0};
  float Emod = 1.0f;
  float vPoisson = 0.45f;
  matrixd3x3 Xbar{};
  matrixd3x3 XBarInv{};
  std::array<vector3, 4> normv{};
  std::array<vectord3, 4> forces{};
  TTetraTable Sxx{}, Syy{}, Szz{}, Sxy{}, Sxz{}, Syz{};
  // Block [i][j], row-major 3x3: force on corner i per unit displacement of corner j.
  std::array<std::array<matrixd3x3, 4>, 4> KStiffness{};
  vectord3 barycenter{0, 0, 0};
  tagRGBTRIPLE color{};

private:
  vectord3 Corner(size_t k) const;
};

// Corners (t0, t1, t2) of the four faces, counter-clockwise seen from outside.
extern const std::array<std::array<int32_t, 3>, 4> TetraFaces;
