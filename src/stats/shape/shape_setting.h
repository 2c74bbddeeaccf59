#pragma once
// Shapes of the PCA viewer: the consensus of a shape model deformed by a weight per
// component (its score), the weights of the viewer's settings, and the display scale
// that fits the model into the 2D drawing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TXRPCA;
struct TLinearRegressions;

// A shape and its mirror through the consensus, point by point (z 0 for 2D models).
struct TShapePair {
  std::vector<vectord3> plus;  // (C + d) e^s
  std::vector<vectord3> minus;  // (C - d) e^-s
};

// The shape of weights w (one per component; missing ones count 0, extra ones are
// ignored): d_i = PCs[row(i)] . w and, in form space, s = PCs[0] . w, times zoom.
// Raises std::out_of_range when the model's arrays do not fit each other.
TShapePair EvaluateShape(const TXRPCA& m, const T1DRealVector& w, double zoom);

// The consensus point by point times zoom (z 0 for 2D models); needs no loadings.
std::vector<vectord3> ConsensusPoints(const TXRPCA& m, double zoom);

// The shapes of the specimens of a data table (row: centroid size, its logarithm, then the
// raw scores on the components), in row order, up to the first row that does not fit the
// model: one with more scores than the model has components, or whose shape cannot be
// evaluated.
std::vector<TShapePair> SpecimenShapes(const TXRPCA& m, const std::vector<T1DRealVector>& rows,
                                       double zoom);

// The loading of variable row on component L (0 for PC 1); 0 when the model has no such
// loading (a short or missing row of a damaged template), so that it moves nothing.
double LoadingOf(const TXRPCA& m, size_t row, size_t L);

// Component thePC (0 for PC 1) alone at v standard deviations.
T1DRealVector ComponentWeights(const TXRPCA& m, int32_t thePC, double v);

// The weights the regression of the scores on X predicts at t standard deviations of X
// from its mean; none (all 0) when the regression is not valid.
T1DRealVector RegressionWeights(const TLinearRegressions& regress, double t);

// The viewer's current setting: for thePC >= 0 every component m at its held value
// pcValues[m + 1] except thePC at pcValue (all in SD); for thePC = -1 the regression
// direction at pcValue.
T1DRealVector SettingWeights(const TXRPCA& m, int32_t thePC, double pcValue,
                             const T1DRealVector& pcValues, const TLinearRegressions& regress);

// Drawing units per model unit of the 2D view: the model displaced by +4 SD along any
// one component, 5 % larger, fits in +-1000 drawing units (1000 / 100 when nothing is
// displaced and the consensus is all 0). Every component counts, PC 1 included.
double DisplayZoom2D(const TXRPCA& m);
