// Loading and reloading volumes: a reload keeps the volume's place, headers that promise
// more voxels than their file can hold are refused before any room is taken, and gzip
// data whose CRC-32 or length does not match are refused even when the stream holds more
// than the voxels need (Python's gzip module agrees: tests/tools/volume_signed_fixtures.py).
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "volume/io/analyze_file.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

// The largest resident size the process has had, in bytes.
int64_t PeakResidentBytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

int64_t GzipCheckSum(const std::string& name)
{
  std::ifstream in(VolumeFixture("gzip_checks.txt"));
  std::string file;
  int64_t sum = 0;
  while (in >> file >> sum)
    if (file == name) return sum;
  ADD_FAILURE() << "no reference for " << name;
  return -1;
}

TEST(VolumeLoad, ReloadingKeepsThePlacement)
{
  // GIPL and NRRD are placed by their voxel sizes and RAW also centred when first loaded;
  // a reload (as when the patient opens again) must not scale or move them once more.
  for (const char* name : {"analyze/ct_phantom_i16.gipl", "unu_u16_le_raw.nrrd", "numpy_u16.dat"}) {
    TRawVolume v;
    ASSERT_EQ(v.LoadFromFile(VolumeFixture(name), nullptr), EC_NoError) << name;
    v.fileName = VolumeFixture(name);
    const TMatrix4d loaded = v.theMatrix;
    ASSERT_TRUE(v.ReloadFromFile()) << name;
    ASSERT_TRUE(v.ReloadFromFile()) << name;
    EXPECT_EQ(v.theMatrix, loaded) << name;
    // Moved by the user, it stays where it was put.
    v.theMatrix[13] += 250;
    const TMatrix4d moved = v.theMatrix;
    ASSERT_TRUE(v.ReloadFromFile()) << name;
    EXPECT_EQ(v.theMatrix, moved) << name;
  }
}

TEST(VolumeLoad, HeadersPromisingMoreThanTheFileHoldsAreRefusedAtOnce)
{
  // 416-byte headers of 1000^3 and 1600^3 16-bit voxels (2 and 8.5 GB), the first also
  // compressed into 74 bytes, and one of 32532 x 1552 x 12 bytes in 4 kB: none may take
  // room for its voxels before finding them missing.
  const int64_t before = PeakResidentBytes();
  for (const char* name : {"huge_dims_1000.nii", "huge_dims_1000.nii.gz", "huge_dims_1600.nii",
                           "header_dims_32532x1552x12.nii"}) {
    auto v = MakeVolume(3, 2, 2, [](int x, int, int) { return 7 + x; });
    EXPECT_EQ(v->LoadFromFile(VolumeFixture(std::string("analyze/") + name), nullptr), EC_Unknown)
        << name;
    EXPECT_EQ(v->xnum, 3) << name << ": the volume is left as it was";
    EXPECT_EQ(VoxelAt(*v, 2, 1, 1), 9) << name;
  }
  EXPECT_LT(PeakResidentBytes() - before, int64_t{64} << 20);
}

TEST(VolumeLoad, DamagedGzipStreamsAreRefusedWholeOnesRead)
{
  struct Case {
    const char* name;
    bool damaged;
  };
  const Case cases[] = {
      {"damaged_crc.nrrd", true},            // CRC-32 wrong, 512 bytes more than needed
      {"damaged_gzip_body.nrrd", true},      // a damaged body, more bytes than needed
      {"damaged_crc_no_tail.nii.gz", true},  // CRC-32 wrong, exactly the bytes needed
      {"extra_bytes_bad_crc.nii.gz", true},  // CRC-32 wrong, 4096 bytes more than needed
      {"damaged_crc_repaired.nrrd", false},
      {"extra_bytes.nii.gz", false},
  };
  for (const Case& c : cases) {
    TRawVolume v;
    const TErrorCode code = v.LoadFromFile(VolumeFixture(c.name), nullptr);
    if (c.damaged) {
      EXPECT_NE(code, EC_NoError) << c.name;
      EXPECT_FALSE(v.HasValidData()) << c.name;
      continue;
    }
    ASSERT_EQ(code, EC_NoError) << c.name;
    int64_t sum = 0;
    for (int z = 0; z < v.znum; ++z)
      for (int y = 0; y < v.ynum; ++y)
        for (int x = 0; x < v.xnum; ++x) sum += v.RealValue(VoxelAt(v, x, y, z));
    EXPECT_EQ(sum, GzipCheckSum(c.name)) << c.name;
  }
  // The whole-file reader (labels, RGB volumes) refuses the damaged stream as well.
  TAnalyze whole;
  EXPECT_NE(whole.LoadFromFile(VolumeFixture("extra_bytes_bad_crc.nii.gz")), EC_NoError);
  TAnalyze intact;
  EXPECT_EQ(intact.LoadFromFile(VolumeFixture("extra_bytes.nii.gz")), EC_NoError);
}

}  // namespace
