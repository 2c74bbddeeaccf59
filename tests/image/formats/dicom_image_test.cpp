#include "image/formats/dicom_image.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/text/date_time.h"
#include "image/formats/formats_test_support.h"
#include "support/dicom_test_files.h"

namespace {

struct TLoaded {
  bool ok = false;
  TDICOMImage image;
};

void Load(TLoaded& loaded, const std::string& bytes, int32_t frame = 0, bool pixels = true)
{
  MemoryStream stream(bytes);
  loaded.ok = loaded.image.LoadFromStream(stream, frame, pixels);
}

// Every copy dcmtk made of the source images decodes to the samples pydicom reads from
// dcmdjpeg's output: three byte orders and VR modes, both lossless-JPEG processes, with
// and without an offset table, a point transform, planar colour and restart markers.
TEST(DicomImage, EveryCopyDecodesToTheReferenceSamples)
{
  struct Case {
    const char* name;
    int32_t frames;
  };
  const Case cases[] = {
      {"ct_explicit", 1},
      {"ct_implicit", 1},
      {"ct_big", 1},
      {"ct_jpeg_sv1", 1},
      {"ct_jpeg_sv6", 1},
      {"mono1_explicit", 1},
      {"mono1_implicit", 1},
      {"mono1_big", 1},
      {"mono1_jpeg_sv1", 1},
      {"mono1_jpeg_sv6", 1},
      {"rgb_explicit", 1},
      {"rgb_implicit", 1},
      {"rgb_big", 1},
      {"rgb_planar_explicit", 1},
      {"rgb_planar_implicit", 1},
      {"rgb_planar_big", 1},
      {"frames_explicit", 3},
      {"frames_implicit", 3},
      {"frames_big", 3},
      {"frames_jpeg_sv1", 3},
      {"frames_jpeg_sv6", 3},
      {"frames_jpeg_no_table", 3},
      {"frames_jpeg_sv5_pt2", 3},
      {"restart_markers", 1},
  };
  for (const Case& c : cases) {
    const std::string file = FormatsFixtureBytes(std::string("dicom/") + c.name + ".dcm");
    const std::string expected = FormatsFixtureBytes(std::string("dicom/") + c.name + ".raw");
    const size_t frameBytes = expected.size() / c.frames;
    for (int32_t f = 0; f < c.frames; ++f) {
      TLoaded loaded;
      Load(loaded, file, f);
      ASSERT_TRUE(loaded.ok) << c.name << " frame " << f << ": " << loaded.image.errorText;
      EXPECT_EQ(loaded.image.theStream.Bytes(), expected.substr(f * frameBytes, frameBytes))
          << c.name << " frame " << f;
    }
  }
}

// The file with every fragment after the offset table split into two items.
std::string SplitFragments(const std::string& file)
{
  const std::string pixelData("\xE0\x7F\x10\x00OB\0\0\xFF\xFF\xFF\xFF", 12);
  const std::string itemTag("\xFE\xFF\x00\xE0", 4);
  auto length = [&](size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + at + 4;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  };
  auto item = [&](const std::string& bytes) {
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    return itemTag + std::string{static_cast<char>(n), static_cast<char>(n >> 8),
                                 static_cast<char>(n >> 16), static_cast<char>(n >> 24)} +
           bytes;
  };
  size_t at = file.find(pixelData) + pixelData.size();
  at += 8 + length(at);
  std::string out = file.substr(0, at);
  for (; file.compare(at, 4, itemTag) == 0; at += 8 + length(at)) {
    const uint32_t half = length(at) / 4 * 2;
    out += item(file.substr(at + 8, half)) + item(file.substr(at + 8 + half, length(at) - half));
  }
  return out + file.substr(at);
}

// Frames of several fragments each without an offset table are told apart by the JPEG
// images their first fragments start; one frame takes all of its fragments.
TEST(DicomImage, FramesOfSeveralFragmentsWithoutOffsetTable)
{
  struct Case {
    const char* name;
    int32_t frames;
  };
  for (const Case& c : {Case{"frames_jpeg_no_table", 3}, Case{"ct_jpeg_sv1", 1}}) {
    std::string file = FormatsFixtureBytes(std::string("dicom/") + c.name + ".dcm");
    if (c.frames == 1) {
      // Empty the offset table of the single frame, as many writers leave it.
      const std::string table("\xFE\xFF\x00\xE0\x04\x00\x00\x00\x00\x00\x00\x00", 12);
      const size_t at = file.find(table);
      ASSERT_NE(at, std::string::npos);
      file.replace(at, 12, std::string("\xFE\xFF\x00\xE0\0\0\0\0", 8));
    }
    const std::string split = SplitFragments(file);
    const std::string expected = FormatsFixtureBytes(std::string("dicom/") + c.name + ".raw");
    const size_t frameBytes = expected.size() / c.frames;
    for (int32_t f = 0; f < c.frames; ++f) {
      TLoaded loaded;
      Load(loaded, split, f);
      ASSERT_TRUE(loaded.ok) << c.name << " frame " << f << ": " << loaded.image.errorText;
      EXPECT_EQ(loaded.image.theStream.Bytes(), expected.substr(f * frameBytes, frameBytes))
          << c.name << " frame " << f;
    }
  }
}

TEST(DicomImage, HeaderFieldsOfTheCtSlice)
{
  for (const char* name : {"ct_explicit", "ct_implicit", "ct_big", "ct_jpeg_sv1"}) {
    TLoaded loaded;
    Load(loaded, FormatsFixtureBytes(std::string("dicom/") + name + ".dcm"));
    ASSERT_TRUE(loaded.ok) << name;
    const TDICOMImage& im = loaded.image;
    EXPECT_EQ(im.width, 24) << name;
    EXPECT_EQ(im.height, 20);
    EXPECT_EQ(im.BytesPerOutputSample(), 2);
    EXPECT_EQ(im.pixelRepres, 1);
    // 40 less the intercept -1024, then moved by 32768 with the signed samples.
    EXPECT_EQ(im.winCenter, 33832);
    EXPECT_EQ(im.winWidth, 400);
    EXPECT_TRUE(im.winCenterWidthFlag);
    EXPECT_DOUBLE_EQ(im.pixelSpacingX, 5.0);
    EXPECT_DOUBLE_EQ(im.pixelSpacingY, 2.5);
    EXPECT_DOUBLE_EQ(im.InfoStruct.PixelX, 0.5);
    EXPECT_DOUBLE_EQ(im.InfoStruct.SliceThickness, 1.25);
    EXPECT_EQ(im.InfoStruct.ImagePositionPatient, (vector3{-12.5f, 30.f, 7.75f}));
    // Rows run to the posterior, columns to the feet.
    EXPECT_EQ(im.imageOrientation[1], orPosterior);
    EXPECT_EQ(im.imageOrientation[0], orSuperior);
    EXPECT_EQ(im.imageNumber, 7);
    EXPECT_EQ(im.dataHeader.PatientName, "Anna M\xC3\xBCller") << name;
    EXPECT_EQ(im.dataHeader.PatientID, "P-0042");
    EXPECT_TRUE(im.dataHeader.PatientSexFlag && im.dataHeader.PatientSex);
    EXPECT_TRUE(im.dataHeader.PatientDOBFlag);
    EXPECT_EQ(im.dataHeader.PatientDOB, EncodeDate(1980, 2, 29));
    EXPECT_EQ(im.dataHeader.AcquisitionDate, EncodeDate(2024, 1, 31));
    EXPECT_EQ(im.InfoStruct.StudyDescription, "Head");
    EXPECT_EQ(im.InfoStruct.SeriesInstanceUID, "1.2.3.4.5.6.7");
  }
  TLoaded mono1;
  Load(mono1, FormatsFixtureBytes("dicom/mono1_explicit.dcm"));
  EXPECT_EQ(mono1.image.winCenter, 155);  // 255 - 100 for inverted samples
}

TEST(DicomImage, PixelsThatCannotBeReadAreRefusedByName)
{
  struct Case {
    std::string file;
    int32_t frame;
    std::string reason;
  };
  const Case cases[] = {
      {"mono1_jpeg_baseline", 0, "JPEG Baseline"},
      {"mono1_jpegls", 0, "JPEG-LS"},
      {"mono1_rle", 0, "RLE Lossless"},
      {"frames_explicit", 3, "Frame 4 does not exist"},
      {"frames_jpeg_sv1", 3, "Frame 4 does not exist"},
      {"frames_jpeg_no_table", -1, "negative"},
  };
  for (const Case& c : cases) {
    TLoaded loaded;
    Load(loaded, FormatsFixtureBytes("dicom/" + c.file + ".dcm"), c.frame);
    EXPECT_FALSE(loaded.ok) << c.file;
    EXPECT_NE(loaded.image.errorText.find(c.reason), std::string::npos)
        << c.file << ": " << loaded.image.errorText;
  }
  // The header of a refused file is still read, for listing it.
  TLoaded header;
  Load(header, FormatsFixtureBytes("dicom/mono1_rle.dcm"), 0, false);
  EXPECT_TRUE(header.ok);
  EXPECT_EQ(header.image.photometric, "MONOCHROME1");
}

TEST(DicomImage, CutFilesAreErrors)
{
  const std::string plain = FormatsFixtureBytes("dicom/ct_explicit.dcm");
  const std::string jpeg = FormatsFixtureBytes("dicom/ct_jpeg_sv1.dcm");
  for (const std::string& cut : {plain.substr(0, plain.size() - 10),
                                 jpeg.substr(0, jpeg.size() - 200), plain.substr(0, 700)}) {
    TLoaded loaded;
    Load(loaded, cut);
    EXPECT_FALSE(loaded.ok) << cut.size();
    EXPECT_FALSE(loaded.image.errorText.empty());
  }
}

}  // namespace

