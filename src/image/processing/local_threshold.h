#pragma once

#include <array>
#include <cstdint>

class Bitmap;

// Counts per level 0..255 of red, green and blue, in that order.
using TChannelHistogram = std::array<std::array<int32_t, 3>, 256>;

// Fills the counts of the bitmap's red, green and blue levels and sets channels to 3.
// Nothing for a null bitmap.
void BitmapChannelHistograms(const Bitmap* bitmap, TChannelHistogram& histogram, int32_t& channels);

// Black and white by Phansalkar's local threshold over square windows of radius 5..30:
// every window wholly inside the image votes on each of its pixels (above the window's
// threshold white, else black), and a pixel becomes white when its votes are more white
// than black; ties, and pictures under 11 pixels on a side, which no window fits, give black.
// Alpha is kept. Nothing for a null bitmap.
void LocalThresholdBitmap(Bitmap* bitmap);
