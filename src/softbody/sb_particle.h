#pragma once
// One node of a soft body: a point mass with position, velocity, a force accumulator and
// a fixed/free mode. Positions and velocities are Single; every update is computed in
// Double and rounded when stored. A fixed particle (mode 1) never moves, but still
// accumulates forces.

#include <cstdint>

#include "framework/vector_types.h"

class TSBParticle {
public:
  void ClearForce() { force = {0, 0, 0}; }
  void AddForce(const vectord3& aF);
  // Semi-implicit explicit step: velocity first, then position with the half-acceleration
  // term; with resFlag the saved state is restored first.
  void Euler(double deltaT, bool resFlag);
  // Relaxation without inertia: pos += deltaT * force; mass and velocity unused, resFlag
  // has no effect.
  void QuasiStatic(double deltaT, bool resFlag);
  // pos := pos + deltaP.
  void UpdatePosition(const vectord3& deltaP);
  // pos := pos0 + deltaP (the displacement form of the implicit step).
  void UpdatePositionFromInit(const vectord3& deltaP);
  void SaveState();
  // pos := pos0, vel := vel0, accel := 0.
  void RestoreState();

  vector3 pos{0, 0, 0};
  vector3 vel{0, 0, 0};
  vector3 accel{0, 0, 0};  // cleared by RestoreState, read by nothing
  vector3 pos0{0, 0, 0};  // rest position
  vector3 vel0{0, 0, 0};
  float mass = 2.0f;
  vectord3 force{0, 0, 0};
  int32_t mode = 0;  // 0 free, 1 fixed
  vector3 attachCoord{0, 0, 0};  // attachment coordinates, left at zero
};
