// Brick storage, address table, meta-bricks, value range and window lookup.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "volume/record/raw_volume.h"

namespace {

// x*y*z 16-bit little-endian values, voxel i holding f(i).
std::string Stream16(size_t n, uint16_t (*f)(size_t))
{
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    const uint16_t v = f(i);
    // The low byte goes out first: value 258 (0x0102) becomes the bytes 02 01.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  return s;
}

// Sets the extents and nothing else. They must be in place before RestructureToBricksMetaBricks,
// which measures the stream against them.
std::unique_ptr<TRawVolume> Sized(uint16_t x, uint16_t y, uint16_t z)
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = x;
  v->ynum = y;
  v->znum = z;
  return v;
}

TEST(VolumeBricks, AddressTableAndLayout)
{
  auto vp = Sized(40, 21, 20);
  TRawVolume& v = *vp;
  const size_t n = 40 * 21 * 20;
  // The 16800 values stay below 60000, so the modulo never wraps and voxel i holds i + 1. No voxel
  // is zero, which lets the count below tell voxels from padding.
  const std::string s = Stream16(n, [](size_t i) { return static_cast<uint16_t>(i % 60000 + 1); });
  ASSERT_EQ(v.RestructureToBricksMetaBricks(s, 0, 2, nullptr), EC_NoError);
  // Each extent grows to the next multiple of 20 above it, even when it is a multiple already: 40
  // gives 60, 21 gives 40 and 20 gives 40.
  EXPECT_EQ(v.theVoxels16.size(), 60u * 40 * 40);
  // A voxel's address is the sum of one entry per axis. The expected numbers fit bricks of 20 x 20
  // x 20 = 8000 voxels made of cells of 4 x 4 x 4 = 64: x = 39 is 8000 + 4 * 64 + 3 = 8259, y = 20
  // skips a row of three bricks, 24000, and z = 19 is 4 * 25 * 64 + 3 * 16 = 6448.
  EXPECT_EQ(v.AddrLUT[0][39], 8259u);
  EXPECT_EQ(v.AddrLUT[1][20], 24000u);
  EXPECT_EQ(v.AddrLUT[2][19], 6448u);
  // Every voxel has its own slot holding its value; everything else is padding (zero).
  std::set<uint32_t> seen;
  size_t i = 0;
  for (int z = 0; z < 20; ++z)
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 40; ++x, ++i) {
        const uint32_t a = v.VoxelAddress(x, y, z);
        // The insertion fails when two voxels share an address, which comparing values alone would
        // not pin down as the cause.
        ASSERT_TRUE(seen.insert(a).second);
        ASSERT_EQ(v.theVoxels16[a], i % 60000 + 1);
      }
  size_t nonZero = 0;
  for (uint16_t w : v.theVoxels16) nonZero += w != 0;
  EXPECT_EQ(nonZero, n);
  EXPECT_EQ(v.globalMin, 1);
  EXPECT_EQ(v.globalMax, n);
  EXPECT_EQ(v.winMin, 1);
  EXPECT_EQ(v.origWinMax, n);
  // The histogram has one bin for each value from globalMin to globalMax, here 16800 - 1 + 1.
  EXPECT_EQ(v.the1DHisto.size(), n);
}

TEST(VolumeBricks, MetaBrickGrid)
{
  auto vp = Sized(100, 13, 5);
  TRawVolume& v = *vp;
  ASSERT_EQ(v.RestructureToBricksMetaBricks(std::string(100 * 13 * 5, '\1'), 0, 1, nullptr),
            EC_NoError);
  // With 14 voxels to a meta-brick along x, 100 voxels need 8 of them. The last starts at 7 * 14 =
  // 98 and its end is cut from 112 to the volume's 100.
  EXPECT_EQ(v.xbrSz, 14);
  EXPECT_EQ(v.xhbNum, 8);
  EXPECT_EQ(v.yhbNum, 1);
  EXPECT_EQ(v.zhbNum, 1);
  ASSERT_EQ(v.theHBricks.size(), 8u);
  EXPECT_EQ(v.theHBricks.back().x, 98);
  EXPECT_EQ(v.theHBricks.back().ex, 100);
  EXPECT_EQ(v.theHBricks.back().ey, 13);
  EXPECT_EQ(v.theHBricks.back().ez, 5);
}

TEST(VolumeBricks, GlobalRange)
{
  auto byteVolumep = Sized(3, 3, 3);
  TRawVolume& byteVolume = *byteVolumep;
  ASSERT_EQ(byteVolume.RestructureToBricksMetaBricks(std::string(27, '\5'), 0, 1, nullptr),
            EC_NoError);
  // One-byte voxels get the full range 0..255 whatever they hold; here every voxel is 5.
  EXPECT_EQ(byteVolume.globalMin, 0);
  EXPECT_EQ(byteVolume.globalMax, 255);
  auto smallp = Sized(3, 3, 3);
  TRawVolume& small = *smallp;
  const std::string s =
      Stream16(27, [](size_t i) { return static_cast<uint16_t>(i == 4 ? 100 : 20); });
  // The third argument is where the voxels start in the stream, so the two leading letters must be
  // skipped, and the fourth is the bytes per voxel.
  ASSERT_EQ(small.RestructureToBricksMetaBricks("xy" + s, 2, 2, nullptr), EC_NoError);
  EXPECT_EQ(small.globalMin, 20);
  // For two-byte voxels the minimum is the one found, but the maximum is at least 255, although
  // the largest value here is 100.
  EXPECT_EQ(small.globalMax, 255);
  // Stream index 4 in a 3 x 3 layer is x = 1, y = 1, z = 0.
  EXPECT_EQ(small.theVoxels16[small.VoxelAddress(1, 1, 0)], 100);
}

