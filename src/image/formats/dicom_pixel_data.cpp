#include "image/formats/dicom_pixel_data.h"

#include <cmath>
#include <cstring>

#include "image/formats/dicom_elements.h"
#include "image/formats/dicom_image.h"
#include "image/formats/lossless_jpeg.h"

namespace {

constexpr uint32_t ItemTag = DicomTag(0xFFFE, 0xE000);

bool IsLosslessJpeg(std::string_view uid)
{
  return uid == "1.2.840.10008.1.2.4.70" || uid == "1.2.840.10008.1.2.4.57";
}

// The encapsulated fragments of one frame: the one fragment in place, or several joined
// in `joined`.
std::string_view CollectFrame(const TDICOMImage& im, TDicomCursor& cur, int32_t frameNum,
                              std::string& joined)
{
  TDicomHeader h;
  if (!DICOMReadNormalisedHeader(im.LE, im.explicitVR, cur, h) || h.Tag() != ItemTag)
    throw EDicomError("The compressed pixel data do not start with an offset table");
  const uint32_t tableSize = h.length32;
  if (tableSize == DicomUndefinedLength || tableSize % 4 != 0 || tableSize > cur.Remaining())
    throw EDicomError("The offset table of the compressed pixel data is damaged");
  const uint64_t tableStart = cur.Position();
  const uint64_t firstFragment = tableStart + tableSize;
  auto entry = [&](uint32_t index) {
    uint32_t v = 0;
    cur.SetPosition(tableStart + 4ull * index);
    DICOMReadUL(im.LE, cur, 4, v);
    return v;
  };
  // Fragments of this frame: from the offset table where there is one, else by
  // counting fragments, one per frame.
  uint64_t frameStart = firstFragment;
  uint64_t nextFrame = UINT64_MAX;
  const uint32_t entries = tableSize / 4;
  if (entries > 0) {
    if (static_cast<uint32_t>(frameNum) >= entries)
      throw EDicomError("Frame " + std::to_string(frameNum + 1) + " is not in the offset table");
    const uint32_t first = entry(0);
    frameStart = firstFragment + (entry(frameNum) - static_cast<uint64_t>(first));
    if (static_cast<uint32_t>(frameNum) + 1 < entries)
      nextFrame = firstFragment + (entry(frameNum + 1) - static_cast<uint64_t>(first));
    cur.SetPosition(frameStart);
  } else {
    cur.SetPosition(firstFragment);
    for (int32_t f = 0; f < frameNum; ++f) {
      if (!DICOMReadNormalisedHeader(im.LE, im.explicitVR, cur, h) || h.Tag() != ItemTag)
        throw EDicomError("Frame " + std::to_string(frameNum + 1) + " is not in the pixel data");
      cur.Skip(h.length32);
    }
  }
  std::vector<std::string_view> fragments;
  while (cur.Remaining() >= 8 && cur.Position() < nextFrame) {
    if (!DICOMReadNormalisedHeader(im.LE, im.explicitVR, cur, h) || h.Tag() != ItemTag) break;
    if (h.length32 > cur.Remaining())
      throw EDicomError("A fragment of the compressed pixel data is cut short");
    fragments.push_back(cur.Bytes(cur.Position(), h.length32));
    cur.Skip(h.length32);
    // Without an offset table one fragment makes one frame.
    if (entries == 0) break;
  }
  if (fragments.empty())
    throw EDicomError("Frame " + std::to_string(frameNum + 1) + " is not in the pixel data");
  if (fragments.size() == 1) return fragments[0];
  for (std::string_view f : fragments) joined.append(f);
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

// The stored samples of one frame, read one at a time: decoded samples, or 8-, 12- or
// 16-bit samples in the data set's byte order (12-bit ones packed low bits first).
class TStoredSamples {
public:
  explicit TStoredSamples(std::vector<uint16_t> decoded) : decoded_(std::move(decoded)) {}
  TStoredSamples(std::string_view bytes, bool littleEndian, int32_t bitsAlloc, uint64_t count)
      : p_(reinterpret_cast<const uint8_t*>(bytes.data())), le_(littleEndian), bits_(bitsAlloc)
  {
    if (bitsAlloc == 12) Unpack12(count);
  }

  uint32_t operator[](uint64_t i) const
  {
    if (!decoded_.empty() || bits_ == 12) return decoded_[i];
    if (bits_ == 8) return p_[i];
    return le_ ? p_[2 * i] | (p_[2 * i + 1] << 8) : (p_[2 * i] << 8) | p_[2 * i + 1];
  }

private:
  void Unpack12(uint64_t count)
  {
    decoded_.resize(count);
    uint32_t accumulator = 0;
    int bits = 0;
    uint64_t word = 0;
    for (uint64_t i = 0; i < count; ++i) {
      if (bits < 12) {
        const uint32_t w =
            le_ ? p_[2 * word] | (p_[2 * word + 1] << 8) : (p_[2 * word] << 8) | p_[2 * word + 1];
        ++word;
        accumulator |= w << bits;
        bits += 16;
      }
      decoded_[i] = static_cast<uint16_t>(accumulator & 0xFFF);
      accumulator >>= 12;
      bits -= 12;
    }
  }

  std::vector<uint16_t> decoded_;
  const uint8_t* p_ = nullptr;
  bool le_ = true;
  int32_t bits_ = 16;
};

uint64_t PackedBytes(uint64_t count, int32_t bitsAlloc)
{
  if (bitsAlloc == 8) return count;
  return (count * bitsAlloc + 15) / 16 * 2;
}

void CheckLayout(const TDICOMImage& im)
{
  if (im.width <= 0 || im.height <= 0) throw EDicomError("The image has no rows or columns");
  if (im.bitsAlloc != 8 && im.bitsAlloc != 12 && im.bitsAlloc != 16)
    throw EDicomError(std::to_string(im.bitsAlloc) + " bits allocated per sample cannot be read");
  if (im.bitsStored < 1 || im.bitsStored > im.bitsAlloc || im.highBit >= im.bitsAlloc ||
      im.highBit + 1 < im.bitsStored)
    throw EDicomError("Bits stored and high bit do not fit the bits allocated");
  if (im.pixelRepres != 0 && im.pixelRepres != 1)
    throw EDicomError("The pixel representation is neither unsigned nor signed");
  const bool grey = im.photometric == "MONOCHROME1" || im.photometric == "MONOCHROME2";
  if (grey && im.SamplesPerPixel != 1)
    throw EDicomError("A grey image must have one sample per pixel");
  if (im.photometric == "RGB" && (im.SamplesPerPixel != 3 || im.pixelRepres != 0))
    throw EDicomError("An RGB image must have three unsigned samples per pixel");
  if (!grey && im.photometric != "RGB")
    throw EDicomError("Photometric interpretation " + im.photometric + " cannot be read");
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
    throw EDicomError("Frame " + std::to_string(frameNum + 1) + " does not exist; the file has " +
                      std::to_string(im.numberOfFrames));
  const uint64_t n = static_cast<uint64_t>(im.width) * im.height * im.SamplesPerPixel;
  const int32_t bytesIn = (im.bitsAlloc + 7) / 8;
  const int32_t bytesOut = im.BytesPerOutputSample();

  TDicomCursor cur(data);
  cur.SetPosition(pixelStart);
  std::vector<uint16_t> decoded;
  std::string_view stored;
  if (IsLosslessJpeg(im.transferSyntax)) {
    if (pixelLength != DicomUndefinedLength)
      throw EDicomError("Lossless JPEG pixel data must be encapsulated");
    if (im.bitsAlloc == 12)
      throw EDicomError("Lossless JPEG with 12 bits allocated cannot be read");
    std::string joined;
    decoded = DecodeFrame(im, CollectFrame(im, cur, frameNum, joined), bytesIn);
  } else {
    if (pixelLength == DicomUndefinedLength)
      throw EDicomError("Encapsulated pixel data in an uncompressed transfer syntax");
    const uint64_t frameBytes = PackedBytes(n, im.bitsAlloc);
    const uint64_t available = std::min<uint64_t>(pixelLength, cur.Remaining());
    if (frameBytes * (static_cast<uint64_t>(frameNum) + 1) > available)
      throw EDicomError("The pixel data end before frame " + std::to_string(frameNum + 1));
    stored = data.substr(pixelStart + frameBytes * frameNum, frameBytes);
  }
  const TStoredSamples raw = decoded.empty() ? TStoredSamples(stored, im.LE, im.bitsAlloc, n)
                                             : TStoredSamples(std::move(decoded));

  const int32_t shift = im.bitsStored < im.bitsAlloc ? im.highBit + 1 - im.bitsStored : 0;
  const bool inverted = im.photometric == "MONOCHROME1";
  const uint32_t storedMask = (1u << im.bitsStored) - 1;
  std::string out(n * bytesOut, '\0');
  auto put = [&](uint64_t index, uint32_t v) {
    out[index * bytesOut] = static_cast<char>(v & 0xFF);
    if (bytesOut == 2) out[index * bytesOut + 1] = static_cast<char>(v >> 8);
  };
  if (im.pixelRepres == 0) {
    const uint32_t top = bytesIn == 1 ? 255 : 65535;
    if (inverted) im.winCenter = static_cast<int32_t>(top) - im.winCenter;
    for (uint64_t i = 0; i < n; ++i) {
      uint32_t v = raw[i] >> shift;
      if (im.bitsStored < im.bitsAlloc) v &= storedMask;
      if (inverted) v = top - v;
      put(i, v);
    }
    if (im.photometric == "RGB") {
      // Interleaved pixels (or three planes) of red, green, blue to blue, green, red.
      const uint64_t pixels = n / 3;
      std::string bgr(out.size(), '\0');
      for (uint64_t p = 0; p < pixels; ++p)
        for (int c = 0; c < 3; ++c) {
          const uint64_t from = im.planarConfiguration == 1 ? c * pixels + p : p * 3 + c;
          std::memcpy(&bgr[(p * 3 + (2 - c)) * bytesOut], &out[from * bytesOut], bytesOut);
        }
      out.swap(bgr);
    }
  } else {
    const int32_t offset = bytesOut == 1 ? 128 : 32768;
    if (im.winCenterWidthFlag) im.winCenter += offset;
    const int32_t signBit = im.bitsStored < im.bitsAlloc ? im.highBit : im.bitsAlloc - 1;
    for (uint64_t i = 0; i < n; ++i) {
      // Sign-extend from the high bit, then drop the bits below the stored ones.
      const int32_t width = signBit + 1;
      int32_t v = static_cast<int32_t>(raw[i] << (32 - width)) >> (32 - width);
      v >>= shift;
      const int32_t w = v + offset;
      if (w < 0 || w > (bytesOut == 1 ? 255 : 65535))
        throw EDicomError("A signed sample does not fit the converted range");
      put(i, static_cast<uint32_t>(w));
    }
  }
  im.theStream = MemoryStream(std::move(out));
}
