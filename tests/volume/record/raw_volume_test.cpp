// The volume record: defaults, extents, clip box, captured views, transparency and movie
// channels.
#include "volume/record/raw_volume.h"

#include <map>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"

namespace {

TEST(VolumeRecord, NewVolumeDefaults)
{
  auto record = NewRecord<TRawVolume>();
  auto& v = static_cast<TRawVolume&>(*record);
  EXPECT_EQ(v.name, "Volume 1");
  EXPECT_TRUE(v.isExternal);
  EXPECT_FALSE(v.HasValidData());
  EXPECT_FALSE(v.HasLabels);
  // There is one entry for each of the eight bits of a voxel's label byte.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(v.theLabelsInfo[i].name, "Selection " + std::to_string(i));
    EXPECT_TRUE(v.theLabelsInfo[i].visible);
  }
  EXPECT_EQ(v.theLabelsInfo[0].color.rgbtRed, 0xa6);
  EXPECT_EQ(v.theLabelsInfo[7].color.rgbtGreen, 0x7f);
  EXPECT_EQ(v.volThresholds, (std::array<int32_t, 2>{400, 1200}));
  EXPECT_EQ(v.isoLinesColors[0].rgbtGreen, 255);
  EXPECT_EQ(v.isoLinesColors[0].rgbtBlue, 64);
  EXPECT_EQ(v.localThresholds.size(), 1u);
  // The default MIP table is a grey ramp, entry i having the level i.
  EXPECT_EQ(v.mipLUT[77].rgbtRed, 77);
  EXPECT_EQ(v.sliceTrackPositions, (std::array<int32_t, 3>{1, 1, 1}));
  EXPECT_EQ(v.gpuSlices, 300);
  EXPECT_EQ(v.MIDAeffect, -1.0f);
  EXPECT_EQ(v.GetMovieStructure().size(), 19u);
}

TEST(VolumeRecord, DefaultNamesFollowTheTranslation)
{
  std::map<std::string, std::string> translated = {{"raw_volume.SVolumeName", "Volumen %d"},
                                                   {"raw_volume.SLabelName", "Auswahl %d"}};
  std::vector<const ResourceString*> set;
  for (const ResourceString* t : ResourceString::All())
    if (auto it = translated.find(t->Name()); it != translated.end()) {
      t->SetTranslated(&it->second);
      set.push_back(t);
    }
  // Checks that both names were found; otherwise the comparisons below would run against
  // untranslated text.
  ASSERT_EQ(set.size(), 2u);
  TRawVolume v;
  // The translations are taken away before the names are read, so the expected texts show that the
  // constructor stored them, and later tests see the source texts again.
  for (const ResourceString* t : set) t->SetTranslated(nullptr);
  EXPECT_EQ(v.name, "Volumen 1");
  EXPECT_EQ(v.NameTemplate(), "Volume %d");
  EXPECT_EQ(v.theLabelsInfo[0].name, "Auswahl 0");
  EXPECT_EQ(v.theLabelsInfo[7].name, "Auswahl 7");
}

TEST(VolumeRecord, StorageExtentsAlwaysPadAtLeastOneVoxel)
{
  TRawVolume v;
  v.xnum = 40;
  v.ynum = 41;
  v.znum = 1;
  // The storage size is (n / 20 + 1) * 20 per axis. An exact multiple such as 40 therefore still
  // gains a whole brick and becomes 60, and 1 becomes 20.
  EXPECT_EQ(v.VoxelDataSize(), (vectori3{60, 60, 20}));
}

TEST(VolumeRecord, ClipBox)
{
  TRawVolume v;
  v.xnum = 10;
  v.ynum = 20;
  v.znum = 30;
  v.CalculateBoundingCoords();  // six zeros mean the whole volume
  EXPECT_EQ(v.clip, v.boundingCoords);
  EXPECT_EQ(v.boundingCoords[1][2], 30);
  v.clip = {{{2, 3, 4}, {5, 6, 7}}};
  const TClipAr set = v.clip;
  // ClipReset takes 1, 2 or 3 for an axis and 0 for all of them; 4 names no axis and changes
  // nothing.
  v.ClipReset(4);
  EXPECT_EQ(v.clip, set);
  // Axis 2 is y, index 1 in the arrays: its minimum and maximum open to 0 and 20 while x keeps its
  // limits.
  v.ClipReset(2);
  EXPECT_EQ(v.clip[0][1], 0);
  EXPECT_EQ(v.clip[1][1], 20);
  EXPECT_EQ(v.clip[0][0], 2);
  v.ClipReset(0);
  EXPECT_EQ(v.clip, v.boundingCoords);
  // Each limit is mended by itself: -1 and 25 lie outside their axes and become 0, 50 becomes 10,
  // and the z maximum 3 is below its minimum 4 and opens to 30. The valid 4 and 6 stay.
  v.clip = {{{-1, 25, 4}, {50, 6, 3}}};
  v.CalculateBoundingCoords();
  EXPECT_EQ(v.clip, (TClipAr{{{0, 0, 4}, {10, 6, 30}}}));
  v.clip = {{{8, 0, 0}, {7, 20, 30}}};  // a maximum below the minimum opens to the far end
  v.CalculateBoundingCoords();
  EXPECT_EQ(v.clip, (TClipAr{{{8, 0, 0}, {10, 20, 30}}}));
}

