// VOL and RAW/DAT reading against files written with numpy.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "volume/io/volume_fixtures.h"
#include "volume/record/raw_volume.h"

namespace {

// A cut file has to fail as a whole: w goes through three failed loads in a row and must still
// hold no data at the end, so no refusal may leave sizes or voxels behind.
TEST(VolReader, ShiftsSignedValuesIntoTheUnsignedRange)
{
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(VolumeFixture("numpy_i16.vol"), nullptr), EC_NoError);
  EXPECT_EQ(v.xnum, 22);
  EXPECT_EQ(v.ynum, 13);
  EXPECT_EQ(v.znum, 6);
  ExpectVoxelsMatch(v, ReferenceOf("numpy_i16.vol"));
  // The reference holds numpy's values + 32768: the volume stands for numpy's own.
  EXPECT_EQ(v.valueOffset, -32768);
  // Stored 0 plus the offset of -32768 gives -32768, so the lowest stored voxel is 0 and the
  // fixture reaches the bottom of the signed range.
  EXPECT_EQ(v.RealValue(v.globalMin), -32768);
  EXPECT_EQ(v.theMatrix[0], 1);  // no voxel size in a VOL file

  TempFolder folder;
  const std::string bytes = ReadBytes(VolumeFixture("numpy_i16.vol"));
  // One byte less leaves the last 16-bit voxel incomplete.
  WriteBytes(folder.File("short.vol"), bytes.substr(0, bytes.size() - 1));
  WriteBytes(folder.File("header.vol"), bytes.substr(0, 20));
  TRawVolume w;
  EXPECT_EQ(w.LoadFromFile(folder.File("short.vol"), nullptr), EC_Unknown);
  EXPECT_EQ(w.LoadFromFile(folder.File("header.vol"), nullptr), EC_Unknown);
  EXPECT_EQ(w.LoadFromFile(folder.File("none.vol"), nullptr), EC_FileNotFound);
  EXPECT_FALSE(w.HasValidData());
}

TEST(RawDatReader, OpensThePairFromEitherName)
{
  // Both names share one reference because the reader finds the partner file itself, whichever of
  // the two it is given.
  const VolumeReference ref = ReferenceOf("numpy_u16.raw");
  for (const char* name : {"numpy_u16.raw", "numpy_u16.dat"}) {
    SCOPED_TRACE(name);
    TRawVolume v;
    ASSERT_EQ(v.LoadFromFile(VolumeFixture(name), nullptr), EC_NoError);
    ExpectVoxelsMatch(v, ref);
    // Centred on the origin, then scaled by the slice thickness times 10.
    EXPECT_NEAR(v.theMatrix[0], 4, 1e-6);
    EXPECT_NEAR(v.theMatrix[10], 8, 1e-6);
    // Half of 22 x 13 x 6 voxels times the steps 4, 4 and 8: -11 * 4 = -44, -6.5 * 4 = -26, -3 * 8
    // = -24. The half voxel in y counts; cutting 6.5 to 6 would give -24.
    EXPECT_NEAR(v.theMatrix[12], -44, 1e-5);
    EXPECT_NEAR(v.theMatrix[13], -26, 1e-5);
    EXPECT_NEAR(v.theMatrix[14], -24, 1e-5);
  }
}

TEST(RawDatReader, RefusesBadPairs)
{
  TempFolder folder;
  const std::string raw = ReadBytes(VolumeFixture("numpy_u16.raw"));
  const std::string dat = ReadBytes(VolumeFixture("numpy_u16.dat"));
  // Text that does not parse gives EC_UnrecognizedFormat, a minus sign included. Size 0 parses and
  // is refused with EC_Unknown, like raw data whose length does not fit 22 * 13 * 6 = 1716 voxels
  // of 2 bytes.
  const struct {
    const char* name;
    std::string raw, dat;
    TErrorCode expected;
  } cases[] = {
      {"one byte more", raw + "x", dat, EC_Unknown},
      {"three bytes a voxel", raw + raw.substr(0, raw.size() / 2), dat, EC_Unknown},
      {"no resolution", raw, "SliceThickness: 1 1 1\n", EC_UnrecognizedFormat},
      {"bad thickness", raw, "Resolution: 22 13 6\nSliceThickness: 1 x 1\n", EC_UnrecognizedFormat},
      {"negative size", raw, "Resolution: -22 13 6\nSliceThickness: 1 1 1\n",
       EC_UnrecognizedFormat},
      {"size 0", raw, "Resolution: 0 13 6\nSliceThickness: 1 1 1\n", EC_Unknown},
  };
  // Both files are rewritten for each case and the volume is new, so nothing carries over from the
  // case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder.File("v.raw"), c.raw);
    WriteBytes(folder.File("v.dat"), c.dat);
    TRawVolume v;
    EXPECT_EQ(v.LoadFromFile(folder.File("v.raw"), nullptr), c.expected);
    EXPECT_FALSE(v.HasValidData());
  }
  // The raw file still exists here, so the error code stands for the missing partner.
  std::filesystem::remove(folder.File("v.dat"));
  TRawVolume v;
  EXPECT_EQ(v.LoadFromFile(folder.File("v.raw"), nullptr), EC_FileNotFound);
}

}  // namespace
