#pragma once
// The TIFF reader: the first image of an uncompressed, strip-organised TIFF file, 8 or
// 16 bits per sample, grey (either polarity), RGB (chunky or planar, extra samples
// dropped), palette or CMYK (8 bits). The pixels become a packed stream in the image
// record's layout: grey samples, or blue, green, red; 16-bit samples little endian.
// The Orientation tag is applied, so the stream's first row is the image's top row;
// FillOrder 2 (bits stored lowest first) is undone. Rows are converted whole.
//
// Files this reader cannot turn into true pixels are refused with a reason in
// errorText: BigTIFF, compressed or tiled files, other sample sizes and formats
// (signed, floating point or untyped), other photometric interpretations, 16-bit
// CMYK, a colour map shorter than the palette, pixel data that end early.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/streams.h"

// One 12-byte directory entry as stored; the value field is kept as its four bytes.
struct TDirEntry {
  uint16_t _Tag = 0;
  uint16_t _Type = 0;  // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
  uint32_t _Count = 0;
  uint32_t _Value = 0;  // the value field read as one number in the file's byte order
  uint8_t field[4] = {0, 0, 0, 0};
};

// Bytes of one value of a field type: BYTE and ASCII 1, SHORT 2, LONG 4, RATIONAL 8;
// 0 for any other type.
uint32_t TiffTypeSize(uint16_t type);

class TTiffImage {
public:
  // Reads the image from the stream's start. True with the pixels in theStream; false
  // with the reason in errorText.
  bool LoadFromStream(Stream& aMS);
  // The same on the bytes of a whole file, read in place.
  bool LoadFromBytes(std::string_view data);

  MemoryStream theStream;
  uint32_t width = 0;
  uint32_t height = 0;
  bool LE = false;
  int32_t Photometric = 0;
  int32_t Compression = 1;
  uint32_t RowsPerStrip = 0xFFFFFFFFu;
  uint32_t NStrips = 0;
  uint16_t SamplesPerPixel = 1;  // without extra samples; 3 after a palette or CMYK image
  uint32_t ColorMapOffset = 0;  // file offset of the colour map's values
  std::vector<uint16_t> BitPerSample{1};
  std::vector<uint16_t> ColorMapArray;  // all reds, then all greens, then all blues
  int32_t PlanarConfiguration = 1;  // 2: one plane per sample
  int32_t Orientation = 1;  // as stored, before it was applied
  std::string errorText;

private:
  void Read(std::string_view data);
};
