/*
 * Maps a tool number to one of the volume's region-growing calls, feeding it the seed and
 * whichever thresholds or limits that rule takes.
 */
#include "app/objects/volume_region_grow.h"

#include "volume/record/raw_volume.h"

bool VolumeSeedGrow(TRawVolume& aVol, int32_t tool, const vectord3& seed,
                    const TSeedGrowOptions& options)
{
  // This range check is what lets the default branch below stand for tool 19 alone.
  if (tool < FirstSeedTool || tool > LastSeedTool || !aVol.HasLabels) return false;
  const auto x = float(seed[0]), y = float(seed[1]), z = float(seed[2]);
  const int32_t primary = aVol.volThresholds[0], secondary = aVol.volThresholds[1];
  switch (tool) {
    case 15: aVol.RegionGrow3DThreshold(x, y, z, primary, secondary); break;
    case 16:
      aVol.RegionGrow3DThresholdGradient(x, y, z, primary, secondary, options.gradientLimit,
                                         options.belowGradientLimit);
      break;
    case 17: aVol.RegionGrow3DStats(x, y, z); break;
    case 18:
      // Any isoThreshold other than 1 selects the primary threshold.
      aVol.RegionGrow3DSurface(x, y, z, options.isoThreshold == 1 ? secondary : primary);
      break;
    default: aVol.RegionGrow3DMaxGradient(x, y, z, options.maxGradientLimit); break;
  }
  // Comes after the growth so that the finished labels are what gets committed.
  aVol.PushLabels();
  return true;
}
