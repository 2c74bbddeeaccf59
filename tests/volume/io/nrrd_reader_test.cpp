// NRRD reading against files written by teem's unu and by numpy, and the files that
// must be refused.
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "volume/io/volume_fixtures.h"
#include "volume/record/raw_volume.h"

namespace {

struct NrrdCase {
  const char* file;
  double sx, sy, sz;  // expected matrix diagonal: voxel sizes in mm times 10
};

TEST(NrrdReader, ReadsOutsideFilesExactly)
{
  const NrrdCase cases[] = {{"unu_u8_raw.nrrd", 5, 5, 10},
                            {"unu_u8_gzip.nrrd", 5, 5, 10},
                            {"unu_u8_hex.nrrd", 5, 5, 10},
                            {"unu_u16_le_raw.nrrd", 5, 5, 20},
                            {"unu_u16_be_raw.nrrd", 5, 5, 20},
                            {"unu_u16_be_gzip.nrrd", 5, 5, 20},
                            {"unu_u16_ascii.nrrd", 5, 5, 20},
                            {"unu_u16_le_gzip_dirs.nrrd", 2.5, 5, 15},
                            {"numpy_u16_be_gzip_crlf.nrrd", 3, 3, 6},
                            {"unu_f32_be_raw.nrrd", 10, 10, 10},
                            {"unu_f32_le_gzip.nrrd", 10, 10, 10}};
  for (const NrrdCase& c : cases) {
    SCOPED_TRACE(c.file);
    TRawVolume v;
    ASSERT_EQ(v.LoadFromFile(VolumeFixture(c.file), nullptr), EC_NoError);
    EXPECT_EQ(v.xnum, 22);
    EXPECT_EQ(v.ynum, 13);
    EXPECT_EQ(v.znum, 6);
    ExpectVoxelsMatch(v, ReferenceOf(c.file));
    EXPECT_NEAR(v.theMatrix[0], c.sx, 1e-5);
    EXPECT_NEAR(v.theMatrix[5], c.sy, 1e-5);
    EXPECT_NEAR(v.theMatrix[10], c.sz, 1e-5);
    EXPECT_EQ(v.boundingCoords[1][0], 22);
    // After a load the volume is unchanged and its local thresholds are the eight corners.
    EXPECT_FALSE(v.Dirty);
    ASSERT_EQ(v.localThresholds.size(), 8u);
    EXPECT_EQ(v.localThresholds[6].x, 21);
    EXPECT_EQ(v.localThresholds[6].z, 5);
    EXPECT_EQ(v.localThresholds[6].value, 400);
  }
}

TEST(NrrdReader, RefusedFilesLeaveTheVolumeAsItWas)
{
  TempFolder folder;
  const std::string raw = ReadBytes(VolumeFixture("unu_u16_le_raw.nrrd"));
  const std::string gz = ReadBytes(VolumeFixture("unu_u16_be_gzip.nrrd"));
  const std::string head = "NRRD0004\ntype: ushort\ndimension: 3\n";
  const struct {
    const char* name;
    std::string bytes;
    TErrorCode expected;
  } cases[] = {
      {"short", ReadBytes(VolumeFixture("unu_short.nrrd")), EC_Unknown},
      {"bzip2", ReadBytes(VolumeFixture("unu_u8_bzip2.nrrd")), EC_UnrecognizedFormat},
      {"raw data one byte short", raw.substr(0, raw.size() - 1), EC_Unknown},
      {"gzip data cut", gz.substr(0, gz.size() - 200), EC_Unknown},
      {"no end of header", "NRRD0004\ntype: uchar\ndimension: 3\nsizes: 1 1 1\n", EC_Unknown},
      {"dimension 2", "NRRD0004\ntype: uchar\ndimension: 2\nsizes: 1 1\nspacings: 1 1\n\nx",
       EC_Unknown},
      {"dimension not whole",
       "NRRD0004\ntype: uchar\ndimension: 3.5\nsizes: 1 1 1\nspacings: 1 1 1\n\nx", EC_Unknown},
      {"no spacing", head + "sizes: 1 1 1\n\nxx", EC_Unknown},
      {"negative direction",
       head + "sizes: 1 1 1\nspace directions: (-1,0,0) (0,1,0) (0,0,1)\n\nxx", EC_Unknown},
      {"size 0", head + "sizes: 0 1 1\nspacings: 1 1 1\n\nxx", EC_Unknown},
      {"size too large", head + "sizes: 40000 1 1\nspacings: 1 1 1\n\nxx", EC_Unknown},
      {"huge raw", head + "sizes: 32767 32767 32767\nspacings: 1 1 1\n\n0123456789", EC_Unknown},
      {"huge ascii", head + "encoding: ascii\nsizes: 32767 32767 32767\nspacings: 1 1 1\n\n1 2 3",
       EC_Unknown},
      {"huge gzip",
       head + "encoding: gzip\nsizes: 32767 32767 32767\nspacings: 1 1 1\n\n" +
           gz.substr(gz.find("\n\n") + 2),
       EC_Unknown},
      {"ascii sample out of range",
       head + "encoding: ascii\nsizes: 2 1 1\nspacings: 1 1 1\n\n1 70000", EC_Unknown},
      {"constant floats",
       "NRRD0004\ntype: float\ndimension: 3\nsizes: 2 1 1\nspacings: 1 1 1\n\n" +
           std::string(8, '\0'),
       EC_Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.File("case.nrrd");
    WriteBytes(file, c.bytes);
    TRawVolume v;
    ASSERT_EQ(v.LoadFromFile(VolumeFixture("unu_u8_raw.nrrd"), nullptr), EC_NoError);
    const T3D16bitArray before = v.theVoxels16;
    const TMatrix4d matrix = v.theMatrix;
    EXPECT_EQ(v.LoadFromFile(file, nullptr), c.expected);
    EXPECT_EQ(v.theVoxels16, before);
    EXPECT_EQ(v.xnum, 22);
    EXPECT_EQ(v.theMatrix, matrix);
  }
  TRawVolume v;
  EXPECT_EQ(v.LoadFromFile(folder.File("missing.nrrd"), nullptr), EC_FileNotFound);
}

TEST(NrrdReader, HeaderDetails)
{
  TempFolder folder;
  const std::string file = folder.File("v.nrrd");
  // Later lines override earlier ones; keys are case-insensitive; the endian field is
  // honoured; a comment is ignored.
  WriteBytes(file,
             "NRRD0004\n# Type: float\nTYPE: unsigned short\ndimension: 3\nsizes: 2,1,1\n"
             "spacings: 1 1 2\nspace directions: (0.5,0,0) (0,0.5,0) (0,0,1)\nENDIAN: big\n\n"
             "\x01\x02\x03\x04");
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(file, nullptr), EC_NoError);
  EXPECT_EQ(v.theVoxels16[v.VoxelAddress(0, 0, 0)], 0x0102);
  EXPECT_EQ(v.theVoxels16[v.VoxelAddress(1, 0, 0)], 0x0304);
  EXPECT_DOUBLE_EQ(v.theMatrix[0], 5);
  EXPECT_DOUBLE_EQ(v.theMatrix[10], 10);
  EXPECT_EQ(v.globalMax, 0x0304);

  // A 100 x 100 x 50 volume with spacings 0.5 0.5 1 is 50 mm along each axis.
  WriteBytes(file,
             "NRRD0004\ntype: uchar\ndimension: 3\nsizes: 100 100 50\nencoding: raw\n"
             "spacings: 0.5 0.5 1\n\n" +
                 std::string(100 * 100 * 50, '\3'));
  TRawVolume big;
  ASSERT_EQ(big.LoadFromFile(file, nullptr), EC_NoError);
  const vector3 s = big.PixelSize();
  EXPECT_FLOAT_EQ(big.xnum * s[0] / 10, 50);
  EXPECT_FLOAT_EQ(big.znum * s[2] / 10, 50);
}

}  // namespace
