/*
 * Walks a CR2 file's directories and turns its raw sensor data into 16-bit colour pixels. The
 * first directory leads to the Exif directory, which leads to the maker note, while the header
 * points separately to the raw image's directory. Sensor borders, white-balance levels, data
 * position and slices must all be gathered before decoding and conversion run. Failures on the way
 * travel as exceptions and end in the loader as a false result with errorText set.
 */
#include "image/formats/cr2_image.h"

#include <cstring>
#include <stdexcept>

#include "framework/text/ansi_codepage.h"
#include "image/formats/cr2_raw.h"
#include "image/formats/tiff_bytes.h"
#include "image/formats/tiff_image.h"

namespace {

using ECR2Error = ETiffBytesError;

class TContainer : public TTiffBytes {
public:
  TContainer(std::string_view data, bool le)
      : TTiffBytes(data, le, "The CR2 file ends before its data")
  {}

  // Puts a ceiling of 2^31 - 1 on offsets before the inherited check. The parameter is 64-bit so
  // that callers can add to a 32-bit position without wrapping.
  const uint8_t* At(uint64_t offset, uint64_t count) const
  {
    if (offset >= 0x80000000u) throw ECR2Error("The CR2 file ends before its data");
    return TTiffBytes::At(offset, count);
  }

  // The entries of the directory at offset.
  std::vector<TDirEntry> Directory(uint32_t offset) const
  {
    const uint16_t count = U16(At(offset, 2));
    // The whole table is requested at once, before any entry is parsed; three entries need 36
    // bytes after the 2-byte count.
    const uint8_t* p = At(uint64_t{offset} + 2, 12ull * count);
    std::vector<TDirEntry> entries;
    entries.reserve(count);
    for (uint16_t i = 0; i < count; ++i, p += 12) entries.push_back(Entry(p));
    return entries;
  }
  // A value stored into a signed field; one of 2^31 or more has no meaning there.
  int32_t Signed(const TDirEntry& e) const
  {
    const uint32_t value = Value(e);
    if (value >= 0x80000000u) throw ECR2Error("A value is out of range");
    return static_cast<int32_t>(value);
  }
  double Rational(const TDirEntry& e) const
  {
    // The entry gives the position of two 32-bit words, numerator first: 350 and 10 yield 35.0. A
    // zero denominator yields 0.0 instead of a division by zero.
    const uint8_t* p = At(e._Value, 8);
    const uint32_t numerator = U32(p), denominator = U32(p + 4);
    if (numerator >= 0x80000000u || denominator >= 0x80000000u)
      throw ECR2Error("A rational value is out of range");
    return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator;
  }
  std::string Text(const TDirEntry& e) const
  {
    if (e._Count == 0) throw ECR2Error("A text entry is empty");
    // Trimming bytes up to the space character also drops a terminating NUL. The unsigned cast
    // keeps bytes from 0x80 up from comparing as negative and being trimmed.
    std::string_view text(reinterpret_cast<const char*>(At(e._Value, e._Count)), e._Count);
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return AnsiToUtf8(text);
  }
};

}  // namespace

