#include "app/shell/image_format_readers.h"

#include <gtest/gtest.h>

#include "app/commands/image_open.h"
#include "app/state/image_format_readers.h"
#include "framework/files/file_io.h"
#include "image/record/raw_image.h"

namespace {

std::string Fixture(const std::string& name)
{
  return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/image/formats/" + name);
}

// Open Image reads DICOM, TIFF and VIFF files through the installed readers: the DICOM
// window becomes the image's levels, and a file the reader refuses is no image.
TEST(ImageFormatReaders, OpenImageReadsThroughTheInstalledReaders)
{
  TImageFormatReaders readers;
  InstallImageFormatReaders(readers);
  TErrorCode code = EC_Unknown;
  std::unique_ptr<TRawImage> dicom = CreateRawImageFromStream(
      readers, Fixture("dicom/ct_jpeg_sv1.dcm"), ".dcm", code, nullptr, nullptr);
  ASSERT_TRUE(dicom) << code;
  EXPECT_EQ(dicom->width, 24);
  EXPECT_EQ(dicom->height, 20);
  EXPECT_EQ(dicom->BitsPerSample, 16);
  // Centre 40 less the intercept -1024, moved by 32768 for signed samples; width 400.
  EXPECT_EQ(dicom->winMin, 33832 - 200);
  EXPECT_EQ(dicom->winMax, 33832 + 200);
  EXPECT_EQ(dicom->RI_bitmap.Width(), 24);

  std::unique_ptr<TRawImage> tiff =
      CreateRawImageFromStream(readers, Fixture("tiff/rgb16.tif"), ".TIF", code, nullptr, nullptr);
  ASSERT_TRUE(tiff) << code;
  EXPECT_EQ(tiff->SamplesPerPixel, 3);
  EXPECT_EQ(tiff->BitsPerSample, 16);

  std::unique_ptr<TRawImage> viff =
      CreateRawImageFromStream(readers, Fixture("viff/rgb8.viff"), ".viff", code, nullptr, nullptr);
  ASSERT_TRUE(viff) << code;
  EXPECT_EQ(viff->width, 7);

  EXPECT_FALSE(
      CreateRawImageFromStream(readers, Fixture("tiff/lzw.tif"), ".tif", code, nullptr, nullptr));
  EXPECT_EQ(code, EC_UnrecognizedFormat);
  EXPECT_FALSE(CreateRawImageFromStream(readers, Fixture("dicom/mono1_rle.dcm"), ".dcm", code,
                                        nullptr, nullptr));
  EXPECT_EQ(code, EC_UnrecognizedFormat);
}

}  // namespace
