// Signed samples keep their values: a CT phantom in Hounsfield units as NIfTI (nibabel's
// reading) and as GIPL (read by its layout with numpy) loads with the same real values,
// and is written back as signed 16-bit samples that are the source's own
// (tests/tools/volume_signed_fixtures.py).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "volume/io/analyze_file.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

struct PhantomReading {
  int64_t count = 0, sum = 0, sumSquares = 0, min = 0, max = 0, negatives = 0;
  std::vector<int64_t> probes;
};

constexpr int Probes[5][3] = {{0, 0, 0}, {36, 28, 22}, {18, 14, 11}, {5, 20, 3}, {30, 2, 17}};

PhantomReading PhantomReference(const std::string& name)
{
  std::ifstream in(VolumeFixture("analyze/ct_phantom.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream items(line);
    std::string first;
    items >> first;
    if (first != name) continue;
    PhantomReading r;
    items >> r.count >> r.sum >> r.sumSquares >> r.min >> r.max >> r.negatives;
    for (int64_t v; items >> v;) r.probes.push_back(v);
    return r;
  }
  ADD_FAILURE() << "no reference for " << name;
  return {};
}

PhantomReading Measured(const TRawVolume& v)
{
  PhantomReading r;
  r.min = INT64_MAX;
  r.max = INT64_MIN;
  for (int z = 0; z < v.znum; ++z)
    for (int y = 0; y < v.ynum; ++y)
      for (int x = 0; x < v.xnum; ++x) {
        const int64_t value = v.RealValue(VoxelAt(v, x, y, z));
        ++r.count;
        r.sum += value;
        r.sumSquares += value * value;
        r.min = std::min(r.min, value);
        r.max = std::max(r.max, value);
        r.negatives += value < 0;
      }
  for (const auto& p : Probes) r.probes.push_back(v.RealValue(VoxelAt(v, p[0], p[1], p[2])));
  return r;
}

void ExpectSameReading(const PhantomReading& got, const PhantomReading& want, const std::string& name)
{
  EXPECT_EQ(got.count, want.count) << name;
  EXPECT_EQ(got.sum, want.sum) << name;
  EXPECT_EQ(got.sumSquares, want.sumSquares) << name;
  EXPECT_EQ(got.min, want.min) << name;
  EXPECT_EQ(got.max, want.max) << name;
  EXPECT_EQ(got.negatives, want.negatives) << name;
  EXPECT_EQ(got.probes, want.probes) << name;
}

int16_t HeaderShort(const std::string& bytes, size_t at)
{
  int16_t v;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

float HeaderFloat(const std::string& bytes, size_t at)
{
  float v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

TEST(SignedValues, CtPhantomLoadsWithItsHounsfieldUnits)
{
  // 17,672 of the 24,679 voxels lie below 0: as NIfTI and as GIPL the volume means what
  // nibabel and numpy read, and the display window spans the real values.
  for (const char* name : {"ct_phantom_i16.nii", "ct_phantom_i16.gipl"}) {
    TRawVolume v;
    ASSERT_EQ(v.LoadFromFile(VolumeFixture(std::string("analyze/") + name), nullptr), EC_NoError)
        << name;
    EXPECT_EQ(v.valueOffset, -32768) << name;
    ExpectSameReading(Measured(v), PhantomReference(name), name);
    EXPECT_EQ(v.RealValue(v.globalMin), -999) << name;
    EXPECT_EQ(v.RealValue(v.winMax), 162) << name;
    // A new volume's thresholds are the real values 400 and 1200.
    EXPECT_EQ(v.RealValue(v.volThresholds[0]), 400) << name;
    EXPECT_EQ(v.RealValue(v.volThresholds[1]), 1200) << name;
  }
}

TEST(SignedValues, GiplVolumesAreCentredOnTheOrigin)
{
  // 37 x 29 x 23 voxels of 0.45 x 0.6 x 1.25 mm: the translation is minus half the
  // extent, (-8.325, -8.7, -14.375) mm, in tenths of a millimetre.
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(VolumeFixture("analyze/ct_phantom_i16.gipl"), nullptr), EC_NoError);
  EXPECT_NEAR(v.theMatrix[0], 4.5, 1e-5);
  EXPECT_NEAR(v.theMatrix[5], 6.0, 1e-5);
  EXPECT_NEAR(v.theMatrix[10], 12.5, 1e-5);
  EXPECT_NEAR(v.theMatrix[12], -83.25, 1e-4);
  EXPECT_NEAR(v.theMatrix[13], -87.0, 1e-4);
  EXPECT_NEAR(v.theMatrix[14], -143.75, 1e-4);
}

TEST(SignedValues, WrittenBackAsTheSourcesSignedSamples)
{
  TempFolder folder;
  const std::string source = ReadBytes(VolumeFixture("analyze/ct_phantom_i16.nii"));
  const std::string samples = source.substr(352);  // vox_offset 0 reads from 352
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(VolumeFixture("analyze/ct_phantom_i16.nii"), nullptr), EC_NoError);
  for (const char* name : {"ct.nii", "ct.nii.gz", "ct.hdr"}) {
    ASSERT_EQ(v.SaveToFileAnalyze(folder.File(name)), 0) << name;
    TRawVolume back;
    ASSERT_EQ(back.LoadFromFile(folder.File(name), nullptr), EC_NoError) << name;
    ExpectSameReading(Measured(back), PhantomReference("ct_phantom_i16.nii"), name);
  }
  const std::string nii = ReadBytes(folder.File("ct.nii"));
  EXPECT_EQ(HeaderShort(nii, 70), 4) << "NIfTI int16";
  EXPECT_EQ(nii.substr(352), samples);
  EXPECT_EQ(HeaderShort(ReadBytes(folder.File("ct.hdr")), 70), 4) << "Analyze signed short";
  EXPECT_EQ(ReadBytes(folder.File("ct.img")), samples);
}

TEST(SignedValues, OffsetsBeyondSixteenSignedBitsAndSignedBytes)
{
  // Values -1024 .. 34376 fit no signed 16-bit sample: NIfTI keeps them with the offset as
  // intercept; an Analyze pair cannot hold them and is not written.
  TempFolder folder;
  auto wide = MakeVolume(5, 4, 3, [](int x, int y, int z) { return 600 * (x + 5 * y + 20 * z); });
  wide->valueOffset = -1024;
  ASSERT_EQ(wide->SaveToFileAnalyze(folder.File("wide.nii")), 0);
  const std::string nii = ReadBytes(folder.File("wide.nii"));
  EXPECT_EQ(HeaderShort(nii, 70), 512);
  EXPECT_EQ(HeaderFloat(nii, 112), 1.0f);
  EXPECT_EQ(HeaderFloat(nii, 116), -1024.0f);
  TRawVolume back;
  ASSERT_EQ(back.LoadFromFile(folder.File("wide.nii"), nullptr), EC_NoError);
  EXPECT_EQ(back.valueOffset, -1024);
  EXPECT_EQ(back.RealValue(VoxelAt(back, 4, 3, 2)), 600 * 59 - 1024);
  EXPECT_EQ(back.RealValue(VoxelAt(back, 0, 0, 0)), -1024);
  EXPECT_NE(wide->SaveToFileAnalyze(folder.File("wide.hdr")), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.File("wide.img")));

  // Signed bytes (stored 0..255, offset -128) go out as signed 16-bit values.
  auto bytes = MakeVolume(4, 4, 4, [](int x, int y, int z) { return x + 4 * y + 16 * z; });
  bytes->valueOffset = -128;
  ASSERT_EQ(bytes->SaveToFileAnalyze(folder.File("bytes.nii")), 0);
  EXPECT_EQ(HeaderShort(ReadBytes(folder.File("bytes.nii")), 70), 4);
  TRawVolume signedBytes;
  ASSERT_EQ(signedBytes.LoadFromFile(folder.File("bytes.nii"), nullptr), EC_NoError);
  EXPECT_EQ(signedBytes.RealValue(VoxelAt(signedBytes, 0, 0, 0)), -128);
  EXPECT_EQ(signedBytes.RealValue(VoxelAt(signedBytes, 3, 3, 3)), -65);
}

}  // namespace
