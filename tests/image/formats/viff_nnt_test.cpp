#include <gtest/gtest.h>

#include "image/formats/formats_test_support.h"
#include "image/formats/nnt_image.h"
#include "image/formats/viff_image.h"

namespace {

TEST(ViffImage, ImageMagicksFileReadsToItsPixels)
{
  // Big endian, three bands stored one after another.
  MemoryStream file(FormatsFixtureBytes("viff/rgb8.viff"));
  TViffImage viff;
  ASSERT_TRUE(viff.LoadFromStream(file)) << viff.errorText;
  EXPECT_FALSE(viff.LE);
  EXPECT_EQ(viff.width, 7);
  EXPECT_EQ(viff.height, 5);
  EXPECT_EQ(viff.SamplesPerPixel, 3);
  EXPECT_EQ(viff.theStream.Bytes(), FormatsFixtureBytes("viff/rgb8.raw"));
}

// A VIFF file image: header fields in the given byte order, then the sample bytes.
std::string Viff(bool bigEndian, int32_t w, int32_t h, int32_t bands, int32_t storage,
                 const std::string& samples, uint8_t machine = 0)
{
  std::string s(1024, '\0');
  s[0] = '\xAB', s[1] = 1, s[4] = static_cast<char>(machine ? machine : bigEndian ? 2 : 8);
  auto put = [&](int at, int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + (bigEndian ? 3 - i : i)] = static_cast<char>(v >> (8 * i));
  };
  put(520, w), put(524, h), put(560, bands), put(564, storage);
  return s + samples;
}

TEST(ViffImage, SamplesAreSwappedToLittleEndianOrRefused)
{
  struct Case {
    const char* what;
    std::string file;
    bool ok;
    std::string samples;
  };
  const Case cases[] = {
      {"big-endian 16-bit grey", Viff(true, 2, 1, 1, 2, "\x01\x02\x03\x04"), true,
       "\x02\x01\x04\x03"},
      {"big-endian 16-bit colour",
       Viff(true, 1, 1, 3, 2, std::string("\x00\x01\x00\x02\x00\x03", 6)), true,
       std::string("\x03\x00\x02\x00\x01\x00", 6)},
      {"little-endian float", Viff(false, 1, 1, 1, 5, std::string("\x00\x00\x80\x3F", 4)), true,
       std::string("\x00\x00\x80\x3F", 4)},
      {"machine type 4", Viff(false, 1, 1, 1, 1, "x", 4), false, ""},
      {"bit image", Viff(false, 8, 1, 1, 0, "x"), false, ""},
      {"two bands", Viff(false, 1, 1, 2, 1, "xy"), false, ""},
      {"64-bit", Viff(false, 1, 1, 1, 9, std::string(8, 'x')), false, ""},
      {"short pixel data", Viff(false, 4, 4, 1, 1, "xyz"), false, ""},
      {"huge size", Viff(false, 0x7FFFFFFF, 0x7FFFFFFF, 1, 1, "x"), false, ""},
  };
  for (const Case& c : cases) {
    MemoryStream file(c.file);
    TViffImage viff;
    EXPECT_EQ(viff.LoadFromStream(file), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(viff.theStream.Bytes(), c.samples) << c.what;
    } else {
      EXPECT_FALSE(viff.errorText.empty()) << c.what;
    }
  }
}

