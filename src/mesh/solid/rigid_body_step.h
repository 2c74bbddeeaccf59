#pragma once
// The impulse-based rigid-body step of a mesh: against a static mesh's voxel map or the
// ground plane (SolveDynamicV1), or falling under gravity alone onto a coordinate plane
// (DropOnPlane).

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// One impulse-based step of DeltaT seconds of the mesh as a rigid body against the
// voxel map of StaticMesh (current, see CreateStaticVoxelmap) or, when it is null, the
// plane where the DynamicsPlane coordinate is 0; forces and torques are world vectors,
// summed. Writes theMatrix (rotation and translation only), velocity, omega, rotationQ
// and the step's contacts into Impulses. Nothing for a bounding box without extent.
void SolveDynamicV1(TMeshSurface& mesh, const TMeshSurface* StaticMesh, const TVd3Array& ExtForces,
                    const TVd3Array& ExtTorques, double DeltaT);

// The same step falling under gravity onto a coordinate plane: the vertices below the
// plane where coordinate thePlane (0 to 2) is 0 are the contacts, gravity
// (GravityAcceleration along -thePlane) the only force, and the velocities are not
// damped. Writes theMatrix (rotation and translation only), velocity, omega, rotationQ,
// pose and the step's contacts into Impulses; nothing for a bounding box without extent.
// The mass properties must be current (CalcDynamicsVariables).
void DropOnPlane(TMeshSurface& mesh, int32_t thePlane, double DeltaT);
