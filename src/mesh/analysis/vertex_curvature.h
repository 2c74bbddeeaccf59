#pragma once
// Curvatures at the vertices from local fits.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// World frame, curvatures per mm (offsets divided by SceneUnitsPerMM), convex positive
// for outward normals.

// Quadratic height fit over the 2-ring: the value of mode (0 tanh(4H), 1 tanh(40K),
// 2 tanh(4 k2), 3 tanh(4 k1), 4 shape index, 5 tanh(4 curvedness), 6 tanh(4 curvedness x
// shape index), other 0) and the principal directions of k1 >= k2 in p1, p2. 0 with p1,
// p2 untouched when the 2-ring has fewer than 3 vertices or the fit is singular.
double ComputeCurvatureAtVertex(const TMeshSurface& mesh, int32_t vIdx, int32_t mode, vectord3& p1,
                                vectord3& p2);

// Cubic fit of the 2-ring's positions and normals: kmax (the larger magnitude) and kmin,
// their unit world directions, and the third derivatives of the cubic along them. False,
// outputs untouched, for fewer than 3 vertices or a singular fit.
bool ComputeCurvatureDataAtVertex(const TMeshSurface& mesh, int32_t vIdx, double& kmin,
                                  double& kmax, double& emin, double& emax, vectord3& pDirMax,
                                  vectord3& pDirMin);

// Stores into attr of every vertex (the selected ones when any are) the quantity of mode
// (-1 internal depth, 0 mean, 1 Gaussian, 2 minimum, 3 maximum, 4 shape index,
// 5 curvedness x shape index, 6 curvedness, other NaN), weighted by 1 - |pDirMin . pDir|
// when pDir is not zero, then transformed (1 tanh(a p), 2 |a|, 3 tanh(|a| p)). Shares
// the vertices over every core; aGauge (may be null) goes to 32. False, nothing
// changed, when the run under way was stopped.
bool ComputeCurvatureAdjacentNormalCubic(TMeshSurface& mesh, int32_t mode, const vectord3& pDir,
                                         TProgressGauge* aGauge, int32_t transformFunc,
                                         double transformParam);