namespace {

TEST(DicomImage, EnhancedFramesTakeTheirFunctionalGroups)
{
  for (const char* name : {"enhanced_implicit", "enhanced_big"}) {
    const std::string file = FormatsFixtureBytes(std::string("dicom/") + name + ".dcm");
    const std::string expected = FormatsFixtureBytes(std::string("dicom/") + name + ".raw");
    for (int32_t f = 0; f < 3; ++f) {
      TLoaded loaded;
      Load(loaded, file, f);
      ASSERT_TRUE(loaded.ok) << name << ": " << loaded.image.errorText;
      const TDICOMImage& im = loaded.image;
      EXPECT_EQ(im.theStream.Bytes(), expected.substr(f * 40, 40)) << name << " frame " << f;
      EXPECT_EQ(im.InfoStruct.ImagePositionPatient, (vector3{0.f, 10.f * f, -5.f})) << name;
      EXPECT_EQ(im.InfoStruct.ImageOrientationPatient,
                (v2vector3{vector3{1, 0, 0}, vector3{0, 0, -1}}));
      EXPECT_EQ(im.imageOrientation[1], orLeft);
      EXPECT_EQ(im.imageOrientation[0], orSuperior);
      EXPECT_DOUBLE_EQ(im.InfoStruct.SliceThickness, 2.5);
      EXPECT_DOUBLE_EQ(im.pixelSpacingX, 7.0);
      ASSERT_EQ(im.FramesInfo.size(), 3u);
      EXPECT_EQ(im.FramesInfo[f].InStackPositionNumber, static_cast<uint32_t>(f + 1));
      EXPECT_EQ(im.FramesInfo[f].StackID, "1 ");  // text keeps its padding blank
      EXPECT_TRUE(im.FramesInfo[f].DataValid);
    }
  }
}

TEST(DicomImage, BareDataSetReadsAsImplicitVR)
{
  // The implicit-VR copy without its preamble and file meta information.
  const std::string file = FormatsFixtureBytes("dicom/ct_implicit.dcm");
  const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + 140;
  const uint32_t groupLength = p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24);
  TLoaded bare;
  Load(bare, file.substr(144 + groupLength));
  ASSERT_TRUE(bare.ok) << bare.image.errorText;
  EXPECT_FALSE(bare.image.explicitVR);
  EXPECT_EQ(bare.image.transferSyntax, "");
  EXPECT_EQ(bare.image.theStream.Bytes(), FormatsFixtureBytes("dicom/ct_implicit.raw"));
  // The explicit-VR data set without meta information is taken as implicit and fails.
  const std::string explicitFile = FormatsFixtureBytes("dicom/ct_explicit.dcm");
  const auto* q = reinterpret_cast<const uint8_t*>(explicitFile.data()) + 140;
  TLoaded misread;
  Load(misread, explicitFile.substr(144 + (q[0] | (q[1] << 8) | (q[2] << 16) | (q[3] << 24))));
  EXPECT_FALSE(misread.ok);
}

}  // namespace

