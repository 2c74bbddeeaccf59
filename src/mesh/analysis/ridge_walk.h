#pragma once
// Walks along ridges and crests.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Positions, headings and lengths are in world coordinates.

// One step of stepSize along startDir onto the point of the largest maximum curvature on
// the cross-section (within distLateral), with the principal directions there (pDir1
// the minimum-curvature one, turned forward) and both curvatures. Draws the section and
// a tick along pDir1 as isolines. False, outputs untouched, when the cross-section is
// empty.
bool StepAlongCrest(TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                    double stepSize, double distLateral, vectord3& newPos, vectord3& pDir1,
                    vectord3& pDir2, double& curvMin, double& curvMax);

// Up to 99 steps, each onto the cross-section point of the highest score tanh(2 attr)
// (NaN counting 0), while the score stays within [curvMin, curvMax] and the walked
// length within distMax (<= 0: no limit). walk starts with startPos; the last
// cross-section is left shown as the isolines.
void WalkUntilCurvature(TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                        double stepSize, double distLateral, double curvMin, double curvMax,
                        double distMax, TVd3Array& walk);
