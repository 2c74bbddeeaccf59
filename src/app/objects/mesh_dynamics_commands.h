#pragma once

#include <cstdint>
#include <functional>

#include "document/patient/record_link.h"
#include "framework/vector_types.h"

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// The state of the drop simulation: whether one runs, its time step (seconds), the falling
// mesh and the reference mesh it falls onto (links emptied when either is closed), the
// forces and torques handed to the step, the running indicator's angle (advanced by 15
// degrees every 40 ms) and the steps of the lift above the ground plane.
extern bool DynamicsRunning;
extern double DynamicsDeltaT;
extern TRecordLink<TMeshSurface> DynamicsMovingMesh;
extern TRecordLink<TMeshSurface> DynamicsStaticMesh;
extern TVd3Array DynamicsForces;
extern TVd3Array DynamicsTorques;
extern int32_t DynamicsSpinAngle;
extern int32_t DynamicsLiftSteps;

// "Start" of the mesh page's Dynamics group: lets the selected mesh fall under gravity onto
// the reference mesh (DynamicsMode 0) or the ground plane (1), stepping every DynamicsDeltaT
// seconds with the window's events let through between steps, until Start is pressed
// again, the mode changes, one of its meshes is closed or the window closes; the whole fall
// is then one undoable movement; no step is taken while mouseHeld() (a mouse button held on
// the 3D view). A mesh without area, or a reference mesh without a distance field, is
// refused with a console message.
void RegisterMeshDynamicsCommands(TCommandRegistry& commands, TCommandContext& window,
                                  std::function<bool()> mouseHeld);
// Ends a running simulation at its next look (the window closing).
void StopDropSimulation();