// Rows are scanned for their range sixteen voxels at a time and the rest one by one: the
// ends of the range are found in either part, down to 0 and up to 65535.
TEST(VolumeBricks, GlobalRangeWhereverItsEndsLie)
{
  struct Case {
    uint16_t width;
    size_t lowAt, highAt;
    uint16_t low, high;
  };
  // In a row of 37 the voxels 0..31 fill two blocks and 32..36 are the rest, so indices 5 and 20
  // fall in a block, 33 and 36 in the rest.
  const Case cases[] = {
      {16, 0, 15, 0, 65535},  // a row of one block: its first and last voxels
      {37, 36, 5, 1, 40000},  // lowest in the rest of the last row, highest in a block
      {37, 20, 33, 30000, 30001},  // both in the second row: a block and the rest
      {5, 7, 14, 12, 65534},  // rows shorter than a block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " low at " << c.lowAt << " high at "
                                    << c.highAt);
    std::string s;
    for (size_t i = 0; i < size_t{c.width} * 3 * 2; ++i) {
      // The filler, low + 1, lies between low and high in every case, so it cannot widen the
      // expected range.
      const uint16_t w = i == c.lowAt ? c.low : i == c.highAt ? c.high : uint16_t(c.low + 1);
      s += static_cast<char>(w & 0xFF);
      s += static_cast<char>(w >> 8);
    }
    auto v = Sized(c.width, 3, 2);
    ASSERT_EQ(v->RestructureToBricksMetaBricks(s, 0, 2, nullptr), EC_NoError);
    EXPECT_EQ(v->globalMin, c.low);
    EXPECT_EQ(v->globalMax, std::max<uint16_t>(c.high, 255));
    // Turns a stream index back into coordinates, x running fastest: with width 5, index 14 is x =
    // 4, y = 2, z = 0.
    const auto at = [&](size_t i) {
      return v->theVoxels16[v->VoxelAddress(int32_t(i % c.width), int32_t(i / c.width % 3),
                                            int32_t(i / c.width / 3))];
    };
    EXPECT_EQ(at(c.lowAt), c.low);
    EXPECT_EQ(at(c.highAt), c.high);
  }
}

TEST(VolumeBricks, ShortStreamOrBadSizeLeavesTheVolumeAsItWas)
{
  auto vp = Sized(3, 3, 3);
  TRawVolume& v = *vp;
  ASSERT_EQ(v.RestructureToBricksMetaBricks(std::string(27, '\7'), 0, 1, nullptr), EC_NoError);
  const T3D16bitArray before = v.theVoxels16;
  // The volume now asks for 4 * 3 * 3 = 36 bytes. The first stream has 27, and the second has 36
  // but starts at byte 1, which leaves 35.
  v.xnum = 4;
  EXPECT_EQ(v.RestructureToBricksMetaBricks(std::string(27, '\1'), 0, 1, nullptr), EC_Unknown);
  EXPECT_EQ(v.RestructureToBricksMetaBricks(std::string(36, '\1'), 1, 1, nullptr), EC_Unknown);
  EXPECT_EQ(v.theVoxels16, before);
  // The address table still fits the old width of 3, so the old voxels remain addressable after a
  // refused load.
  EXPECT_EQ(v.AddrLUT[0].size(), 3u);
  // A zero extent is refused by itself: the stream has more than the zero bytes such a volume
  // would need.
  v.xnum = 0;
  EXPECT_EQ(v.RestructureToBricksMetaBricks(std::string(36, '\1'), 0, 1, nullptr), EC_Unknown);
  EXPECT_EQ(v.theVoxels16, before);
}

TEST(VolumeBricks, WindowLookupRoundsHalvesToEven)
{
  TRawVolume v;
  // A window 510 wide gives half a grey level per value, so odd distances from winMin land on
  // halves: 1001 is 0.5 and goes to 0, 1003 is 1.5 and goes to 2, 1255 is 127.5 and goes to 128.
  v.winMin = 1000;
  v.winMax = 1510;
  v.CalcWin16LookUp();
  EXPECT_EQ(v.Win16bitLUT[999], 0);
  EXPECT_EQ(v.Win16bitLUT[1000], 0);
  EXPECT_EQ(v.Win16bitLUT[1001], 0);
  EXPECT_EQ(v.Win16bitLUT[1003], 2);
  EXPECT_EQ(v.Win16bitLUT[1255], 128);
  EXPECT_EQ(v.Win16bitLUT[1510], 255);
  EXPECT_EQ(v.Win16bitLUT[1511], 255);
  // An empty window would divide by zero. The table becomes a step instead: values up to 7 are
  // black and those above are white.
  v.winMin = v.winMax = 7;
  v.CalcWin16LookUp();
  EXPECT_EQ(v.Win16bitLUT[6], 0);
  EXPECT_EQ(v.Win16bitLUT[7], 0);
  EXPECT_EQ(v.Win16bitLUT[8], 255);
}

}  // namespace
