/*
 * Loads a GIPL volume: a 256-byte big-endian header followed by the samples, which are turned into
 * unsigned little-endian ones in theStream. Signed types are shifted up by half their range, and
 * valueOffset records the shift.
 */
#include "volume/io/gipl_file.h"

#include <algorithm>
#include <cstring>

#include "framework/files/file_io.h"
#include "math/text/text_helpers.h"

namespace {

constexpr size_t kGiplHeaderSize = 256;
constexpr uint32_t Magic1 = 719555000, Magic2 = 4026526128u;
constexpr uint16_t SignedChar = 7, UnsignedChar = 8, SignedShort = 15, UnsignedShort = 16;

// The reversal gives the right value on a little-endian host. The caller has made sure that the
// whole header is present.
template <class T>
T BigEndian(const std::string& h, size_t at)
{
  unsigned char b[sizeof(T)];
  std::memcpy(b, h.data() + at, sizeof(T));
  std::reverse(b, b + sizeof(T));
  T value;
  std::memcpy(&value, b, sizeof(T));
  return value;
}

}  // namespace

TErrorCode TGiplImageFile::LoadFromFile(const std::string& aFileName)
{
  if (Trim(aFileName).empty()) return EC_NoError;
  std::string file;
  try {
    file = ReadWholeFile(aFileName);
  } catch (const std::exception&) {
    return EC_Unknown;
  }
  if (file.size() < kGiplHeaderSize) return EC_Unknown;
  const uint32_t magic = BigEndian<uint32_t>(file, 252);
  if (magic != Magic1 && magic != Magic2) return EC_UnrecognizedFormat;
  const uint16_t type = BigEndian<uint16_t>(file, 8);
  if (type == SignedChar || type == UnsignedChar)
    bytesPerSample = 1;
  else if (type == SignedShort || type == UnsignedShort)
    bytesPerSample = 2;
  else
    return EC_UnrecognizedFormat;
  int16_t* nums[3] = {&xnum, &ynum, &znum};
  float* sizes[3] = {&xsize, &ysize, &zsize};
  for (int a = 0; a < 3; ++a) {
    const uint16_t n = BigEndian<uint16_t>(file, 2 * a);
    // A larger size would turn negative in the int16_t fields.
    if (n > 32767) return EC_Unknown;
    *nums[a] = static_cast<int16_t>(n);
    *sizes[a] = BigEndian<float>(file, 10 + 4 * a);
  }
  theStream.assign(file, kGiplHeaderSize);
  auto* p = reinterpret_cast<unsigned char*>(theStream.data());
  // Flipping the sign bit of a signed sample adds 128 (32768) to its value.
  if (bytesPerSample == 1) {
    if (type == SignedChar) {
      valueOffset = -128;
      // -1 is stored as 127, and 127 + valueOffset gives -1 again.
      for (size_t i = 0; i < theStream.size(); ++i) p[i] ^= 0x80;
    }
    return EC_NoError;
  }
  if (type == SignedShort) valueOffset = -32768;
  // A zero mask lets unsigned samples share the loop unchanged.
  const unsigned char sign = type == SignedShort ? 0x80 : 0;
  // The swap comes first, so that the sign bit is in the second byte; an odd byte at the end is
  // left alone.
  for (size_t i = 0; i + 1 < theStream.size(); i += 2) {
    std::swap(p[i], p[i + 1]);
    p[i + 1] ^= sign;
  }
  return EC_NoError;
}