namespace {

// A bare implicit-VR little-endian data set of the given elements, ending in a pixel
// data element (empty unless given).
std::string DataSet(const std::vector<std::pair<uint32_t, std::string>>& elements,
                    const std::string& pixels = "")
{
  std::string s;
  auto put = [&](uint32_t tag, const std::string& value) {
    const uint32_t words[2] = {(tag >> 16) | (tag << 16), static_cast<uint32_t>(value.size())};
    s.append(reinterpret_cast<const char*>(words), 8);
    s += value;
  };
  for (const auto& [tag, value] : elements) put(tag, value);
  put(0x7FE00010, pixels);
  return s;
}

// Signed MONOCHROME1 samples are offset by half the range, then turned like unsigned
// ones, and the window centre with them: -1000 and 500 become 65535 - 31768 and
// 65535 - 33268; the centre 40 becomes 65535 - 32808.
TEST(DicomImage, SignedMonochrome1IsInverted)
{
  const std::string us1("\x01\x00", 2), us2("\x02\x00", 2), us16("\x10\x00", 2),
      us15("\x0F\x00", 2);
  TLoaded loaded;
  Load(loaded,
       DataSet({{0x00280002, us1},
                {0x00280004, "MONOCHROME1 "},
                {0x00280010, us1},
                {0x00280011, us2},
                {0x00280100, us16},
                {0x00280101, us16},
                {0x00280102, us15},
                {0x00280103, us1},
                {0x00281050, "40"},
                {0x00281051, "400 "}},
               std::string("\x18\xFC\xF4\x01", 4)));
  ASSERT_TRUE(loaded.ok) << loaded.image.errorText;
  EXPECT_EQ(loaded.image.theStream.Bytes(), std::string("\xE7\x83\x0B\x7E", 4));
  EXPECT_EQ(loaded.image.winCenter, 32727);
}

// Stored bits moved down from the high bit, 12-bit samples packed low bits first, signed
// 8-bit samples shifted with their sign, MONOCHROME1 turned over and RGB reordered, on
// hand-worked samples.
TEST(DicomImage, SampleLayoutsConvertToPlainSamples)
{
  const auto us = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  struct Case {
    const char* what;
    const char* photometric;
    int samplesPerPixel, columns, allocated, stored, highBit, signedSamples;
    std::string pixels, expected;
  };
  const Case cases[] = {
      {"12 of 16 bits at the bottom", "MONOCHROME2 ", 1, 2, 16, 12, 11, 0, us(0x0ABC) + us(0x0123),
       us(0x0ABC) + us(0x0123)},
      {"12 of 16 bits at the top", "MONOCHROME2 ", 1, 2, 16, 12, 15, 0, us(0xABC0) + us(0x1230),
       us(0x0ABC) + us(0x0123)},
      {"bits beside the stored ones dropped", "MONOCHROME2 ", 1, 2, 16, 12, 13, 0,
       us(0xFFFF) + us(0x4004), us(0x0FFF) + us(0x0001)},
      {"packed 12-bit", "MONOCHROME2 ", 1, 4, 12, 12, 11, 0, us(0xA123) + us(0xB456) + us(0xC789),
       us(0x123) + us(0x56A) + us(0x9B4) + us(0xC78)},
      {"signed 7 of 8 bits", "MONOCHROME2 ", 1, 2, 8, 7, 7, 1, "\x80\x7E", "\x40\xBF"},
      {"inverted 8-bit", "MONOCHROME1 ", 1, 2, 8, 8, 7, 0, std::string("\x0A\x00", 2), "\xF5\xFF"},
      {"RGB", "RGB ", 3, 1, 8, 8, 7, 0, "\x0A\x14\x1E", "\x1E\x14\x0A"},
  };
  for (const Case& c : cases) {
    TLoaded loaded;
    Load(loaded, DataSet({{0x00280002, us(uint16_t(c.samplesPerPixel))},
                          {0x00280004, c.photometric},
                          {0x00280010, us(1)},
                          {0x00280011, us(uint16_t(c.columns))},
                          {0x00280100, us(uint16_t(c.allocated))},
                          {0x00280101, us(uint16_t(c.stored))},
                          {0x00280102, us(uint16_t(c.highBit))},
                          {0x00280103, us(uint16_t(c.signedSamples))}},
                         c.pixels));
    ASSERT_TRUE(loaded.ok) << c.what << ": " << loaded.image.errorText;
    EXPECT_EQ(loaded.image.theStream.Bytes(), c.expected) << c.what;
  }
}

TEST(DicomImage, HeaderEdgeCases)
{
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, std::string>> elements;
    std::function<void(const TDICOMImage&)> check;
  };
  const Case cases[] = {
      {"orientation letters",
       {{0x00200020, "L\\P "}},
       [](const TDICOMImage& im) {
         EXPECT_EQ(im.InfoStruct.ImageOrientationPatient,
                   (v2vector3{vector3{1, 0, 0}, vector3{0, 1, 0}}));
         EXPECT_EQ(im.imageOrientation[0], orAnterior);
         EXPECT_EQ(im.imageOrientation[1], orLeft);
       }},
      {"orientation vectors",
       {{0x00200037, "0\\1\\0\\0\\0\\-1"}},
       [](const TDICOMImage& im) {
         EXPECT_EQ(im.imageOrientation[1], orPosterior);
         EXPECT_EQ(im.imageOrientation[0], orSuperior);
       }},
      {"no orientation",
       {},
       [](const TDICOMImage& im) {
         EXPECT_EQ(im.imageOrientation[0], orLeft);
         EXPECT_EQ(im.imageOrientation[1], orRight);
       }},
      {"thickness then spacing",
       {{0x00180050, "1.0 "}, {0x00180088, "-1.5"}},
       [](const TDICOMImage& im) {
         EXPECT_DOUBLE_EQ(im.sliceThickness, -1.5);
         EXPECT_DOUBLE_EQ(im.InfoStruct.SliceThickness, -1.5);
         EXPECT_FALSE(im.InfoStruct.ReverseFramesZ);
       }},
      {"one spacing value",
       {{0x00280030, "0.5 "}},
       [](const TDICOMImage& im) {
         EXPECT_FALSE(im.pixelSpacingFlag);
         EXPECT_DOUBLE_EQ(im.pixelSpacingX, 1.0);
       }},
      {"window width 0",
       {{0x00281050, "40"}, {0x00281051, "0 "}, {0x00281052, "-1024 "}},
       [](const TDICOMImage& im) {
         EXPECT_FALSE(im.winCenterWidthFlag);
         EXPECT_EQ(im.winCenter, 1064);
       }},
      // Empty values (type-2 elements, present without a value) keep the defaults.
      {"empty values",
       {{0x00180050, ""}, {0x00200013, ""}, {0x00280008, ""}},
       [](const TDICOMImage& im) {
         EXPECT_DOUBLE_EQ(im.sliceThickness, 1.0);
         EXPECT_EQ(im.InfoStruct.NumberOfFrames, 1);
         EXPECT_EQ(im.FramesInfo.size(), 1u);
       }},
      {"long name skipped",
       {{0x00100010, std::string(200, 'A')}, {0x00100040, "F "}},
       [](const TDICOMImage& im) {
         EXPECT_FALSE(im.dataHeader.PatientNameFlag);
         EXPECT_TRUE(im.dataHeader.PatientSexFlag && im.dataHeader.PatientSex);
         EXPECT_TRUE(im.PatientDataRead());
       }},
  };
  for (const Case& c : cases) {
    TLoaded loaded;
    Load(loaded, DataSet(c.elements), 0, false);
    ASSERT_TRUE(loaded.ok) << c.what << ": " << loaded.image.errorText;
    SCOPED_TRACE(c.what);
    c.check(loaded.image);
  }
  TLoaded noFrames;
  Load(noFrames, DataSet({{0x00280008, "0 "}}), 0, false);
  EXPECT_FALSE(noFrames.ok);
  TLoaded noPixels;
  Load(noPixels, std::string("\x08\x00\x05\x00\x0A\x00\x00\x00ISO_IR 100", 18));
  EXPECT_FALSE(noPixels.ok);
  EXPECT_EQ(noPixels.image.errorText, "The file holds no pixel data");
}

}  // namespace

