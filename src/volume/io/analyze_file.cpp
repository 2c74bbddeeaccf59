/*
 * Reads Analyze pairs and single-file NIfTI-1 volumes into unsigned little-endian samples, and
 * writes them back. A load parses the header first, because the sample type, byte order, scaling
 * and value offset found there steer the conversion of the samples that follow. The value offset
 * links both directions: loading subtracts it so that negative values fit unsigned storage, and
 * saving either adds it back or records it as the intercept. Saving passes over the samples twice,
 * first to check and measure them, then to write them in pieces.
 */
#include "volume/io/analyze_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "framework/files/file_io.h"
#include "framework/files/replacing_file.h"
#include "math/text/text_helpers.h"
#include "volume/io/gzip_stream.h"
#include "volume/io/voxel_file.h"

namespace {

// Also the value of the first header field, by which the loaders recognise the byte order.
constexpr int32_t kAnalyzeHeaderSize = 348;
constexpr int32_t NiftiDataOffset = 352;  // the header and the empty extension flag
// RGB is accepted from NIfTI files only and is never written; the other three are both read and
// written.
constexpr uint16_t DT_UINT8 = 2, DT_INT16 = 4, DT_RGB24 = 128, DT_UINT16 = 512;

// Fields of the header in the file's byte order.
class THeaderReader {
public:
  // Only a view is kept, so the bytes must outlive the reader.
  THeaderReader(std::string_view bytes, bool littleEndian) : h_(bytes), little_(littleEndian) {}
  // There is no bounds check: callers test the header's length before they build a reader.
  // Reversing the bytes of a big-endian field gives the right value on a little-endian host.
  template <class T>
  T Get(size_t at) const
  {
    unsigned char b[sizeof(T)];
    std::memcpy(b, h_.data() + at, sizeof(T));
    if (!little_) std::reverse(b, b + sizeof(T));
    T value;
    std::memcpy(&value, b, sizeof(T));
    return value;
  }

private:
  std::string_view h_;
  bool little_;
};

// The value goes in with the host's byte order, and h must already be long enough to hold it at
// that place.
template <class T>
void PutHeaderValue(std::string& h, size_t at, T value)
{
  std::memcpy(h.data() + at, &value, sizeof value);
}

// The result keeps its dot and its case, and only the last extension counts: "a.nii.gz" gives
// ".gz".
std::string Extension(const std::string& fileName)
{
  return std::filesystem::path(fileName).extension().string();
}

std::string WithExtension(const std::string& fileName, const char* ext)
{
  return std::filesystem::path(fileName).replace_extension(ext).string();
}

// Turns the exceptions of reading into false, so that the loaders can answer with an error code.
bool ReadFile(const std::string& fileName, std::string& bytes)
{
  try {
    bytes = ReadWholeFile(fileName);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A size above 32767 reads as a negative int16_t and is refused here too.
bool Positive(int16_t n) { return n >= 1; }

// The value offset for samples from rawLo to rawHi scaled by slope and intercept into
// 0..top (see TAnalyze::valueOffset): none when no value lies below 0; the lowest value
// when the whole range fits; else the one that keeps the value of the raw sample 0 where
// the raw 0 lies in the type's range (at the bottom for unsigned types, in the middle for
// signed ones), so that values near it are kept and only the far ends are held.
int32_t OffsetOfRange(double rawLo, double rawHi, double slope, double intercept, double top)
{
  // Rounding through float matches what ConvertSamples does to each sample, so the offset and the
  // converted values agree at the ends of the range.
  const double a = std::nearbyint(float(rawLo * slope + intercept));
  const double b = std::nearbyint(float(rawHi * slope + intercept));
  const double lo = std::min(a, b), hi = std::max(a, b);
  if (lo >= 0) return 0;
  double offset = lo;
  if (hi - lo > top) {
    // zeroAt is the place of the raw 0 within 0..top. For signed 16-bit samples with slope 2 and
    // intercept 0, the values span -65536 to 65534, which is too wide; zeroAt is 32768 and the
    // offset -32768. Raw 0 is then stored as 32768, while raw 20000 would need 72768 and is held
    // at 65535. A negative slope reverses the range, hence top - zeroAt.
    const double zeroAt = std::nearbyint(-rawLo / (rawHi - rawLo) * top);
    offset = std::nearbyint(float(intercept)) - (slope > 0 ? zeroAt : top - zeroAt);
  }
  // The limit keeps the cast within int32_t and leaves room to add a 16-bit sample to the offset
  // without overflow.
  constexpr double limit = 1 << 30;
  return static_cast<int32_t>(std::clamp(offset, -limit, limit));
}

// Flips the sign bit of every little-endian 16-bit sample from `in` into `out` (the same
// place or apart): signed values become the unsigned ones 32768 higher, and back. Blocks
// of 32 bytes through a mask laid out as bytes, which holds on any host and compiles to
// vector operations.
void FlipSignBits(const uint8_t* in, uint8_t* out, size_t count)
{
  constexpr uint8_t highBytes[8] = {0, 0x80, 0, 0x80, 0, 0x80, 0, 0x80};
  uint64_t mask;
  std::memcpy(&mask, highBytes, sizeof mask);
  const size_t bytes = 2 * count;
  size_t i = 0;
  // Each block is read completely before it is written, so in and out may be the same address, and
  // memcpy asks for no alignment.
  for (; i + 32 <= bytes; i += 32) {
    uint64_t words[4];
    std::memcpy(words, in + i, sizeof words);
#pragma GCC unroll 4
    for (uint64_t& word : words) word ^= mask;
    std::memcpy(out + i, words, sizeof words);
  }
  // The rest of fewer than 32 bytes goes sample by sample: 20 samples are one block of 16 and 4
  // done here. The high byte comes second, so the sign bit is in out[i + 1].
  for (; i < bytes; i += 2) {
    out[i] = in[i];
    out[i + 1] = in[i + 1] ^ 0x80;
  }
}

void FlipSignBits(uint8_t* p, size_t count)
{
  FlipSignBits(p, p, count);
}

}  // namespace

// Only the two extremes need testing, as all other samples lie between them. Words from 31768 to
// 33768 with offset -32768 stand for -1000 to 1000 and go out signed; words from 0 to 65535 with
// offset -40000 reach -40000, which does not fit, so they stay as stored.
TSampleCoding CodingFor(uint16_t lowest, uint16_t highest, int32_t valueOffset)
{
  if (valueOffset == 0) return TSampleCoding::asStored;
  const int64_t lo = int64_t{lowest} + valueOffset, hi = int64_t{highest} + valueOffset;
  return lo >= -32768 && hi <= 32767 ? TSampleCoding::signedReal
                                     : TSampleCoding::storedWithIntercept;
}

void StoredToSignedReal(std::string& samples, int32_t valueOffset)
{
  auto* p = reinterpret_cast<uint8_t*>(samples.data());
  const size_t count = samples.size() / 2;
  // Subtracting 32768 from a 16-bit word changes nothing but its top bit, so the block-wise flip
  // gives the same bytes as the loop below.
  if (valueOffset == -32768) {
    FlipSignBits(p, count);
    return;
  }
  for (size_t i = 0; i < count; ++i, p += 2) {
    // The sum is formed in 32 bits before it is narrowed: word 33000 with offset -32000 gives
    // 1000.
    const auto v = static_cast<uint16_t>(int16_t(int32_t(p[0] | p[1] << 8) + valueOffset));
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
}

// Hands NIfTI names on to LoadFromFileNii; otherwise it finds the partner file by swapping the
// extension and requires both files to exist before reading either. The fields are filled as the
// header is read, so after an error they may be partly set.
TErrorCode TAnalyze::LoadFromFile(const std::string& aFileName)
{
  if (Trim(aFileName).empty()) return EC_NoError;
  const std::string ext = Extension(aFileName);
  if (AsciiLower(ext) == ".nii" || AsciiLower(ext) == ".gz") return LoadFromFileNii(aFileName);
  const std::string header = ext == ".img" ? WithExtension(aFileName, ".hdr") : aFileName;
  const std::string data = ext == ".img" ? aFileName : WithExtension(aFileName, ".img");
  if (!std::filesystem::is_regular_file(header) || !std::filesystem::is_regular_file(data))
    return EC_FileNotFound;
  std::string h;
  // The header key and the image dimensions, 148 bytes, must be there to be read.
  if (!ReadFile(header, h) || h.size() < 148) return EC_Unknown;
  uint32_t sizeofHdr;
  std::memcpy(&sizeofHdr, h.data(), 4);
  // 348 stored big-endian reads here as 0x5C010000, far above 348. The flag is only ever cleared,
  // so this relies on the object being fresh, with byteOrder still true.
  if (sizeofHdr > uint32_t(kAnalyzeHeaderSize)) byteOrder = false;
  const THeaderReader r(h, byteOrder);
  if (h[38] != 'r' || r.Get<int16_t>(40) < 3) return EC_UnrecognizedFormat;
  dataType = r.Get<uint16_t>(70);
  if (dataType != DT_UINT8 && dataType != DT_INT16 && dataType != DT_UINT16) return EC_Unknown;
  bytesPerSample = dataType == DT_UINT8 ? 1 : 2;
  xnum = r.Get<int16_t>(42);
  ynum = r.Get<int16_t>(44);
  znum = r.Get<int16_t>(46);
  if (!Positive(xnum) || !Positive(ynum) || !Positive(znum)) return EC_UnrecognizedFormat;
  xsize = r.Get<float>(80);
  ysize = r.Get<float>(84);
  zsize = r.Get<float>(88);
  // The voxel sizes in millimetres become tenths on the diagonal, 0.5 mm giving 5. No orientation
  // is read from an Analyze header, so the axes stay straight.
  theMatrix = {xsize * 10.0, 0, 0, 0, 0, ysize * 10.0, 0, 0, 0, 0, zsize * 10.0, 0, 0, 0, 0, 1};
  if (!ReadFile(data, theStream)) return EC_Unknown;
  if (bytesPerSample == 2) {
    const size_t n = theStream.size() / 2;
    auto* p = reinterpret_cast<unsigned char*>(theStream.data());
    // The swap must come before the sign flip, because FlipSignBits expects the high byte second.
    if (!byteOrder)
      for (size_t i = 0; i < n; ++i) std::swap(p[2 * i], p[2 * i + 1]);
    if (dataType == DT_INT16) {
      valueOffset = -32768;
      FlipSignBits(p, n);
    }
  }
  return EC_NoError;
}

// Reads the whole file into memory, inflates it when the name ends in ".gz", and lets
// ParseNiftiHeader set the fields on which the conversion depends.
TErrorCode TAnalyze::LoadFromFileNii(const std::string& aFileName)
{
  std::string file;
  if (!ReadFile(aFileName, file)) return EC_FileOpenReadError;
  if (AsciiLower(Extension(aFileName)) == ".gz") {
    std::string inflated;
    if (!GunzipBytes(file, inflated)) return EC_NoMemory;
    file.swap(inflated);
  }
  size_t start = 0;
  const TErrorCode header = ParseNiftiHeader(file, start);
  if (header != EC_NoError) return header;
  // Without this test the subtraction below would wrap round to a huge size.
  if (start > file.size()) return EC_Unknown;
  const size_t bytes = file.size() - start;
  // Colour is reduced to one grey byte per voxel. The weights add up to 100, so white stays 255,
  // and the division truncates: (200, 100, 50) gives 12450 / 100 = 124. dataType keeps the RGB
  // code, so IsRGB still tells where the grey came from.
  if (dataType == DT_RGB24) {
    theStream.resize(bytes / 3);
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + start);
    for (size_t i = 0; i < theStream.size(); ++i, p += 3)
      theStream[i] = static_cast<char>((30 * p[0] + 59 * p[1] + 11 * p[2]) / 100);
    return EC_NoError;
  }
  // The count follows from the bytes present, not from the sizes in the header, and a partial
  // sample at the end is dropped.
  const size_t count = bytes / fileSampleBytes;
  const auto* samples = reinterpret_cast<const uint8_t*>(file.data() + start);
  // A separate buffer is needed because bytes may widen to 16 bits.
  theStream.resize(count * bytesPerSample);
  ConvertSamples(samples, reinterpret_cast<uint8_t*>(theStream.data()), count);
  return EC_NoError;
}

TErrorCode TAnalyze::ParseNiftiHeader(std::string_view file, size_t& dataOffset)
{
  if (file.size() < size_t(NiftiDataOffset)) return EC_UnrecognizedFormat;
  int32_t sizeofHdr;
  std::memcpy(&sizeofHdr, file.data(), 4);
  // 0x5c010000 is 348 with its bytes reversed, the mark of a big-endian file. Comparing four bytes
  // includes the zero that ends "n+1".
  if ((sizeofHdr != kAnalyzeHeaderSize && sizeofHdr != 0x5c010000) ||
      std::memcmp(file.data() + 344, "n+1", 4) != 0)
    return EC_UnrecognizedFormat;
  byteOrder = sizeofHdr == kAnalyzeHeaderSize;
  const THeaderReader r(file, byteOrder);
  const int16_t dims = r.Get<int16_t>(40);
  // A fourth dimension is accepted only when it has length 1, so a series of volumes is refused.
  if (dims != 3 && !(dims == 4 && r.Get<int16_t>(48) == 1)) return EC_UnrecognizedFormat;
  dataType = r.Get<uint16_t>(70);
  if (dataType != DT_UINT8 && dataType != DT_INT16 && dataType != DT_UINT16 &&
      dataType != DT_RGB24)
    return EC_UnrecognizedFormat;
  // The width in the file and the width in memory are kept apart: RGB takes 3 bytes in the file
  // and 1 in theStream. Scaling may still raise bytesPerSample to 2 further down.
  fileSampleBytes = dataType == DT_RGB24 ? 3 : dataType == DT_UINT8 ? 1 : 2;
  bytesPerSample = dataType == DT_INT16 || dataType == DT_UINT16 ? 2 : 1;
  xnum = r.Get<int16_t>(42);
  ynum = r.Get<int16_t>(44);
  znum = r.Get<int16_t>(46);
  if (!Positive(xnum) || !Positive(ynum) || !Positive(znum)) return EC_UnrecognizedFormat;
  xsize = r.Get<float>(80);
  ysize = r.Get<float>(84);
  zsize = r.Get<float>(88);
  TMatrix4d m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (r.Get<int16_t>(252) != 0) {
    // The rotation of the quaternion, applied after the voxel sizes (the third negated
    // when qfac is -1) and before the offset; as the matrix takes row vectors, row i
    // holds the image of voxel axis i.
    const double b = r.Get<float>(256), c = r.Get<float>(260), d = r.Get<float>(264);
    // The header stores three parts of a unit quaternion, and the fourth follows from them. The
    // maximum with 0 keeps rounding errors from taking the root of a negative number.
    const double a = std::sqrt(std::max(0.0, 1.0 - (b * b + c * c + d * d)));
    const double R[3][3] = {
        {a * a + b * b - c * c - d * d, 2 * b * c - 2 * a * d, 2 * b * d + 2 * a * c},
        {2 * b * c + 2 * a * d, a * a + c * c - b * b - d * d, 2 * c * d - 2 * a * b},
        {2 * b * d - 2 * a * c, 2 * c * d + 2 * a * b, a * a + d * d - c * c - b * b}};
    const double qfac = r.Get<float>(76) < 0 ? -1.0 : 1.0;
    const double s[3] = {xsize, ysize, zsize * qfac};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[4 * i + j] = s[i] * R[j][i];
    for (int j = 0; j < 3; ++j) m[12 + j] = r.Get<float>(268 + 4 * j);
  } else {
    m[0] = xsize;
    m[5] = ysize;
    m[10] = zsize;
  }
  // When this second transform is present it overwrites all that the quaternion gave, so it takes
  // precedence. The file stores it by rows for column vectors, hence the transposed indices.
  if (r.Get<int16_t>(254) != 0)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) m[4 * i + j] = r.Get<float>(280 + 16 * j + 4 * i);
  // The low three bits give the unit of length: 1 is metres, 3 micrometres, and everything else is
  // taken as millimetres. The factor converts to tenths of a millimetre, and the last column of
  // the matrix is left out of it.
  const int units = static_cast<unsigned char>(file[123]) & 7;
  const double u = units == 1 ? 10000.0 : units == 3 ? 0.01 : 10.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) m[4 * i + j] *= u;
  theMatrix = m;

