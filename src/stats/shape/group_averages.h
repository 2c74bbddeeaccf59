#pragma once
// New specimens and configurations from the groups of a specimen table: a group's mean
// row, two group means pushed apart along the scores, and the consensus of a group's
// rebuilt forms.

#include <cstdint>
#include <string>

#include "stats/shape/specimen_table.h"

class TXRPCA;

// Appends the mean row of group g (mean centroid size, its logarithm, mean scores) as
// "Consensus of Group %d". Answers "" or the message for the user (empty table, empty
// group) with the table untouched. On success XMin and XMax are 0 and PlotDataChanged
// is set; the caller recomputes the regressions.
std::string AddSpecimenFromAverage(TSpecimenTable& table, int32_t g);

// Appends the means of g1 ("Super g1 vs. g2") and g2 ("Super g2 vs. g1") with their
// score difference made factor times as large about its midpoint. Same answers as above,
// and a refusal of equal groups before anything else.
std::string AddSpecimensExaggerate(TSpecimenTable& table, int32_t g1, int32_t g2, double factor);

// The consensus of group g's forms rebuilt from consensus and scores (sizes from
// ln(CS)): generalized Procrustes passes of centring, scaling, rotation onto the mean and
// averaging, until the mean moves by less than 1e-12 or after ten passes. Answers the
// mean row: ln(centroid size) averaged over the members in column 0, the unit-size
// coordinates after it. Empty when the group has no specimen.
T1DRealVector GroupConsensus(const TSpecimenTable& table, const TXRPCA& pca, int32_t g);
