// Sampling volumes into the slice image, checked against scipy's map_coordinates on a
// nibabel volume, the label overlay and area, and marking voxels along the path.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "volume/slices/vol_slice.h"
#include "volume/volume_samples.h"

namespace {

struct SamplingReference {
  std::vector<bool> inside;
  std::vector<double> value;
};

SamplingReference ReadReference(const std::string& name)
{
  SamplingReference r;
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/volume/slices/" + name);
  std::string comment;
  std::getline(in, comment);
  int inside;
  double v;
  while (in >> inside >> v) {
    r.inside.push_back(inside != 0);
    r.value.push_back(v);
  }
  return r;
}

// The slice tests/tools/volume_slices_references.py samples with scipy.
void MakeReferenceSlice(TVolSlice& s)
{
  s.SetPoint(0, 20, 25, 10);
  s.SetPoint(1, 100, 60, 90);
  s.width = 40;
  s.height = 30;
  s.depth = 20;
  s.SetPixelDims(1.5f, 1.25f, 2.0f);
  s.globalAngle = 0.4f;
  s.sliceOffsets[2] = 0.3f;
  s.pathPosition = 0.5f;
  s.CalcPointsFrames();
}

// Each pixel against the windowed byte of scipy's interpolated value; a value within
// rounding of a half may round either way in single precision.
void ExpectGreyMatches(const TVolSlice& s, const TRawVolume& v, const SamplingReference& ref)
{
  ASSERT_EQ(static_cast<size_t>(s.image.width) * s.image.height, ref.value.size());
  const uint8_t* px = s.image.theBits.Memory();
  int checked = 0;
  for (size_t i = 0; i < ref.value.size(); ++i, px += 3) {
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
    if (!ref.inside[i]) continue;
    const double value = ref.value[i];
    const int expected = v.Win16bitLUT[static_cast<size_t>(std::nearbyint(value))];
    const bool tie = std::abs(value - std::floor(value) - 0.5) < 0.01;
    if (tie)
      EXPECT_NEAR(px[0], expected, 1) << i;
    else
      EXPECT_EQ(px[0], expected) << i << " value " << value;
    ++checked;
  }
  EXPECT_GT(checked, static_cast<int>(ref.value.size()) / 2);
}

TEST(VolSliceSampling, PlaneAndStripMatchMapCoordinates)
{
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/volume/slices/plane_volume.nii.gz",
                           nullptr),
            EC_NoError);
  // Labels without a current label: the pixels stay grey and no label entry is read.
  ASSERT_TRUE(v.AddLabels());
  v.currentLabel = -1;
  TVolSlice s;
  MakeReferenceSlice(s);
  s.image.theMatrix = s.SliceMatrix(2);
  EXPECT_EQ(s.GetBitsFromVolume(&v, 2, 0), 0);
  EXPECT_EQ(s.image.width, 40);
  EXPECT_EQ(s.image.height, 30);
  EXPECT_EQ(s.image.SamplesPerPixel, 3);
  EXPECT_EQ(s.image.BitsPerSample, 8);
  ExpectGreyMatches(s, v, ReadReference("plane_samples.txt"));

  EXPECT_EQ(s.GetBitsFromVolume(&v, 3, 0), 0);
  EXPECT_EQ(s.image.width, 59);
  EXPECT_EQ(s.image.height, 30);
  ExpectGreyMatches(s, v, ReadReference("strip_samples.txt"));
}

TEST(VolSliceSampling, ImageSizesFollowTheBox)
{
  TVolSlice s;
  s.width = 100;
  s.height = 200;
  s.depth = 300;
  struct Case {
    int32_t slice, cols, rows;
  };
  for (const Case c : {Case{0, 300, 200}, Case{1, 100, 300}, Case{2, 100, 200}, Case{3, 800, 200},
                       Case{4, 0, 0}}) {
    s.GetBitsFromVolume(nullptr, c.slice, 0);
    EXPECT_EQ(s.image.width, c.cols) << c.slice;
    EXPECT_EQ(s.image.height, c.rows) << c.slice;
    const std::string& bits = s.image.theBits.Bytes();
    EXPECT_EQ(bits.size(), size_t(c.cols) * c.rows * 3);
    EXPECT_EQ(bits.find_first_not_of('\0'), std::string::npos);
  }
}

// A strip of one column has no step from column to column: it is not made.
TEST(VolSliceSampling, OneColumnStripIsRefused)
{
  TVolSlice s;
  s.SetPoint(1, 0, 0, 3);
  EXPECT_EQ(s.PanoramicColumns(), 1);
  auto v = MakeVolume(4, 4, 4, [](int, int, int) { return 100; });
  EXPECT_EQ(s.GetBitsFromVolume(v.get(), 3, 0), 0);
  EXPECT_EQ(s.image.width, 0);
  EXPECT_EQ(s.image.theBits.Size(), 0);
}

