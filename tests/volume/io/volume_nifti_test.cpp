// NIfTI output of voxels and labels, read back here and by nibabel
// (tests/tools/volume_nifti_fixtures.sh keeps the files nibabel checked).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/silent_abort.h"
#include "support/temp_folder.h"
#include "volume/io/gzip_stream.h"
#include "volume/io/nifti_file.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

// The file's bytes, inflated when it is gzip-compressed.
std::string NiftiBytes(const std::string& file)
{
  const std::string bytes = ReadBytes(file);
  std::string inflated;
  const bool gzip = bytes.size() >= 2 && uint8_t(bytes[0]) == 0x1F && uint8_t(bytes[1]) == 0x8B;
  return gzip && GunzipBytes(bytes, inflated) ? inflated : bytes;
}

// Bytes per sample by the header's datatype (2: 8-bit unsigned, else 16-bit).
int BytesPerSample(const std::string& file)
{
  const std::string bytes = NiftiBytes(file);
  int16_t datatype = 0;
  if (bytes.size() >= 72) std::memcpy(&datatype, bytes.data() + 70, 2);
  return datatype == 2 ? 1 : 2;
}

// 7 x 5 x 4 voxels of 0.5 x 0.5 x 2 mm placed at (-10, 20, 3) mm, value x + 10y + 100z + 300.
std::unique_ptr<TRawVolume> Sample()
{
  auto v = MakeVolume(7, 5, 4, [](int x, int y, int z) { return 300 + x + 10 * y + 100 * z; });
  v->theMatrix[0] = 5;
  v->theMatrix[5] = 5;
  v->theMatrix[10] = 20;
  v->theMatrix[12] = -100;
  v->theMatrix[13] = 200;
  v->theMatrix[14] = 30;
  EXPECT_TRUE(v->AddLabels());
  v->theLabelVoxels[v->VoxelAddress(1, 2, 3)] = 0x05;
  v->theLabelVoxels[v->VoxelAddress(6, 4, 3)] = 0x01;
  return v;
}

TEST(VolumeNifti, WritesTheGoldenFiles)
{
  TempFolder folder;
  auto v = Sample();
  const std::string voxels = folder.File("written_u16.nii");
  const std::string labels = folder.File("written_u8_labels.nii.gz");
  ASSERT_EQ(v->SaveToFileAnalyze(voxels), 0);
  ASSERT_EQ(v->SaveLabelsToFileAnalyze(labels), 0);
  if (const char* keep = std::getenv("VOLUME_NIFTI_FIXTURE_OUT")) {
    for (const std::string& f : {voxels, labels})
      std::filesystem::copy_file(f,
                                 std::filesystem::path(keep) / std::filesystem::path(f).filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return;
  }
  EXPECT_EQ(ReadBytes(voxels), ReadBytes(VolumeFixture("written_u16.nii")));
  EXPECT_EQ(NiftiBytes(labels), NiftiBytes(VolumeFixture("written_u8_labels.nii.gz")));
}

TEST(VolumeNifti, NibabelReadOurFilesAs)
{
  // What nibabel read from the golden files (shape, zooms, sum, the value at (1, 2, 3),
  // the affine rows in millimetres). The sum of 300 + x + 10y + 100z over the grid is
  // 140 * 300 + 20 * 21 + 28 * 100 + 35 * 600 = 66220.
  const std::string text = ReadBytes(VolumeFixture("written_nibabel.txt"));
  EXPECT_NE(text.find("written_u16.nii shape 7 5 4 dtype uint16 zooms 0.5 0.5 2 sum 66220 max 646 "
                      "at_1_2_3 621"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("written_u16.nii affine 0.5 0 0 -10 0 0.5 0 20 0 0 2 3"), std::string::npos)
      << text;
  EXPECT_NE(text.find("written_u8_labels.nii.gz shape 7 5 4 dtype uint8 zooms 0.5 0.5 2 sum 6 max "
                      "5 at_1_2_3 5"),
            std::string::npos)
      << text;
}

TEST(VolumeNifti, LabelsRoundTripAndLoadFromNibabel)
{
  TempFolder folder;
  auto v = Sample();
  v->undoSegMode = true;
  v->currentLabel = 2;
  const std::string single = folder.File("single.nii.gz");
  ASSERT_EQ(v->SaveLabelsToFileAnalyze(single), 0);
  v->undoSegMode = false;
  const std::string multiple = folder.File("multiple.nii");
  ASSERT_EQ(v->SaveLabelsToFileAnalyze(multiple), 0);

  auto back = Sample();
  back->ClearAllLabels();
  back->undoSegMode = true;
  back->currentLabel = 3;
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(single), 0);  // only bit 0: committed
  EXPECT_EQ(back->currentLabel, 1);
  EXPECT_EQ(back->CountLabels(), 1);
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(multiple), 1);  // several bits: multiple mode
  EXPECT_FALSE(back->undoSegMode);
  EXPECT_EQ(back->theLabelVoxels[back->VoxelAddress(1, 2, 3)], 0x05);

  auto small = MakeVolume(7, 5, 3, [](int, int, int) { return 1; });
  EXPECT_EQ(small->LoadLabelsFromFileAnalyze(multiple), -1);
  EXPECT_FALSE(small->HasLabels);
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(folder.File("missing.nii")), -1);
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(folder.File("x.hdr")), -1);

  auto grid = MakeVolume(22, 13, 6, [](int, int, int) { return 1; });
  EXPECT_EQ(grid->LoadLabelsFromFileAnalyze(VolumeFixture("nibabel_labels.nii.gz")), 0);
  EXPECT_EQ(grid->CountLabels(), 4);
  EXPECT_EQ(grid->theLabelVoxels[grid->VoxelAddress(21, 12, 5)], 1);
  EXPECT_EQ(grid->theLabelVoxels[grid->VoxelAddress(3, 4, 5)], 1);

  // A file of zeros loads as it is and leaves the selection mode and label alone.
  auto zeros = Sample();
  std::fill(zeros->theLabelVoxels.begin(), zeros->theLabelVoxels.end(), uint8_t(0));
  zeros->undoSegMode = false;
  const std::string none = folder.File("none.nii");
  ASSERT_EQ(zeros->SaveLabelsToFileAnalyze(none), 0);
  v->undoSegMode = true;
  v->currentLabel = 3;
  EXPECT_EQ(v->LoadLabelsFromFileAnalyze(none), 0);
  EXPECT_TRUE(v->undoSegMode);
  EXPECT_EQ(v->currentLabel, 3);
  EXPECT_EQ(v->theLabelVoxels[v->VoxelAddress(1, 2, 3)], 0);
}

