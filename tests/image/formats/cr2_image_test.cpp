#include "image/formats/cr2_image.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "image/formats/cr2_raw.h"
#include "image/formats/formats_test_support.h"
#include "image/formats/jpeg_entropy.h"

namespace {

bool Load(TCR2Image& image, const std::string& bytes)
{
  MemoryStream stream(bytes);
  return image.LoadFromStream(stream);
}

// A flat field of red 1500, green 3000, blue 1200 over a masked border of 991, all
// sites: the black levels are 992, 991 and 990 (5952, 5946 and 5940 / 5946 of 991),
// the gains 2100 / 1024 and 1500 / 1024, so every pixel of the sensor area is red
// round(1499 x 2.05078125) = 3074, green 3000, blue round(1201 x 1.46484375) = 1759.
// The sensor area keeps clear of the last three columns, which demosaicing leaves
// partly interpolated.
TEST(CR2Image, FlatFieldGivesTheClosedFormColour)
{
  TCR2Image image;
  ASSERT_TRUE(Load(image, FormatsFixtureBytes("cr2/flat.cr2"))) << image.errorText;
  EXPECT_EQ(image.theEXIF.make, "Canon");
  EXPECT_EQ(image.theEXIF.model, "Canon EOS Test");
  EXPECT_DOUBLE_EQ(image.FocalLength, 50.0);
  EXPECT_DOUBLE_EQ(image.theEXIF.f, 50.0);
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.height, 991);
  EXPECT_EQ(image.SamplesPerPixel, 3);
  EXPECT_EQ(image.BitPerSample, std::vector<int32_t>{14});
  std::string pixel;
  for (uint16_t v : {1759, 3000, 3074})
    pixel += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  std::string expected;
  for (int i = 0; i < 8 * 991; ++i) expected += pixel;
  EXPECT_TRUE(image.theStream.Bytes() == expected);
}

TEST(CR2Image, SlicesFillTheMosaicColumnByColumn)
{
  // Two components, rows of 4 samples, one full slice of 2 columns and a last of 2.
  T2D_RGB16data mosaic;
  int32_t bits = 0;
  DecodeRawImage(FormatsFixtureBytes("cr2/two_components.jpg"), {1, 2, 2}, mosaic, bits);
  EXPECT_EQ(bits, 12);
  ASSERT_EQ(mosaic.size(), 2u);
  ASSERT_EQ(mosaic[0].size(), 4u);
  // Red at even row and column, blue at odd ones, green elsewhere.
  EXPECT_EQ(mosaic[0][0].red, 10);
  EXPECT_EQ(mosaic[0][1].green, 20);
  EXPECT_EQ(mosaic[1][0].green, 30);
  EXPECT_EQ(mosaic[1][1].blue, 40);
  EXPECT_EQ(mosaic[0][2].red, 50);
  EXPECT_EQ(mosaic[0][3].green, 60);
  EXPECT_EQ(mosaic[1][2].green, 70);
  EXPECT_EQ(mosaic[1][3].blue, 80);
  EXPECT_EQ(mosaic[0][0].green + mosaic[0][0].blue, 0);
  EXPECT_THROW(
      DecodeRawImage(FormatsFixtureBytes("cr2/two_components.jpg"), {1, 3, 2}, mosaic, bits),
      EJpegError);
}

