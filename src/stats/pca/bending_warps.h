#pragma once
// Bending energy of the consensus, its principal warps and the partial warp scores of
// the datasets.

#include <cstdint>

#include "stats/batch/dataset_table.h"

struct TBendingWarps {
  T2DRealArray InverseSplineMatrix;  // (n+d+1) square; its top-left n x n block is the
                                     // bending energy matrix; empty when not computable
  T1DRealVector BendingEigenvalues;  // n, in descending order of magnitude
  T2DRealArray PrincipalWarps;  // (n+d+1) x n: column k the eigenvector of eigenvalue k
                                // over the landmarks, zero over the affine rows
  // Per coordinate c (2 or 3), N x (n - d - 1): the scores on the warps with non-zero
  // eigenvalue, largest first, divided by sqrt(N).
  std::vector<T2DRealArray> PartialWarpScores;

  bool Valid() const { return !InverseSplineMatrix.empty(); }
};

// The bending energy matrix of the consensus (row 0) with its eigen-decomposition; with
// scores also the partial warp scores of the datasets. Leaves warps invalid (no
// message) when two consensus points coincide.
void ComputeBendingWarps(const TDatasetTable& table, bool scores, TBendingWarps& warps);