// Labels go out and come back as an Analyze pair named by either file; a file that
// cannot be used says why.
TEST(VolumeNifti, LabelsAsAnAnalyzePairAndTheReasonsOfARefusal)
{
  TempFolder folder;
  auto v = Sample();
  v->undoSegMode = false;
  ASSERT_EQ(v->SaveLabelsToFileAnalyze(folder.File("seg.hdr")), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.File("seg.img")));
  EXPECT_EQ(std::filesystem::file_size(folder.File("seg.img")), 7u * 5 * 4);

  auto back = Sample();
  back->ClearAllLabels();
  back->undoSegMode = false;
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(folder.File("seg.img")), 0);
  EXPECT_EQ(back->theLabelVoxels[back->VoxelAddress(1, 2, 3)], 0x05);
  EXPECT_EQ(back->theLabelVoxels[back->VoxelAddress(6, 4, 3)], 0x01);
  EXPECT_EQ(back->CountLabels(), 2);

  std::string reason;
  auto small = MakeVolume(7, 5, 3, [](int, int, int) { return 1; });
  EXPECT_EQ(small->LoadLabelsFromFileAnalyze(folder.File("seg.hdr"), &reason), -1);
  EXPECT_EQ(reason,
            "The file holds 7 x 5 x 4 voxels of 1 byte; the volume needs 7 x 5 x 3 voxels "
            "of 1 byte.");
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(folder.File("seg.vol"), &reason), -1);
  EXPECT_NE(reason.find(".nii.gz"), std::string::npos);
  EXPECT_EQ(back->LoadLabelsFromFileAnalyze(folder.File("missing.nii.gz"), &reason), -1);
  EXPECT_EQ(reason, "The file could not be read as a NIfTI-1 or Analyze 7.5 file.");
}

TEST(VolumeNifti, DefaultSaveAndFailures)
{
  TempFolder folder;
  auto v = Sample();
  v->SaveDefault(folder.File("ct.vol"));
  EXPECT_EQ(v->fileName, folder.File("ct.nii"));
  v->SaveDefault(folder.File("ct.nii.gz"));
  EXPECT_EQ(v->fileName, folder.File("ct.nii.gz"));
  TRawVolume read;
  ASSERT_EQ(read.LoadFromFile(v->fileName, nullptr), EC_NoError);
  EXPECT_EQ(BytesPerSample(v->fileName), 2);
  EXPECT_EQ(read.znum, 4);
  EXPECT_THROW(v->SaveDefault(folder.File("missing/ct.nii")), EAbort);
  EXPECT_NE(v->SaveLabelsToFileAnalyze(folder.File("missing/labels.nii")), 0);
  EXPECT_EQ(v->SaveToFileAnalyze(" "), 1);

  // Exactly 0..255 is written with 1 byte a sample; 0..254 and 1..255 need 2.
  auto byteRange =
      MakeVolume(4, 4, 4, [](int x, int y, int z) { return x + y + z == 9 ? 255 : 0; });
  ASSERT_EQ(byteRange->SaveToFileAnalyze(folder.File("b.nii")), 0);
  EXPECT_EQ(BytesPerSample(folder.File("b.nii")), 1);
  auto narrow = MakeVolume(4, 4, 4, [](int x, int, int) { return x == 3 ? 254 : 0; });
  narrow->globalMax = 254;
  ASSERT_EQ(narrow->SaveToFileAnalyze(folder.File("n.nii")), 0);
  EXPECT_EQ(BytesPerSample(folder.File("n.nii")), 2);
  auto raised = MakeVolume(4, 4, 4, [](int x, int, int) { return x == 3 ? 255 : 1; });
  ASSERT_EQ(raised->globalMin, 1);
  ASSERT_EQ(raised->SaveToFileAnalyze(folder.File("r.nii")), 0);
  EXPECT_EQ(BytesPerSample(folder.File("r.nii")), 2);
}

