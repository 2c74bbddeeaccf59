// Files of public test collections and of other writers, each a layout the readers once
// misread, against the samples the reference tools decode from them.
#include <sstream>

#include <gtest/gtest.h>

#include "image/formats/dicom_dir.h"
#include "image/formats/dicom_image.h"
#include "image/formats/formats_test_support.h"
#include "image/formats/tiff_image.h"
#include "image/formats/viff_image.h"

namespace {

struct TDecoded {
  bool ok = false;
  std::string error;
  int32_t width = 0;
  int32_t samplesPerPixel = 0;
  int32_t bytesPerSample = 0;
  std::string samples;
};

TDecoded Decode(const std::string& name, int32_t frame)
{
  const std::string bytes = FormatsFixtureBytes("outside/" + name);
  TDecoded d;
  if (name.ends_with(".dcm")) {
    TDICOMImage dicom;
    d.ok = dicom.LoadFromBytes(bytes, frame, true);
    d.error = dicom.errorText;
    d.width = dicom.width;
    d.samplesPerPixel = dicom.SamplesPerPixel;
    d.bytesPerSample = dicom.BytesPerOutputSample();
    d.samples = dicom.theStream.Bytes();
  } else if (name.ends_with(".tif")) {
    TTiffImage tiff;
    d.ok = tiff.LoadFromBytes(bytes);
    d.error = tiff.errorText;
    d.width = static_cast<int32_t>(tiff.width);
    d.samplesPerPixel = tiff.SamplesPerPixel;
    d.bytesPerSample = tiff.BitPerSample[0] / 8;
    d.samples = tiff.theStream.Bytes();
  } else {
    TViffImage viff;
    MemoryStream stream(bytes);
    d.ok = viff.LoadFromStream(stream);
    d.error = viff.errorText;
    d.width = viff.width;
    d.samplesPerPixel = viff.SamplesPerPixel;
    d.bytesPerSample = viff.BitsPerSample / 8;
    d.samples = viff.theStream.Bytes();
  }
  return d;
}

// The pixels of every step-th row and column.
std::string Grid(const TDecoded& d, int32_t step)
{
  const size_t pixelBytes = static_cast<size_t>(d.samplesPerPixel) * d.bytesPerSample;
  const size_t rowBytes = pixelBytes * d.width;
  std::string grid;
  for (size_t y = 0; y * rowBytes < d.samples.size(); y += step)
    for (size_t x = 0; x < static_cast<size_t>(d.width); x += step)
      grid += d.samples.substr(y * rowBytes + x * pixelBytes, pixelBytes);
  return grid;
}

// A single-frame lossless JPEG in several fragments without offset table, a table off
// by a few bytes, meta information without its group length, MONOCHROME1 with signed
// and unsigned samples, more per-frame items than frames with 1-bit samples; TIFF colour
// maps beyond 64 KiB and in big-endian files, SampleFormat per sample, FillOrder 2; a
// VIFF colour map.
TEST(OutsideFiles, DecodeToTheReferenceToolsSamples)
{
  std::istringstream listing(FormatsFixtureBytes("outside/expected.txt"));
  std::string name;
  int32_t frame = 0, step = 0, count = 0;
  while (listing >> name >> frame >> step) {
    const TDecoded d = Decode(name, frame);
    ASSERT_TRUE(d.ok) << name << " frame " << frame << ": " << d.error;
    const std::string expected =
        FormatsFixtureBytes("outside/" + name + ".frame" + std::to_string(frame) + ".raw");
    EXPECT_TRUE(Grid(d, step) == expected) << name << " frame " << frame;
    ++count;
  }
  EXPECT_EQ(count, 16);
}

TEST(OutsideFiles, BigTiffIsRefusedByName)
{
  const TDecoded d = Decode("bigtiff.tif", 0);
  EXPECT_FALSE(d.ok);
  EXPECT_NE(d.error.find("BigTIFF"), std::string::npos) << d.error;
}

TEST(OutsideFiles, HeadersAndWindowsOfTheMendedDicomFiles)
{
  // The per-frame items beyond the one frame are passed over; the first gives frame 0.
  TDICOMImage enhanced;
  ASSERT_TRUE(enhanced.LoadFromBytes(
      FormatsFixtureBytes("outside/enhanced_more_items_than_frames.dcm"), 0, false))
      << enhanced.errorText;
  ASSERT_EQ(enhanced.FramesInfo.size(), 1u);
  EXPECT_TRUE(enhanced.FramesInfo[0].DataValid);
  EXPECT_EQ(enhanced.InfoStruct.ImagePositionPatient, (vector3{-235.2f, -226.8f, -128.69f}));

  TDICOMImage noGroupLength;
  ASSERT_TRUE(noGroupLength.LoadFromBytes(
      FormatsFixtureBytes("outside/meta_without_group_length.dcm"), 0, false));
  EXPECT_EQ(noGroupLength.transferSyntax, "1.2.840.10008.1.2.1");
  EXPECT_TRUE(noGroupLength.explicitVR);
}

// Root records that are not patients, and a first-root offset naming an image record
// that lies lower in the tree: all 52 records are read, in pydicom's tree.
TEST(OutsideFiles, DicomDirWithOtherRootsReadsEveryRecord)
{
  MemoryStream stream(FormatsFixtureBytes("outside/DICOMDIR_other_roots"));
  TDICOMDir dir;
  ASSERT_TRUE(dir.LoadFromStream(stream));
  EXPECT_EQ(dir.walkStopReason, "");
  EXPECT_EQ(DicomDirTreeText(dir), FormatsFixtureBytes("outside/DICOMDIR_other_roots.tree"));
  EXPECT_EQ(dir.theTree.size(), 52u);
  EXPECT_EQ(dir.theTree[0].info.RecordType, -1);
}

}  // namespace
