#pragma once
// Preparation of the scatter plot: the extent of each axis, one scale that fits the plot
// into a cube of about 1000 plot units centred on the origin, tick steps of 1, 2 or 5
// times a power of ten with their decimals, the size range of form-space models and the
// mean and spread of every visible group. Drawing, picking and the exports read the
// result; it is made again only when something it depends on changes.
//
// A data value v of axis a maps to plot coordinates as v / axisUnit[a] * scale -
// axisOffset[a]; a value u in axis units as u * scale - axisOffset[a].

#include <array>
#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "stats/plot/plot_settings.h"

// What the plot reads of the shape model and the viewer.
struct TPlotSource {
  TSpecimenTable* table = nullptr;
  std::array<int32_t, 3> axes{2, 3, 4};  // table columns on X, Y, Z
  std::vector<double> variances;  // one per component
  bool formSpace = false;
  std::vector<double> sizeLoadings;  // form space: the loadings of ln(CS) per component
};

struct TPlotLayout {
  std::array<double, 3> dataMin{}, dataMax{}, axisUnit{1, 1, 1}, range{};
  std::array<int32_t, 3> tickCount{};
  double scale = 1;
  std::array<double, 3> tickStep{1, 1, 1}, axisMin{}, axisMax{}, axisOffset{};
  std::array<int32_t, 3> decimals{};
  double sizeMin = 0, sizeMax = 0, sizeMean = 0;
  TPerGroup<int32_t> groupCount{};
  TPerGroup<vector3> groupMean{};
  TPerGroup<vector3> groupSpread{};

  double Map(int32_t a, double v) const { return v / axisUnit[a] * scale - axisOffset[a]; }
  double MapUnits(int32_t a, double u) const { return u * scale - axisOffset[a]; }
  vector3 PlotPoint(const std::vector<double>& row, const std::array<int32_t, 3>& axes) const;
};

// Makes out from the source: false, with out as it was, when there is nothing to plot (no
// components, no rows unless all three axes are components, an axis outside the rows,
// all ranges below 1e-12). Gives the table's groups and X values its length.
//
// Two mends of the older behaviour: the size range starts from the first value (not
// from 0), so it is right when every ln(CS) is negative; groups are counted as visible
// at the time of the call, and the caller prepares again when visibility changes.
bool PreparePlot(const TPlotSource& source, const TPlotSettings& settings, TPlotLayout& out);

// Tick values of an axis: from axisMin in steps of tickStep while below axisMax + step/2,
// at least one.
std::vector<double> PlotTicks(const TPlotLayout& layout, int32_t axis);

// Points of a group's regression curve in data units per axis at X values t: a segment
// for linear (kind 1), 51 points from tmin to tmax for quadratic and cubic, so the curve
// reaches the group's largest X value. Empty for kind 0 or tmin > tmax.
std::vector<double> PlotRegressionSamples(int32_t kind, double tmin, double tmax);
