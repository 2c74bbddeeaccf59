// Volumes built from the pydicom series match the nibabel volumes they were made from.
#include "ui/volume_open/volume_build.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "image/formats/dicom_image.h"
#include "support/dicom_test_files.h"
#include "support/memory_cap.h"
#include "support/temp_folder.h"
#include "ui/volume_open/series_tree.h"
#include "ui/volume_open/volume_geometry.h"
#include "volume/record/raw_volume.h"
#include "volume_open_fixtures.h"

namespace {

uint16_t Voxel(const TRawVolume& v, int x, int y, int z)
{
  return v.theVoxels16[v.VoxelAddress(x, y, z)];
}

// The slices of one series of the fixture folder in slice order, with the directions of
// their edges and their pixel sizes as the DICOM headers give them.
TSliceBuild SeriesBuild(const std::string& folder, const std::string& description)
{
  std::vector<TDCMInfoStruct> records;
  for (const std::string& file : ListFilesBelow(folder)) {
    TDCMInfoStruct info;
    TDCMFrameArray frames;
    if (PeekDICOMImageEx(file, info, frames)) records.push_back(info);
  }
  TVolumeOpenTree tree;
  BuildFolderTree(tree, records);
  TSliceBuild build;
  for (int32_t n : tree.DepthFirst()) {
    const TVolumeOpenNode& node = tree.nodes[n];
    if (node.info.RecordType != dcmSeries || node.info.SeriesDescription.rfind(description, 0) != 0) continue;
    for (int32_t c : node.children) build.slices.push_back({tree.nodes[c].info.FileName, 0});
    build.spacing = node.info.SeriesThickness / double(node.children.size() - 1);
  }
  TDICOMImage header;
  header.LoadFromBytes(ReadWholeFile(build.slices.at(0).fileName), 0, false);
  build.orientTop = header.imageOrientation[0];
  build.orientRight = header.imageOrientation[1];
  build.pixelSizeX = header.InfoStruct.PixelY;
  build.pixelSizeY = header.InfoStruct.PixelX;
  build.cropRight = header.width - 1;
  build.cropBottom = header.height - 1;
  return build;
}

void ExpectCanonical(const TRawVolume& v, const TCanonicalVolume& c, bool reversed = false)
{
  ASSERT_EQ(v.xnum, c.sizes[0]);
  ASSERT_EQ(v.ynum, c.sizes[1]);
  ASSERT_EQ(v.znum, c.sizes[2]);
  const vector3 p = v.PixelSize();
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(p[a], c.voxelSizes[a] * 10, 1e-4) << a;
  int mismatches = 0;
  for (int z = 0; z < c.sizes[2]; ++z)
    for (int y = 0; y < c.sizes[1]; ++y)
      for (int x = 0; x < c.sizes[0]; ++x) {
        const int zc = reversed ? c.sizes[2] - 1 - z : z;
        mismatches += Voxel(v, x, y, z) != c.values[size_t(x + c.sizes[0] * (y + c.sizes[1] * zc))];
      }
  EXPECT_EQ(mismatches, 0);
}

TEST(VolumeBuild, SeriesGiveTheirSourceVolumes)
{
  for (const char* series : {"axial", "downward"}) {
    const TSliceBuild build = SeriesBuild(VolumeOpenFixture("series"), series);
    TRawVolume v;
    std::string message;
    int32_t calls = 0;
    ASSERT_EQ(BuildVolumeFromSlices(v, build, [&](int32_t, const TSliceImage&) { return ++calls > 0; }, message),
              EC_NoError)
        << message;
    EXPECT_EQ(calls, int32_t(build.slices.size()));
    ExpectCanonical(v, Canonical(series));
  }
  TSliceBuild reversed = SeriesBuild(VolumeOpenFixture("series"), "axial");
  reversed.reversed = true;
  TRawVolume v;
  std::string message;
  ASSERT_EQ(BuildVolumeFromSlices(v, reversed, nullptr, message), EC_NoError);
  ExpectCanonical(v, Canonical("axial"), true);
}

TEST(VolumeBuild, OutsideToolsAgree)
{
  // dcm2niix read the axial series into the same array.
  const TSliceBuild axial = SeriesBuild(VolumeOpenFixture("series"), "axial");
  TRawVolume v;
  std::string message;
  ASSERT_EQ(BuildVolumeFromSlices(v, axial, nullptr, message), EC_NoError) << message;
  const TCanonicalVolume dcm2niix = Canonical("axial", "dcm2niix_axial.nii.gz");
  ExpectCanonical(v, dcm2niix);

  // plastimatch's series of a nibabel volume: signed samples, stored less the rescale
  // intercept; the reader adds 32768 to signed samples.
  const TSliceBuild plastimatch = SeriesBuild(VolumeOpenFixture("plastimatch"), "");
  ASSERT_EQ(plastimatch.slices.size(), 5u);
  TDICOMImage header;
  ASSERT_TRUE(header.LoadFromBytes(ReadWholeFile(plastimatch.slices[0].fileName), 0, false));
  TRawVolume p;
  ASSERT_EQ(BuildVolumeFromSlices(p, plastimatch, nullptr, message), EC_NoError) << message;
  TCanonicalVolume source = Canonical("", "plastimatch_source.nii.gz");
  for (int& value : source.values) value += 32768 - int(header.rescaleIntercept);
  ExpectCanonical(p, source);
  // The shift and the intercept are the volume's value offset: it stands for the source.
  EXPECT_EQ(p.valueOffset, int(header.rescaleIntercept) - 32768);
}

TEST(VolumeBuild, CropKeepsTheRectangle)
{
  TSliceBuild build = SeriesBuild(VolumeOpenFixture("series"), "axial");
  build.cropLeft = 1;
  build.cropRight = 4;  // of 6 columns
  build.cropTop = 3;
  build.cropBottom = 1;  // either order
  TRawVolume v;
  std::string message;
  ASSERT_EQ(BuildVolumeFromSlices(v, build, nullptr, message), EC_NoError) << message;
  const TCanonicalVolume c = Canonical("axial");
  EXPECT_EQ(v.xnum, 4);
  EXPECT_EQ(v.ynum, 3);
  // Columns 1..4 of 6 run to the patient's left: canonical x 1..4; rows 1..3 are y 1..3.
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Voxel(v, x, y, z), c.values[size_t((x + 1) + 6 * ((y + 1) + 5 * z))]);
}

