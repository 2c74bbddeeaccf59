/*
 * Loads the numpy reference and builds from it the specimen table and plot source that the test
 * classes inherit.
 */
#pragma once
// The specimen table of tests/tools/stats_plot_reference.py and its numpy results.

#include <map>
#include <string>

#include "stats/plot/plot_preparation.h"
#include "stats/stats_reference.h"

struct TPlotFixture {
  std::map<std::string, T2DRealArray> ref = LoadReference("plot_reference");
  TSpecimenTable table;
  TPlotSource source;

  TPlotFixture()
  {
    table.PCScoresData = ref.at("rows");
    for (double g : ref.at("groups")[0]) table.GroupsData.push_back(static_cast<int32_t>(g));
    for (double x : ref.at("x")[0]) table.XData.push_back(static_cast<float>(x));
    table.NamesData.resize(table.Count());
    for (size_t r = 0; r < table.Count(); ++r) table.NamesData[r] = "Specimen " + std::to_string(r + 1);
    source.table = &table;
    source.variances = ref.at("variances")[0];
  }
  // The row index comes last: Ref("axes", a, 2) reads column a of row 2. An unknown key throws
  // from at().
  double Ref(const std::string& key, size_t i, size_t j = 0) const { return ref.at(key)[j][i]; }
};