TEST(CR2Image, FourComponentsPredictFromTheirOwnLeftAndFromTheRowAbove)
{
  // 12 bits, 2 lines of 2 samples of 4 components. A first table segment is replaced by a
  // second whose tables are numbered in order, whatever their identifiers: the scan uses
  // table 1, {category 0: "00", 1: "01", 2: "10"}.
  std::string j = "\xFF\xD8";
  j += std::string{'\xFF', '\xC3', 0, 20, 12, 0, 2, 0, 2, 4};
  for (char id = 1; id <= 4; ++id) j += std::string{id, 0x11, 0};
  j += std::string{'\xFF', '\xC4', 0, 20, 0, 1} + std::string(15, '\0') + std::string(1, 16);
  j += std::string{'\xFF', '\xC4', 0, 40, 0, 1} + std::string(15, '\0') + std::string(1, 0);
  j += std::string{0, 0, 3} + std::string(14, '\0') + std::string{0, 1, 2};
  j += std::string{'\xFF', '\xDA', 0, 14, 4};
  for (char id = 1; id <= 4; ++id) j += std::string{id, 0x10};
  j += std::string{1, 0, 0};
  // Row 0: +1 -1 +2 0 +1 +1 -2 0; row 1: 0 0 0 +1 0 0 0 0; ones pad the last byte.
  j += "\x6A\x86\xE4\x01\x80\x7F\xFF\xD9";
  T2D_RGB16data mosaic;
  int32_t bits = 0;
  DecodeRawImage(j, {}, mosaic, bits);
  ASSERT_EQ(mosaic.size(), 2u);
  ASSERT_EQ(mosaic[0].size(), 8u);
  std::vector<int> sites;
  for (const auto& row : mosaic)
    for (const RGBTriple16& e : row) sites.push_back(e.red + e.green + e.blue);
  // Each component starts at 2048 and adds its own differences; row 1 starts from the
  // first four samples of row 0.
  const std::vector<int> expected = {2049, 2047, 2050, 2048, 2050, 2048, 2048, 2048,
                                     2049, 2047, 2050, 2049, 2049, 2047, 2050, 2049};
  EXPECT_EQ(sites, expected);
}

// 16 bits, one line of 3 samples of 4 components; one table of two-bit codes {category
// 0: "00", 16: "01", 1: "10", 2: "11"}. Category 16 adds 32768 without extra bits and the
// sums wrap; the data byte 0xFF is stored as FF 00 and the zero byte after it is kept.
TEST(CR2Image, CategorySixteenWrapsAndStuffedBytesAreRemoved)
{
  std::string j = "\xFF\xD8";
  j += std::string{'\xFF', '\xC3', 0, 20, 16, 0, 1, 0, 3, 4};
  for (char id = 1; id <= 4; ++id) j += std::string{id, 0x11, 0};
  j += std::string{'\xFF', '\xC4', 0, 23, 0, 0, 4} + std::string(14, '\0');
  j += std::string{0, 16, 1, 2};
  j += std::string{'\xFF', '\xDA', 0, 14, 4};
  for (char id = 1; id <= 4; ++id) j += std::string{id, 0x00};
  j += std::string{1, 0, 0};
  // 01 00 01 00 | 11+11 11+11 | 00 00 00 00 | 10+1 11+10, a one pads the last byte.
  j += std::string{0x44, '\xFF', 0, 0, '\xBD', '\xFF', '\xD9'};
  T2D_RGB16data mosaic;
  int32_t bits = 0;
  DecodeRawImage(j, {}, mosaic, bits);
  EXPECT_EQ(bits, 16);
  ASSERT_EQ(mosaic.size(), 1u);
  std::vector<int> sites;
  for (const RGBTriple16& e : mosaic[0]) sites.push_back(e.red + e.green + e.blue);
  const std::vector<int> expected = {0, 32768, 0, 32768, 3, 32771, 0, 32768, 3, 32771, 1, 32770};
  EXPECT_EQ(sites, expected);
}