TEST(VolumeBuild, RefusalsLeaveTheVolume)
{
  TempFolder folder;
  for (const auto& f : std::filesystem::directory_iterator(VolumeOpenFixture("series")))
    std::filesystem::copy_file(f.path(), folder.File(f.path().filename().string()));
  TSliceBuild build = SeriesBuild(folder.File(""), "axial");
  TRawVolume v;
  std::string message;
  ASSERT_EQ(BuildVolumeFromSlices(v, build, nullptr, message), EC_NoError);
  const uint16_t kept = Voxel(v, 1, 1, 1);

  // A slice no reader takes stops the build and is named; no shorter stack is made.
  std::ofstream(build.slices[2].fileName, std::ios::trunc) << "not an image";
  EXPECT_EQ(BuildVolumeFromSlices(v, build, nullptr, message), EC_FileLoadError);
  EXPECT_NE(message.find(std::filesystem::path(build.slices[2].fileName).filename().string()),
            std::string::npos)
      << message;
  EXPECT_EQ(v.znum, 4);
  EXPECT_EQ(Voxel(v, 1, 1, 1), kept);

  build.slices.erase(build.slices.begin() + 2);
  TSliceBuild sameAxis = build;
  sameAxis.orientTop = 1;
  sameAxis.orientRight = 2;  // anterior and posterior: one axis
  EXPECT_NE(BuildVolumeFromSlices(v, sameAxis, nullptr, message), EC_NoError);
  EXPECT_EQ(BuildVolumeFromSlices(v, build, [](int32_t n, const TSliceImage&) { return n < 2; }, message),
            EC_UserCancelled);
  TSliceBuild mixed = build;
  mixed.slices.push_back({VolumeOpenFixture("series/b001.dcm"), 0});
  EXPECT_NE(BuildVolumeFromSlices(v, mixed, nullptr, message), EC_NoError);
  EXPECT_NE(message.find("b001.dcm"), std::string::npos) << message;
  EXPECT_EQ(v.znum, 4);
  EXPECT_EQ(Voxel(v, 1, 1, 1), kept);
}

class ConsoleLines : public TMainServices {
public:
  ConsoleLines() { InstallMainServices(this); }
  ~ConsoleLines() override { InstallMainServices(nullptr); }
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override
  {
    lines += std::to_string(priority) + (imIdx < 0 ? " " : " icon ") + text + "\n";
  }
  std::string lines;
};

// 160 frames of 256 x 256 16-bit samples (20 MB), every sample of frame f being f * 257.
std::string WriteFrameStack(const std::string& file)
{
  TTestDicom d;
  d.rows = d.columns = 256;
  d.frames = 160;
  for (int f = 0; f < d.frames; ++f) d.pixels += std::string(2 * 256 * 256, char(f));
  std::ofstream(file, std::ios::binary) << TestDicomFile(d);
  return "written";
}

