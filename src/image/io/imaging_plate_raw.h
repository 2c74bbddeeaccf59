#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/io/image_samples.h"

class Stream;

// The image raw format of an imaging-plate reader. All numbers little-endian: at 0 the
// unsigned byte position of the first sample row, at 4 the signed length of the header
// text that follows at 8; the text holds ";"-separated items, of which
// "__Columns=<width>", "__Rows=<height>" and "__RowAlignmentBoundary=<bytes>" count
// (the last of repeated keys wins). Sample rows are width unsigned 16-bit samples, each
// row padded to a multiple of the alignment.

struct ImagingPlateHeader {
  std::optional<int32_t> columns;
  std::optional<int32_t> rows;
  std::optional<int32_t> rowAlignment;
};

// Splits the header text into items at ";" and, outside double-quoted parts, at blanks
// and control characters; a NUL ends the text.
std::vector<std::string> SplitImagingPlateItems(std::string_view text);

// Finds the keys in the items. A key counts wherever it occurs in an item; its value is
// the rest of the item after the key's length (so a key inside an item reads a bad
// number), read as a signed decimal integer. Raises EImageError for a bad number.
ImagingPlateHeader ParseImagingPlateHeader(std::string_view text);

// Bytes from the start of one sample row to the next: 2 x width rounded up to a
// multiple of the alignment; 2 x width for an alignment of 0.
int64_t ImagingPlateRowStride(int32_t width, int32_t alignment);

// Reads the format from the start of the stream into 1 x 16-bit samples. A missing
// alignment means rows without filler. Raises EImageError naming the fault for a short
// or negative header, a missing, non-positive or too large size (above 32767 on a
// side), a non-positive alignment, or sample rows that reach past the end of the
// stream; sizes are checked against the stream before anything is allocated.
ImageSamples ReadImagingPlateRaw(Stream& stream);
