#include "image/formats/image_readers.h"

#include <gtest/gtest.h>

#include "framework/text/date_time.h"
#include "image/formats/formats_test_support.h"
#include "image/record/raw_image.h"

namespace {

TEST(ImageReaders, DicomFileBecomesAnImageRecord)
{
  TRawImage image;
  TDicomImageFileInfo info;
  std::string reason;
  ASSERT_TRUE(ReadDicomImage(FormatsFixtureBytes("dicom/ct_jpeg_sv1.dcm"), image, info, &reason))
      << reason;
  EXPECT_EQ(image.width, 24);
  EXPECT_EQ(image.height, 20);
  EXPECT_EQ(image.SamplesPerPixel, 1);
  EXPECT_EQ(image.BitsPerSample, 16);
  EXPECT_EQ(image.theBits.Bytes(), FormatsFixtureBytes("dicom/ct_jpeg_sv1.raw"));
  EXPECT_TRUE(info.hasPixelSpacing);
  EXPECT_DOUBLE_EQ(info.spacingX, 5.0);
  EXPECT_DOUBLE_EQ(info.spacingY, 2.5);
  EXPECT_TRUE(info.hasWindow);
  EXPECT_EQ(info.windowCentre, 33832);
  EXPECT_EQ(info.windowWidth, 400);
  EXPECT_TRUE(info.patientDataRead);
  EXPECT_EQ(info.patient.PatientID, "P-0042");
  EXPECT_EQ(info.patient.PatientDOB, EncodeDate(1980, 2, 29));
}

TEST(ImageReaders, TiffAndViffBecomeImageRecordsOrLeaveThemAlone)
{
  struct Case {
    const char* file;
    const char* ext;
    int32_t samples, bits;
    const char* expected;
  };
  const Case cases[] = {{"tiff/rgb16.tif", ".tif", 3, 16, "tiff/rgb16.raw"},
                        {"tiff/grey8.tif", ".TIFF", 1, 8, "tiff/grey8.raw"},
                        {"viff/rgb8.viff", ".viff", 3, 8, "viff/rgb8.raw"},
                        {"cr2/flat.cr2", ".CR2", 3, 14, nullptr}};
  for (const Case& c : cases) {
    TRawImage image;
    std::string reason;
    ASSERT_TRUE(ReadImageByExtension(FormatsFixtureBytes(c.file), c.ext, image, &reason))
        << c.file << reason;
    EXPECT_EQ(image.SamplesPerPixel, c.samples) << c.file;
    EXPECT_EQ(image.BitsPerSample, c.bits) << c.file;
    if (c.expected) {
      EXPECT_EQ(image.theBits.Bytes(), FormatsFixtureBytes(c.expected)) << c.file;
    }
  }
  TRawImage kept;
  kept.width = 3;
  std::string reason;
  EXPECT_FALSE(ReadImageByExtension(FormatsFixtureBytes("tiff/lzw.tif"), ".tif", kept, &reason));
  EXPECT_NE(reason.find("LZW"), std::string::npos);
  EXPECT_FALSE(ReadImageByExtension("II*", ".cr2", kept, &reason));
  EXPECT_FALSE(ReadImageByExtension(FormatsFixtureBytes("tiff/rgb8.tif"), ".png", kept, &reason));
  EXPECT_FALSE(ReadNntImage("not an image file at all", kept, &reason));
  TDicomImageFileInfo info;
  EXPECT_FALSE(ReadDicomImage(FormatsFixtureBytes("dicom/mono1_rle.dcm"), kept, info, &reason));
  EXPECT_NE(reason.find("RLE"), std::string::npos);
  EXPECT_EQ(kept.width, 3);
  EXPECT_FALSE(kept.HasData());
}

// One band of little-endian floats (storage type 5): the image is marked floating point
// and keeps the samples as they are.
TEST(ImageReaders, FloatViffIsMarkedFloatingPoint)
{
  std::string file(1024, '\0');
  file[0] = '\xAB', file[1] = 1, file[4] = 8;
  file[520] = 2, file[524] = 1, file[560] = 1, file[564] = 5;
  const std::string samples("\x00\x00\x80\x3F\x00\x00\x20\xC1", 8);  // 1.0, -10.0
  TRawImage image;
  std::string reason;
  ASSERT_TRUE(ReadImageByExtension(file + samples, ".viff", image, &reason)) << reason;
  EXPECT_TRUE(image.dataFormatFloat);
  EXPECT_EQ(image.BitsPerSample, 32);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.theBits.Bytes(), samples);
  ASSERT_TRUE(ReadImageByExtension(FormatsFixtureBytes("viff/rgb8.viff"), ".viff", image, &reason));
  EXPECT_FALSE(image.dataFormatFloat);
}

}  // namespace
