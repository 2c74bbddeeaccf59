#pragma once
// Specimen tables and a shape model made from the numpy references of
// tests/tools/stats_shape_reference.py.

#include <map>
#include <string>

#include "document/measure/shape_model.h"
#include "stats/shape/specimen_table.h"
#include "stats/stats_reference.h"

inline TSpecimenTable SpecimenTableOf(const std::map<std::string, T2DRealArray>& ref)
{
  TSpecimenTable t;
  t.PCScoresData = ref.at("rows");
  for (size_t i = 0; i < t.PCScoresData.size(); ++i) {
    t.GroupsData.push_back(static_cast<int32_t>(ref.at("groups")[0][i]));
    t.XData.push_back(static_cast<float>(ref.at("x")[0][i]));
    t.NamesData.push_back("S" + std::to_string(i + 1));
  }
  return t;
}

// The 2D shape-space model of the permutation reference.
inline void ShapeModelOf(const std::map<std::string, T2DRealArray>& ref, TXRPCA& pca)
{
  pca.Consensus = ref.at("consensus")[0];
  pca.PCs = ref.at("loadings");
  pca.Variances = ref.at("variances")[0];
  pca.data3D = false;
  pca.formSpace = false;
}
