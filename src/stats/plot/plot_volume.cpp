/*
 * Turns the plotted specimens into a grid of bytes and saves it. BuildPlotVolume checks the table,
 * sizes the grid from the ranges of the three chosen columns, then visits every row for each voxel
 * to average XData. The grid grows in a local and is moved to the caller at the end, so an early
 * return leaves out untouched. WritePlotVolume copies a built grid into a TAnalyze.
 */
#include "stats/plot/plot_volume.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "framework/program/long_process.h"
#include "stats/shape/specimen_table.h"
#include "volume/io/analyze_file.h"

std::string PlotVolumeMessage(TPlotVolumeResult result)
{
  switch (result) {
    case TPlotVolumeResult::NoData: return "No data are loaded";
    case TPlotVolumeResult::EqualX: return "Invalid values of the X parameter";
    case TPlotVolumeResult::WriteFailed: return "Error, could not save volume";
    default: return {};
  }
}

TPlotVolumeResult BuildPlotVolume(TSpecimenTable& table, const std::array<int32_t, 3>& axes,
                                  TPlotVolume& out, TProgressGauge* gauge)
{
  const size_t n = table.Count();
  if (n == 0) return TPlotVolumeResult::NoData;
  for (int32_t c : axes)
    if (c < 0 || static_cast<size_t>(c) >= table.RowLength()) return TPlotVolumeResult::BadAxes;
  table.EqualizeLengths();
  table.RecomputeXRange();
  if (table.XMin == table.XMax) return TPlotVolumeResult::EqualX;

  std::array<float, 3> lo, hi;
  lo.fill(std::numeric_limits<float>::max());
  hi.fill(-std::numeric_limits<float>::max());
  for (const auto& row : table.PCScoresData)
    for (int32_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], static_cast<float>(row[axes[a]]));
      hi[a] = std::max(hi[a], static_cast<float>(row[axes[a]]));
    }
  double L = 0;
  for (int32_t a = 0; a < 3; ++a) L = std::max(L, static_cast<double>(hi[a] - lo[a]));
  // The spacing derives from L and is divided by below, so specimens that all share one position
  // have to end here.
  if (!(L > std::numeric_limits<float>::denorm_min())) return TPlotVolumeResult::NoExtent;

  TPlotVolume v;
  v.spacing = L * 1.1 / 49;
  // nearbyint follows the current rounding mode; setting it fixes both the grid size and the voxel
  // values, with halves going to the even number.
  std::fesetround(FE_TONEAREST);
  for (int32_t a = 0; a < 3; ++a) {
    // With L = 49 the spacing is 1.1: the longest axis gets 53.9 / 1.1 = 49 steps, a flat one 4.9
    // / 1.1, rounded to 4, so five voxels.
    const auto steps = static_cast<int32_t>(std::nearbyint((hi[a] - lo[a] + 0.1 * L) / v.spacing));
    v.dims[a] = steps + 1;
    // Rounding the steps alters the grid's length, so it is centred on the middle of the range to
    // keep both margins equal.
    v.origin[a] = (static_cast<double>(hi[a]) + lo[a]) / 2 - (steps / 2.0) * v.spacing;
  }
  v.voxels.resize(static_cast<size_t>(v.dims[0]) * v.dims[1] * v.dims[2]);

  const double xMin = table.XMin, xRange = table.XMax - table.XMin;
  size_t at = 0;
  for (int32_t k = 0; k < v.dims[2]; ++k) {
    if (!LongProcessStep(gauge, k * 100 / v.dims[2])) return TPlotVolumeResult::Stopped;
    for (int32_t j = 0; j < v.dims[1]; ++j)
      for (int32_t i = 0; i < v.dims[0]; ++i) {
        const std::array<double, 3> p{v.origin[0] + i * v.spacing, v.origin[1] + j * v.spacing,
                                      v.origin[2] + k * v.spacing};
        double weighted = 0, weights = 0, value = 0;
        bool exact = false;
        for (size_t r = 0; r < n && !exact; ++r) {
          const auto& row = table.PCScoresData[r];
          double d2 = 0;
          for (int32_t a = 0; a < 3; ++a) d2 += (p[a] - row[axes[a]]) * (p[a] - row[axes[a]]);
          // A voxel centre exactly on a specimen would divide by zero; it takes the X value of the
          // first such row instead.
          if (d2 == 0) {
            value = table.XData[r];
            exact = true;
          } else {
            weighted += table.XData[r] / d2;
            weights += 1 / d2;
          }
        }
        if (!exact) value = weighted / weights;
        // With X from 2 to 4, a value of 2.5 becomes 63.75 and is stored as 64.
        v.voxels[at++] = static_cast<char>(
            static_cast<uint8_t>(std::clamp(std::nearbyint((value - xMin) / xRange * 255), 0.0, 255.0)));
      }
  }
  out = std::move(v);
  return TPlotVolumeResult::Written;
}

TStatus WritePlotVolume(const TPlotVolume& volume, const std::string& fileName)
{
  TAnalyze a;
  a.xnum = static_cast<int16_t>(volume.dims[0]);
  a.ynum = static_cast<int16_t>(volume.dims[1]);
  a.znum = static_cast<int16_t>(volume.dims[2]);
  a.xsize = a.ysize = a.zsize = 1.0f;
  a.dataType = 2;
  a.bytesPerSample = 1;
  a.theStream = volume.voxels;
  int32_t code = 0;
  try {
    code = a.SaveToFileVoxels({}, {}, fileName);
  } catch (const std::exception& e) {
    return TStatus::FromException(e);
  }
  if (code == -2)
    return TStatus::Invalid("\"" + fileName + "\" is not a .nii, .nii.gz, .hdr or .img file");
  if (code != 0) return a.lastWriteStatus.Within("\"" + fileName + "\" could not be written");
  return {};
}
