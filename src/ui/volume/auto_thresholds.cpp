/*
 * Each function builds its own histogram, has a search return positions in it, and turns those
 * into voxel values by adding the value that position 0 stands for, winMin or globalMin.
 */
#include "ui/volume/auto_thresholds.h"

#include <algorithm>
#include <cmath>

#include "image/processing/auto_thresholds.h"
#include "volume/record/raw_volume.h"

void SetOtsuThresholds(TRawVolume& volume)
{
  T1DIntegerArray histogram, thresholds;
  volume.CalcWideHistoWindow(histogram);
  OtsuThresholds(histogram, 3, thresholds);
  // With fewer than two thresholds both old values stay.
  if (thresholds.size() < 2) return;
  std::sort(thresholds.begin(), thresholds.end());
  volume.volThresholds[0] = volume.winMin + thresholds[0];
  volume.volThresholds[1] = volume.winMin + thresholds[1];
}

void SetMaxEntropyThreshold(TRawVolume& volume, int32_t idx)
{
  T1DIntegerArray histogram;
  volume.CalcWideHisto(histogram);
  const int32_t last = int32_t(histogram.size()) - 1;
  // The window bounds become bin numbers: globalMin 100 and winMin 300 give lo 200. hi is clamped
  // from lo upwards, so the range cannot be reversed.
  const int32_t lo = std::clamp(int32_t(volume.winMin) - volume.globalMin, 0, last);
  const int32_t hi = std::clamp(int32_t(volume.winMax) - volume.globalMin, lo, last);
  volume.volThresholds[size_t(idx & 1)] = volume.globalMin + MaxEntropyThreshold(histogram, lo, hi);
}

void SetMaxEntropyThresholds(TRawVolume& volume)
{
  T1DIntegerArray classes(256);
  // Undoes a logarithmic height: 100 becomes about 1000 and 0 becomes 1.
  for (size_t i = 0; i < 256; ++i)
    classes[i] = int32_t(std::nearbyint(std::exp(volume.lineHisto[i] / 100 * 6.9077)));
  int32_t t1 = 0, t2 = 0;
  MaxEntropyThresholds2(classes, t1, t2);
  const int32_t range = volume.winMax - volume.winMin;
  // Class 51 in a window of 1000..3550 adds 51 * 2550 / 255 = 510, giving 1510.
  volume.volThresholds[0] = volume.winMin + int32_t(std::nearbyint(double(t1 * range) / 255));
  volume.volThresholds[1] = volume.winMin + int32_t(std::nearbyint(double(t2 * range) / 255));
}
