// Filters applied to every z slice through the 2D image filters: non-local means, SUSAN
// enhancement and adaptive levels.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "image/analysis/non_local_means.h"
#include "image/analysis/susan.h"
#include "image/processing/contrast.h"
#include "platform/bitmap.h"
#include "volume/record/raw_volume.h"

namespace {

// The two in-slice axes of a plane and the voxel of (a, b) in slice s.
struct PlaneAxes {
  int32_t na, nb;
  std::array<int32_t, 3> (*voxel)(int32_t a, int32_t b, int32_t s);
};

PlaneAxes AxesOf(const TRawVolume& v, int32_t plane)
{
  switch (plane) {
    case 0:
      return {v.ynum, v.znum, [](int32_t a, int32_t b, int32_t s) { return std::array{s, a, b}; }};
    case 1:
      return {v.xnum, v.znum, [](int32_t a, int32_t b, int32_t s) { return std::array{a, s, b}; }};
    default:
      return {v.xnum, v.ynum, [](int32_t a, int32_t b, int32_t s) { return std::array{a, b, s}; }};
  }
}

// Planes other than 0, 1 and 2 have no slices; a slice outside the plane's range is a
// caller's error, raised before anything is read or written.
bool ValidSlice(const TRawVolume& v, int32_t plane, int32_t slice)
{
  if (plane < 0 || plane > 2) return false;
  const int32_t n = plane == 0 ? v.xnum : (plane == 1 ? v.ynum : v.znum);
  if (slice < 0 || slice >= n) throw std::out_of_range("slice " + std::to_string(slice) + " outside the volume");
  return true;
}

}  // namespace

void TRawVolume::ArrayFromSlice(T2DWordArray& bitArray, int32_t ex, int32_t ey, int32_t slice,
                                int32_t plane) const
{
  if (plane < 0 || plane > 2) return;
  const PlaneAxes p = AxesOf(*this, plane);
  // Grown to the slice and its border; cells that were there keep their values (a border
  // the caller filled before stays), new ones are 0.
  bitArray.resize(size_t(p.na + ex));
  for (std::vector<uint16_t>& column : bitArray) column.resize(size_t(p.nb + ey), 0);
  ValidSlice(*this, plane, slice);
  for (int32_t b = 0; b < p.nb; ++b)
    for (int32_t a = 0; a < p.na; ++a) {
      const auto c = p.voxel(a, b, slice);
      bitArray[size_t(ex / 2 + a)][size_t(ey / 2 + b)] =
          theVoxels16[VoxelAddress(c[0], c[1], c[2])];
    }
}

void TRawVolume::ArrayToSlice(const T2DWordArray& bitArray, int32_t ex, int32_t ey, int32_t slice,
                              int32_t plane)
{
  if (!ValidSlice(*this, plane, slice)) return;
  const PlaneAxes p = AxesOf(*this, plane);
  // Row by row: a too small array raises at its first missing cell, the rows before it
  // written.
  for (int32_t b = 0; b < p.nb; ++b)
    for (int32_t a = 0; a < p.na; ++a) {
      const auto c = p.voxel(a, b, slice);
      theVoxels16[VoxelAddress(c[0], c[1], c[2])] =
          bitArray.at(size_t(ex / 2 + a)).at(size_t(ey / 2 + b));
    }
}

void TRawVolume::NonLocalMeansBySlice(TLongProcessStruct& aStruct)
{
  const int32_t plane = aStruct.int1;
  StartGauge(aStruct.gauge, znum);
  T2DWordArray slice;
  for (int32_t s = 0; s < znum && LongProcessGoOn(); ++s) {
    ArrayFromSlice(slice, 4, 4, s, plane);
    // A slice stopped half way is left as it was.
    if (!NonLocalMeans2D(slice, 4, 3, nullptr)) break;
    ArrayToSlice(slice, 4, 4, s, plane);
    SetLinkDirty(true, d_VoxelsChanged, "");
    LongProcessStep(aStruct.gauge, s + 1);
  }
}

void TRawVolume::SusanBySlice(TLongProcessStruct& aStruct)
{
  Convert8Bit();
  const int32_t plane = aStruct.int1, m = aStruct.int2;
  StartGauge(aStruct.gauge, znum);
  T2DWordArray slice;
  for (int32_t s = 0; s < znum && LongProcessGoOn(); ++s) {
    ArrayFromSlice(slice, m, m, s, plane);
    SusanFilter2D(slice, m, winMin, winMax);
    ArrayToSlice(slice, m, m, s, plane);
    LongProcessStep(aStruct.gauge, s + 1);
  }
}

int32_t TRawVolume::ClaheBySlice(int32_t plane, int32_t tilePercent, int32_t cutOffPercent,
                                 TProgressGauge* aGauge)
{
  if (theVoxels16.empty() || plane < 0 || plane > 2) return 0;
  // Each slice reads only its own voxels, so the grey levels are written in place; a
  // stopped run puts the kept voxels back rather than leave half grey levels.
  T3D16bitArray original = theVoxels16;
  const int32_t slices = plane == 0 ? xnum : (plane == 1 ? ynum : znum);
  StartGauge(aGauge, slices);
  for (int32_t s = 0; s < slices; ++s) {
    Bitmap bitmap = BitmapFromSlice(s, plane);
    AdaptiveLevelsBitmap(&bitmap, tilePercent, cutOffPercent, nullptr);
    BitmapToSlice(bitmap, s, plane);
    if (!LongProcessStep(aGauge, s + 1)) {
      theVoxels16.swap(original);
      return -1;
    }
  }
  // The voxels are grey levels now: range, window and thresholds follow them, so that
  // the histogram pass finds every value inside the range.
  auto grey = [&](double t) {
    return static_cast<int32_t>(
        std::clamp(std::nearbyint(ConvertWin16toFloat(t) * 255.0), 0.0, 255.0));
  };
  for (int32_t& t : volThresholds) t = grey(t);
  for (TVolLocalThresholdPt& pt : localThresholds)
    pt.value = static_cast<float>(grey(std::nearbyint(pt.value)));
  valueOffset = 0;
  globalMin = winMin = tempwinMin = origWinMin = 0;
  globalMax = winMax = tempwinMax = origWinMax = 255;
  the1DHisto.assign(256, 0.0f);
  CalcWin16LookUp();
  SetLinkDirty(true, d_VoxelsChanged, "");
  return 0;
}
