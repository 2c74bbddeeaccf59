#pragma once
// Two walks along a ridge of the surface that score the points of each cross-section on
// the triangle they fall in: by the mean curvature of its corners (WalkOnEdge) or by the
// vertex attribute (WalkAlongCrest). Positions, headings and lengths are world.

#include "framework/vector_types.h"

class TMeshSurface;

struct TCrestWalkOptions {
  double stepSize = 0;  // length of each step ahead
  double distLateral = 0;  // how far each cross-section reaches either side of its point
  double scoreMin = -1, scoreMax = 1;  // the walk ends at a best score outside this window
  double distMax = 0;  // walked length at which the walk ends; <= 0: no limit
};

// Up to 99 steps from startPos, heading startDir (taken as given for the first step):
// each step goes stepSize ahead onto the surface, cuts it with the plane across the
// heading (within distLateral), moves every section point onto its closest surface point
// and steps onto the one of the highest score (the first of equal scores). The walk ends,
// without the failing point, when that score leaves [scoreMin, scoreMax], the walked
// length passes distMax, the section is empty or a step does not move. walk starts with
// startPos. The mesh is not changed.
//
// WalkOnEdge scores a point by its barycentric weights on the corners' tanh(4 mean
// curvature) (ComputeCurvatureAtVertex, mode 0), a corner of weight below 1e-5 not
// evaluated; WalkAlongCrest by the weights on tanh(2 attr), a NaN attribute counting 0.
// The weights are those of the point in its triangle in space.
void WalkOnEdge(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                const TCrestWalkOptions& options, TVd3Array& walk);
void WalkAlongCrest(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                    const TCrestWalkOptions& options, TVd3Array& walk);
