#pragma once
// One impulse-based rigid-body step.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// One impulse-based step of DeltaT seconds of the mesh as a rigid body against the
// voxel map of StaticMesh (current, see CreateStaticVoxelmap) or, when it is null, the
// plane where the DynamicsPlane coordinate is 0; forces and torques are world vectors,
// summed. Writes theMatrix (rotation and translation only), velocity, omega, rotationQ
// and the step's contacts into Impulses. Nothing for a bounding box without extent
// (solid/rigid_body_step.cpp).
void SolveDynamicV1(TMeshSurface& mesh, const TMeshSurface* StaticMesh, const TVd3Array& ExtForces,
                    const TVd3Array& ExtTorques, double DeltaT);