// Each fault of the headers or the codes fails the decoding with its reason; none loops,
// reads past the stream or decodes garbage. The parts make one line of one sample of four
// components, table {category 0: "0"}, data all zero bits.
TEST(CR2Image, HeaderAndCodeFaultsAreErrors)
{
  const std::string soi = "\xFF\xD8";
  std::string frame{'\xFF', '\xC3', 0, 20, 12, 0, 1, 0, 1, 4};
  for (char id = 1; id <= 4; ++id) frame += std::string{id, 0x11, 0};
  const std::string table =
      std::string{'\xFF', '\xC4', 0, 20, 0, 1} + std::string(15, '\0') + std::string(1, '\0');
  auto scan = [](char selector) {
    std::string s{'\xFF', '\xDA', 0, 14, 4};
    for (char id = 1; id <= 4; ++id) s += std::string{id, selector};
    return s + std::string{1, 0, 0};
  };
  const std::string data = std::string(1, '\0') + "\xFF\xD9";
  T2D_RGB16data mosaic;
  int32_t bits = 0;
  DecodeRawImage(soi + frame + table + scan(0) + data, {}, mosaic, bits);
  ASSERT_EQ(mosaic.size(), 1u);
  EXPECT_EQ(mosaic[0][0].red, 2048) << "the valid stream decodes";

  struct Case {
    std::string stream;
    const char* reason;
  };
  const Case cases[] = {
      {"\xFF\xD9" + frame + table + scan(0) + data, "do not start a JPEG image"},
      {soi + std::string(1, '\0') + frame.substr(1) + table + scan(0) + data, "marker is missing"},
      {soi + "\xFF\xD9" + frame + table + scan(0) + data, "ends before its scan"},
      {soi + table + scan(0) + data, "before the frame header"},
      {soi + frame + table + scan(0x10), "table is missing"},
      {soi + "\xFF", "end inside their headers"},
      {soi + frame.substr(0, 6), "cut short"},
      // Code "1" is no code of the table, nor is any longer code starting with it.
      {soi + frame + table + scan(0) + "\x80\xFF\xD9", "invalid Huffman code"},
      // Four samples need four bits; the marker stops the data before them.
      {soi + frame + table + scan(0) + "\xFF\xD9", "end before the last sample"},
  };
  for (const Case& c : cases) {
    try {
      DecodeRawImage(c.stream, {}, mosaic, bits);
      ADD_FAILURE() << c.reason << ": decoded";
    } catch (const EJpegError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// The same sensor in a big-endian container, with other bytes where the CR2 version
// stands and SHORT values in the first two bytes of their value fields, loads alike.
TEST(CR2Image, BigEndianContainersLoadAlike)
{
  TCR2Image little, big;
  ASSERT_TRUE(Load(little, FormatsFixtureBytes("cr2/flat.cr2"))) << little.errorText;
  ASSERT_TRUE(Load(big, FormatsFixtureBytes("cr2/flat_mm.cr2"))) << big.errorText;
  EXPECT_FALSE(big.LE);
  EXPECT_EQ(big.width, little.width);
  EXPECT_EQ(big.height, little.height);
  EXPECT_EQ(big.Compression, 6);
  EXPECT_EQ(big.theEXIF.model, "Canon EOS Test");
  EXPECT_DOUBLE_EQ(big.FocalLength, 50.0);
  EXPECT_TRUE(big.theStream.Bytes() == little.theStream.Bytes());
  EXPECT_EQ(big.theStream.Bytes().size(), size_t{6} * big.width * big.height);
}

// A flat mosaic of 20000 at every site, with its masked border black (so the black levels
// are 0) and unit gains, converted at 14 bits and cropped to columns 16 to 23. Away from the
// border the written rows 5 to 1003 are 20000 in all three channels, clamped to 16383, up to
// column 20: columns 21 and 22 are written from estimates that lack the colours of the
// columns beyond. The first five and last six rows and the last column keep their single
// site channel, also clamped.
TEST(CR2Image, DemosaicingLeavesTheEdgesAndClampsToTheBitDepth)
{
  const int32_t rows = 1010, columns = 24;
  T2D_RGB16data mosaic(rows, std::vector<RGBTriple16>(columns));
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      const uint16_t v = r >= 10 && r <= 1000 && c >= 5 && c <= 10 ? 0 : 20000;
      RGBTriple16& e = mosaic[r][c];
      (r % 2 == 0 && c % 2 == 0 ? e.red : r % 2 == 1 && c % 2 == 1 ? e.blue : e.green) = v;
    }
  TCR2Sensor sensor;
  sensor.left = 16, sensor.top = 0, sensor.right = 23, sensor.bottom = rows - 1;
  sensor.red = sensor.green1 = sensor.green2 = sensor.blue = 1024;
  ConvertCR2Mosaic(mosaic, 14, sensor);
  ASSERT_EQ(mosaic.size(), size_t(rows));
  ASSERT_EQ(mosaic[0].size(), 8u);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < 8; ++c) {
      const RGBTriple16& e = mosaic[r][c];
      const std::vector<int> got = {e.red, e.green, e.blue};
      for (int v : got) ASSERT_LE(v, 16383) << "row " << r << " column " << c;
      std::vector<int> expected = {16383, 16383, 16383};
      if (r >= 5 && r <= 1003 && (c == 5 || c == 6)) continue;
      if (r < 5 || r > 1003 || c == 7) {
        const bool red = r % 2 == 0 && c % 2 == 0, blue = r % 2 == 1 && c % 2 == 1;
        expected = {red ? 16383 : 0, !red && !blue ? 16383 : 0, blue ? 16383 : 0};
      }
      ASSERT_EQ(got, expected) << "row " << r << " column " << c;
    }
}

// A mosaic of height rows and width columns, every site's own channel set to value.
T2D_RGB16data FlatMosaic(int32_t height, int32_t width, uint16_t value)
{
  T2D_RGB16data mosaic(size_t(height), std::vector<RGBTriple16>(static_cast<size_t>(width)));
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) {
      RGBTriple16& e = mosaic[size_t(r)][size_t(c)];
      (r % 2 == 0 && c % 2 == 0 ? e.red : r % 2 == 1 && c % 2 == 1 ? e.blue : e.green) = value;
    }
  return mosaic;
}