namespace {

// A read-only stream over bytes that counts the bytes read from it, standing for a file.
class TCountingStream : public Stream {
public:
  explicit TCountingStream(std::string bytes) : data_(std::move(bytes)) {}
  int64_t Read(void* buffer, int64_t count) override
  {
    const int64_t n = std::clamp<int64_t>(Size() - position_, 0, count);
    std::memcpy(buffer, data_.data() + position_, size_t(n));
    position_ += n;
    bytesRead += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { throw std::logic_error("read only"); }
  int64_t Seek(int64_t offset, SeekOrigin origin) override
  {
    return position_ = CheckedTarget(offset, origin);
  }
  int64_t Size() const override { return int64_t(data_.size()); }
  void SetSize(int64_t) override { throw std::logic_error("read only"); }

  int64_t bytesRead = 0;

private:
  std::string data_;
};

// The header fields a scan takes, as text, to compare two loads.
std::string HeaderText(const TDICOMImage& im)
{
  const TDCMInfoStruct& i = im.InfoStruct;
  std::ostringstream out;
  out << im.width << ' ' << im.height << ' ' << im.bitsStored << ' ' << im.SamplesPerPixel << ' '
      << im.winCenter << ' ' << im.winWidth << ' ' << im.imageOrientation[0] << ' '
      << im.imageOrientation[1] << ' ' << i.PatientName << '|' << i.SeriesInstanceUID << '|'
      << i.InstanceNumber << ' ' << i.NumberOfFrames << ' ' << i.SliceThickness << ' ' << i.PixelX;
  for (const TDCMFrameStruct& f : im.FramesInfo)
    for (int a = 0; a < 3; ++a) out << ' ' << f.ImagePositionPatient[a];
  return out.str();
}

// Without pixels, a stream other than a memory stream is read only up to its pixel data,
// and gives the header a whole-file read gives: every fixture, a slice whose pixels are
// far larger than its header, a header longer than the first piece read, and more frames
// than the first piece has bytes.
TEST(DicomImage, HeaderAloneReadsUpToThePixelData)
{
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(FormatsFixture("dicom")))
    if (entry.path().extension() == ".dcm")
      files.emplace_back(entry.path().filename().string(),
                         FormatsFixtureBytes("dicom/" + entry.path().filename().string()));
  TTestDicom big;
  big.rows = big.columns = 512;
  big.pixels.assign(512 * 512 * 2, '\x01');
  files.emplace_back("512 x 512", TestDicomFile(big));
  TTestDicom longHeader = big;
  longHeader.privateBytes = 100000;
  files.emplace_back("long header", TestDicomFile(longHeader));
  TTestDicom frames;
  frames.frames = 40000;
  frames.bitsAllocated = frames.bitsStored = 8;
  frames.highBit = 7;
  frames.pixels.assign(40000, '\x02');
  files.emplace_back("40000 frames", TestDicomFile(frames));
  for (const auto& [name, bytes] : files) {
    TLoaded whole;
    Load(whole, bytes, 0, false);
    TDICOMImage header;
    TCountingStream stream(bytes);
    EXPECT_EQ(header.LoadFromStream(stream, 0, false), whole.ok) << name;
    EXPECT_EQ(header.errorText, whole.image.errorText) << name;
    EXPECT_EQ(HeaderText(header), HeaderText(whole.image)) << name;
    EXPECT_TRUE(header.theStream.Bytes().empty()) << name;
    if (name == "512 x 512") {
      EXPECT_LE(stream.bytesRead, 16384);  // the first piece holds its header
    } else if (name == "long header") {
      EXPECT_LT(stream.bytesRead, int64_t(bytes.size()) / 4);
    }
  }
  EXPECT_GT(files.size(), 20u) << "the fixtures were not found";

  // Text is no data set: its first "element" runs past the end, and one piece settles it.
  std::string text;
  while (text.size() < 1000000) text += "hello world, this is no image\n";
  TCountingStream stream(text);
  TDICOMImage notDicom;
  EXPECT_FALSE(notDicom.LoadFromStream(stream, 0, false));
  EXPECT_LE(stream.bytesRead, 16384);
}

}  // namespace
