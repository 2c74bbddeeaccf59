#pragma once
// What the warping window hands the dataset routines for one sliding group: the member
// lists in group order and by sliding type, the reference and the sliding surface, the
// step fraction of a repetition and the best of several trials.

#include <cstdint>
#include <vector>

#include "document/tracing/sliding_semilandmarks.h"

class TQXPatient;
class TRadChild;
class TRadiograph;
class TXRSlidingGroup;
class TXRayType;

// The amount of the thin-plate-spline match, 0..1; 1 at start, kept for the program run
// (the warping window's slider and the movie's "TPS Warping" channel set it).
extern float WarpAmount;

// Every member of the group in group order: its index in the template's point list, its
// sliding type and its curve (null for none). Members that are not points of aTemplate
// are left out.
TSlidingArrays GroupConfiguration(const TXRSlidingGroup& group, const TXRayType& aTemplate);

// The landmark indices of the fixed members (type 0) and of all others, in group order.
void SplitFixedAffected(const TXRSlidingGroup& group, const TXRayType& aTemplate,
                        T1DIntegerArray& fixedPts, T1DIntegerArray& affectedPts);

// The fraction of the computed displacement that repetition j (from 1) of n applies under
// the step schedule of the window's "Sliding step:" list (index 0 to 6; any other 1.0).
double SlidingStepFraction(int32_t schedule, int32_t j, int32_t n);

// The record surface members slide on: choice 0 the reference object, 1 the first mesh or
// volume among the patient's records; null for any other choice or when there is none.
TRadChild* SlidingSurfaceOf(int32_t choice, TRadChild* referenceObject, const TQXPatient* patient);

// The reference of a match, a sliding step and the readouts: the reference dataset, or,
// without one, the current dataset's own template (null when the current record is a
// template or there is none).
TRadiograph* WarpReferenceOf(TRadiograph* referenceDataset, TRadiograph* current);

// The index of the smallest value, the earlier one on ties; -1 for an empty list. Values
// not below the largest finite single (and NaN) are never chosen.
int32_t BestTrial(const std::vector<float>& minima);
