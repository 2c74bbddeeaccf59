#pragma once
// Whether a change made in a volume window or control shows in the 3D view, so that the
// view is redrawn only then.

#include <cstdint>
#include <vector>

class TRawVolume;

enum TDrawChangeParam : uint8_t {
  dcpIsovalue,  // extra: the threshold index (0 primary, 1 secondary)
  dcpTransferFunctionWidgets,
  dcpSliceTrack,  // extra: the slice's bit (1 x, 2 y, 4 z)
  dcpMIPBrightness,
  dcpHistoRecalc,
};

// The slices the volumes show: bit 1 when any shows its x slice, 2 y, 4 z.
int32_t ShownSliceMask(const std::vector<const TRawVolume*>& visibleVolumes);
// volume: the view's scene volume, or null. An isovalue shows on shown slices while
// isolines are on, or on the volume's isosurface rendering that uses that threshold
// (isoRender 0 the primary, 1 the secondary, any other value both); transfer widgets and
// MIP brightness on the volume rendered in their mode; a slice position where that slice
// is shown; a recalculated histogram whenever there is a volume.
bool DrawChangeShows(TDrawChangeParam change, int32_t extra, const TRawVolume* volume,
                     int32_t sliceMask);
