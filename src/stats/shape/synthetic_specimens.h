#pragma once
// Specimens and shapes made from a shape model: random specimens drawn from its
// principal components, the coordinates of a table row, and the shapes at a position
// in PC space with its opposite.

#include <array>
#include <cstdint>
#include <string>

#include "stats/shape/regressions.h"
#include "stats/shape/specimen_table.h"

class TXRPCA;
struct TFormatSettings;

// Specimen number i (from 1) zero-padded to the digits of count ("001" .. "250").
std::string SpecimenNumber(size_t i, size_t count);

// Replaces the table by count random specimens (1..100000): the sample's consensus size,
// scores on every PC drawn from normal distributions of the PCs' variances (Box-Muller,
// cosine branch), groups and X 0, names numbered. False, table untouched, for a count
// out of range or a model without PCs.
bool FillRandom(TSpecimenTable& table, const TXRPCA& pca, int32_t count, uint32_t seed);

// The coordinates of score row (CS, ln(CS), scores) rebuilt from the model, in dataset
// units (tenths of a millimetre): (consensus + loadings * scores) * exp(ln(CS) + the
// scores' ln(CS) component in form space) * 10; point by point.
T1DRealVector SpecimenCoordinates(const TXRPCA& pca, const T1DRealVector& scoreRow);

// The shapes at a position in PC space, its reflection through the consensus and the
// consensus, point by point in dataset units.
struct TPCValueShapes {
  T1DRealVector MinusShape, ConsensusShape, PlusShape;
};

// pcItem: item of the PC list (0 "Regression X", k PC k); PCValue in standard deviations
// of that PC (of X for "Regression X"), PCValues[k] the values held for PC k; size in
// millimetres. "Regression X" without valid lines gives three consensus shapes.
TPCValueShapes PCValueShapes(const TXRPCA& pca, int32_t pcItem, double PCValue,
                             const T1DRealVector& PCValues, const TLinearRegressions& lines,
                             double size);

// The comments of the three datasets made from PCValueShapes (opposite, consensus,
// setting): "X set at %.1f" for "Regression X", else the chosen PC's value followed by
// the values held for PC 1..5 (in the opposite one the chosen PC's own entry negated).
std::array<std::string, 3> PCValueComments(int32_t pcItem, double PCValue, const T1DRealVector& PCValues,
                                           const TFormatSettings& settings);
