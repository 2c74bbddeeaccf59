#pragma once
// Principal components of a data table through the eigen-decomposition of its
// cross-product matrix: fast for many rows, and the variances alone for the
// permutation rounds.

#include "framework/program/work_crew.h"
#include "framework/vector_types.h"
#include "stats/pca/symmetric_eigen.h"

// C = X^T X of the column-centred N x m table X (m x m), the row blocks summed by the
// crew's helpers (on the calling thread without a crew). Answers false when a stop was
// asked (C then incomplete).
bool CenteredCrossProduct(const T2DRealArray& X, T2DRealArray& C, TWorkCrew* crew);
