#include "framework/graphics/jpeg_component_ids.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> ReadFixture(const char* name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/framework/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both entry points give the same answer.
std::string Ids(const std::vector<uint8_t>& bytes, int n)
{
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  in.get();  // the stream is rewound first
  const std::string fromStream = GetJPEGComponentIDs(in, n);
  EXPECT_EQ(fromStream, GetJPEGComponentIDs(bytes, n));
  return fromStream;
}

// Files written by libjpeg (tests/tools/make_jpeg_fixtures.sh).
TEST(GetJPEGComponentIDs, ReadsFrameHeadersOfRealFiles)
{
  EXPECT_EQ(Ids(ReadFixture("jpeg_ycbcr.jpg"), 0), std::string("\x01\x02\x03"));
  EXPECT_EQ(Ids(ReadFixture("jpeg_rgb.jpg"), 0), "RGB");
  EXPECT_EQ(Ids(ReadFixture("jpeg_progressive.jpg"), 2), std::string("\x01\x02\x03"));
  EXPECT_EQ(Ids(ReadFixture("jpeg_progressive.jpg"), 0), "");  // start of scan comes first
}

// SOI, fill bytes, an APP0 segment, a stand-alone marker, SOF0 with lower-case ids.
TEST(GetJPEGComponentIDs, SkipsSegmentsFillBytesAndUpperCasesLetters)
{
  const std::vector<uint8_t> header = {
      0xFF, 0xD8, 0xFF, 0xFF, 0xE0, 0x00, 0x04, 0xFF, 0xC0,  // APP0 whose body looks like SOF0
      0xFF, 0x01,  // TEM, no segment
      0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03,
      'r',  0x11, 0x00, 'g',  0x11, 0x00, 'b',  0x11, 0x00};
  EXPECT_EQ(Ids(header, 0), "RGB");
}

TEST(GetJPEGComponentIDs, EmptyForDataThatIsNoJpeg)
{
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'P', 'N', 'G', 0x0D, 0x0A},
      {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xC0},  // start of scan first
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0, 0x00},  // bad length, then cut
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40, 0x00},  // segment runs past the end
      {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03, 'R', 0x11},  // cut
  };
  for (const auto& bytes : cases) EXPECT_EQ(Ids(bytes, 0), "") << bytes.size();
}

}  // namespace
