#pragma once
// One input of the fuzzers: the first byte picks the reader (modulo 7: DICOM image,
// DICOMDIR, lossless JPEG, TIFF, VIFF, NNT, CR2), the rest is the file. Shared by the libFuzzer
// harness (tests/tools/image_formats_fuzz.cpp) and the replay of its findings.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/files/streams.h"
#include "image/formats/cr2_image.h"
#include "image/formats/dicom_dir.h"
#include "image/formats/dicom_image.h"
#include "image/formats/lossless_jpeg.h"
#include "image/formats/nnt_image.h"
#include "image/formats/tiff_image.h"
#include "image/formats/viff_image.h"

inline void ReadWithSelectedReader(const uint8_t* data, std::size_t size)
{
  if (size == 0) return;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryStream stream(bytes);
  switch (data[0] % 7) {
    case 0: TDICOMImage().LoadFromStream(stream, data[0] / 7 % 4, true); break;
    case 1: TDICOMDir().LoadFromStream(stream); break;
    case 2: {
      TLosslessJpegResult r;
      DecodeLosslessJPEG(bytes, r);
      break;
    }
    case 3: TTiffImage().LoadFromStream(stream); break;
    case 4: TViffImage().LoadFromStream(stream); break;
    case 5: TNNTImage().LoadFromStream(stream); break;
    default: TCR2Image().LoadFromStream(stream); break;
  }
}
