#pragma once

#include <cstdint>

class TProgressGauge;
class TRawVolume;

// The mean filter of radius r computed through a ring of r + 1 z slices instead of a second
// volume, for when memory is short: each slice is written back r + 1 slices after it was
// computed, so every mean is taken over unfiltered values and the result equals that of
// the whole-volume path. Once started it runs to its end (a stop would leave the volume
// half filtered). -1, the volume unchanged, when the ring cannot be allocated.
int32_t MeanFilterInRing(TRawVolume& v, int32_t r, TProgressGauge* aGauge);
