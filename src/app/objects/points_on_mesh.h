#pragma once
// The current dataset's selected points placed on the reference mesh: at random, uniform
// in area, or spread evenly by repulsion. Each run is one undo step of the dataset.

class TCommandContext;
class TCommandRegistry;
class TOpenPatients;
class TTracingQuestions;

// "Distribute Points Randomly".
void DistributePointsOnMesh(TOpenPatients& open, TTracingQuestions& ask);
// "Diffuse Points Uniformly": up to 50 repulsion sweeps, damped when a sweep pushes more
// than the one before; stops when the damping passes 0.99.
void DiffusePointsOnMesh(TOpenPatients& open, TTracingQuestions& ask);

// Both commands on the current dataset.
void RegisterPointsOnMeshCommands(TCommandRegistry& commands, TCommandContext& window);