// A little-endian VIFF of byte indices with a colour map of bytes after the header.
std::string MappedViff(int32_t w, int32_t h, int32_t mapBands, int32_t entries,
                       int32_t mapStorage, const std::string& map, const std::string& indices)
{
  std::string s = Viff(false, w, h, 1, 1, "");
  auto put = [&](int at, int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(572, 1), put(576, mapStorage), put(580, mapBands), put(584, entries);
  return s + map + indices;
}

TEST(ViffImage, ColourMapsGiveTheirColours)
{
  // Map of three entries: red 10 20 30, green 11 21 31, blue 12 22 32.
  const std::string rgbMap("\x0A\x14\x1E\x0B\x15\x1F\x0C\x16\x20", 9);
  struct Case {
    const char* what;
    std::string file;
    bool ok;
    int32_t samples;
    std::string pixels;
  };
  const Case cases[] = {
      {"three bands", MappedViff(2, 1, 3, 3, 1, rgbMap, std::string("\x02\x00", 2)), true, 3,
       "\x20\x1F\x1E\x0C\x0B\x0A"},
      {"one grey band", MappedViff(3, 1, 1, 3, 1, "\x05\x06\x07", std::string("\x01\x00\x02", 3)),
       true, 1, "\x06\x05\x07"},
      {"index beyond the map", MappedViff(1, 1, 3, 3, 1, rgbMap, "\x03"), false, 0, ""},
      {"16-bit map", MappedViff(1, 1, 3, 3, 2, rgbMap + rgbMap, std::string(1, '\0')), false, 0, ""},
      {"cut map", MappedViff(2, 1, 3, 3, 1, rgbMap.substr(0, 5), ""), false, 0, ""},
  };
  for (const Case& c : cases) {
    MemoryStream file(c.file);
    TViffImage viff;
    EXPECT_EQ(viff.LoadFromStream(file), c.ok) << c.what << ": " << viff.errorText;
    if (!c.ok) {
      EXPECT_FALSE(viff.errorText.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(viff.SamplesPerPixel, c.samples) << c.what;
    EXPECT_EQ(viff.theStream.Bytes(), c.pixels) << c.what;
  }
}

TEST(ViffImage, BuiltStreamReadsBack)
{
  TViffImage writer;
  writer.DataStorageType = 2;
  ASSERT_TRUE(
      writer.BuildStream(MemoryStream(std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8)), 2, 2));
  const std::string& built = writer.theStream.Bytes();
  ASSERT_EQ(built.size(), 1032u);
  EXPECT_EQ(built.substr(0, 2), "\xAB\x01");
  EXPECT_EQ(built[4], 8);
  MemoryStream again(built);
  TViffImage reader;
  ASSERT_TRUE(reader.LoadFromStream(again)) << reader.errorText;
  EXPECT_EQ(reader.width, 2);
  EXPECT_EQ(reader.height, 2);
  EXPECT_FLOAT_EQ(reader.XPixelSize, 0.001f);
  EXPECT_EQ(reader.theStream.Bytes(), built.substr(1024));
  EXPECT_FALSE(writer.BuildStream(MemoryStream(), -1, 2));
}

// An NNT file: kind, block, trailer with width and height.
std::string Nnt(uint16_t kind, const std::string& block, int32_t w, int32_t h)
{
  std::string s(21, '\0');
  s[2] = static_cast<char>(kind);
  const uint32_t size = static_cast<uint32_t>(block.size());
  const int at = kind == 2 ? 13 : 17;
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(size >> (8 * i));
  if (kind == 2) s.resize(17);
  s += block + std::string(4, '\0');
  for (int32_t v : {w, h})
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  return s;
}

TEST(NntImage, LayoutsByBytesPerPixel)
{
  struct Case {
    const char* what;
    std::string file;
    bool ok;
    int32_t samples, bits;
    std::string pixels;
  };
  const std::string grey("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
  const Case cases[] = {
      {"kind 13, 16-bit grey", Nnt(13, grey, 2, 2), true, 1, 16, grey},
      {"kind 2, colour", Nnt(2, std::string(16, '\x11'), 2, 2), true, 4, 8,
       std::string("\x11\x11\x11\xFF", 4) + std::string("\x11\x11\x11\xFF", 4) +
           std::string("\x11\x11\x11\xFF", 4) + std::string("\x11\x11\x11\xFF", 4)},
      {"3 bytes per pixel", Nnt(13, std::string(12, 'x'), 2, 2), false, 0, 0, ""},
      {"width 0", Nnt(13, grey, 0, 2), false, 0, 0, ""},
      {"unknown kind", Nnt(7, grey, 2, 2), false, 0, 0, ""},
      {"block short of the image", Nnt(13, std::string(7, 'x'), 2, 2), false, 0, 0, ""},
      {"cut trailer", Nnt(13, grey, 2, 2).substr(0, 33), false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    MemoryStream file(c.file);
    TNNTImage nnt;
    EXPECT_EQ(nnt.LoadFromStream(file), c.ok) << c.what << ": " << nnt.errorText;
    if (!c.ok) continue;
    EXPECT_EQ(nnt.SamplesPerPixel, c.samples) << c.what;
    EXPECT_EQ(nnt.BitsPerSample, c.bits) << c.what;
    EXPECT_EQ(nnt.theStream.Bytes(), c.pixels) << c.what;
  }
}

}  // namespace