bool TCR2Image::LoadFromStream(Stream& aMS)
{
  errorText.clear();
  try {
    MemoryStream whole;
    aMS.SetPosition(0);
    whole.LoadFromStream(aMS);
    // This is a view into whole, which must stay alive and unchanged until decoding is done.
    const std::string_view data = whole.Bytes();
    if (data.size() < 16 || !(data.starts_with("II") || data.starts_with("MM")))
      throw ECR2Error("Not a CR2 file");
    LE = data[0] == 'I';
    const TContainer file(data, LE);
    const uint32_t ifd0 = file.U32(file.At(4, 4));
    const uint32_t rawIfd = file.U32(file.At(12, 4));

    uint32_t exif = 0;
    for (const TDirEntry& e : file.Directory(ifd0)) {
      switch (e._Tag) {
        // Provisional size; a successful load replaces it with that of the cropped mosaic.
        case 256: width = file.Signed(e); break;
        case 257: height = file.Signed(e); break;
        case 259: Compression = file.Signed(e); break;
        case 271: theEXIF.make = file.Text(e); break;
        case 272: theEXIF.model = file.Text(e); break;
        case 34665: exif = e._Value; break;
        default: break;
      }
    }
    // Zero can stand for "not found" because the header occupies the start of the file.
    if (exif == 0) throw ECR2Error("The CR2 file has no Exif directory");
    bool makerNoteFound = false;
    uint32_t makerNote = 0;
    for (const TDirEntry& e : file.Directory(exif)) {
      switch (e._Tag) {
        case 37386: theEXIF.f = FocalLength = file.Rational(e); break;
        case 37500: makerNote = e._Value, makerNoteFound = true; break;
        case 41486: theEXIF.fpx = FocalPlaneXResolution = file.Rational(e); break;
        case 41487: theEXIF.fpy = FocalPlaneYResolution = file.Rational(e); break;
        case 41488: theEXIF.fru = FocalPlaneResolutionUnit = file.Signed(e); break;
        default: break;
      }
    }
    if (!makerNoteFound) throw ECR2Error("The CR2 file has no maker note");
    TCR2Sensor sensor;
    bool bordersFound = false, balanceFound = false;
    for (const TDirEntry& e : file.Directory(makerNote)) {
      if (e._Tag == 0x00E0) {
        const uint8_t* w = file.At(e._Value, 18);
        sensor.left = file.U16(w + 10);
        sensor.top = file.U16(w + 12);
        sensor.right = file.U16(w + 14);
        sensor.bottom = file.U16(w + 16);
        bordersFound = true;
      } else if (e._Tag == 0x4001) {
        // Adding in 64 bits keeps a position near 2^32 from wrapping round to a low one.
        const uint8_t* w = file.At(uint64_t{e._Value} + 126, 8);
        sensor.red = file.U16(w);
        sensor.green1 = file.U16(w + 2);
        sensor.green2 = file.U16(w + 4);
        sensor.blue = file.U16(w + 6);
        balanceFound = true;
      }
    }
    if (!bordersFound) throw ECR2Error("The maker note gives no sensor area");
    if (!balanceFound) throw ECR2Error("The maker note gives no white balance");

    bool stripFound = false;
    uint32_t strip = 0;
    // Without a slice entry the count stays 0, which means row-by-row layout.
    TCR2Slices slices;
    for (const TDirEntry& e : file.Directory(rawIfd)) {
      switch (e._Tag) {
        case 259: Compression = file.Signed(e); break;
        case 273: strip = file.Value(e), stripFound = true; break;
        case 50752: {
          const uint8_t* w = file.At(e._Value, 6);
          slices = {file.U16(w), file.U16(w + 2), file.U16(w + 4)};
          break;
        }
        default: break;
      }
    }
    if (!stripFound) throw ECR2Error("The raw image has no data");
    // A zero-length request checks the start position before substr uses it. The view passed on
    // runs to the end of the file, as no data length is read.
    file.At(strip, 0);

    T2D_RGB16data mosaic;
    DecodeRawImage(data.substr(strip), slices, mosaic, JPEGBits);
    // Needs the precision the decoder has just stored in JPEGBits, and crops the mosaic, so the
    // size is taken only afterwards.
    ConvertCR2Mosaic(mosaic, JPEGBits, sensor);
    height = static_cast<int32_t>(mosaic.size());
    width = static_cast<int32_t>(mosaic[0].size());
    // Six bytes per pixel. Widening first avoids 32-bit arithmetic, in which 20000 x 20000 x 6
    // would overflow.
    std::string out(static_cast<size_t>(width) * height * 6, '\0');
    size_t o = 0;
    for (const auto& row : mosaic)
      for (const RGBTriple16& e : row)
        for (uint16_t v : {e.blue, e.green, e.red}) {
          // Low byte first, whatever LE says: 0x1234 is stored as 34 12.
          out[o++] = static_cast<char>(v & 0xFF);
          out[o++] = static_cast<char>(v >> 8);
        }
    theStream = MemoryStream(std::move(out));
    SamplesPerPixel = 3;
    BitPerSample = {JPEGBits};
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}