std::unique_ptr<TRawVolume> CoveringVolume()
{
  // 8 voxels of 100 units around the origin, covering the default slice's planes.
  auto v = MakeVolume(8, 8, 8, [](int, int, int) { return 500; });
  v->theMatrix[0] = v->theMatrix[5] = v->theMatrix[10] = 100;
  v->theMatrix[12] = v->theMatrix[13] = v->theMatrix[14] = -400;
  return v;
}

TEST(VolSliceSampling, LabelledPixelsTakeTheLabelColourAndCountTheirArea)
{
  auto v = CoveringVolume();
  ASSERT_TRUE(v->AddLabels());
  v->currentLabel = 2;
  v->theLabelsInfo[2].color = {10, 20, 30};
  for (auto& b : v->theLabelVoxels) b = 4;
  TVolSlice s;
  s.image.theMatrix = s.SliceMatrix(2);
  // 256 x 256 pixels of 2.5 x 2.5 units, in square millimetres (membership in Single).
  EXPECT_NEAR(s.GetBitsFromVolume(v.get(), 2, 0), 4096, 1e-3);
  const uint8_t* px = s.image.theBits.Memory();
  EXPECT_EQ(px[0], 10);
  EXPECT_EQ(px[1], 20);
  EXPECT_EQ(px[2], 30);

  // Without labels the grey value goes through the volume's colour table.
  v->DeleteLabels();
  for (size_t i = 0; i < 256; ++i)
    v->mipLUT[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7};
  EXPECT_EQ(s.GetBitsFromVolume(v.get(), 2, 0), 0);
  px = s.image.theBits.Memory();
  const uint8_t grey = v->GetVolumeByte({4, 4, 4});
  EXPECT_EQ(px[0], grey);
  EXPECT_EQ(px[1], 255 - grey);
  EXPECT_EQ(px[2], 7);
}

// The plane set straight onto the voxel grid: pixel (c, r) with thickness t is the rounded
// mean of the voxels (c, r, 4 - t) to (c, r, 4 + t), read here at their own points.
TEST(VolSliceSampling, ThicknessAveragesAlongThePlaneNormal)
{
  auto v = MakeVolume(4, 4, 9, [](int, int, int z) { return z * z * 100; });
  // The grey is read half a voxel back: voxel z = k + 4.
  v->theMatrix[14] = -4.5;
  TVolSlice s;
  s.width = s.height = 4;
  s.image.theMatrix = MatrixIdentity4x4D();
  for (int32_t t : {0, 2}) {
    s.sliceThickness = t;
    s.GetBitsFromVolume(v.get(), 2, 0);
    int sum = 0;
    for (int z = 4 - t; z <= 4 + t; ++z) sum += v->GetVolumeByte({1, 2, double(z)});
    const uint8_t* px = s.image.theBits.Memory() + (2 * 4 + 1) * 3;
    EXPECT_EQ(px[0], std::nearbyint(sum / (2.0 * t + 1))) << t;
    EXPECT_EQ(px[2], px[0]) << t;
  }
  EXPECT_NE(v->GetVolumeByte({1, 2, 4}), s.image.theBits.Memory()[(2 * 4 + 1) * 3]);
}

// The strip of a straight path along z (frames: Bvec x, Nvec y) over voxels of one unit:
// column c reads path sample Round(c / 9 * 5), two units apart; the thickness averages
// along Bvec in length units; the pixels stay grey under a colour table and a label.
TEST(VolSliceSampling, StripAveragesAlongTheBinormalAndStaysGrey)
{
  auto v = MakeVolume(9, 4, 12, [](int x, int, int z) { return x * x * 100 + z * 50; });
  v->theMatrix[12] = -4;
  v->theMatrix[13] = -2;
  for (size_t i = 0; i < 256; ++i) v->mipLUT[i] = {7, static_cast<uint8_t>(255 - i), 9};
  ASSERT_TRUE(v->AddLabels());
  v->currentLabel = 0;
  v->theLabelsInfo[0].color = {10, 20, 30};
  for (auto& b : v->theLabelVoxels) b = 1;
  TVolSlice s;
  s.height = 2;
  s.SetPixelDims(1, 1, 1);
  s.SetPoint(1, 0, 0, 10);
  ASSERT_EQ(s.pathDetailed.size(), 6u);
  struct Case {
    int32_t column, z;
  };
  for (int32_t t : {0, 2}) {
    s.sliceThickness = t;
    EXPECT_EQ(s.GetBitsFromVolume(v.get(), 3, 0), 0);
    ASSERT_EQ(s.image.width, 10);
    ASSERT_EQ(s.image.height, 2);
    // Row 1 lies on the path (offset 0 along Nvec): voxel row y = 2.
    for (const Case c : {Case{0, 0}, Case{3, 4}, Case{9, 10}}) {
      int sum = 0;
      for (int k = -t; k <= t; ++k) sum += v->GetVolumeByte({4.0 + k, 2, double(c.z)});
      const uint8_t* px = s.image.theBits.Memory() + (10 + c.column) * 3;
      EXPECT_EQ(px[0], std::nearbyint(sum / (2.0 * t + 1))) << t << " column " << c.column;
      EXPECT_EQ(px[1], px[0]);
      EXPECT_EQ(px[2], px[0]);
    }
  }
  EXPECT_NE(s.image.theBits.Memory()[(10 + 3) * 3], v->GetVolumeByte({4, 2, 4}));
  // Row 0 lies one unit against Nvec: voxel row y = 1.
  s.sliceThickness = 0;
  s.GetBitsFromVolume(v.get(), 3, 0);
  EXPECT_EQ(s.image.theBits.Memory()[3 * 3], v->GetVolumeByte({4, 1, 4}));
}