// A slice file that cannot be read whole into memory is read from the file instead, with
// a warning, and so is every later one while the flag stands: a multi-frame file of 20 MB
// gives its frame with 8 MB of memory to spare. A file that cannot be opened at all also
// posts the error with its full path.
TEST(VolumeBuild, FilesTooLargeForMemoryAreReadFromTheFile)
{
  TempFolder folder;
  const std::string file = folder.File("frames.dcm");
  // Written by a child of its own, so that no room freed here is left for the reads below.
  ASSERT_EQ(TextUnderMemoryCap(rlim_t(1) << 40, [&] { return WriteFrameStack(file); }), "written");
  const std::string told = TextUnderHeapCap(rlim_t(8) << 20, [&] {
    ConsoleLines console;
    bool slowStreaming = false;
    std::string text;
    for (int frame : {150, 20}) {
      TSliceImage image;
      std::string reason;
      const bool read = ReadSliceImage({file, frame}, image, reason, slowStreaming);
      const int sample = read ? uint8_t(image.samples[0]) | uint8_t(image.samples[1]) << 8 : -1;
      text += std::to_string(read) + " " + std::to_string(sample) + " " +
              std::to_string(slowStreaming) + "\n";
    }
    return text + console.lines;
  });
  EXPECT_EQ(told,
            "1 38550 1\n1 5140 1\n"
            "1 Error loading image from file \"frames.dcm\", switching to slow file streaming\n");

  ConsoleLines console;
  bool slowStreaming = false;
  TSliceImage image;
  std::string reason;
  EXPECT_FALSE(ReadSliceImage({folder.File("gone.dcm"), 0}, image, reason, slowStreaming));
  EXPECT_TRUE(slowStreaming);
  EXPECT_NE(reason.find("gone.dcm"), std::string::npos) << reason;
  EXPECT_EQ(console.lines,
            "1 Error loading image from file \"gone.dcm\", switching to slow file streaming\n"
            "2 Error loading image from file \"" +
                folder.File("gone.dcm") + "\"\n");
}

// Two binary PGM slices of 3 x 2 pixels, values from low to high; 16-bit words are
// written big-endian.
TSliceBuild PgmStack(const TempFolder& folder, int maxValue, int low, int high)
{
  TSliceBuild build;
  build.cropRight = 2;
  build.cropBottom = 1;
  for (int z = 0; z < 2; ++z) {
    const std::string name = folder.File("s" + std::to_string(z) + ".pgm");
    std::ofstream out(name, std::ios::binary);
    out << "P5\n3 2\n" << maxValue << "\n";
    for (int i = 0; i < 6; ++i) {
      const int v = low + (high - low) * (i + 6 * z) / 11;
      if (maxValue > 255) out.put(char(v >> 8));
      out.put(char(v & 0xFF));
    }
    build.slices.push_back({name, 0});
  }
  return build;
}

// The window of the slices (0 to their largest value) is narrowed to the voxels' range;
// slices of one byte a sample give the whole 8-bit range, whatever values they hold.
TEST(VolumeBuild, TheWindowOfTheSlicesKeepsToTheVoxelsRange)
{
  struct Case {
    int maxValue, low, high;
    uint16_t globalMin, globalMax;
  };
  for (const Case& c : {Case{4000, 100, 3000, 100, 3000}, Case{255, 10, 200, 0, 255}}) {
    TempFolder folder;
    TRawVolume v;
    std::string message;
    ASSERT_EQ(
        BuildVolumeFromSlices(v, PgmStack(folder, c.maxValue, c.low, c.high), nullptr, message),
        EC_NoError)
        << message;
    EXPECT_EQ(v.globalMin, c.globalMin) << c.maxValue;
    EXPECT_EQ(v.globalMax, c.globalMax) << c.maxValue;
    EXPECT_EQ(v.winMin, c.globalMin) << c.maxValue;
    EXPECT_EQ(v.winMax, c.globalMax) << c.maxValue;
    EXPECT_EQ(v.origWinMin, c.globalMin) << c.maxValue;
    EXPECT_EQ(v.origWinMax, c.globalMax) << c.maxValue;
    EXPECT_EQ(v.the1DHisto.size(), size_t(c.globalMax - c.globalMin + 1)) << c.maxValue;
    EXPECT_EQ(v.Win16bitLUT[c.globalMax], 255) << c.maxValue;
  }
}

