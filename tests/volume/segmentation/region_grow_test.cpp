// Region growing against scipy.ndimage.label (tests/tools/volume_region_references.py)
// and on volumes whose regions are known by construction.
#include <deque>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

constexpr int GrowNX = 16, GrowNY = 14, GrowNZ = 10;

// Restores the grow settings each test changes.
struct GrowSettings {
  ~GrowSettings()
  {
    RGThresArea = 10000;
    RGThresDir = 0;
    RGStatsKappa = 1.0f;
    RGStatsWeightP = 0.5f;
  }
};

void ExpectRegion(const TRawVolume& v, const std::string& reference)
{
  const std::string ref = ReadVolumeFixtureBytes(reference);
  ASSERT_EQ(ref.size(), size_t(GrowNX) * GrowNY * GrowNZ);
  for (int z = 0; z < GrowNZ; ++z)
    for (int y = 0; y < GrowNY; ++y)
      for (int x = 0; x < GrowNX; ++x)
        ASSERT_EQ(v.theLabelVoxels[v.VoxelAddress(x, y, z)] != 0,
                  ref[x + GrowNX * (y + GrowNY * z)] != 0)
            << reference << " at " << x << "," << y << "," << z;
}

TEST(RegionGrow, ThresholdRegionIsTheConnectedComponentOfTheSeed)
{
  GrowSettings restore;
  for (const auto& [dir, reference] :
       {std::pair{uint8_t(0), "region_3d.raw"}, std::pair{uint8_t(3), "region_xy.raw"}}) {
    auto v = std::make_unique<TRawVolume>();
    v->xnum = GrowNX;
    v->ynum = GrowNY;
    v->znum = GrowNZ;
    ASSERT_EQ(
        v->RestructureToBricksMetaBricks(ReadVolumeFixtureBytes("region_input.raw"), 0, 2, nullptr),
        EC_NoError);
    ASSERT_TRUE(v->AddLabels());
    RGThresDir = dir;
    // The seed voxel (7, 9, 5) as a world point (identity matrix: voxel coordinates).
    v->RegionGrow3DThreshold(7.5f, 9.5f, 5.5f, 1100, 990);
    ExpectRegion(*v, reference);
  }
}

TEST(RegionGrow, VoxelLimitAndSeedRules)
{
  GrowSettings restore;
  auto v = MakeVolume(20, 20, 20, [](int x, int, int) { return x < 15 ? 500 : 3000; });
  ASSERT_TRUE(v->AddLabels());
  RGThresArea = 1000;
  v->RegionGrow3DThreshold(5, 5, 5, 400, 600);
  EXPECT_EQ(v->CountLabels(), 1001);
  RGThresArea = 100000;
  v->ClearLabels();
  v->theLabelVoxels[v->VoxelAddress(5, 5, 5)] = 1;
  v->RegionGrow3DThreshold(5, 5, 5, 400, 600);  // an already selected seed still grows
  EXPECT_EQ(v->CountLabels(), 15 * 20 * 20);
  v->ClearLabels();
  v->RegionGrow3DThreshold(17, 5, 5, 400, 600);  // seed outside the range
  EXPECT_EQ(v->CountLabels(), 0);
  v->RegionGrow3DThreshold(-3, 5, 5, 0, 65535);  // seed outside the volume
  EXPECT_EQ(v->CountLabels(), 0);
  v->theLabelVoxels[v->VoxelAddress(5, 5, 5)] = 1;
  v->RegionGrow3DThresholdGradient(5, 5, 5, 400, 600, 100, true);  // selected seed: nothing
  EXPECT_EQ(v->CountLabels(), 1);
}

TEST(RegionGrow, HomogeneousRegionHasNoGradient)
{
  GrowSettings restore;
  RGThresArea = 100000;
  auto v = MakeVolume(12, 12, 12, [](int x, int, int) { return x < 6 ? 800 : 2000; });
  v->winMin = 0;
  v->winMax = 2550;
  v->CalcWin16LookUp();
  ASSERT_TRUE(v->AddLabels());
  v->RegionGrow3DThresholdGradient(2, 2, 2, 700, 900, 0, true);
  // Voxels of x = 5 see the step to 2000 in their central difference: gradient above 0.
  EXPECT_EQ(v->CountLabels(), 5 * 12 * 12);
  v->ClearLabels();
  v->RegionGrow3DMaxGradient(2, 2, 2, 0);
  EXPECT_EQ(v->CountLabels(), 0);
  // The ridge of the step: the gradient is largest at x = 5 and 6 and equal there.
  v->RegionGrow3DMaxGradient(5.5f, 2, 2, 10);
  EXPECT_EQ(v->CountLabels(), 1);
}

