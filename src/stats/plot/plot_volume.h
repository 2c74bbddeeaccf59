#pragma once
// The scatter plot as an 8-bit volume: a grid over the bounding box of the plotted
// specimens (50 voxels along the longest range, 5 % margin) whose voxels hold the
// specimens' X values, interpolated by inverse squared distance and scaled to 0..255, x
// fastest. Written as NIfTI-1 (".nii", ".nii.gz") or an Analyze 7.5 pair (".hdr"/".img").

#include <array>
#include <cstdint>
#include <string>

#include "framework/status.h"

class TProgressGauge;
struct TSpecimenTable;

enum class TPlotVolumeResult { Written, NoData, BadAxes, EqualX, NoExtent, Stopped, WriteFailed };

// The user's message for a result ("" where none is shown: written, stopped, an axis
// outside the table, no extent).
std::string PlotVolumeMessage(TPlotVolumeResult result);

struct TPlotVolume {
  std::array<int32_t, 3> dims{};  // voxels per axis
  std::array<double, 3> origin{};  // centre of voxel (0, 0, 0), data units
  double spacing = 0;  // voxel edge, data units
  std::string voxels;  // dims[0] * dims[1] * dims[2] bytes
};

// Builds the volume of the table's columns axes (X, Y, Z) and recomputes the table's X
// range. Steps gauge once per slice and answers Stopped, out as it was, when asked to
// stop. Needs rows, columns within them, X values not all equal, and a positive extent.
TPlotVolumeResult BuildPlotVolume(TSpecimenTable& table, const std::array<int32_t, 3>& axes,
                                  TPlotVolume& out, TProgressGauge* gauge = nullptr);

// Writes a built volume, whole or not at all. Fails with the writer's reason (the file and
// the system's cause), or saying the name is not of a volume file or the values could not
// be kept when the writer refuses without raising.
TStatus WritePlotVolume(const TPlotVolume& volume, const std::string& fileName);
