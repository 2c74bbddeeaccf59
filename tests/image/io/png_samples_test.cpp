// PNG files of samples deeper than the display: written with every sample at its depth,
// read back at that depth, and checked against netpbm's decoder and encoder.
#include <set>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "image/io/io_test_support.h"
#include "image/io/png_decoder.h"
#include "image/io/png_encoder.h"
#include "platform/bitmap.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// The fixtures, made by netpbm's pnmtopng from PNM files whose samples follow a formula:
// grey16_3000_levels.png 60 x 50 grey, sample i = 7919 i mod 65536 (7919 is odd, so all
// 3000 differ); rgb16.png 4 x 3, channel value i (red, green, blue per pixel) = 4099 i +
// 17 mod 65536; grey12_sbit.png 5 x 2 grey with maximum 4095 (pnmtopng scales it to 16
// bits and writes sBIT 12), sample i = 37 i mod 4096.
struct Fixture {
  const char* file;
  int width, height, channels, bits;
  int (*value)(int i);  // in file order: red, green, blue
};

const Fixture kFixtures[] = {
    {"grey16_3000_levels.png", 60, 50, 1, 16, [](int i) { return 7919 * i % 65536; }},
    {"rgb16.png", 4, 3, 3, 16, [](int i) { return (4099 * i + 17) % 65536; }},
    {"grey12_sbit.png", 5, 2, 1, 12, [](int i) { return 37 * i % 4096; }},
};

// The fixture's values in file order.
std::vector<int> FileOrder(const Fixture& f)
{
  std::vector<int> values;
  for (int i = 0; i < f.width * f.height * f.channels; ++i) values.push_back(f.value(i));
  return values;
}

// The record's layout of the fixture: blue, green, red, two little-endian bytes each.
ImageSamples RecordSamples(const Fixture& f)
{
  ImageSamples samples{f.width, f.height, f.channels, f.bits, {}};
  const std::vector<int> values = FileOrder(f);
  for (size_t i = 0; i < values.size(); ++i) {
    const int v = values[f.channels == 3 ? i - i % 3 + 2 - i % 3 : i];
    samples.bytes += static_cast<char>(v & 0xFF);
    samples.bytes += static_cast<char>(v >> 8);
  }
  return samples;
}

TEST(PngSamples, FilesOfAnotherEncoderAreReadAtTheirDepth)
{
  for (const Fixture& f : kFixtures) {
    const std::optional<ImageSamples> read = DecodeDeepPNG(ReadWholeFile(IoFixture(f.file)));
    ASSERT_TRUE(read) << f.file;
    const ImageSamples expected = RecordSamples(f);
    EXPECT_EQ(read->width, f.width) << f.file;
    EXPECT_EQ(read->height, f.height) << f.file;
    EXPECT_EQ(read->samplesPerPixel, f.channels) << f.file;
    EXPECT_EQ(read->bitsPerSample, f.bits) << f.file;
    EXPECT_EQ(read->bytes, expected.bytes) << f.file;
  }
  const std::vector<int> grey = FileOrder(kFixtures[0]);
  EXPECT_EQ(std::set<int>(grey.begin(), grey.end()).size(), 3000u);

  // Other PNG files are left to the picture reader.
  EXPECT_FALSE(DecodeDeepPNG(EncodePNG(Bitmap(3, 2, 0xFF102030u))));
  EXPECT_FALSE(DecodeDeepPNG("not a PNG file"));

  // A damaged 16-bit file is an error, not a picture.
  const std::string png = ReadWholeFile(IoFixture("grey16_3000_levels.png"));
  std::string flipped = png;
  flipped[png.find("IDAT") + 20] ^= 0x01;
  EXPECT_THROW(DecodeDeepPNG(flipped), EImageError);
  EXPECT_THROW(DecodeDeepPNG(png.substr(0, png.find("IDAT") + 40)), EImageError);
}

TEST(PngSamples, WrittenSamplesReadBackExactlyHereAndThroughNetpbm)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pngtopnm");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pnmtoplainpnm");
  TempFolder folder;
  std::vector<Fixture> cases(std::begin(kFixtures), std::end(kFixtures));
  cases.push_back({"8-bit grey", 7, 3, 1, 8, [](int i) { return 11 * i % 256; }});
  for (const Fixture& f : cases) {
    ImageSamples samples = RecordSamples(f);
    if (f.bits == 8) {
      samples.bytes.clear();
      for (int v : FileOrder(f)) samples.bytes += static_cast<char>(v);
    }
    const std::string png = EncodeSamplesPNG(samples);
    const std::string file = folder.File("written.png");
    WriteFileAtomically(file, png);
    const CommandResult decoded = RunCommand("pngtopnm '" + file + "' | pnmtoplainpnm 2>&1");
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    const PlainPnm pnm = ParsePlainPnm(decoded.output);
    EXPECT_EQ(pnm.width, f.width) << f.file;
    EXPECT_EQ(pnm.maxValue, (1 << f.bits) - 1) << f.file;
    EXPECT_EQ(pnm.samples, FileOrder(f)) << f.file;
    if (f.bits == 8) continue;
    const std::optional<ImageSamples> back = DecodeDeepPNG(png);
    ASSERT_TRUE(back) << f.file;
    EXPECT_EQ(back->bitsPerSample, f.bits) << f.file;
    EXPECT_EQ(back->bytes, samples.bytes) << f.file;
  }

  EXPECT_FALSE(PNGKeepsSamples({2, 1, 1, 32, std::string(8, '\0')}));
  EXPECT_FALSE(PNGKeepsSamples({2, 1, 4, 16, std::string(16, '\0')}));
  EXPECT_THROW(EncodeSamplesPNG({2, 1, 1, 32, std::string(8, '\0')}), EImageError);
  EXPECT_THROW(EncodeSamplesPNG({2, 1, 1, 16, std::string(3, '\0')}), EImageError);
}

}  // namespace
