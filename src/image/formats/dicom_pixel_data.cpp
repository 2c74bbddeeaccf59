#include "image/formats/dicom_pixel_data.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <vector>

#include "framework/files/large_buffer.h"
#include "image/formats/dicom_elements.h"
#include "image/formats/dicom_image.h"
#include "image/formats/lossless_jpeg.h"

// Converted 16-bit samples are written as host words, little endian.
static_assert(std::endian::native == std::endian::little);

namespace {


bool IsLosslessJpeg(std::string_view uid)
{
  return uid == "1.2.840.10008.1.2.4.70" || uid == "1.2.840.10008.1.2.4.57";
}

// One encapsulated fragment: where its item starts, counted from the first fragment's
// item, and its bytes.
struct TFragment {
  uint64_t offset = 0;
  std::string_view bytes;
};

bool StartsJpegImage(std::string_view f)
{
  return f.size() >= 2 && static_cast<uint8_t>(f[0]) == 0xFF && static_cast<uint8_t>(f[1]) == 0xD8;
}

std::string FrameName(int32_t frameNum)
{
  return "Frame " + std::to_string(frameNum + 1);
}

// The fragments [first, last) of frame frameNum. The offset table is used when each of
// its entries names the start of a fragment; without a usable table a single frame
// takes every fragment, and several frames take one fragment each when there are as
// many fragments as frames, else the fragments that start a JPEG image begin a frame.
std::pair<size_t, size_t> FrameFragments(const std::vector<uint32_t>& table,
                                         const std::vector<TFragment>& fragments, int32_t frames,
                                         int32_t frameNum)
{
  const size_t count = fragments.size();
  const size_t frame = static_cast<size_t>(frameNum);
  auto fragmentAt = [&](uint32_t entry) -> size_t {
    if (entry < table[0]) return SIZE_MAX;
    const uint64_t offset = entry - static_cast<uint64_t>(table[0]);
    const auto it = std::lower_bound(fragments.begin(), fragments.end(), offset,
                                     [](const TFragment& f, uint64_t o) { return f.offset < o; });
    return it != fragments.end() && it->offset == offset
               ? static_cast<size_t>(it - fragments.begin())
               : SIZE_MAX;
  };
  if (table.size() == static_cast<size_t>(frames)) {
    const size_t first = fragmentAt(table[frame]);
    const size_t last = frame + 1 < table.size() ? fragmentAt(table[frame + 1]) : count;
    if (first < last && last <= count) return {first, last};
  }
  if (frames == 1) return {0, count};
  if (count == static_cast<size_t>(frames)) return {frame, frame + 1};
  std::vector<size_t> starts;
  for (size_t i = 0; i < count; ++i)
    if (StartsJpegImage(fragments[i].bytes)) starts.push_back(i);
  if (starts.size() == static_cast<size_t>(frames) && starts[0] == 0)
    return {starts[frame], frame + 1 < starts.size() ? starts[frame + 1] : count};
  throw EDicomError("The fragments of " + FrameName(frameNum) +
                    " cannot be told apart in the compressed pixel data");
}

// The encapsulated bytes of one frame: the one fragment in place, or several joined in
// `joined`.
std::string_view CollectFrame(const TDICOMImage& im, TDicomCursor& cur, int32_t frameNum,
                              std::string& joined)
{
  TDicomHeader h;
  if (!DICOMReadNormalisedHeader(im.LE, im.explicitVR, cur, h) || h.Tag() != ItemTag)
    throw EDicomError("The compressed pixel data do not start with an offset table");
  const uint32_t tableSize = h.length32;
  if (tableSize == DicomUndefinedLength || tableSize % 4 != 0 || tableSize > cur.Remaining())
    throw EDicomError("The offset table of the compressed pixel data is damaged");
  std::vector<uint32_t> table(tableSize / 4);
  for (uint32_t& entry : table) DICOMReadUL(im.LE, cur, 4, entry);
  const uint64_t firstFragment = cur.Position();
  std::vector<TFragment> fragments;
  while (cur.Remaining() >= 8) {
    const uint64_t at = cur.Position();
    if (!DICOMReadNormalisedHeader(im.LE, im.explicitVR, cur, h) || h.Tag() != ItemTag) break;
    if (h.length32 > cur.Remaining())
      throw EDicomError("A fragment of the compressed pixel data is cut short");
    fragments.push_back({at - firstFragment, cur.Bytes(cur.Position(), h.length32)});
    cur.Skip(h.length32);
  }
  if (fragments.empty()) throw EDicomError(FrameName(frameNum) + " is not in the pixel data");
  const auto [first, last] = FrameFragments(table, fragments, im.numberOfFrames, frameNum);
  if (last - first == 1) return fragments[first].bytes;
  for (size_t i = first; i < last; ++i) joined.append(fragments[i].bytes);
  return joined;
}

// Decodes one lossless-JPEG frame.
std::vector<uint16_t> DecodeFrame(const TDICOMImage& im, std::string_view jpeg, int32_t bytesIn)
{
  TLosslessJpegResult decoded;
  std::string reason;
  if (!DecodeLosslessJPEG(jpeg, decoded, &reason))
    throw EDicomError("The lossless JPEG frame cannot be decoded: " + reason);
  if (decoded.width != im.width || decoded.height != im.height || im.SamplesPerPixel != 1)
    throw EDicomError("The lossless JPEG frame does not match the image size");
  if (bytesIn == 1 && decoded.precision > 8) throw EDicomError("The decoded samples exceed 8 bits");
  return std::move(decoded.samples);
}

uint16_t Word(const uint8_t* p, bool littleEndian)
{
  return littleEndian ? static_cast<uint16_t>(p[0] | (p[1] << 8))
                      : static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// 12-bit samples packed low bits first into 16-bit words.
std::vector<uint16_t> Unpack12(const uint8_t* p, bool littleEndian, uint64_t count)
{
  std::vector<uint16_t> samples(count);
  uint32_t accumulator = 0;
  int bits = 0;
  for (uint64_t i = 0, word = 0; i < count; ++i) {
    if (bits < 12) {
      accumulator |= static_cast<uint32_t>(Word(p + 2 * word++, littleEndian)) << bits;
      bits += 16;
    }
    samples[i] = static_cast<uint16_t>(accumulator & 0xFFF);
    accumulator >>= 12;
    bits -= 12;
  }
  return samples;
}

// 1-bit samples, eight to a byte, the first in the lowest bit, as 0 and 255; frames
// follow one another without padding, so a frame may start inside a byte.
std::vector<uint16_t> Unpack1(const uint8_t* p, uint64_t firstBit, uint64_t count)
{
  std::vector<uint16_t> samples(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t bit = firstBit + i;
    samples[i] = (p[bit / 8] >> (bit % 8)) & 1 ? 255 : 0;
  }
  return samples;
}

uint64_t FrameBits(uint64_t count, int32_t bitsAlloc)
{
  return bitsAlloc == 1 ? count : bitsAlloc == 8 ? 8 * count : (count * bitsAlloc + 15) / 16 * 16;
}

// How stored samples become converted ones.
struct TSampleRule {
  int32_t shift = 0;  // moves the stored bits down
  uint32_t mask = 0xFFFFFFFFu;  // keeps the stored bits of unsigned samples
  int32_t signBits = 16;  // width of signed samples, sign bit included
  int32_t offset = 0;  // added to signed samples
  uint32_t top = 255;  // the largest converted value
  bool inverted = false;  // MONOCHROME1: top - value
};

// Samples are converted a block at a time into a local block, then appended to the
// output, so that every output byte is written once. The conversion works in lanes as
// wide as the wider of the stored and converted samples, several lanes at once in a
// vector when both have one width: the arithmetic agrees with full-width arithmetic
// modulo the lane's width, so the converted samples are the same.
constexpr size_t kBlock = 1024;
constexpr size_t kVectorBytes = 16;

template <typename Lane>
struct TLaneVector {
  typedef Lane type __attribute__((vector_size(kVectorBytes)));
};
template <typename Lane>
using LaneVector = typename TLaneVector<Lane>::type;

// x as lane type T: the value modulo T's width for a single lane, the same bits for a
// vector of lanes.
template <typename T, typename U>
T AsLane(U x)
{
  return (T)(x);  // a C cast: for vectors of one size it is the bit cast
}

// Converts n stored samples (Stored: host-order bytes or words) with map into out. map
// takes a Lane, and a LaneVector<Lane> too when stored and converted samples have one
// width.
template <typename Out, typename Stored, typename Lane, typename Map>
void ConvertBlocks(const void* stored, uint64_t n, Map map, std::string& out)
{
  using Vector = LaneVector<Lane>;
  constexpr size_t kLanes = kVectorBytes / sizeof(Stored);
  const auto* bytes = static_cast<const uint8_t*>(stored);
  Out block[kBlock];
  auto convert = [&](uint64_t first, size_t count) {
    const uint8_t* from = bytes + first * sizeof(Stored);
    // The next block is fetched while this one is converted.
    for (size_t ahead = 0; ahead < count * sizeof(Stored); ahead += 64)
      __builtin_prefetch(from + kBlock * sizeof(Stored) + ahead);
    constexpr bool kVectors = sizeof(Out) == sizeof(Stored) && sizeof(Lane) == sizeof(Stored);
    const size_t inVectors = kVectors ? count / kLanes * kLanes : 0;
    if constexpr (kVectors)
      for (size_t j = 0; j < inVectors; j += kLanes) {
        Vector v;
        std::memcpy(&v, from + j * sizeof(Stored), sizeof v);
        const Vector converted = map(v);
        std::memcpy(block + j, &converted, sizeof converted);
      }
    for (size_t j = inVectors; j < count; ++j) {
      Stored s;
      std::memcpy(&s, from + j * sizeof(Stored), sizeof s);
      block[j] = static_cast<Out>(map(static_cast<Lane>(s)));
    }
    out.append(reinterpret_cast<const char*>(block), count * sizeof(Out));
  };
  uint64_t i = 0;
  for (; i + kBlock <= n; i += kBlock) convert(i, kBlock);
  convert(i, static_cast<size_t>(n - i));
}

// The conversion of one stored sample value: unsigned samples are shifted down and
// masked to their stored bits; signed ones sign-extended from the sign bit, shifted
// down keeping the sign and offset by half the converted range. MONOCHROME1 turns the
// result over. load: the stored lane in host order.
template <typename Out, typename Stored, typename Load>
void ConvertWithRule(bool isSigned, const void* stored, uint64_t n, const TSampleRule& r, Load load,
                     std::string& out)
{
  using Lane = std::conditional_t<(sizeof(Stored) > sizeof(Out)), Stored, Out>;
  using Signed = std::make_signed_t<Lane>;
  // Every shift is below the lane's width (the stored bits fit the allocated ones).
  constexpr int32_t kShiftMask = 8 * sizeof(Lane) - 1;
  const int32_t shift = r.shift & kShiftMask;
  const auto mask = static_cast<Lane>(r.mask), top = static_cast<Lane>(r.top);
  const auto unsignedValue = [=]<typename T>(T x) { return AsLane<T>(load(x) >> shift) & mask; };
  if (!isSigned) {
    if (r.inverted)
      ConvertBlocks<Out, Stored, Lane>(
          stored, n, [=]<typename T>(T x) { return AsLane<T>(top - unsignedValue(x)); }, out);
    else
      ConvertBlocks<Out, Stored, Lane>(stored, n, unsignedValue, out);
    return;
  }
  // Sign extension and the shift down in one arithmetic shift of the lane.
  const int32_t up = (static_cast<int32_t>(8 * sizeof(Lane)) - r.signBits) & kShiftMask;
  const int32_t down = (up + shift) & kShiftMask;
  const auto offset = static_cast<Lane>(r.offset);
  const auto signedValue = [=]<typename T>(T x) {
    using SignedT = std::conditional_t<std::is_same_v<T, Lane>, Signed, LaneVector<Signed>>;
    const auto raised = AsLane<SignedT>(AsLane<T>(load(x) << up));
    return AsLane<T>(AsLane<T>(raised >> down) + offset);
  };
  if (r.inverted)
    ConvertBlocks<Out, Stored, Lane>(
        stored, n, [=]<typename T>(T x) { return AsLane<T>(top - signedValue(x)); }, out);
  else
    ConvertBlocks<Out, Stored, Lane>(stored, n, signedValue, out);
}

void CheckLayout(const TDICOMImage& im)
{
  if (im.width <= 0 || im.height <= 0) throw EDicomError("The image has no rows or columns");
  if (im.bitsAlloc != 1 && im.bitsAlloc != 8 && im.bitsAlloc != 12 && im.bitsAlloc != 16)
    throw EDicomError(std::to_string(im.bitsAlloc) + " bits allocated per sample cannot be read");
  if (im.bitsStored < 1 || im.bitsStored > im.bitsAlloc || im.highBit >= im.bitsAlloc ||
      im.highBit + 1 < im.bitsStored)
    throw EDicomError("Bits stored and high bit do not fit the bits allocated");
  if (im.pixelRepres != 0 && im.pixelRepres != 1)
    throw EDicomError("The pixel representation is neither unsigned nor signed");
  if (im.bitsAlloc == 1 && im.pixelRepres != 0) throw EDicomError("1-bit samples must be unsigned");
  const bool grey = im.photometric == "MONOCHROME1" || im.photometric == "MONOCHROME2";
  if (grey && im.SamplesPerPixel != 1)
    throw EDicomError("A grey image must have one sample per pixel");
  if (im.photometric == "RGB" &&
      (im.SamplesPerPixel != 3 || im.pixelRepres != 0 || im.bitsAlloc == 1))
    throw EDicomError("An RGB image must have three unsigned samples per pixel");
  if (!grey && im.photometric != "RGB")
    throw EDicomError("Photometric interpretation " + im.photometric + " cannot be read");
}

// Interleaved pixels (or three planes) of red, green, blue to blue, green, red.
template <typename Out>
void ToBlueGreenRed(Out* samples, uint64_t pixels, bool planar)
{
  if (!planar) {
    for (uint64_t p = 0; p < pixels; ++p) std::swap(samples[3 * p], samples[3 * p + 2]);
    return;
  }
  std::vector<Out> planes(samples, samples + 3 * pixels);
  for (uint64_t p = 0; p < pixels; ++p)
    for (int c = 0; c < 3; ++c) samples[3 * p + 2 - c] = planes[c * pixels + p];
}

}  // namespace

std::string_view UndecodableTransferSyntaxName(std::string_view uid)
{
  struct TNamed {
    std::string_view prefix;
    std::string_view name;
  };
  static constexpr TNamed named[] = {
      {"1.2.840.10008.1.2.1.99", "Deflated Explicit VR Little Endian"},
      {"1.2.840.10008.1.2.4.50", "JPEG Baseline"},
      {"1.2.840.10008.1.2.4.51", "JPEG Extended"},
      {"1.2.840.10008.1.2.4.80", "JPEG-LS"},
      {"1.2.840.10008.1.2.4.81", "JPEG-LS"},
      {"1.2.840.10008.1.2.4.90", "JPEG 2000"},
      {"1.2.840.10008.1.2.4.91", "JPEG 2000"},
      {"1.2.840.10008.1.2.4.92", "JPEG 2000"},
      {"1.2.840.10008.1.2.4.93", "JPEG 2000"},
      {"1.2.840.10008.1.2.4.100", "MPEG2"},
      {"1.2.840.10008.1.2.4.101", "MPEG2"},
      {"1.2.840.10008.1.2.4.102", "MPEG-4"},
      {"1.2.840.10008.1.2.4.103", "MPEG-4"},
      {"1.2.840.10008.1.2.5", "RLE Lossless"},
  };
  if (uid.empty() || uid == "1.2.840.10008.1.2" || uid == "1.2.840.10008.1.2.1" ||
      uid == "1.2.840.10008.1.2.2" || IsLosslessJpeg(uid))
    return {};
  for (const TNamed& n : named)
    if (uid == n.prefix) return n.name;
  if (uid.starts_with("1.2.840.10008.1.2.4.")) return "JPEG";
  return "an unknown transfer syntax";
}

void ConvertDicomFrame(TDICOMImage& im, std::string_view data, uint64_t pixelStart,
                       uint32_t pixelLength, int32_t frameNum)
{
  if (const std::string_view name = UndecodableTransferSyntaxName(im.transferSyntax); !name.empty())
    throw EDicomError("Pixel data in " + std::string(name) + " (" + im.transferSyntax +
                      ") cannot be read");
  CheckLayout(im);
  if (frameNum < 0 || frameNum >= im.numberOfFrames)
    throw EDicomError(FrameName(frameNum) + " does not exist; the file has " +
                      std::to_string(im.numberOfFrames));
  const uint64_t n = static_cast<uint64_t>(im.width) * im.height * im.SamplesPerPixel;
  const int32_t bytesIn = (im.bitsAlloc + 7) / 8;
  const int32_t bytesOut = im.BytesPerOutputSample();

  TDicomCursor cur(data);
  cur.SetPosition(pixelStart);
  // The stored samples: decoded or unpacked ones, or the frame's bytes in place.
  std::vector<uint16_t> unpacked;
  const uint8_t* stored = nullptr;
  if (IsLosslessJpeg(im.transferSyntax)) {
    if (pixelLength != DicomUndefinedLength)
      throw EDicomError("Lossless JPEG pixel data must be encapsulated");
    if (im.bitsAlloc == 12 || im.bitsAlloc == 1)
      throw EDicomError("Lossless JPEG with " + std::to_string(im.bitsAlloc) +
                        " bits allocated cannot be read");
    std::string joined;
    unpacked = DecodeFrame(im, CollectFrame(im, cur, frameNum, joined), bytesIn);
  } else {
    if (pixelLength == DicomUndefinedLength)
      throw EDicomError("Encapsulated pixel data in an uncompressed transfer syntax");
    const uint64_t frameBits = FrameBits(n, im.bitsAlloc);
    const uint64_t available = std::min<uint64_t>(pixelLength, cur.Remaining());
    const uint64_t firstBit = frameBits * static_cast<uint64_t>(frameNum);
    if ((firstBit + frameBits + 7) / 8 > available)
      throw EDicomError("The pixel data end before " + FrameName(frameNum));
    const auto* frameData = reinterpret_cast<const uint8_t*>(data.data()) + pixelStart;
    if (im.bitsAlloc == 1)
      unpacked = Unpack1(frameData, firstBit, n);
    else if (im.bitsAlloc == 12)
      unpacked = Unpack12(frameData + firstBit / 8, im.LE, n);
    else
      stored = frameData + firstBit / 8;
  }

  TSampleRule rule;
  rule.shift = im.bitsStored < im.bitsAlloc ? im.highBit + 1 - im.bitsStored : 0;
  rule.inverted = im.photometric == "MONOCHROME1";
  const bool isSigned = im.pixelRepres == 1;
  if (isSigned) {
    rule.signBits = im.bitsStored < im.bitsAlloc ? im.highBit + 1 : im.bitsAlloc;
    rule.offset = bytesOut == 1 ? 128 : 32768;
    rule.top = bytesOut == 1 ? 255 : 65535;
    if (im.winCenterWidthFlag) im.winCenter += rule.offset;
  } else {
    if (im.bitsStored < im.bitsAlloc && im.bitsAlloc != 1) rule.mask = (1u << im.bitsStored) - 1;
    rule.top = bytesIn == 1 ? 255 : 65535;
  }
  if (rule.inverted) im.winCenter = static_cast<int32_t>(rule.top) - im.winCenter;

  std::string out;
  ReserveLargeBuffer(out, n * bytesOut);
  const auto plain = [](auto x) { return x; };
  const auto swapped = [](auto x) { return AsLane<decltype(x)>((x >> 8) | (x << 8)); };
  auto run = [&]<typename Out>(Out) {
    if (stored == nullptr)
      ConvertWithRule<Out, uint16_t>(isSigned, unpacked.data(), n, rule, plain, out);
    else if (bytesIn == 1)
      ConvertWithRule<Out, uint8_t>(isSigned, stored, n, rule, plain, out);
    else if (im.LE)
      ConvertWithRule<Out, uint16_t>(isSigned, stored, n, rule, plain, out);
    else
      ConvertWithRule<Out, uint16_t>(isSigned, stored, n, rule, swapped, out);
    if (im.photometric == "RGB")
      ToBlueGreenRed(reinterpret_cast<Out*>(out.data()), n / 3, im.planarConfiguration == 1);
  };
  if (bytesOut == 1)
    run(uint8_t{});
  else
    run(uint16_t{});
  im.theStream = MemoryStream(std::move(out));
}