// The red site (6, 6) of 140 between reds of 100, with greens of 100 before and 120 after
// it in both directions: both green estimates are (2 x 140 + 2 x 100 + 2 x 120 - 100 - 100)
// / 4 = 130, confined to their neighbours' 100 to 120, so 120 whichever direction is
// chosen; the site keeps its red.
TEST(CR2Image, AGreenEstimateStaysBetweenItsTwoNeighbours)
{
  T2D_RGB16data m = FlatMosaic(14, 12, 0);
  m[6][6].red = 140;
  for (auto [r, c] : {std::pair{6, 4}, {6, 8}, {4, 6}, {8, 6}}) m[size_t(r)][size_t(c)].red = 100;
  m[6][5].green = m[5][6].green = 100;
  m[6][7].green = m[7][6].green = 120;
  TCR2Image::DemosaicAHD(m, 12, 14);
  EXPECT_EQ(m[6][6].green, 120);
  EXPECT_EQ(m[6][6].red, 140);
  // Rows 0 to 4 and 8 to 13 (height - 7 is the last written) keep their single channel.
  EXPECT_EQ(m[4][6].red, 100);
  EXPECT_EQ(m[4][6].green + m[4][6].blue, 0);
  EXPECT_EQ(m[8][6].green + m[8][6].blue, 0);
}

// The red site (6, 6) of a grey field of 101 between greens of 103 across and 100 down:
// the estimate across gives green 103, the one down 100. Their neighbourhoods are equally
// homogeneous, so the site takes the mean of the two, 203 / 2 truncated to 101 (rounding
// would give 102).
TEST(CR2Image, EquallyHomogeneousEstimatesAreAveragedDownwards)
{
  T2D_RGB16data m = FlatMosaic(14, 12, 101);
  m[6][5].green = m[6][7].green = 103;
  m[5][6].green = m[7][6].green = 100;
  TCR2Image::DemosaicAHD(m, 12, 14);
  EXPECT_EQ(m[6][6].green, 101);
  EXPECT_EQ(m[6][6].red, 101);
}

// A lone blue site of 400 in a black mosaic: its green estimates are confined to the black
// greens around it, so it differs from green by 400; the green sites beside it take half
// of that, the red sites on its diagonals a quarter, in both estimates alike.
TEST(CR2Image, ALoneBlueSiteSpreadsByItsColourDifference)
{
  T2D_RGB16data m = FlatMosaic(16, 16, 0);
  m[7][7].blue = 400;
  TCR2Image::DemosaicAHD(m, 16, 16);
  for (int32_t r = 5; r <= 9; ++r)
    for (int32_t c = 5; c <= 9; ++c) {
      const int32_t dr = std::abs(r - 7), dc = std::abs(c - 7);
      const int expected = dr + dc == 0 ? 400 : dr + dc == 1 ? 200 : dr == 1 && dc == 1 ? 100 : 0;
      const RGBTriple16& e = m[size_t(r)][size_t(c)];
      EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue}), (std::vector<int>{0, 0, expected}))
          << "row " << r << " column " << c;
    }
}

