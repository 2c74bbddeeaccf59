#pragma once
// Eigen-decomposition of a symmetric matrix: Householder reduction to tridiagonal form,
// then implicit-shift QL sweeps.

#include <stdexcept>
#include <string>

#include "framework/vector_types.h"

// How a decomposition ended, as Eigen's ComputationInfo tells it.
enum class TEigenInfo {
  Success,
  NoConvergence,  // a value's sweeps did not converge
  InvalidInput,  // the matrix holds a NaN or an infinity
};

// Eigenvalues of the symmetric matrix C ordered by
// magnitude, largest first, each given as its magnitude: for a positive semi-definite
// matrix these are its eigenvalues, and also its singular values. When vectors is not
// null it receives the unit eigenvectors as columns in the same order, each signed so
// that its largest entry in magnitude is positive. The matrix is worked on at a power of
// two near its largest entry, so entries near the ends of the range of numbers neither
// overflow nor underflow. A value whose sweeps have not converged after maxSweeps keeps
// what the last one left, and the answer says so; for InvalidInput the values are all 0.
[[nodiscard]] TEigenInfo SymmetricEigen(const T2DRealArray& C, T1DRealVector& values,
                                        T2DRealArray* vectors, int maxSweeps = 60);

// Raised by RequireEigenSuccess.
class EEigenFailure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raises EEigenFailure "<what> could not be computed: <reason>." unless info is Success.
void RequireEigenSuccess(TEigenInfo info, const std::string& what);