// Half a step off the voxel grid, the column between a labelled and an unlabelled voxel
// has membership 0.5: the mean of label colour and grey, and half a pixel of area.
TEST(VolSliceSampling, HalfMembershipBlendsAndCountsHalfAPixel)
{
  auto v = MakeVolume(5, 5, 3, [](int, int, int) { return 1000; });
  v->theMatrix[14] = -1.5;
  ASSERT_TRUE(v->AddLabels());
  v->currentLabel = 0;
  v->theLabelsInfo[0].color = {200, 100, 0};
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x <= 1; ++x) v->theLabelVoxels[v->VoxelAddress(x, y, z)] = 1;
  TVolSlice s;
  s.width = s.height = 4;
  s.SetPixelDims(1, 1, 1);
  s.image.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0.5, 0, 0, true);
  // Per row: membership 1, 0.5, 0, 0; pixels of 1 x 1 units, 100 square units a mm^2.
  EXPECT_NEAR(s.GetBitsFromVolume(v.get(), 2, 0), 4 * 1.5 / 100, 1e-6);
  const uint8_t grey = v->GetVolumeByte({2, 2, 1});
  const uint8_t* px = s.image.theBits.Memory() + (4 + 1) * 3;
  EXPECT_EQ(px[0], std::nearbyint(200 * 0.5 + grey * 0.5));
  EXPECT_EQ(px[1], std::nearbyint(100 * 0.5 + grey * 0.5));
  EXPECT_EQ(px[2], std::nearbyint(grey * 0.5));
  EXPECT_EQ(px[3 * 2], grey);
}

TEST(VolSliceSampling, SelectVoxelsMarksTheBoxAlongThePath)
{
  auto v = MakeVolume(16, 16, 16, [](int, int, int) { return 1; });
  v->theMatrix[12] = v->theMatrix[13] = -8;
  v->theMatrix[14] = -2;
  ASSERT_TRUE(v->AddLabels());
  TVolSlice s;
  s.width = s.height = s.depth = 4;
  s.SetPixelDims(1, 1, 1);
  s.SetPoint(1, 0, 0, 10);
  ASSERT_EQ(s.pathDetailed.size(), 6u);

  v->currentLabel = -1;
  EXPECT_TRUE(s.SelectVoxelsInVolume(v.get(), nullptr));
  auto marked = [&] {
    int n = 0;
    for (int z = 0; z < 16; ++z)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) n += v->theLabelVoxels[v->VoxelAddress(x, y, z)] != 0;
    return n;
  };
  EXPECT_EQ(marked(), 0);

  v->currentLabel = 1;
  EXPECT_TRUE(s.SelectVoxelsInVolume(v.get(), nullptr));
  // x and y voxels 6 to 9, z voxels 0 to 13 (samples at z = 0, 2, ... 10, box -2 to +1).
  EXPECT_EQ(marked(), 4 * 4 * 14);
  EXPECT_EQ(v->theLabelVoxels[v->VoxelAddress(6, 9, 13)], 2);
  const auto once = v->theLabelVoxels;
  EXPECT_TRUE(s.SelectVoxelsInVolume(v.get(), nullptr));
  EXPECT_EQ(v->theLabelVoxels, once);

  v->ClearAllLabels();
  LongProcessStop = true;
  EXPECT_FALSE(s.SelectVoxelsInVolume(v.get(), nullptr));
  LongProcessStop = false;
  EXPECT_EQ(marked(), 0);
}

}  // namespace