TEST(VolumeNifti, LoadsVolumesWrittenByNibabelAndByItself)
{
  // nibabel's own test file standard.nii.gz: 4 x 5 x 7 bytes; nibabel reads sum 7650,
  // minimum 0, maximum 255, 255 at (3, 4, 6) and (1, 2, 3), and the affine diag(1, 3, 2).
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(VolumeFixture("nibabel_standard.nii.gz"), nullptr), EC_NoError);
  EXPECT_EQ(v.xnum, 4);
  EXPECT_EQ(v.znum, 7);
  uint64_t sum = 0;
  for (int z = 0; z < 7; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 4; ++x) sum += VoxelAt(v, x, y, z);
  EXPECT_EQ(sum, 7650u);
  EXPECT_EQ(VoxelAt(v, 0, 0, 0), 0);
  EXPECT_EQ(VoxelAt(v, 3, 4, 6), 255);
  EXPECT_EQ(VoxelAt(v, 1, 2, 3), 255);
  EXPECT_EQ(v.theMatrix[0], 10);
  EXPECT_EQ(v.theMatrix[5], 30);
  EXPECT_EQ(v.theMatrix[10], 20);

  // A saved volume reopens with its voxels and placement.
  TempFolder folder;
  auto saved = Sample();
  saved->SaveDefault(folder.File("ct.nii.gz"));
  TRawVolume back;
  ASSERT_EQ(back.LoadFromFile(saved->fileName, nullptr), EC_NoError);
  EXPECT_EQ(VoxelAt(back, 1, 2, 3), 621);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.theMatrix[i], saved->theMatrix[i], 1e-4) << i;
  EXPECT_EQ(back.LoadFromFile(folder.File("none.nii"), nullptr), EC_FileNotFound);
}

// A volume of several reading pieces, whose rows (602 bytes) straddle the pieces and
// whose samples run past the reader's first block of 4 MiB, loads voxel for voxel, plain,
// compressed and with an extension block before the samples; the same files cut short
// are refused, the volume kept.
TEST(VolumeNifti, VolumesOfManyPiecesAndCutShort)
{
  TempFolder folder;
  auto value = [](int x, int y, int z) { return (x * 7 + y * 131 + z * 1009) % 4096; };
  auto big = MakeVolume(301, 67, 110, value);
  big->SaveDefault(folder.File("big.nii"));
  big->SaveDefault(folder.File("big.nii.gz"));
  // The plain file with 48 more bytes of extension: the samples start at 400.
  std::string extended = ReadBytes(folder.File("big.nii"));
  extended.insert(352, 48, '\0');
  const float offset = 400;
  std::memcpy(extended.data() + 108, &offset, 4);
  {
    std::ofstream out(folder.File("extended.nii"), std::ios::binary);
    out << extended;
  }
  for (const char* name : {"big.nii", "big.nii.gz", "extended.nii"}) {
    TRawVolume back;
    ASSERT_EQ(back.LoadFromFile(folder.File(name), nullptr), EC_NoError) << name;
    ASSERT_EQ(back.xnum, 301);
    ASSERT_EQ(back.znum, 110);
    for (int z = 0; z < 110; ++z)
      for (int y = 0; y < 67; ++y)
        for (int x = 0; x < 301; ++x) ASSERT_EQ(VoxelAt(back, x, y, z), value(x, y, z)) << name;
    EXPECT_EQ(back.globalMax, 4095);
    const std::string whole = ReadBytes(folder.File(name));
    const std::string cut = folder.File(std::string("cut_") + name);
    {
      std::ofstream out(cut, std::ios::binary);
      out << whole.substr(0, whole.size() - 1000);
    }
    EXPECT_NE(back.LoadFromFile(cut, nullptr), EC_NoError) << name;
    EXPECT_EQ(back.xnum, 301);
    EXPECT_EQ(VoxelAt(back, 300, 66, 109), value(300, 66, 109));
  }
}

}  // namespace