// At the centre of a 100-voxel cube h = 0.05 x sqrt(30000) = 8.66, so every axis clips to
// round(41.34) .. round(58.66); a point beyond the box clips at its end, within the box.
TEST(VolumeRecord, ClipAroundATarget)
{
  TRawVolume v;
  v.xnum = v.ynum = v.znum = 100;
  v.theMatrix = MatrixIdentity4x4D();
  v.CalculateBoundingCoords();
  v.ClipSetTarget(50, 50, 50);
  EXPECT_EQ(v.clip, (TClipAr{{{41, 41, 41}, {59, 59, 59}}}));
  // Elements 12 to 14 of the matrix are the translation. The target is given in world coordinates,
  // so x = 1050 is 50 inside the volume and clips as before.
  v.theMatrix[12] = 1000;  // the volume moved 1000 along x
  v.ClipSetTarget(1050, -20, 200);
  // y = -20 is first moved to 0, so its range ends at round(8.66) = 9, and z = 200 is moved to
  // 100, so its range starts at round(91.34) = 91.
  EXPECT_EQ(v.clip, (TClipAr{{{41, 0, 91}, {59, 9, 100}}}));
}

TEST(VolumeRecord, CapturedViews)
{
  TRawVolume v;
  v.sliceTrackPositions = {5, 6, 7};
  // Restoring an empty slot must leave the current view alone, not load zeros into it.
  v.RestoreCapturedView(3);  // never saved
  EXPECT_EQ(v.sliceTrackPositions, (std::array<int32_t, 3>{5, 6, 7}));
  v.renderingMode = vrmMIP;
  v.SaveCapturedView(3);
  v.sliceTrackPositions = {1, 1, 1};
  v.renderingMode = vrmIso;
  // Visibility belongs to the captured view too: it was on when slot 3 was saved and comes back
  // on.
  v.SetVisible(false);
  v.RestoreCapturedView(3);
  EXPECT_EQ(v.sliceTrackPositions, (std::array<int32_t, 3>{5, 6, 7}));
  EXPECT_EQ(v.renderingMode, vrmMIP);
  EXPECT_TRUE(v.visible());
  // Slots are numbered from 1 to 8, so 0 and 9 are the nearest numbers outside.
  for (int32_t bad : {0, 9}) {
    EXPECT_THROW(v.SaveCapturedView(bad), std::out_of_range);
    EXPECT_THROW(v.RestoreCapturedView(bad), std::out_of_range);
  }
}

TEST(VolumeRecord, Transparency)
{
  struct Case {
    TVolRenderingMode mode;
    int32_t isoRender;
    float t0, t1;
    bool render, transparent, hasTransparency;
  };
  // In isosurface mode isoRender decides which transparency counts: with 0 the first one at 0.5
  // matters, with 1 the same 0.5 is ignored, and with 2 the second one at 0.2 matters. The value 7
  // separates the two methods: HasTransparency is true though IsTransparent is false.
  const Case cases[] = {
      {vrmIso, 0, 0, 0, true, false, false},        {vrmIso, 0, 0.5f, 0, false, true, true},
      {vrmIso, 1, 0.5f, 0, false, false, false},    {vrmIso, 2, 0, 0.2f, false, true, true},
      {vrmIso, 7, 0, 0, false, false, true},        {vrmMIP, 0, 0, 0, true, true, true},
      {vrmTransfer, 0, 0.5f, 0, false, false, true}};
  for (const Case& c : cases) {
    TRawVolume v;
    v.renderingMode = c.mode;
    v.isoRender = c.isoRender;
    v.volThresholdsTransparency = {c.t0, c.t1};
    v.renderVolumeFlag = c.render;
    EXPECT_EQ(v.IsTransparent(), c.transparent) << int(c.mode) << " " << c.isoRender;
    EXPECT_EQ(v.HasTransparency(), c.hasTransparency) << int(c.mode) << " " << c.isoRender;
    // HasOpaqueness is not the opposite of the other two: it holds in all these cases, including
    // the transparent ones.
    EXPECT_TRUE(v.HasOpaqueness());
  }
}

TEST(VolumeRecord, PixelSizeIsTheImageOfUnitSteps)
{
  TRawVolume v;
  // The image of a unit step along x is the first row, (3, 4, 0), of length 5. The translation
  // 100, 200, 300 must not enter into the sizes.
  v.theMatrix = {3, 4, 0, 0, 0, 2, 0, 0, 0, 0, 5, 0, 100, 200, 300, 1};
  const vector3 s = v.PixelSize();
  EXPECT_FLOAT_EQ(s[0], 5);
  EXPECT_FLOAT_EQ(s[1], 2);
  EXPECT_FLOAT_EQ(s[2], 5);
}

TEST(VolumeRecord, MovieFramesOfThresholdsAndSlices)
{
  auto record = NewRecord<TRawVolume>();
  auto& v = static_cast<TRawVolume&>(*record);
  v.sliceTrackPositions[0] = 17;
  v.volThresholds[1] = 900;
  v.volThresholdsTransparency[0] = 0.25f;
  // The arguments are the channel, the frame and whether a value is recorded. With false the frame
  // gets an empty entry, which SetToFrame passes over.
  v.RecordFrame(12, 3, false);
  v.RecordFrame(7, 3, true);
  v.RecordFrame(4, 3, true);
  // The fields are changed after recording, so a value that comes back can only have come from the
  // frame.
  v.sliceTrackPositions[0] = 2;
  v.volThresholds[1] = 1;
  v.volThresholdsTransparency[0] = 0;
  v.SetToFrame(3);
  EXPECT_EQ(v.sliceTrackPositions[0], 2);  // recorded as empty
  EXPECT_EQ(v.volThresholds[1], 900);
  EXPECT_EQ(v.volThresholdsTransparency[0], 0.25f);
  EXPECT_TRUE(v.visible());
}

}  // namespace