  const double offset = std::nearbyint(std::max<double>(r.Get<float>(108), NiftiDataOffset));
  // Written as a negation so that a NaN offset is refused along with one that is too large, before
  // the cast to an integer.
  if (!(offset <= double(std::numeric_limits<uint32_t>::max()))) return EC_Unknown;
  dataOffset = static_cast<size_t>(offset);
  slope = r.Get<float>(112);
  intercept = r.Get<float>(116);
  // Scaling that is absent (0) or not a finite number leaves the values as stored.
  if (!std::isfinite(slope) || slope == 0 || !std::isfinite(intercept)) {
    slope = 1;
    intercept = 0;
  }
  valueOffset = 0;
  if (dataType == DT_UINT8) {
    // Bytes scaled beyond 0..255 are kept in 16 bits.
    const double a = std::nearbyint(float(slope * 0 + intercept));
    const double b = std::nearbyint(float(slope * 255 + intercept));
    // Slope 2 takes 255 to 510, so such bytes become 16-bit. Samples left at one byte have no
    // value below 0, so their offset comes out as 0, which WriteVoxels requires of 8-bit data.
    if (std::min(a, b) < 0 || std::max(a, b) > 255) bytesPerSample = 2;
    valueOffset = OffsetOfRange(0, 255, slope, intercept, bytesPerSample == 1 ? 255 : 65535);
  } else if (dataType == DT_INT16) {
    // Without scaling the range -32768 to 32767 just fits 65535, so the offset is -32768 and
    // ConvertSamples can take its sign-flip path.
    valueOffset = OffsetOfRange(-32768, 32767, slope, intercept, 65535);
  } else if (dataType == DT_UINT16) {
    valueOffset = OffsetOfRange(0, 65535, slope, intercept, 65535);
  }
  return EC_NoError;
}

