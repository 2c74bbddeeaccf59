// libFuzzer entry for the image file readers: the first byte picks the reader, the rest
// is the file; every input must end in a true or false result. Built and run by
// tests/tools/image_formats_fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/files/streams.h"
#include "image/formats/dicom_dir.h"
#include "image/formats/dicom_image.h"
#include "image/formats/lossless_jpeg.h"
#include "image/formats/nnt_image.h"
#include "image/formats/tiff_image.h"
#include "image/formats/viff_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryStream stream(bytes);
  switch (data[0] % 6) {
    case 0: {
      TDICOMImage image;
      image.LoadFromStream(stream, data[0] / 6 % 4, true);
      break;
    }
    case 1: {
      TDICOMDir dir;
      dir.LoadFromStream(stream);
      break;
    }
    case 2: {
      TLosslessJpegResult r;
      DecodeLosslessJPEG(bytes, r);
      break;
    }
    case 3: {
      TTiffImage tiff;
      tiff.LoadFromStream(stream);
      break;
    }
    case 4: {
      TViffImage viff;
      viff.LoadFromStream(stream);
      break;
    }
    default: {
      TNNTImage nnt;
      nnt.LoadFromStream(stream);
      break;
    }
  }
  return 0;
}
