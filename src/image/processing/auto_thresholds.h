#pragma once

#include <cstdint>

#include "framework/vector_types.h"

// Thresholds chosen from a histogram (index = level or bin, value = count). A threshold
// names the last level of the lower class. The single-threshold routines and
// MaxEntropyThresholds2 need at least one non-zero count; for an all-zero histogram they
// return their first candidate (0, or lo for MaxEntropyThreshold).

// Kapur's maximum entropy over the 256 levels 0..255 (fewer entries count as zeros).
int32_t MaxEntropyThreshold256(const T1DIntegerArray& histogram);
// Yen's maximum correlation over the 256 levels 0..255.
int32_t YenThreshold(const T1DIntegerArray& histogram);
// Otsu's between-class variance, any length.
int32_t OtsuThresholdSingle(const T1DIntegerArray& histogram);
// Maximum entropy between lo and hi (lo <= hi): counts below lo join lo and those above hi
// join hi. Returns a level in lo..hi.
int32_t MaxEntropyThreshold(const T1DIntegerArray& histogram, int32_t lo, int32_t hi);
// Two thresholds t1 < t2 splitting the occupied range into three classes of maximum total
// entropy; both the first occupied level when no split leaves three non-empty classes.
// Time grows with the square of the occupied range.
void MaxEntropyThresholds2(const T1DIntegerArray& histogram, int32_t& t1, int32_t& t2);
// Multi-level Otsu for 2..5 classes (Liao, Chen and Chung's look-up tables) after merging
// the bins into at most 512 (input bins past the last whole merged bin are dropped). The
// two end bins, which gather the values beyond a window, are replaced by their
// neighbours; bin 0 joins no class and a single-bin class scores 0. thresholds gets
// classes - 1 entries in ascending order (input bin numbers), all 0 for another class
// count, an empty histogram or no split that scores above 0.
void OtsuThresholds(const T1DIntegerArray& histogram, int32_t classes, T1DIntegerArray& thresholds);