// A step along x, smooth enough that its central difference peaks on one plane. With the
// window 0..255 (grey = value) the differences at x = 3..7 are 10, 100, 180, 100, 10, so the
// ridge is the plane x = 5. The window 0..50 saturates the step (greys 0, 0, 0, 0, 51, 255,
// ...): the differences at x = 3..6 become 51, 255, 204, 0, the ridge moves to x = 4, and
// the seed on x = 5 (not put to the ridge rule) joins it. The value range is not windowed.
TEST(RegionGrow, TheMaximumGradientFollowsTheRidgeOfTheDisplayWindow)
{
  GrowSettings restore;
  constexpr int step[12] = {0, 0, 0, 0, 10, 100, 190, 200, 200, 200, 200, 200};
  auto v = MakeVolume(12, 12, 12, [&](int x, int, int) { return step[x]; });
  ASSERT_TRUE(v->AddLabels());
  for (const auto& [winMax, ridge] : {std::pair{255, 144}, std::pair{50, 1 + 144}}) {
    v->winMin = 0;
    v->winMax = winMax;
    v->CalcWin16LookUp();
    v->ClearLabels();
    v->RegionGrow3DMaxGradient(5.5f, 2.5f, 2.5f, 10);
    EXPECT_EQ(v->CountLabels(), ridge) << "window 0.." << winMax;
    const int onPlane = winMax == 255 ? 5 : 4;
    EXPECT_NE(v->theLabelVoxels[v->VoxelAddress(onPlane, 11, 0)], 0) << "window 0.." << winMax;
    v->ClearLabels();
    v->RegionGrow3DThreshold(5.5f, 2.5f, 2.5f, 100, 200);
    EXPECT_EQ(v->CountLabels(), 7 * 144) << "window 0.." << winMax;
  }
}

TEST(RegionGrow, SimilarityToAHomogeneousSeedAdmitsOnlyItsValue)
{
  GrowSettings restore;
  RGThresArea = 100000;
  auto v = MakeVolume(10, 10, 10, [](int x, int y, int) { return x < 5 ? 1000 : 1000 + y; });
  ASSERT_TRUE(v->AddLabels());
  v->RegionGrow3DStats(1, 1, 1);
  // sdV = sdG = 0 at the seed; x = 4 has a gradient from its neighbour at x = 5 only for
  // y > 0, and beyond x = 5 only y = 0 keeps the value 1000.
  int selected = 0;
  for (int z = 0; z < 10; ++z)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        selected += (v->theLabelVoxels[v->VoxelAddress(x, y, z)] & 1) != 0;
  EXPECT_EQ(selected, v->CountLabels());
  EXPECT_GE(selected, 4 * 10 * 10);
  EXPECT_EQ(v->theLabelVoxels[v->VoxelAddress(7, 5, 5)], 0);
}

}  // namespace