// For every usable pair of edge directions, in both slice orders, pixel (c, r) of a slice
// lands at c (or the last index less c, for a reverse row direction) along the row axis,
// at r (or mirrored) along the column axis and at the slice's position along the third.
TEST(VolumeBuild, EveryPairOfEdgeDirectionsPlacesThePixels)
{
  constexpr int columns = 3, rows = 2, slices = 4;
  TempFolder folder;
  TSliceBuild build;
  build.cropRight = columns - 1;
  build.cropBottom = rows - 1;
  for (int k = 0; k < slices; ++k) {
    const std::string name = folder.File("p" + std::to_string(k) + ".pgm");
    std::ofstream out(name, std::ios::binary);
    out << "P5\n" << columns << " " << rows << "\n255\n";
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) out.put(char(1 + c + columns * r + columns * rows * k));
    build.slices.push_back({name, 0});
  }
  int pairs = 0;
  for (int32_t top = 1; top <= 6; ++top)
    for (int32_t right = 1; right <= 6; ++right) {
      if (!OrientationUsable(top, right)) continue;
      ++pairs;
      for (const bool reversed : {false, true}) {
        build.orientTop = top;
        build.orientRight = right;
        build.reversed = reversed;
        const int32_t rowDir = RowDirection(right), colDir = ColumnDirection(top);
        const int rowAxis = std::abs(rowDir) - 1, colAxis = std::abs(colDir) - 1;
        const int sliceAxis = 3 - rowAxis - colAxis;
        TRawVolume v;
        std::string message;
        ASSERT_EQ(BuildVolumeFromSlices(v, build, nullptr, message), EC_NoError) << message;
        const int n[3] = {v.xnum, v.ynum, v.znum};
        ASSERT_EQ(n[rowAxis], columns) << top << " " << right;
        ASSERT_EQ(n[colAxis], rows) << top << " " << right;
        ASSERT_EQ(n[sliceAxis], slices) << top << " " << right;
        int mismatches = 0;
        for (int k = 0; k < slices; ++k)
          for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
              int at[3];
              at[rowAxis] = rowDir > 0 ? c : columns - 1 - c;
              at[colAxis] = colDir > 0 ? r : rows - 1 - r;
              at[sliceAxis] = reversed ? slices - 1 - k : k;
              mismatches +=
                  Voxel(v, at[0], at[1], at[2]) != 1 + c + columns * r + columns * rows * k;
            }
        EXPECT_EQ(mismatches, 0) << "top " << top << ", right " << right << ", reversed "
                                 << reversed;
      }
    }
  EXPECT_EQ(pairs, 24);
}

TEST(VolumeGeometry, AxesFollowTheEdges)
{
  struct Case {
    int32_t top, right;
    int32_t counts[3];
    double sizes[3];
  };
  // 5 rows, 7 columns, 3 slices; pixels 0.5 along a row, 0.25 along a column, 2 apart.
  const Case cases[] = {
      {1, 3, {7, 5, 3}, {0.5, 0.25, 2}}, {2, 4, {7, 5, 3}, {0.5, 0.25, 2}},
      {1, 5, {3, 5, 7}, {2, 0.25, 0.5}}, {3, 1, {5, 7, 3}, {0.25, 0.5, 2}},
      {4, 6, {5, 3, 7}, {0.25, 2, 0.5}}, {5, 2, {3, 7, 5}, {2, 0.5, 0.25}},
      {6, 3, {7, 3, 5}, {0.5, 2, 0.25}}, {1, 2, {0, 0, 0}, {0, 0, 0}},
      {5, 6, {0, 0, 0}, {0, 0, 0}},      {0, 3, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TVolumeGeometry g = VolumeGeometry(5, 7, 3, 0.5, 0.25, 2, c.top, c.right);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(g.counts[a], c.counts[a]) << c.top << " " << c.right << " axis " << a;
      EXPECT_EQ(g.sizes[a], c.sizes[a]) << c.top << " " << c.right << " axis " << a;
    }
  }
  EXPECT_EQ(RowDirection(4), -1);
  EXPECT_EQ(ColumnDirection(1), -2);
  EXPECT_EQ(ColumnDirection(6), 3);
}

TEST(VolumeGeometry, SliceRanges)
{
  struct Case {
    const char* text;
    bool taken;
    int32_t first, last;
  };
  const Case cases[] = {{"1 - 20", true, 1, 20},
                        {"3-5", true, 3, 5},
                        {"0 99", true, 1, 40},
                        {"9 - 4", true, 9, 9},
                        {"1,5 - 7", false, 7, 7},
                        {"5", false, 7, 7},
                        {"1 - 2 - 3", false, 7, 7},
                        {"", false, 7, 7},
                        // A quoted group is one part, without its quotes.
                        {"\"2\" - \"5\"", true, 2, 5},
                        {"\"2 - 5\"", false, 7, 7},
                        {"\"\" 5", false, 7, 7}};
  for (const Case& c : cases) {
    int32_t first = 7, last = 7;
    EXPECT_EQ(ParseSliceRange(c.text, 40, first, last), c.taken) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(last, c.last) << c.text;
  }
}

}  // namespace
