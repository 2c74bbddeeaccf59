/*
 * Checks the PGM reader and writer on byte strings and on fixture files. Input goes through
 * ReadPgmBytes, which wraps it in a memory stream; SampleValues then turns the raw bytes into
 * numbers that can be compared with netpbm's text form of the same picture. Header variants, the
 * exact start of the raster and faulty files follow, and the last test feeds the writer's output
 * back to the reader.
 */
#include "image/io/pgm_format.h"

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "image/io/io_test_support.h"
#include "platform/bitmap.h"

namespace {

ImageSamples ReadPgmBytes(const std::string& bytes)
{
  MemoryStream stream(bytes);
  return ReadPGM(stream);
}

// Samples deeper than 8 bits, 12-bit ones included, take two bytes with the low byte first, so the
// bytes 0x18 0x98 give 0x9818.
std::vector<int> SampleValues(const ImageSamples& image)
{
  std::vector<int> values;
  const auto* b = reinterpret_cast<const uint8_t*>(image.bytes.data());
  if (image.bitsPerSample == 8) return std::vector<int>(b, b + image.bytes.size());
  for (size_t i = 0; i + 1 < image.bytes.size(); i += 2) values.push_back(b[i] | b[i + 1] << 8);
  return values;
}

TEST(PgmFormat, ReadsFilesOfImageMagickAsNetpbmDecodesThem)
{
  for (int bits : {8, 12, 16}) {
    const std::string name = "ramp" + std::to_string(bits);
    const ImageSamples image = ReadPgmBytes(ReadWholeFile(IoFixture(name + ".pgm")));
    const PlainPnm plain = ParsePlainPnm(ReadWholeFile(IoFixture(name + ".plain.pgm")));
    EXPECT_EQ(image.width, plain.width) << name;
    EXPECT_EQ(image.height, plain.height) << name;
    EXPECT_EQ(image.samplesPerPixel, 1) << name;
    EXPECT_EQ(image.bitsPerSample, bits) << name;
    EXPECT_EQ(SampleValues(image), plain.samples) << name;
  }
}

TEST(PgmFormat, HeaderSeparatorsAndComments)
{
  struct Case {
    const char* header;
    int width, height;
  };
  const Case cases[] = {
      {"P5\n# scanned\n640 480\n255\n", 640, 480},
      {"P5 3 2 255 ", 3, 2},
      {"P5\r\n3\t2\r\n# comment ends at a carriage return\r255\r", 3, 2},
      {"P5 #a\n#b\n 3 #c\n 2 255\n", 3, 2},
  };
  for (const Case& c : cases) {
    std::string bytes = c.header;
    bytes.append(static_cast<size_t>(c.width) * c.height, '\x07');
    const ImageSamples image = ReadPgmBytes(bytes);
    EXPECT_EQ(image.width, c.width) << c.header;
    EXPECT_EQ(image.height, c.height) << c.header;
    EXPECT_EQ(image.bytes, std::string(static_cast<size_t>(c.width) * c.height, '\x07'));
  }
}

TEST(PgmFormat, RasterStartsAfterOneWhitespaceEvenWhenItLooksLikeHeader)
{
  // Only one separator follows the maximum value: "#", blank and line feed are samples.
  EXPECT_EQ(ReadPgmBytes("P5 3 1 255\n# \n").bytes, "# \n");
  // Two blanks follow 255: the first ends the header and the second is already the first of the
  // three samples.
  EXPECT_EQ(ReadPgmBytes("P5 3 1 255  ##").bytes, " ##");
}

TEST(PgmFormat, BadFilesGiveAnErrorNamingTheFault)
{
  struct Case {
    std::string bytes;
    const char* message;
  };
  // The truncated rasters test the size arithmetic too. A maximum of 256 needs two bytes per
  // sample, so 3 samples take 6 bytes and "abcde" is one short. The 32767 x 32767 file announces
  // 2147352578 bytes and holds two.
  const Case cases[] = {
      {"", "Not a binary PGM"},
      {"P2 3 1 255\n1 2 3", "Not a binary PGM"},
      {"P6 1 1 255\nabc", "Not a binary PGM"},
      {"P5", "ends before its width"},
      {"P5 3 # comment without end", "ends before its height"},
      {"P5 3 1 255", "ends after its maximum value"},
      {"P5 3x 1 255\nabc", "Invalid PGM width"},
      {"P5 3 -1 255\nabc", "Invalid PGM height"},
      {"P5 3 1 2.5\nabc", "Invalid PGM maximum value"},
      {"P5 99999999999 1 255\n", "Invalid PGM width"},
      {"P5 0 1 255\n", "Unsupported PGM size 0 x 1"},
      {"P5 40000 1 255\n", "Unsupported PGM size"},
      {"P5 3 1 0\nabc", "Invalid PGM maximum value 0"},
      {"P5 3 1 65536\nabcdef", "Invalid PGM maximum value 65536"},
      {"P5 3 2 255\nabcde", "raster is truncated"},
      {"P5 3 1 256\nabcde", "raster is truncated"},
      {"P5 32767 32767 65535\nab", "raster is truncated"},
  };
  for (const Case& c : cases) {
    try {
      ReadPgmBytes(c.bytes);
      ADD_FAILURE() << "read: " << c.bytes;
    } catch (const EImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.bytes << " gave " << e.what();
    }
  }
}

TEST(PgmFormat, WritesTheWeightedGreyOfEachPixel)
{
  // The weights are 30 red, 59 green and 11 blue out of 100, and the fraction is dropped: 6000 +
  // 5900 + 550 = 12450 gives 124, which is 0x7C.
  Bitmap bitmap(3, 2, 0xFF000000u);
  bitmap.SetPixel(0, 0, 0xFFC86432u);  // red 200, green 100, blue 50: 12450 / 100
  bitmap.SetPixel(1, 0, 0x00FFFFFFu);  // white, transparent: alpha plays no part
  bitmap.SetPixel(2, 1, 0xFF010101u);  // 100 / 100
  bitmap.SetPixel(1, 1, 0xFF000002u);  // 22 / 100
  // The length 17 is the 11 header characters plus 6 samples; without it the string would end at
  // the first zero sample.
  EXPECT_EQ(EncodePGM(bitmap), std::string("P5 3 2 255\n\x7C\xFF\x00\x00\x00\x01", 17));
  const ImageSamples back = ReadPgmBytes(EncodePGM(bitmap));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
}

}  // namespace