// A scene whose green changes from column to column (or row to row) without a pattern, red
// 100 and blue 50 above it: the estimate along the stripes recovers the scene exactly,
// the one across them does not, and the homogeneity choice takes the exact one, so every
// pixel whose window lies clear of the edges (rows and columns 5 to size - 7) is the scene's
// own colour.
TEST(CR2Image, DemosaicingFollowsTheStripesInEitherDirection)
{
  const int32_t size = 24;
  const auto green = [](int32_t k) { return uint16_t(1000 + (k * k * 37) % 900); };
  for (const bool stripesDown : {true, false}) {
    const auto scene = [&](int32_t r, int32_t c) {
      const uint16_t g = green(stripesDown ? c : r);
      return RGBTriple16{uint16_t(g + 50), g, uint16_t(g + 100)};
    };
    T2D_RGB16data m = FlatMosaic(size, size, 0);
    for (int32_t r = 0; r < size; ++r)
      for (int32_t c = 0; c < size; ++c) {
        const RGBTriple16 s = scene(r, c);
        RGBTriple16& e = m[size_t(r)][size_t(c)];
        if (r % 2 == 0 && c % 2 == 0)
          e.red = s.red;
        else if (r % 2 == 1 && c % 2 == 1)
          e.blue = s.blue;
        else
          e.green = s.green;
      }
    TCR2Image::DemosaicAHD(m, size, size);
    for (int32_t r = 5; r <= size - 7; ++r)
      for (int32_t c = 5; c <= size - 7; ++c) {
        const RGBTriple16& e = m[size_t(r)][size_t(c)];
        const RGBTriple16 s = scene(r, c);
        ASSERT_EQ((std::vector<int>{e.red, e.green, e.blue}),
                  (std::vector<int>{s.red, s.green, s.blue}))
            << (stripesDown ? "columns" : "rows") << " row " << r << " column " << c;
      }
  }
}

// Each fault of the conversion fails it with its reason, rather than writing wrapped values
// or reaching outside the mosaic.
TEST(CR2Image, ConversionFaultsAreErrors)
{
  TCR2Sensor unit;
  unit.red = unit.green1 = unit.green2 = unit.blue = 1024;
  unit.right = 23, unit.bottom = 1009;
  struct Case {
    const char* what;
    T2D_RGB16data mosaic;
    TCR2Sensor sensor;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"1000 rows", FlatMosaic(1000, 24, 10), unit, "too small"});
  cases.push_back({"10 columns", FlatMosaic(1010, 10, 10), unit, "too small"});
  TCR2Sensor redder = unit;
  redder.red = 2048;  // gain 2: a red of 40000 becomes 80000
  // Black masked borders, so that nothing is subtracted.
  const auto blackBorder = [](T2D_RGB16data m) {
    for (size_t r = 10; r <= 1000; ++r)
      for (size_t c = 5; c <= 10; ++c) m[r][c] = {};
    return m;
  };
  cases.push_back(
      {"red above 16 bits", blackBorder(FlatMosaic(1010, 24, 40000)), redder, "exceeds 16 bits"});
  // A saturated right half beside a black left half: across the edge an estimate and its
  // neighbour differ by more than a 32-bit square holds.
  T2D_RGB16data edge = FlatMosaic(1010, 24, 0);
  for (size_t r = 0; r < edge.size(); ++r)
    for (size_t c = 12; c < 24; ++c) edge[r][c] = {65535, 65535, 65535};
  cases.push_back({"colour distance overflow", edge, unit, "colour distance overflows"});
  TCR2Sensor outside = unit;
  outside.right = 24;
  cases.push_back({"crop beyond the last column", FlatMosaic(1010, 24, 10), outside, "outside"});
  TCR2Sensor empty = unit;
  empty.left = 5, empty.right = 4;
  cases.push_back({"empty crop", FlatMosaic(1010, 24, 10), empty, "outside"});
  for (Case& c : cases) {
    try {
      ConvertCR2Mosaic(c.mosaic, 14, c.sensor);
      ADD_FAILURE() << c.what << " converted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  T2D_RGB16data small = FlatMosaic(10, 12, 0);
  EXPECT_THROW(TCR2Image::DemosaicAHD(small, 12, 10), std::runtime_error);
  EXPECT_THROW(TCR2Image::DemosaicAHD(small, 13, 10), std::runtime_error) << "wider than the rows";
}

// The little-endian file with the entry of tag in the directory at the header offset
// headerAt made a LONG of the given value.
std::string WithLongEntry(std::string file, int headerAt, uint16_t tag, uint32_t value)
{
  const auto u16 = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1])
                                                                      << 8);
  };
  const auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
  const auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
  };
  const uint32_t directory = u32(static_cast<size_t>(headerAt));
  for (uint16_t i = 0; i < u16(directory); ++i) {
    const size_t entry = directory + 2 + 12 * size_t{i};
    if (u16(entry) != tag) continue;
    put(entry + 2, 4, 2);
    put(entry + 4, 1, 4);
    put(entry + 8, value, 4);
    return file;
  }
  ADD_FAILURE() << "no entry of tag " << tag;
  return file;
}