// On a random volume with voxels selected beforehand (which the growth never enters), in
// each neighbourhood the growth selects the seed's component as a plain flood over the
// same neighbours finds it; with a small limit it keeps limit + 1 voxels of it.
TEST(RegionGrow, ComponentAroundSelectedVoxelsInEveryNeighbourhood)
{
  GrowSettings restore;
  constexpr int X = 24, Y = 20, Z = 16;
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 24;
  };
  std::vector<int> values(X * Y * Z), walls(X * Y * Z);
  for (int i = 0; i < X * Y * Z; ++i) {
    values[i] = next() % 4;
    walls[i] = next() % 9 == 0;
  }
  auto at = [](int x, int y, int z) { return x + X * (y + Y * z); };
  const int sx = 12, sy = 10, sz = 8;
  values[at(sx, sy, sz)] = 1;
  for (uint8_t dir = 0; dir < 4; ++dir) {
    auto v = MakeVolume(X, Y, Z, [&](int x, int y, int z) { return values[at(x, y, z)]; });
    ASSERT_TRUE(v->AddLabels());
    for (int z = 0; z < Z; ++z)
      for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x)
          if (walls[at(x, y, z)]) v->theLabelVoxels[v->VoxelAddress(x, y, z)] = 1;
    const int selectedBefore = v->CountLabels();
    // The reference flood: values 1..2, not selected before, the seed always.
    std::vector<char> in(X * Y * Z, 0);
    std::vector<std::array<int, 3>> stack{{sx, sy, sz}};
    in[at(sx, sy, sz)] = 1;
    int size = 1;
    while (!stack.empty()) {
      const auto [x, y, z] = stack.back();
      stack.pop_back();
      for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dir == 1 && dx) || (dir == 2 && dy) || (dir == 3 && dz)) continue;
            const int i = x + dx, j = y + dy, k = z + dz;
            if (i < 0 || j < 0 || k < 0 || i >= X || j >= Y || k >= Z) continue;
            const int n = at(i, j, k);
            if (in[n] || walls[n] || values[n] < 1 || values[n] > 2) continue;
            in[n] = 1;
            ++size;
            stack.push_back({i, j, k});
          }
    }
    ASSERT_GT(size, 20) << int(dir);
    RGThresDir = dir;
    RGThresArea = 100000;
    v->RegionGrow3DThreshold(sx + 0.5f, sy + 0.5f, sz + 0.5f, 1, 2);
    EXPECT_EQ(v->CountLabels(), selectedBefore + size - (walls[at(sx, sy, sz)] ? 1 : 0))
        << int(dir);
    for (int z = 0; z < Z; ++z)
      for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x)
          ASSERT_EQ(v->theLabelVoxels[v->VoxelAddress(x, y, z)] != 0,
                    in[at(x, y, z)] || walls[at(x, y, z)])
              << int(dir) << " at " << x << "," << y << "," << z;
    // Cut short by the limit: limit + 1 voxels, all of the component.
    for (int z = 0; z < Z; ++z)
      for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x)
          v->theLabelVoxels[v->VoxelAddress(x, y, z)] = walls[at(x, y, z)];
    RGThresArea = size / 2;
    v->RegionGrow3DThreshold(sx + 0.5f, sy + 0.5f, sz + 0.5f, 1, 2);
    int grown = 0;
    for (int z = 0; z < Z; ++z)
      for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x)
          if (v->theLabelVoxels[v->VoxelAddress(x, y, z)] && !walls[at(x, y, z)]) {
            ++grown;
            EXPECT_TRUE(in[at(x, y, z)]) << int(dir);
          }
    EXPECT_EQ(grown + (walls[at(sx, sy, sz)] ? 1 : 0), size / 2 + 1) << int(dir);
  }
}

// A volume of several slabs, whose admission bits are filled on every core: the growth
// selects the voxels a plain flood finds, cut short by the limit it keeps limit + 1 of
// them, and asked to stop before it starts it selects nothing.
TEST(RegionGrow, LargeVolumeOnEveryCoreMatchesAPlainFlood)
{
  GrowSettings restore;
  constexpr int X = 130, Y = 128, Z = 200;
  auto at = [](int x, int y, int z) { return x + X * (y + Y * z); };
  uint32_t state = 99;
  std::vector<uint8_t> values(size_t(X) * Y * Z);
  for (uint8_t& value : values) {
    state = state * 1664525u + 1013904223u;
    value = uint8_t(state >> 30);
  }
  const int sx = 65, sy = 64, sz = 100;
  values[at(sx, sy, sz)] = 1;
  auto v = MakeVolume(X, Y, Z, [&](int x, int y, int z) { return values[at(x, y, z)]; });
  ASSERT_TRUE(v->AddLabels());
  std::vector<char> in(values.size(), 0);
  std::deque<std::array<int, 3>> todo{{sx, sy, sz}};
  in[at(sx, sy, sz)] = 1;
  int size = 1;
  while (!todo.empty()) {
    const auto [x, y, z] = todo.front();
    todo.pop_front();
    for (int dz = -1; dz <= 1; ++dz)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int i = x + dx, j = y + dy, k = z + dz;
          if (i < 0 || j < 0 || k < 0 || i >= X || j >= Y || k >= Z) continue;
          const int n = at(i, j, k);
          if (in[n] || values[n] < 1 || values[n] > 2) continue;
          in[n] = 1;
          ++size;
          todo.push_back({i, j, k});
        }
  }
  ASSERT_GT(size, X * Y * Z / 4);
  RGThresArea = X * Y * Z;
  v->RegionGrow3DThreshold(sx + 0.5f, sy + 0.5f, sz + 0.5f, 1, 2);
  EXPECT_EQ(v->CountLabels(), size);
  for (int z = 0; z < Z; ++z)
    for (int y = 0; y < Y; ++y)
      for (int x = 0; x < X; ++x)
        ASSERT_EQ(v->theLabelVoxels[v->VoxelAddress(x, y, z)] != 0, bool(in[at(x, y, z)]))
            << x << "," << y << "," << z;
  v->ClearLabels();
  RGThresArea = size / 3;
  v->RegionGrow3DThreshold(sx + 0.5f, sy + 0.5f, sz + 0.5f, 1, 2);
  EXPECT_EQ(v->CountLabels(), size / 3 + 1);
  for (int z = 0; z < Z; ++z)
    for (int y = 0; y < Y; ++y)
      for (int x = 0; x < X; ++x)
        if (v->theLabelVoxels[v->VoxelAddress(x, y, z)]) {
          ASSERT_TRUE(in[at(x, y, z)]);
        }
  v->ClearLabels();
  RGThresArea = X * Y * Z;
  LongProcessStop = true;
  v->RegionGrow3DThreshold(sx + 0.5f, sy + 0.5f, sz + 0.5f, 1, 2);
  LongProcessStop = false;
  EXPECT_EQ(v->CountLabels(), 0);
}

