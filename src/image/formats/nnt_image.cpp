/*
 * Loads the whole stream into memory, finds the pixel block from a length in the header, and reads
 * the image size from the trailer behind it. The file states no pixel format that is used here; it
 * is derived from the block size divided by the pixel count. Results are valid only after a true
 * return, since a late failure can leave the size fields already changed.
 */
#include "image/formats/nnt_image.h"

#include <cmath>
#include <stdexcept>

namespace {

class ENntError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Assembles a low-byte-first value. The top byte is widened to unsigned first, because shifted as
// an int it could reach the sign bit.
uint32_t LoadNnt32(const uint8_t* p)
{
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool TNNTImage::LoadFromStream(Stream& aMS)
{
  errorText.clear();
  try {
    MemoryStream whole;
    aMS.SetPosition(0);
    whole.LoadFromStream(aMS);
    const std::string& data = whole.Bytes();
    const auto* d = reinterpret_cast<const uint8_t*>(data.data());
    // 21 bytes cover the furthest header field read below, the length at offsets 17 to 20.
    if (data.size() < 21) throw ENntError("Not an NNT image");
    const uint16_t kind = static_cast<uint16_t>(d[2] | (d[3] << 8));
    uint64_t blockStart = 0, blockSize = 0;
    if (kind == 2) {
      blockStart = 17;
      blockSize = LoadNnt32(d + 13);
    } else if (kind == 13) {
      blockStart = 21;
      blockSize = LoadNnt32(d + 17);
    } else {
      throw ENntError("Not an NNT image");
    }
    // The 64-bit sum cannot wrap, even for the largest 32-bit block length.
    const uint64_t trailer = blockStart + blockSize;
    if (trailer + 12 > data.size()) throw ENntError("The NNT file ends before its trailer");
    width = static_cast<int32_t>(LoadNnt32(d + trailer + 4));
    height = static_cast<int32_t>(LoadNnt32(d + trailer + 8));
    // Sizes above the signed 32-bit range turn negative in the conversion and are refused here
    // too.
    if (width <= 0 || height <= 0) throw ENntError("The NNT image has no pixels");
    const double perPixel = static_cast<double>(blockSize) / (static_cast<double>(width) * height);
    // Rounding tolerates surplus bytes: 100 x 100 pixels in 20100 bytes give 2.01, read as 2. A
    // block of 19900 also rounds to 2, but fails the size test below.
    const double rounded = std::nearbyint(perPixel);
    if (rounded == 2) {
      SamplesPerPixel = 1;
      BitsPerSample = 16;
    } else if (rounded == 4) {
      SamplesPerPixel = 4;
      BitsPerSample = 8;
    } else {
      throw ENntError("NNT pixels of " + std::to_string(perPixel) + " bytes cannot be read");
    }
    // The block must hold every pixel the trailer announces.
    const uint64_t needed = static_cast<uint64_t>(width) * height * static_cast<uint64_t>(rounded);
    if (blockSize < needed) throw ENntError("The NNT pixel block is shorter than the image");
    std::string block = data.substr(blockStart, needed);
    if (SamplesPerPixel == 4)
      for (size_t i = 3; i < block.size(); i += 4) block[i] = '\xFF';
    theStream = MemoryStream(std::move(block));
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}
