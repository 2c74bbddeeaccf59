#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "framework/vector_types.h"

class TRawImage;

// Mutual information (natural logarithm) of two byte vectors of equal length, each value
// quantised to 64 levels; 0 for empty vectors.
double MutualInformation(const T1DByteVector& a, const T1DByteVector& b);

// Cuts the list to round(size * percentage / 100) entries (halves to even) after size
// random exchanges; lists of 100 or fewer entries and 100 percent stay whole.
void SubsampleCoords(TV2WordArray& coords, int32_t percentage, std::mt19937& random);

// Mean column and row of the coordinates.
vectord2 CoordsCentre(const TV2WordArray& coords);

// Mutual information between the moving image's values a at the sample pixels and the
// fixed image sampled where a candidate pose (pixels of the moving image to world) puts
// them, by method 0 nearest, 1 bilinear, 2 jittered nearest.
double PoseMutualInformation(const TRawImage& fixed, const TV2WordArray& samples,
                             const T1DByteVector& a, const TMatrix4d& pose, int32_t method);

// Pattern search over x and y translation (pixels of the moving image, step 20) and
// rotation about the centre (degrees, step 2): each sweep tries the 3^k neighbours of the
// enabled axes and takes the best strict improvement, else halves both steps; it ends when
// the translation step is below 0.001, after 1001 sweeps, or when a hook says stop.
struct TAlignSearch {
  bool adjustX = true;
  bool adjustY = true;
  bool adjustR = true;
  vectord2 centre{0, 0};  // pixels of the moving image
  // Mutual information of a candidate pose.
  std::function<double(const TMatrix4d& pose)> evaluate;
  // Before every candidate and after every sweep: false stops the search.
  std::function<bool()> keepRunning;
  // After each candidate: its number in the sweep, candidates per sweep, its value.
  std::function<void(int32_t j, int32_t k, double value)> candidateDone;
  // After each sweep: the pose and the best value so far.
  std::function<void(const TMatrix4d& pose, double best)> sweepDone;

  // From pose with value best; answers the best pose found, best updated.
  TMatrix4d Run(const TMatrix4d& pose, double& best, int32_t* sweeps = nullptr) const;
};
