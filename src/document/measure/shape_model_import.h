#pragma once

#include <cstdint>
#include <string>

#include "framework/vector_types.h"

class TXRPCA;

// Result bits of LoadDataFromFileExtended.
constexpr int32_t kShapeImportTooFewLandmarks = 1;  // nothing was read
constexpr int32_t kShapeImportModelFailed = 2;  // the model is left invalid
constexpr int32_t kShapeImportSpecimensFailed = 4;  // the per-specimen part failed

// Reads the model of pca (consensus, variances, loadings, sample statistics and the
// space of the analysis) from the results text the shape-statistics tools export. The
// landmarks and data3D of pca must be set before. Sections are found by their English
// heading or by the heading as the user's language shows it, in any order; numbers are
// read in the number format of the first section's value (the user's regional format,
// or the same with '.' and ',' exchanged).
//
// When readFull is true, the per-specimen part is read as well: PCScoresMat gets one row
// per specimen (centroid size, its natural logarithm, then the scores), NamesAr the
// names, GroupsVec the groups and XVec the regression variable (the last two only when
// their sections exist). With readFull false the four outputs are not touched.
//
// Answers the result bits above. A file that cannot be read raises EFOpenError or
// EReadError, before the model is changed.
int32_t LoadDataFromFileExtended(TXRPCA& pca, const std::string& aFileName,
                                 T2DRealArray& PCScoresMat, T1DIntegerArray& GroupsVec,
                                 T1DStringVector& NamesAr, T1DSingleVector& XVec, bool readFull);
