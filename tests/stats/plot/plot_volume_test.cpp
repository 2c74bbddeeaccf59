/*
 * Builds a voxel volume from the fixture's table, compares it with reference values, writes it to
 * disk and reads it back. BuildPlotVolume fills the volume that WritePlotVolume then saves, so the
 * tests that write first assert that the build succeeded. Refused builds and failed writes are
 * checked both for the reason they give and for what they leave behind.
 */
#include "stats/plot/plot_volume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "plot_fixture.h"
#include "volume/io/analyze_file.h"

namespace {

class PlotVolumeTest : public ::testing::Test, public TPlotFixture {
protected:
  void SetUp() override
  {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process reuse the name, which works because TearDown removes the folder
    // after each.
    dir = std::filesystem::temp_directory_path() / ("plot_volume_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  TPlotVolume volume;
};

TEST_F(PlotVolumeTest, VoxelsEqualTheNumpyInterpolation)
{
  ASSERT_EQ(BuildPlotVolume(table, {2, 3, 4}, volume), TPlotVolumeResult::Written);
  for (int32_t a = 0; a < 3; ++a) {
    EXPECT_EQ(volume.dims[a], Ref("vol_dims", a));
    EXPECT_NEAR(volume.origin[a], Ref("vol_origin", a), 1e-6);
  }
  EXPECT_EQ(volume.dims[0], 50);  // the longest range always gets 50 voxels
  EXPECT_NEAR(volume.spacing, Ref("vol_spacing", 0), 1e-7);  // ranges in single precision
  const auto& expected = ref.at("vol_voxels")[0];
  ASSERT_EQ(volume.voxels.size(), expected.size());
  size_t different = 0;
  // The cast compares voxels as 0 to 255, so a value above 127 matches even if the element type is
  // signed. Counting the differences gives one failure instead of one per voxel.
  for (size_t i = 0; i < expected.size(); ++i)
    different += static_cast<uint8_t>(volume.voxels[i]) != expected[i];
  EXPECT_EQ(different, 0u);
  EXPECT_DOUBLE_EQ(table.XMin, *std::min_element(table.XData.begin(), table.XData.end()));
}

TEST_F(PlotVolumeTest, WrittenFilesReadBackInEveryFormat)
{
  ASSERT_EQ(BuildPlotVolume(table, {2, 3, 4}, volume), TPlotVolumeResult::Written);
  // Only the extension differs between the three writes, so it alone selects the format.
  for (const char* name : {"plot.nii", "plot.nii.gz", "plot.hdr"}) {
    SCOPED_TRACE(name);
    const std::string file = (dir / name).string();
    ASSERT_TRUE(WritePlotVolume(volume, file).Ok());
    TAnalyze back;
    ASSERT_EQ(back.LoadFromFile(file), EC_NoError);
    EXPECT_EQ(back.xnum, volume.dims[0]);
    EXPECT_EQ(back.ynum, volume.dims[1]);
    EXPECT_EQ(back.znum, volume.dims[2]);
    EXPECT_EQ(back.bytesPerSample, 1);
    EXPECT_EQ(back.theStream, volume.voxels);
  }
  // tests/tools/stats_plot_reference.py --check FILE reads the file with nibabel.
  if (const char* keep = std::getenv("MORVANE_PLOT_VOLUME_COPY"))
    std::filesystem::copy_file(dir / "plot.nii", keep,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PlotVolumeTest, RefusalsNameTheirReason)
{
  struct TCase {
    const char* name;
    std::function<void(TPlotFixture&)> change;
    std::array<int32_t, 3> axes;
    TPlotVolumeResult result;
    const char* message;
  };
  const TCase cases[] = {
      {"empty table", [](TPlotFixture& f) { f.table.PCScoresData.clear(); }, {2, 3, 4},
       TPlotVolumeResult::NoData, "No data are loaded"},
      {"axis outside the rows", [](TPlotFixture&) {}, {2, 3, 5}, TPlotVolumeResult::BadAxes, ""},
      {"equal X values", [](TPlotFixture& f) { std::fill(f.table.XData.begin(), f.table.XData.end(), 3.0f); },
       {2, 3, 4}, TPlotVolumeResult::EqualX, "Invalid values of the X parameter"},
      {"no extent",
       [](TPlotFixture& f) {
         // With every row equal to the first, all three axes have a range of zero, while the X
         // values still differ and so pass the EqualX check.
         for (auto& row : f.table.PCScoresData) row = f.table.PCScoresData[0];
       },
       {2, 3, 4}, TPlotVolumeResult::NoExtent, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case keeps one case's change to the table out of the next.
    TPlotFixture f;
    c.change(f);
    TPlotVolume v;
    // -1 marks the volume as untouched: a refused build must leave the caller's spacing as it was.
    v.spacing = -1;
    EXPECT_EQ(BuildPlotVolume(f.table, c.axes, v), c.result);
    EXPECT_EQ(PlotVolumeMessage(c.result), c.message);
    EXPECT_EQ(v.spacing, -1);
  }
}

TEST_F(PlotVolumeTest, FailedWritesAreReportedAndLeaveNoFile)
{
  ASSERT_EQ(BuildPlotVolume(table, {2, 3, 4}, volume), TPlotVolumeResult::Written);
  // The first path fails because its folder was not created, the second because of its extension,
  // in a folder that does exist.
  for (const std::filesystem::path& file : {dir / "missing" / "plot.nii", dir / "plot.txt"}) {
    SCOPED_TRACE(file.string());
    const TStatus written = WritePlotVolume(volume, file.string());
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.Message().find(file.string()), std::string::npos) << written.Message();
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  EXPECT_EQ(PlotVolumeMessage(TPlotVolumeResult::WriteFailed), "Error, could not save volume");
}

}  // namespace