// A value stored into a signed field fails the load from 2^31 on; below that any
// compression is taken as it stands.
TEST(CR2Image, SignedFieldsStopBelowTwoToTheThirtyFirst)
{
  const std::string file = FormatsFixtureBytes("cr2/flat.cr2");
  struct Case {
    const char* what;
    int headerAt;  // 4: IFD0, 12: the raw image's directory
    uint16_t tag;
  };
  for (const Case& c : {Case{"ImageWidth", 4, 256}, Case{"ImageLength", 4, 257},
                        Case{"raw Compression", 12, 259}}) {
    TCR2Image image;
    EXPECT_FALSE(Load(image, WithLongEntry(file, c.headerAt, c.tag, 0x80000000u))) << c.what;
    EXPECT_NE(image.errorText.find("out of range"), std::string::npos) << image.errorText;
  }
  TCR2Image largest;
  ASSERT_TRUE(Load(largest, WithLongEntry(file, 12, 259, 0x7FFFFFFF))) << largest.errorText;
  EXPECT_EQ(largest.Compression, 0x7FFFFFFF);
  EXPECT_EQ(largest.theStream.Bytes().size(), size_t{6} * largest.width * largest.height);
}

TEST(CR2Image, IncompleteFilesAreErrors)
{
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {{"cr2/no_balance.cr2", "no white balance"},
                        {"cr2/zero_green.cr2", "green white-balance level is 0"}};
  for (const Case& c : cases) {
    TCR2Image image;
    EXPECT_FALSE(Load(image, FormatsFixtureBytes(c.file))) << c.file;
    EXPECT_NE(image.errorText.find(c.reason), std::string::npos) << image.errorText;
  }
  const std::string file = FormatsFixtureBytes("cr2/flat.cr2");
  const std::string jpeg = file.substr(file.find("\xFF\xD8"));
  T2D_RGB16data mosaic;
  int32_t bits = 0;
  try {
    DecodeRawImage(jpeg.substr(0, jpeg.size() / 2), {1, 12, 12}, mosaic, bits);
    ADD_FAILURE() << "a stream cut in half decoded";
  } catch (const EJpegError& e) {
    EXPECT_NE(std::string(e.what()).find("end before the last sample"), std::string::npos)
        << e.what();
  }
  TCR2Image tiff;
  EXPECT_FALSE(Load(tiff, FormatsFixtureBytes("tiff/rgb8.tif")));
  // An IFD0 without entries is read as empty and so lacks the Exif pointer.
  std::string empty = file + std::string(2, '\0');
  const uint32_t at = static_cast<uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) empty[4 + i] = static_cast<char>(at >> (8 * i));
  TCR2Image emptyIfd0;
  EXPECT_FALSE(Load(emptyIfd0, empty));
  EXPECT_NE(emptyIfd0.errorText.find("no Exif"), std::string::npos) << emptyIfd0.errorText;
}

}  // namespace
