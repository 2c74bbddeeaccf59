#pragma once
// The step frame shared by the drop and disk flatteners: at most FlatteningSteps steps,
// each ending with the dependents updated, a redraw and a progress step, then the
// question whether to go on. Their random draws come from the program-wide generator
// (MeshRandom, MeshRandomReal), taken as found and never reseeded.

#include <cstdint>

class TMeshSurface;
class TProgressGauge;

constexpr int32_t FlatteningSteps = 10000;

// Sets up the bar: position 0, maximum FlatteningSteps.
void StartFlatteningSteps(TProgressGauge* gauge);
// Ends step number step (from 0); false when the run is to stop.
bool EndFlatteningStep(TMeshSurface& mesh, TProgressGauge* gauge, int32_t step);
