#pragma once
// New specimens and configurations from the groups of a specimen table: a group's mean
// row, two group means pushed apart along the scores, and the consensus of a group's
// rebuilt forms.

#include <cstddef>
#include <cstdint>
#include <string>

#include "stats/shape/specimen_table.h"

class TXRPCA;

// Appends the mean row of group g as "Consensus of Group %d": the mean centroid size,
// its logarithm and the mean scores of PC 1 to PC P - 2, where P is the model's number of
// components (NumOfPCs); the scores of the last two PCs (without variance in a superimposed
// sample) stay 0. Answers "" or the message for the user (empty table, empty group) with the
// table untouched. On success XMin and XMax are 0 and PlotDataChanged is set; the caller
// recomputes the regressions.
std::string AddSpecimenFromAverage(TSpecimenTable& table, int32_t g, size_t P);

// Appends the means of g1 ("Super g1 vs. g2") and g2 ("Super g2 vs. g1"), as above, with
// their difference on PC 1 to PC P - 4 made factor times as large about its midpoint;
// sizes and the later scores stay the plain means. Same answers as above, and a refusal
// of equal groups before anything else.
std::string AddSpecimensExaggerate(TSpecimenTable& table, int32_t g1, int32_t g2, double factor,
                                   size_t P);

// The consensus of group g's forms rebuilt from consensus and scores (sizes from
// ln(CS)): generalized Procrustes passes of centring, scaling, rotation onto the mean and
// averaging, until the mean moves by less than 1e-12 or after ten passes. Answers the
// mean row: ln(centroid size) averaged over the members in column 0, the unit-size
// coordinates after it. Empty when the group has no specimen.
T1DRealVector GroupConsensus(const TSpecimenTable& table, const TXRPCA& pca, int32_t g);
