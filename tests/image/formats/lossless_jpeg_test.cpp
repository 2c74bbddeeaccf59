#include "image/formats/lossless_jpeg.h"

#include <gtest/gtest.h>

#include "framework/files/streams.h"
#include "image/formats/formats_test_support.h"

namespace {

// A lossless JPEG of one component: frame precision p, x by y samples, predictor 1,
// the table {category 0: "0", category 16: "10"} and the given entropy-coded bytes.
std::string Jpeg(int p, int x, int y, const std::string& data, uint8_t frameMarker = 0xC3)
{
  std::string s = "\xFF\xD8";
  s += {'\xFF',
        static_cast<char>(frameMarker),
        0,
        11,
        static_cast<char>(p),
        0,
        static_cast<char>(y),
        0,
        static_cast<char>(x),
        1,
        1,
        0x11,
        0};
  std::string dht = {'\xFF', '\xC4', 0, 21, 0, 1, 1};
  dht += std::string(14, '\0') + std::string{0, 16};
  s += dht;
  s += std::string{'\xFF', '\xDA', 0, 8, 1, 1, 0, 1, 0, 0};
  return s + data + "\xFF\xD9";
}

// The stream with the table {category 0: "0", category 8: "10", category 5:
// "1100000000000000"}, whose last code with its extra bits is longer than the decoder's
// look-up of whole differences.
std::string WithLongCode(std::string jpeg)
{
  std::string dht = {'\xFF', '\xC4', 0, 22, 0, 1, 1};
  dht += std::string(13, '\0') + std::string{1, 0, 8, 5};
  return jpeg.replace(jpeg.find("\xFF\xC4"), 23, dht);
}

TEST(LosslessJpeg, HandWorkedStreams)
{
  struct Case {
    const char* what;
    std::string jpeg;
    std::vector<uint16_t> samples;
  };
  const Case cases[] = {
      // Four zero differences from the first prediction 2^(8-1).
      {"8-bit zeros", Jpeg(8, 2, 2, "\x0F"), {128, 128, 128, 128}},
      // FF 00 where a marker stands carries no segment.
      {"FF 00 between segments", Jpeg(8, 2, 2, "\x0F").insert(2, std::string("\xFF\x00", 2)),
       {128, 128, 128, 128}},
      // Category 16 adds 32768 without further bits; sums wrap modulo 65536.
      {"category 16", Jpeg(16, 2, 1, "\xAF"), {0, 32768}},
      // 2048 + 32768, and the second line starts from the sample above.
      {"12-bit rows", Jpeg(12, 1, 2, "\x9F"), {34816, 34816}},
      // Bits 000000 10 11111111 | 1100000000000000 10001 | 10 00000000 | 000: six zeros,
      // +255 (whose extra bits fill the stuffed byte FF 00), +17 through the long code,
      // -255, three zeros; ones pad the last byte.
      {"long code and stuffed byte",
       WithLongCode(Jpeg(16, 12, 1, std::string("\x02\xFF\x00\xC0\x00\x8C\x00\x3F", 8))),
       {32768, 32768, 32768, 32768, 32768, 32768, 33023, 33040, 32785, 32785, 32785, 32785}},
  };
  for (const Case& c : cases) {
    TLosslessJpegResult r;
    std::string reason;
    ASSERT_TRUE(DecodeLosslessJPEG(c.jpeg, r, &reason)) << c.what << ": " << reason;
    EXPECT_EQ(r.samples, c.samples) << c.what;
  }
}

// A 2 x 2 8-bit stream with predictor ss, the table {category 0: "0", category 2: "10"}
// and the given entropy-coded bytes.
std::string WithPredictor(int ss, const std::string& data)
{
  std::string j = Jpeg(8, 2, 2, data);
  std::string dht = {'\xFF', '\xC4', 0, 21, 0, 1, 1};
  dht += std::string(14, '\0') + std::string{0, 2};
  j.replace(j.find("\xFF\xC4"), 23, dht);
  j[j.find("\xFF\xDA") + 7] = static_cast<char>(ss);
  return j;
}

TEST(LosslessJpeg, HalvingPredictorsRoundDown)
{
  // The differences 0 0 -3 0 (bits 0 0 10|00 0, padded with a one) give Rc = 128, Rb = 128,
  // Ra = 125: predictor 6 is 128 + floor(-3 / 2) = 126. The differences 0 -3 0 0 give
  // Rc = 128, Rb = 125, Ra = 128: predictor 5 is 128 + floor(-3 / 2) = 126.
  struct Case {
    int ss;
    const char* data;
    std::vector<uint16_t> samples;
  };
  const Case cases[] = {{6, "\x21", {128, 128, 125, 126}}, {5, "\x41", {128, 125, 128, 126}}};
  for (const Case& c : cases) {
    TLosslessJpegResult r;
    std::string reason;
    ASSERT_TRUE(DecodeLosslessJPEG(WithPredictor(c.ss, c.data), r, &reason)) << reason;
    EXPECT_EQ(r.samples, c.samples) << "predictor " << c.ss;
  }
}

// A point transform Pt (the low four bits of the scan's last byte) lowers the first
// prediction to 2^(P - Pt - 1); the samples are scaled back up by 2^Pt. A first difference
// of +3 (bits 10 11) and three zeros: 2^5 + 3 = 35 at Pt = 2, shown as 140; without the
// transform 2^7 + 3 = 131.
TEST(LosslessJpeg, PointTransformLowersTheFirstPredictionAndIsUndone)
{
  for (const auto& [pt, sample] : {std::pair{0, 131}, std::pair{2, 140}}) {
    std::string jpeg = WithPredictor(1, "\xB1");
    jpeg[jpeg.find("\xFF\xDA") + 9] = static_cast<char>(pt);
    TLosslessJpegResult r;
    std::string reason;
    ASSERT_TRUE(DecodeLosslessJPEG(jpeg, r, &reason)) << reason;
    EXPECT_EQ(r.samples, std::vector<uint16_t>(4, static_cast<uint16_t>(sample))) << "Pt " << pt;
  }
}

TEST(LosslessJpeg, DamagedOrForeignStreamsAreErrors)
{
  const std::string dcm = FormatsFixtureBytes("dicom/restart_markers.dcm");
  const std::string restartJpeg =
      dcm.substr(dcm.find("\xFF\xD8"), dcm.find("\xFF\xD9") + 2 - dcm.find("\xFF\xD8"));
  std::string noMarker = restartJpeg;
  noMarker.erase(noMarker.find("\xFF\xD1"), 2);
  struct Case {
    const char* what;
    std::string jpeg;
    const char* reason;
  };
  const Case cases[] = {
      {"cut data", Jpeg(8, 4, 4, std::string(1, '\0')), "end before the last sample"},
      {"frame beyond its data", Jpeg(8, 64, 64, std::string(1, '\0')), "larger than its data"},
      {"baseline", Jpeg(8, 2, 2, "\x0F", 0xC0), "Not a lossless JPEG"},
      {"no start", "\xFF\xC3", "does not start"},
      {"restart marker missing", noMarker, "restart marker"},
      {"overfull table",
       [] {
         // Two codes of length 1 leave no room for a third of length 2.
         std::string j = Jpeg(8, 2, 2, "\x0F");
         const size_t at = j.find("\xFF\xC4");
         std::string dht = {'\xFF', '\xC4', 0, 22, 0, 2, 1};
         dht += std::string(14, '\0') + std::string{0, 16, 1};
         return j.replace(at, 23, dht);
       }(),
       "too many codes"},
      {"cut headers", Jpeg(8, 2, 2, "\x0F").substr(0, 30), "cut short"},
  };
  for (const Case& c : cases) {
    TLosslessJpegResult r;
    std::string reason;
    EXPECT_FALSE(DecodeLosslessJPEG(c.jpeg, r, &reason)) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
  // The stream form leaves its destination as it was.
  MemoryStream source(Jpeg(8, 8, 8, std::string(1, '\0')));
  MemoryStream dest(std::string("keep"));
  EXPECT_EQ(DecodeLosslessJPEG(source, dest), -1);
  EXPECT_EQ(dest.Bytes(), "keep");
  MemoryStream good(Jpeg(8, 2, 2, "\x0F"));
  EXPECT_EQ(DecodeLosslessJPEG(good, dest), 0);
  EXPECT_EQ(dest.Bytes(), std::string(4, '\x80'));
}

}  // namespace