// Cut short by the limit, the growth keeps the voxels a breadth-first flood admits first:
// a queue that takes repeats, each voxel tested as it leaves the queue, the neighbours
// queued in the order of the spread direction (3D: dx outermost, then dz, then dy; YZ: dz
// then dy; XZ: dx then dz; XY: dx then dy). Which voxels are kept depends on that order.
TEST(RegionGrow, ACutShortGrowthKeepsTheVoxelsTheBreadthFirstOrderReachesFirst)
{
  GrowSettings restore;
  constexpr int X = 18, Y = 15, Z = 12;
  auto at = [](int x, int y, int z) { return x + X * (y + Y * z); };
  uint32_t state = 777;
  std::vector<int> values(X * Y * Z);
  for (int& value : values) {
    state = state * 1664525u + 1013904223u;
    value = int(state >> 29) % 3;  // 0 outside the range 1..2, a third of the voxels
  }
  const int sx = 9, sy = 7, sz = 6;
  values[at(sx, sy, sz)] = 1;
  // The neighbour offsets (dx, dy, dz) of each spread direction, outer loop first.
  auto offsets = [](int dir) {
    std::vector<std::array<int, 3>> n;
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b) {
        if (dir == 0) {
          for (int c = -1; c <= 1; ++c)
            if (a || b || c) n.push_back({a, c, b});  // dx, dz, dy
        } else if (a || b) {
          n.push_back(dir == 1   ? std::array{0, b, a}
                      : dir == 2 ? std::array{a, 0, b}
                                 : std::array{a, b, 0});
        }
      }
    return n;
  };
  for (int dir = 0; dir < 4; ++dir) {
    const auto near = offsets(dir);
    for (int limit : {5, 40, 100}) {
      std::vector<char> sel(values.size(), 0);
      std::deque<std::array<int, 3>> queue;
      auto push = [&](int x, int y, int z) {
        for (const auto& d : near) {
          const int i = x + d[0], j = y + d[1], k = z + d[2];
          if (i < 0 || j < 0 || k < 0 || i >= X || j >= Y || k >= Z || sel[at(i, j, k)]) continue;
          queue.push_back({i, j, k});
        }
      };
      sel[at(sx, sy, sz)] = 1;
      int count = 1;
      push(sx, sy, sz);
      while (!queue.empty() && count <= limit) {
        const auto [x, y, z] = queue.front();
        queue.pop_front();
        const int n = at(x, y, z);
        if (sel[n] || values[n] < 1 || values[n] > 2) continue;
        sel[n] = 1;
        ++count;
        push(x, y, z);
      }
      ASSERT_EQ(count, limit + 1) << dir << " " << limit;

      auto v = MakeVolume(X, Y, Z, [&](int x, int y, int z) { return values[at(x, y, z)]; });
      ASSERT_TRUE(v->AddLabels());
      RGThresDir = uint8_t(dir);
      RGThresArea = limit;
      v->RegionGrow3DThreshold(sx + 0.5f, sy + 0.5f, sz + 0.5f, 1, 2);
      EXPECT_EQ(v->CountLabels(), limit + 1) << dir << " " << limit;
      for (int z = 0; z < Z; ++z)
        for (int y = 0; y < Y; ++y)
          for (int x = 0; x < X; ++x)
            ASSERT_EQ(v->theLabelVoxels[v->VoxelAddress(x, y, z)] != 0, bool(sel[at(x, y, z)]))
                << "spread " << dir << ", limit " << limit << ", at " << x << "," << y << "," << z;
    }
  }
}
