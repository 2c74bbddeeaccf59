// Seeded mutations of volume files of every format the readers take (NIfTI plain and
// gzip, Analyze pairs, NRRD in each encoding, GIPL of each sample type): whatever the
// bytes, a load either gives a whole volume (sizes in range, every voxel present) or fails
// with a reason and leaves the volume as it was; nothing raises and nothing hangs.
// MORVANE_FUZZ_ITERATIONS (rounds per seed) and MORVANE_FUZZ_SEED run longer or other
// mutations.

#include <cstdlib>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

std::string Mutate(std::string s, std::mt19937& rng)
{
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = pick(s.size());
    switch (pick(7)) {
      case 0: s[at] = static_cast<char>(pick(256)); break;
      case 1: s.erase(at, 1 + pick(8)); break;
      case 2: s.insert(at, 1 + pick(4), static_cast<char>(pick(256))); break;
      case 3: s.resize(at); break;
      case 4: s.insert(at, pick(2) ? "9999999999" : "-1"); break;
      case 5: s[at] = static_cast<char>(s[at] ^ (1 << pick(8))); break;
      default: s[at] = "0123456789 \n.-"[pick(14)]; break;
    }
  }
  return s;
}

// A file, or the header of an Analyze pair whose image file is `image` (the pair is
// named by its header, and the image file is mutated in turn).
struct Seed {
  std::string name;
  std::string image;
};

const Seed kSeeds[] = {
    {"analyze/big_endian_u16.nii", ""},  {"analyze/qfac_negative.nii", ""},
    {"analyze/signed_scaled.nii", ""},   {"written_u16.nii", ""},
    {"analyze/sform.nii.gz", ""},        {"nibabel_standard.nii.gz", ""},
    {"written_u8_labels.nii.gz", ""},    {"analyze/analyze_i16.hdr", "analyze/analyze_i16.img"},
    {"analyze/analyze_i16_be.hdr", "analyze/analyze_i16_be.img"},
    {"unu_u8_raw.nrrd", ""},             {"unu_u8_gzip.nrrd", ""},
    {"unu_u8_bzip2.nrrd", ""},           {"unu_u8_hex.nrrd", ""},
    {"unu_u16_ascii.nrrd", ""},          {"unu_u16_be_raw.nrrd", ""},
    {"unu_u16_le_gzip_dirs.nrrd", ""},   {"unu_short.nrrd", ""},
    {"unu_f32_be_raw.nrrd", ""},         {"numpy_u16_be_gzip_crlf.nrrd", ""},
    {"analyze/u8.gipl", ""},             {"analyze/i16.gipl", ""},
    {"analyze/u16.gipl", ""},            {"analyze/float.gipl", ""},
};

TEST(VolumeReaderFuzz, MutatedFilesLoadWholeOrLeaveTheVolumeAsItWas)
{
  TempFolder dir;
  const char* iterations = std::getenv("MORVANE_FUZZ_ITERATIONS");
  const int rounds = iterations ? std::atoi(iterations) : 120;
  const char* seedText = std::getenv("MORVANE_FUZZ_SEED");
  std::mt19937 rng(seedText ? static_cast<unsigned>(std::atol(seedText)) : 20261229u);
  int loaded = 0, refused = 0;
  for (const Seed& seed : kSeeds) {
    const std::string bytes = ReadVolumeFixtureBytes(seed.name);
    const std::string image = seed.image.empty() ? "" : ReadVolumeFixtureBytes(seed.image);
    ASSERT_FALSE(bytes.empty()) << seed.name;
    // ".nii.gz" keeps both extensions; a pair is loaded by its header.
    const std::string base = std::filesystem::path(seed.name).filename().string();
    const std::string file = dir.File("fuzz_" + base);
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE(seed.name + " round " + std::to_string(round));
      const bool mutateImage = !image.empty() && round % 2 == 1;
      WriteBytes(file, mutateImage ? bytes : Mutate(bytes, rng));
      if (!image.empty())
        WriteBytes(std::filesystem::path(file).replace_extension(".img").string(),
                   mutateImage ? Mutate(image, rng) : image);
      auto v = MakeVolume(3, 2, 2, [](int x, int, int) { return 7 + x; });
      TErrorCode code = EC_NoError;
      ASSERT_NO_THROW(code = v->LoadFromFile(file, nullptr));
      if (code != EC_NoError) {
        ++refused;
        ASSERT_EQ(v->xnum, 3) << "the volume is left as it was";
        ASSERT_EQ(VoxelAt(*v, 2, 1, 1), 9);
        continue;
      }
      ++loaded;
      ASSERT_TRUE(v->xnum >= 1 && v->ynum >= 1 && v->znum >= 1);
      ASSERT_GE(v->theVoxels16.size(), size_t(v->xnum) * size_t(v->ynum) * size_t(v->znum));
      ASSERT_LE(v->globalMin, v->globalMax);
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
