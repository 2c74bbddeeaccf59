#include "image/io/imaging_plate_raw.h"

#include <gtest/gtest.h>

#include "framework/files/streams.h"
#include "platform/bitmap.h"

namespace {

void PutU32(std::string& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A raw file: the two numbers, the header text, filler 0xEE up to dataOffset, then the
// rows, each row's samples followed by 0xEE filler up to the stride.
std::string RawFile(const std::string& header, uint32_t dataOffset,
                    const std::vector<std::vector<uint16_t>>& rows, size_t stride)
{
  std::string out;
  PutU32(out, dataOffset);
  PutU32(out, static_cast<uint32_t>(header.size()));
  out += header;
  out.resize(dataOffset, '\xEE');
  for (const auto& row : rows) {
    const size_t start = out.size();
    for (uint16_t v : row) {
      out += static_cast<char>(v & 0xFF);
      out += static_cast<char>(v >> 8);
    }
    out.resize(start + stride, '\xEE');
  }
  return out;
}

ImageSamples ReadPlateBytes(const std::string& bytes)
{
  MemoryStream stream(bytes);
  return ReadImagingPlateRaw(stream);
}

TEST(ImagingPlateRaw, RowStrideIsRoundedUpToTheAlignment)
{
  struct Case {
    int32_t width, alignment;
    int64_t stride;
  };
  const Case cases[] = {{1000, 512, 2048}, {1000, 8, 2000}, {1000, 2000, 2000},
                        {3, 4, 8},         {3, 0, 6},       {1, 1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ImagingPlateRowStride(c.width, c.alignment), c.stride)
        << c.width << " / " << c.alignment;
}

TEST(ImagingPlateRaw, HeaderItemsSplitAtSemicolonsAndBlanksOutsideQuotes)
{
  using Items = std::vector<std::string>;
  EXPECT_EQ(SplitImagingPlateItems("  a;b c ;\"x; \"\"y\"\"\";d\te;"),
            (Items{"a", "b", "c", "x; \"y\"", "d", "e", ""}));
  EXPECT_EQ(SplitImagingPlateItems(std::string("a;b\0;c", 5)), (Items{"a", "b"}));

  const ImagingPlateHeader header = ParseImagingPlateHeader(
      "__Columns=5;Name=Plate 1;__Rows=7;__Columns=1000;__RowAlignmentBoundary=512");
  EXPECT_EQ(header.columns, 1000);  // the last of repeated keys
  EXPECT_EQ(header.rows, 7);
  EXPECT_EQ(header.rowAlignment, 512);
  EXPECT_FALSE(ParseImagingPlateHeader("__Rows=2").rowAlignment.has_value());
  // A key inside an item reads from the key's length on, which is no number.
  EXPECT_THROW(ParseImagingPlateHeader("X__Rows=2"), EImageError);
  EXPECT_THROW(ParseImagingPlateHeader("__Rows=2px"), EImageError);
  EXPECT_THROW(ParseImagingPlateHeader("__Rows=99999999999"), EImageError);
}

TEST(ImagingPlateRaw, ReadsRowsAtTheirStrideSkippingFiller)
{
  const std::vector<std::vector<uint16_t>> rows = {{0x0102, 0xFFFE, 7}, {40000, 0, 0x8001}};
  const std::string header = "__Columns=3;__Rows=2;__RowAlignmentBoundary=4";
  const ImageSamples image = ReadPlateBytes(RawFile(header, 64, rows, 8));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.samplesPerPixel, 1);
  EXPECT_EQ(image.bitsPerSample, 16);
  EXPECT_EQ(image.bytes, std::string("\x02\x01\xFE\xFF\x07\x00\x40\x9C\x00\x00\x01\x80", 12));

  // Without an alignment, or with one that divides the row, rows are packed.
  for (const char* packed :
       {"__Columns=3;__Rows=2", "__Columns=3;__Rows=2;__RowAlignmentBoundary=2"})
    EXPECT_EQ(ReadPlateBytes(RawFile(packed, 100, rows, 6)).bytes, image.bytes) << packed;
}

TEST(ImagingPlateRaw, BadHeadersAndShortFilesGiveAnError)
{
  const std::vector<std::vector<uint16_t>> rows = {{1, 2, 3}, {4, 5, 6}};
  const std::string good = RawFile("__Columns=3;__Rows=2;__RowAlignmentBoundary=4", 60, rows, 8);
  std::string negativeLength = good;
  negativeLength[7] = '\x80';
  std::string longHeader = good;
  longHeader[5] = '\x10';  // 4096 + 46 bytes of header in a file of 76
  std::string farData = good;
  farData[3] = '\x7F';
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"", "shorter than its header"},
      {good.substr(0, 7), "shorter than its header"},
      {negativeLength, "negative length"},
      {longHeader, "header text is truncated"},
      {good.substr(0, good.size() - 3), "sample rows are truncated"},
      {farData, "sample rows are truncated"},
      {RawFile("__Columns=3;__Rows=2;__RowAlignmentBoundary=0", 60, rows, 8), "must be positive"},
      {RawFile("__Columns=3;__Rows=2;__RowAlignmentBoundary=-4", 60, rows, 8), "must be positive"},
      {RawFile("__Columns=3", 60, rows, 8), "no number of columns or rows"},
      {RawFile("__Columns=3;__Rows=0", 60, rows, 8), "Unsupported raw image size 3 x 0"},
      {RawFile("__Columns=40000;__Rows=2", 60, rows, 8), "Unsupported raw image size"},
      {RawFile("__Columns=32767;__Rows=32767", 60, rows, 8), "sample rows are truncated"},
      {RawFile("__Columns=three;__Rows=2", 60, rows, 8), "Invalid value of __Columns="},
  };
  for (const Case& c : cases) {
    try {
      ReadPlateBytes(c.bytes);
      ADD_FAILURE() << "read: " << c.message;
    } catch (const EImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