// Relies on the fields set by ParseNiftiHeader. The unscaled cases are shortcuts giving the same
// samples as the general loop at the end.
void TAnalyze::ConvertSamples(const uint8_t* in, uint8_t* out, size_t count) const
{
  // The real value (computed in double, kept in single precision, rounded half to even)
  // less the offset, held in the sample's range.
  const auto stored = [this](double raw, double top) {
    // For signed samples with slope 0.5 and intercept -1024 the offset is -17408; raw 100 then
    // stands for -974 and is stored as 16434.
    return std::clamp(double(std::nearbyint(float(raw * slope + intercept))) - valueOffset, 0.0, top);
  };
  const auto put = [out](size_t i, uint16_t w) {
    out[2 * i] = static_cast<uint8_t>(w & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(w >> 8);
  };
  const bool unscaled = slope == 1 && intercept == 0;
  if (fileSampleBytes == 1) {
    if (bytesPerSample == 2) {
      // Output grows to twice the input here, so the two buffers must not overlap.
      for (size_t i = 0; i < count; ++i) put(i, static_cast<uint16_t>(stored(in[i], 65535)));
    } else if (unscaled && valueOffset == 0) {
      if (out != in) std::memcpy(out, in, count);
    } else {
      for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(stored(in[i], 255));
    }
    return;
  }
  const auto raw = [this, in](size_t i) {
    const uint8_t* b = in + 2 * i;
    return static_cast<uint16_t>(byteOrder ? b[0] | b[1] << 8 : b[1] | b[0] << 8);
  };
  // Unscaled unsigned samples have offset 0, so at most the byte order changes. Swapping in place
  // works because raw reads both bytes before put writes either.
  if (unscaled && dataType == DT_UINT16) {
    if (byteOrder && out != in) std::memcpy(out, in, 2 * count);
    if (!byteOrder)
      for (size_t i = 0; i < count; ++i) put(i, raw(i));
    return;
  }
  if (unscaled && dataType == DT_INT16 && valueOffset == -32768) {
    // Flipping the sign bit adds 32768.
    if (byteOrder)
      FlipSignBits(in, out, count);
    else
      for (size_t i = 0; i < count; ++i) put(i, raw(i) ^ 0x8000);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint16_t r = raw(i);
    // Signed samples must be reinterpreted before scaling: 0xFFFF has to count as -1, not 65535.
    const double value = dataType == DT_INT16 ? double(int16_t(r)) : double(r);
    put(i, static_cast<uint16_t>(stored(value, 65535)));
  }
}

int32_t TAnalyze::SaveToFileVoxels(const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                   const std::string& aFileName)
{
  const std::string ext = AsciiLower(Extension(aFileName));
  // Checking the extension here lets WriteVoxels treat whatever is not ".nii" or ".gz" as an
  // Analyze pair.
  if (Trim(aFileName).empty() || (ext != ".nii" && ext != ".gz" && ext != ".hdr" && ext != ".img")) {
    lastWriteStatus = TStatus::Invalid("A volume is written as \".nii\", \".nii.gz\" or an Analyze pair.");
    return -2;
  }
  lastWriteStatus = WriteVoxels(theVoxels16, AddrLUT, aFileName);
  return lastWriteStatus ? 0 : -1;
}

// Every check on the sizes, the samples and the offset is made before a file is opened, so a
// refused volume leaves existing files alone.
TStatus TAnalyze::WriteVoxels(const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                              const std::string& aFileName) const
{
  const std::string ext = AsciiLower(Extension(aFileName));
  const bool nifti = ext == ".nii" || ext == ".gz";
  if (xnum < 1 || ynum < 1 || znum < 1 || (bytesPerSample != 1 && bytesPerSample != 2))
    return TStatus::Invalid("The volume has no voxels, or samples of neither 8 nor 16 bits.");
  // The product is formed in 64 bits, as three sizes of up to 32767 can exceed 32 bits.
  const uint64_t count = uint64_t(xnum) * uint64_t(ynum) * uint64_t(znum);
  const uint64_t voxelBytes = count * bytesPerSample;
  if (bytesPerSample == 1 && valueOffset != 0)
    return TStatus::Invalid("8-bit samples cannot hold a value offset.");
  const bool fromStream = theVoxels16.empty();
  if (fromStream && theStream.size() < voxelBytes)
    return TStatus::Invalid("The volume holds fewer samples than its sizes.");
  if (!fromStream && (AddrLUT.size() < 3 || AddrLUT[0].size() < size_t(xnum) ||
                      AddrLUT[1].size() < size_t(ynum) || AddrLUT[2].size() < size_t(znum)))
    return TStatus::Invalid("The volume's address tables are shorter than its sizes.");

  // The first pass checks the addresses and finds the range of the samples, which decides
  // how they are labelled; the second writes them.
  const auto voxelAt = [&](int32_t x, int32_t y, int32_t z) {
    return uint32_t(AddrLUT[0][size_t(x)] + AddrLUT[1][size_t(y)] + AddrLUT[2][size_t(z)]);
  };
  // The start values are reversed so that the first sample replaces both. For 8-bit data from
  // theStream they stay so, which does not matter: the offset is 0 and the type depends on the
  // width alone.
  uint16_t smallest = 65535, largest = 0;
  if (fromStream) {
    if (bytesPerSample == 2)
      for (size_t i = 0; i < voxelBytes; i += 2) {
        const auto w = uint16_t(uint8_t(theStream[i]) | uint8_t(theStream[i + 1]) << 8);
        smallest = std::min(smallest, w);
        largest = std::max(largest, w);
      }
  } else {
    for (int32_t z = 0; z < znum; ++z)
      for (int32_t y = 0; y < ynum; ++y)
        for (int32_t x = 0; x < xnum; ++x) {
          const uint32_t at = voxelAt(x, y, z);
          // Testing each address in this pass lets the second pass index the array without a
          // check.
          if (at >= theVoxels16.size())
            return TStatus::Invalid("The volume holds fewer samples than its sizes.");
          smallest = std::min(smallest, theVoxels16[at]);
          largest = std::max(largest, theVoxels16[at]);
        }
  }

  // Without an offset, 16-bit data are labelled signed only where every value reads the
  // same that way; with one, they are written as their real values.
  const TSampleCoding coding = CodingFor(smallest, largest, valueOffset);
  if (bytesPerSample == 2 && coding == TSampleCoding::storedWithIntercept && !nifti)
    return TStatus::Invalid("An Analyze pair cannot hold these values with their offset; save as NIfTI.");
  const bool signedReal = bytesPerSample == 2 && coding == TSampleCoding::signedReal;
  // NIfTI has an unsigned 16-bit label of its own and uses it for unshifted words. In an Analyze
  // pair, such words are labelled signed while none exceeds 32767, and unsigned otherwise.
  const uint16_t type = bytesPerSample == 1                   ? DT_UINT8
                        : coding == TSampleCoding::signedReal ? DT_INT16
                        : coding == TSampleCoding::storedWithIntercept || nifti || largest > 32767
                            ? DT_UINT16
                            : DT_INT16;
  // Fields not set below stay 0, which ParseNiftiHeader reads as no quaternion and no scaling.
  std::string h(nifti ? NiftiDataOffset : kAnalyzeHeaderSize, '\0');
  PutHeaderValue<int32_t>(h, 0, kAnalyzeHeaderSize);
  const int16_t dim[8] = {int16_t(nifti ? 3 : 4), xnum, ynum, znum, int16_t(nifti ? 0 : 1), 0, 0, 0};
  for (int i = 0; i < 8; ++i) PutHeaderValue<int16_t>(h, 40 + 2 * i, dim[i]);
  PutHeaderValue<int16_t>(h, 70, int16_t(type));
  PutHeaderValue<int16_t>(h, 72, int16_t(8 * bytesPerSample));
  const float pixdim[4] = {1, xsize, ysize, zsize};
  for (int i = 0; i < 4; ++i) PutHeaderValue<float>(h, 76 + 4 * i, pixdim[i]);
  if (nifti) {
    PutHeaderValue<float>(h, 108, float(NiftiDataOffset));
    // A reader computes slope * word + intercept, so slope 1 with the offset as intercept restores
    // the real values.
    if (bytesPerSample == 2 && coding == TSampleCoding::storedWithIntercept) {
      PutHeaderValue<float>(h, 112, 1.0f);
      PutHeaderValue<float>(h, 116, float(valueOffset));
    }
    h[123] = 2;  // millimetres
    // The orientation: the affine of theMatrix in millimetres.
    PutHeaderValue<int16_t>(h, 254, 2);
    // The reverse of the reading side: transposed back to rows for column vectors, and divided by
    // 10 from tenths to millimetres.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) PutHeaderValue<float>(h, 280 + 16 * j + 4 * i, float(theMatrix[4 * i + j] / 10));
    std::memcpy(h.data() + 344, "n+1\0", 4);
  } else {
    PutHeaderValue<int32_t>(h, 32, 16384);
    // LoadFromFile refuses a header without this letter.
    h[38] = 'r';
  }

  // The samples in file order, handed to sink in pieces of at most 64 KiB, so that a
  // volume of any size needs no second copy in memory.
  constexpr uint64_t kPiece = 65536;
  const auto emit = [&](const std::function<void(std::string_view)>& sink) {
    std::string piece;
    const auto flush = [&] {
      if (signedReal) StoredToSignedReal(piece, valueOffset);
      sink(piece);
      piece.clear();
    };
    if (fromStream) {
      for (uint64_t at = 0; at < voxelBytes; at += kPiece) {
        piece.assign(theStream, size_t(at), size_t(std::min(kPiece, voxelBytes - at)));
        flush();
      }
      return;
    }
    uint64_t left = voxelBytes;
    piece.reserve(size_t(std::min(kPiece, left)));
    for (int32_t z = 0; z < znum; ++z)
      for (int32_t y = 0; y < ynum; ++y)
        for (int32_t x = 0; x < xnum; ++x) {
          const uint16_t w = theVoxels16[voxelAt(x, y, z)];
          piece.push_back(static_cast<char>(w & 0xFF));
          if (bytesPerSample == 2) piece.push_back(static_cast<char>(w >> 8));
          // left counts the bytes not yet handed on, so the last, shorter piece is flushed without
          // a step after the loops: 100000 bytes go out as 65536 and then 34464.
          if (piece.size() == std::min(kPiece, left)) {
            left -= piece.size();
            flush();
          }
        }
  };
  try {
    if (ext == ".gz") {
      // The compressed file is made in memory from the whole uncompressed one.
      std::string file;
      file.reserve(size_t(h.size() + voxelBytes));
      file = h;
      emit([&file](std::string_view piece) { file.append(piece); });
      std::string packed;
      if (!GzipBytes(file, packed, Z_BEST_SPEED))
        return TStatus::Failure("The volume could not be compressed.");
      WriteFileAtomically(aFileName, packed);
    } else {
      // The voxels are committed before the Analyze header is written, so a failure while writing
      // them leaves no new ".hdr" behind.
      TReplacingFile data(nifti ? aFileName : WithExtension(aFileName, ".img"));
      if (nifti) data.Write(h);
      emit([&data](std::string_view piece) { data.Write(piece); });
      data.Commit();
      if (!nifti) WriteFileAtomically(WithExtension(aFileName, ".hdr"), h);
    }
  } catch (const std::exception& e) {
    return TStatus::FromException(e);
  }
  return {};
}
