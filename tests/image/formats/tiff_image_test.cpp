#include "image/formats/tiff_image.h"

#include <array>
#include <sstream>

#include <gtest/gtest.h>

#include "image/formats/formats_test_support.h"

namespace {

bool Load(TTiffImage& image, const std::string& bytes)
{
  MemoryStream stream(bytes);
  return image.LoadFromStream(stream);
}

// Every variant ImageMagick and the libtiff tools wrote reads to the pixels PIL reads.
TEST(TiffImage, VariantsReadToTheReferencePixels)
{
  std::istringstream listing(FormatsFixtureBytes("tiff/expected.txt"));
  std::string name;
  uint32_t w = 0, h = 0;
  int count = 0;
  while (listing >> name >> w >> h) {
    TTiffImage image;
    ASSERT_TRUE(Load(image, FormatsFixtureBytes("tiff/" + name)))
        << name << ": " << image.errorText;
    EXPECT_EQ(image.width, w) << name;
    EXPECT_EQ(image.height, h) << name;
    const std::string expected =
        FormatsFixtureBytes("tiff/" + name.substr(0, name.size() - 4) + ".raw");
    EXPECT_EQ(image.theStream.Bytes(), expected) << name;
    const size_t bytesPerSample = image.BitPerSample[0] / 8;
    EXPECT_EQ(expected.size(), size_t{w} * h * image.SamplesPerPixel * bytesPerSample) << name;
    ++count;
  }
  EXPECT_EQ(count, 13);
}

TEST(TiffImage, LayoutsThatCannotBeConvertedAreRefused)
{
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {{"lzw.tif", "LZW"},
                        {"tiled.tif", "Tiled"},
                        {"one_bit.tif", "1-bit"},
                        {"float.tif", "Floating-point"}};
  for (const Case& c : cases) {
    TTiffImage image;
    EXPECT_FALSE(Load(image, FormatsFixtureBytes(std::string("tiff/") + c.file))) << c.file;
    EXPECT_NE(image.errorText.find(c.reason), std::string::npos)
        << c.file << ": " << image.errorText;
  }
}

// A little-endian TIFF of one strip: the given entries (tag, type, count, value) sorted
// by the caller, then the pixel bytes; the strip offset entry is filled in.
std::string Tiff(std::vector<std::array<uint32_t, 4>> entries, const std::string& pixels)
{
  auto u16 = [](uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  auto u32 = [&](uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
  const uint32_t pixelsAt = 8 + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
  std::string s = "II" + u16(42) + u32(8) + u16(static_cast<uint32_t>(entries.size()));
  for (auto& e : entries) {
    if (e[0] == 273) e[3] = pixelsAt;
    s += u16(e[0]) + u16(e[1]) + u32(e[2]) + (e[1] == 3 ? u16(e[3]) + u16(0) : u32(e[3]));
  }
  return s + u32(0) + pixels;
}

TEST(TiffImage, HandMadeCmykAndCutFiles)
{
  // CMYK (0, 0, 0, 0) is white; (0, 255, 255, 0) red; (0, 0, 0, 128) grey 127.
  const std::string cmyk("\0\0\0\0\0\xFF\xFF\0\0\0\0\x80", 12);
  TTiffImage image;
  ASSERT_TRUE(Load(image, Tiff({{256, 3, 1, 3},
                                {257, 3, 1, 1},
                                {258, 3, 1, 8},
                                {262, 3, 1, 5},
                                {273, 4, 1, 0},
                                {277, 3, 1, 4}},
                               cmyk)))
      << image.errorText;
  EXPECT_EQ(image.SamplesPerPixel, 3);
  EXPECT_EQ(image.theStream.Bytes(), std::string("\xFF\xFF\xFF\0\0\xFF\x7F\x7F\x7F", 9));

  // Without tag 262 the image is white-is-zero.
  TTiffImage inverted;
  ASSERT_TRUE(Load(inverted, Tiff({{256, 3, 1, 2}, {257, 3, 1, 1}, {258, 3, 1, 8}, {273, 4, 1, 0}},
                                  "\x10\xF0")));
  EXPECT_EQ(inverted.theStream.Bytes(), "\xEF\x0F");

  TTiffImage cut;
  EXPECT_FALSE(Load(cut, Tiff({{256, 3, 1, 4}, {257, 3, 1, 4}, {262, 3, 1, 1}, {273, 4, 1, 0}},
                              std::string(12, 'x'))));
  EXPECT_FALSE(cut.errorText.empty());
  // A size far beyond the file is refused before anything is allocated.
  TTiffImage huge;
  EXPECT_FALSE(Load(huge, Tiff({{256, 4, 1, 0x7FFFFFFF},
                                {257, 4, 1, 0x7FFFFFFF},
                                {258, 3, 1, 8},
                                {262, 3, 1, 1},
                                {273, 4, 1, 0}},
                               "x")));
  EXPECT_NE(huge.errorText.find("smaller than its image"), std::string::npos);
}

}  // namespace
