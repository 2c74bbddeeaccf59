#pragma once
// The impulse-based rigid-body step of a mesh falling under gravity onto a coordinate
// plane: the vertices below the plane where coordinate thePlane (0 to 2) is 0 are the
// contacts, gravity (GravityAcceleration along -thePlane) the only force, and the
// velocities are not damped. Writes theMatrix (rotation and translation only), velocity,
// omega, rotationQ, pose and the step's contacts into Impulses; nothing for a bounding
// box without extent. The mass properties must be current (CalcDynamicsVariables).

#include <cstdint>

class TMeshSurface;

void DropOnPlane(TMeshSurface& mesh, int32_t thePlane, double DeltaT);
