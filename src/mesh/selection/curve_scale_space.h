#pragma once
// Curvature scale space of a closed curve in the xy plane: the curve smoothed by a
// sampled Gaussian, its signed curvature from the kernel's derivatives, and where the
// curvature changes sign or crosses its local mean. z takes no part.

#include <cstdint>

#include "framework/vector_types.h"

class TCurveSS {
public:
  // Kernels of 2 Round(4 sigma) - 1 taps, not rescaled to sum 1. Raises
  // std::invalid_argument when sigma gives no tap (sigma <= 0.125 or not a number).
  static void ComputeGaussianDerivs(double sigma, T1DDoubleVector& gauss, T1DDoubleVector& gaussD1,
                                    T1DDoubleVector& gaussD2);
  // Cyclic correlation of x and y with the kernels (cgD1 is the negated derivative).
  // Raises std::invalid_argument, outputs untouched, when the kernel is wider than the
  // curve.
  static void ComputeCurveDerivs(const TVd3Array& aCurve, const T1DDoubleVector& gauss,
                                 const T1DDoubleVector& gaussD1, const T1DDoubleVector& gaussD2, TVd3Array& cg,
                                 TVd3Array& cgD1, TVd3Array& cgD2);
  static void ComputeCurvature(const TVd3Array& cgD1, const TVd3Array& cgD2, T1DDoubleVector& kappa);
  // Indices j where kappa[j] and kappa[j + 1] (cyclic) have strictly opposite signs.
  static void FindZeroCrossings(const T1DDoubleVector& kappa, T1DIntegerArray& zeros);
  // Appends the indices where kappa crosses its 21-sample mean, and fills normalsA with
  // the mean normal of CurveAgauss between consecutive crossings (round the whole curve
  // for a lone crossing).
  void FindConstantCrossings(const T1DDoubleVector& kappa, T1DIntegerArray& zeros);
  // mode 0: zero crossings; 1: constant crossings; others stop after the curvature.
  // Raises std::invalid_argument, nothing written, for a sigma or curve out of range.
  void Process(int32_t mode);

  double GSigma = 0;
  TVd3Array CurveA, CurveB, CurveAgauss;
  T1DDoubleVector kappaA, kappaB;
  T1DIntegerArray zeroCrossingsA;
  TVd3Array normalsA;
  T1DByteVector segmentsA;
};
