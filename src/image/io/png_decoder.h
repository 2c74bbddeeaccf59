#pragma once

#include <optional>
#include <string_view>

#include "image/io/image_samples.h"

// The samples of a PNG file of 16-bit grey (colour type 0) or red, green, blue (type 2)
// pixels, not interlaced, at their depth: 16 bits, or 12 when an sBIT chunk says that
// 12 bits of every channel are significant (the samples are then shifted down by four).
// Colour samples come out blue, green, red, as the image record keeps them. Empty for
// any other PNG, which a picture reader takes at 8 bits. Raises EImageError for a
// damaged file of that kind: a chunk that runs past the end or fails its CRC, missing
// or undecodable image data, an unknown row filter, a side above 32767.
std::optional<ImageSamples> DecodeDeepPNG(std::string_view png);
