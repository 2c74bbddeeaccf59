/*
 * Checks that encoding writes no padding, that decoding skips characters outside the alphabet, and
 * that the two undo each other. Both a byte vector and a stream are used as input to the encoder.
 */
#include "framework/files/base64.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/files/streams.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view s)
{
  return {s.begin(), s.end()};
}

// The test vectors of RFC 4648 section 10, with the padding removed.
TEST(Base64, EncodesRfcVectorsWithoutPadding)
{
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded) << plain;
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
}

// Encoding from the current position would see only "ar" and give "YXI".
TEST(Base64, EncodesWholeStreamWhateverItsPosition)
{
  MemoryStream stream;
  stream.Write("foobar", 6);
  stream.SetPosition(4);
  EXPECT_EQ(Base64Encode(stream), "Zm9vYmFy");
}

// A lone last character carries 6 bits, too few for a byte, so "YWJjZ" still gives "abc" and "Z"
// gives nothing.
TEST(Base64, DecodeDropsForeignCharactersAndASingleTrailingCharacter)
{
  for (const char* text : {"YWJj", "YW Jj", "YWJj==", "YWJjZ", "Y\r\nW-J.j", "\xC3\xA9YWJj"})
    EXPECT_EQ(Base64Decode(text), Bytes("abc")) << text;
  EXPECT_EQ(Base64Decode("Zg=="), Bytes("f"));
  EXPECT_TRUE(Base64Decode("Z").empty());
  EXPECT_TRUE(Base64Decode("===").empty());
}

TEST(Base64, RoundTripsEveryByteValueAtEveryRemainder)
{
  // The fixed seed gives the same data on each run.
  std::mt19937 rng(7);
  for (size_t n = 0; n < 300; ++n) {
    std::vector<uint8_t> data(n);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    const std::string text = Base64Encode(data);
    // For 5 bytes this is 4 + 3 = 7 characters, as in "Zm9vYmE".
    EXPECT_EQ(text.size(), n / 3 * 4 + (n % 3 == 0 ? 0 : n % 3 + 1));
    EXPECT_EQ(Base64Decode(text), data) << n;
  }
}

}  // namespace
