#pragma once
// Principal components of a superimposed dataset table, the variance of every
// component and the Procrustes distances of the datasets to the consensus.

#include <cstdint>

#include "stats/batch/dataset_table.h"

enum class TShapeSpace { Shape = 0, Form = 1 };  // Form adds ln(centroid size) first

// Columns of TShapePCA::VarianceTable.
enum TVarianceColumn { vcVariance, vcPercent, vcBrokenStick, vcAverageRandom, vcPValue };

struct TShapePCA {
  TShapeSpace space = TShapeSpace::Shape;
  T2DRealArray data;  // N x m: the variables of the datasets
  T2DRealArray scores;  // N x m: row = dataset, column = component
  T2DRealArray loadings;  // m x m: row = variable, column = component
  T2DRealArray VarianceTable;  // m x 5 (TVarianceColumn)
  int32_t PCCount = 0;  // components reported: min(N, m)
  double SumProcDistances = 0;
  double SumSqProcDistances = 0;
  double MeanLnCentroidSize = 0;
  int32_t PermutationsDone = 0;
  bool criteriaDone = false;

  int32_t Variables() const { return static_cast<int32_t>(loadings.size()); }
};

// Variable j of table row r: in shape space coordinate j, in form space ln(centroid
// size) for j = 0 and coordinate j - 1 after it.
double TableVariable(const TDatasetTable& table, size_t r, int32_t j, TShapeSpace space);

// Computes the components, variances (sum of squared scores over N - 1), percentages
// and distances of the superimposed table. Needs at least two datasets. False when a
// stop was asked (the result is then incomplete); raises EEigenFailure with the reason
// when the decomposition fails. Small tables run on the calling thread, larger ones on
// all cores.
bool ComputeShapePCA(const TDatasetTable& table, TShapeSpace space, TShapePCA& pca);
