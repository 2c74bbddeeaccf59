#pragma once
// The CR2 camera-raw reader: a TIFF container whose header also points to the raw
// image's directory, holding the sensor data as a lossless-JPEG stream cut into vertical
// slices. The sensor's colour-filter mosaic is decoded, its black level subtracted,
// white-balanced, demosaiced (adaptive homogeneity-directed), clamped to the sensor's
// bit depth and cropped to the sensor area; theStream holds the result as 16-bit blue,
// green, red pixels. Files it cannot read completely are refused with a reason in
// errorText: a stream that ends early, a maker note without sensor borders or
// white-balance levels, a zero green white-balance level.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/files/streams.h"
#include "framework/shared_records.h"

class TCR2Image {
public:
  bool LoadFromStream(Stream& aMS);
  // Adaptive homogeneity-directed demosaicing of a black-level corrected, white-balanced
  // mosaic of height rows and width columns, in place over a five-row window: rows 5 to
  // height - 7 and columns 1 to width - 2 get all three colours, every other element keeps
  // its site's channel. Raises std::runtime_error when a colour distance overflows or the
  // mosaic is smaller than its size or than the window (11 rows, 3 columns).
  static void DemosaicAHD(T2D_RGB16data& mosaic, int32_t width, int32_t height);

  MemoryStream theStream;
  int32_t width = 0;
  int32_t height = 0;
  bool LE = false;
  int32_t Compression = 1;  // recorded, not checked
  int32_t SamplesPerPixel = 1;  // 3 after a load
  int32_t JPEGBits = 0;  // the sensor's bit depth
  std::vector<int32_t> BitPerSample{1};
  double FocalLength = 0;
  double FocalPlaneXResolution = 0;
  double FocalPlaneYResolution = 0;
  int32_t FocalPlaneResolutionUnit = 0;
  // The camera's make and model and the four values above (px and py are not set).
  TExifStruct theEXIF;
  std::string errorText;
};
