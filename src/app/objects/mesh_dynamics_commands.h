#pragma once

#include <cstdint>
#include <functional>

#include "app/state/running_simulation.h"
#include "document/patient/record_link.h"
#include "framework/vector_types.h"

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// The state of the drop simulation (whether it runs and its indicator's angle are in
// app/state/running_simulation.h): its time step (seconds), the falling mesh and the
// reference mesh it falls onto (links emptied when either is closed), the forces and torques
// handed to the step and the steps of the lift above the ground plane.
extern double DynamicsDeltaT;
extern TRecordLink<TMeshSurface> DynamicsMovingMesh;
extern TRecordLink<TMeshSurface> DynamicsStaticMesh;
extern TVd3Array DynamicsForces;
extern TVd3Array DynamicsTorques;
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
