#pragma once
// Ordinary Procrustes superimposition of landmark configurations and least-squares
// rigid alignment of corresponding 3D points.

#include <cstdint>

#include "framework/vector_types.h"

// Option bits of ProcrustesFit.
constexpr int32_t kProcrustesMoveToReference = 1;  // B ends around A's original centroid
constexpr int32_t kProcrustesKeepReferenceSize = 2;  // A keeps its size, B is scaled to it
constexpr int32_t kProcrustesNoScaling = 4;  // B is not scaled at all
constexpr int32_t kProcrustesRestoreReference = 8;  // A is moved back to its centroid

// Fits configuration B onto the reference A (both n x k, k = 2 or 3, corresponding
// rows; both changed in place). A and B are centred; sizeA and sizeB receive their
// centroid sizes. When either size is 0 the routine stops there (A and B centred,
// R untouched). Otherwise A is scaled to unit size (unless option 2) and B by its
// divisor (unless option 4), B is rotated by the best proper rotation R (never a
// reflection; flat 3D configurations stay in their plane), and options 1 and 8 add
// A's original centroid back. R becomes 5 x 3: the k x k rotation in rows 0..k-1
// (applied as b*R, zeros elsewhere), B's centroid in row 3 and A's in row 4.
// Mismatched row counts, rows shorter than k or k outside 2..3 throw std::out_of_range;
// n = 0 gives sizes 0.
void ProcrustesFit(T2DRealArray& A, T2DRealArray& B, T2DRealArray& R, double& sizeA, double& sizeB,
                   int32_t options);

// The best proper rotation R (k x k, k = 2 or 3, applied as b*R) of a centred
// configuration B onto a centred reference A, from their cross-product matrix
// C = A^T B (C[a][b] = sum over the points of a's coordinate a times b's coordinate b):
// R = V D U^T from C = U diag(w) V^T, a reflection replaced as ProcrustesFit describes.
// Any positive factor on C gives the same R. Other sizes throw std::out_of_range.
T2DRealArray ProcrustesRotation(T2DRealArray C);

// Determinant of a 3-row matrix (rule of Sarrus on its leading 3x3 block), otherwise
// of the leading 2x2 block. Throws std::out_of_range when that block is missing.
double RealMatrixDeterminant(const T2DRealArray& M);

// Replaces the k x k matrix M (k <= 4) by a nearby orthogonal matrix: six Newton steps
// X <- (X + X^-T)/2 towards the orthogonal polar factor, without a convergence test.
void RealMatrixOrthonormalize(T2DRealArray& M);

// Multiplies X by size(reference)/size(X), centroid sizes taken about each one's own
// centroid. The scaling is about the origin, so X should be centred. X of size 0
// gives infinities or NaN.
void ScaleToCentroidSize(const T2DRealArray& reference, T2DRealArray& X);

// Least-squares rigid transform (Kabsch) with Q[i]*M ~ P[i]: rotation in rows 0..2,
// translation in row 3. Reflections are replaced by the best proper rotation. Empty
// lists give the identity; lists of different length throw std::out_of_range.
// Coordinates of any finite magnitude work: offsets are scaled before their products.
void RigidAlignPoints(const TVd3Array& P, const TVd3Array& Q, TMatrix4d& M);
// The same transform from the pairs' centroids cP and cQ and their cross-covariance
// h[a][b], the sum of (P[i] - cP)[a] * (Q[i] - cQ)[b], given with any positive factor.
void RigidAlignFromCovariance(const double (&h)[3][3], const vectord3& cP, const vectord3& cQ, TMatrix4d& M);
