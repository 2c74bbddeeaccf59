// Median, mean and Laplacian-of-Gaussian filters against scipy.ndimage outputs
// (tests/tools/volume_filter_references.py), and sharpening worked by hand.
#include <cmath>
#include <cstring>
#include <fstream>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/filters/mean_filter_ring.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

constexpr int FilterNX = 12, FilterNY = 10, FilterNZ = 8;

std::unique_ptr<TRawVolume> FilterInput()
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = FilterNX;
  v->ynum = FilterNY;
  v->znum = FilterNZ;
  EXPECT_EQ(
      v->RestructureToBricksMetaBricks(ReadVolumeFixtureBytes("filter_input.raw"), 0, 2, nullptr),
      EC_NoError);
  return v;
}

uint16_t Word(const std::string& bytes, size_t i)
{
  return static_cast<uint16_t>(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
}

// Compares the voxels at least `margin` from every side with the reference file.
void ExpectInteriorMatches(const TRawVolume& v, const std::string& reference, int margin)
{
  const std::string ref = ReadVolumeFixtureBytes(reference);
  ASSERT_EQ(ref.size(), size_t(FilterNX) * FilterNY * FilterNZ * 2);
  int compared = 0;
  for (int z = margin; z < FilterNZ - margin; ++z)
    for (int y = margin; y < FilterNY - margin; ++y)
      for (int x = margin; x < FilterNX - margin; ++x, ++compared)
        ASSERT_EQ(VoxelAt(v, x, y, z), Word(ref, size_t(x + FilterNX * (y + FilterNY * z))))
            << reference << " at " << x << "," << y << "," << z;
  EXPECT_GT(compared, 0);
}

TEST(NeighbourhoodFilters, MedianAndMeanMatchScipyInside)
{
  struct Case {
    const char* reference;
    int r;
    bool median;
  };
  for (const Case& c : {Case{"filter_median_r1.raw", 1, true}, Case{"filter_mean_r1.raw", 1, false},
                        Case{"filter_mean_r2.raw", 2, false}}) {
    auto v = FilterInput();
    const uint16_t globalMax = v->globalMax;
    v->DirtyLink = false;
    ASSERT_EQ(c.median ? v->MedianFilter(c.r, nullptr) : v->MeanFilter(c.r, nullptr), 0);
    ExpectInteriorMatches(*v, c.reference, c.r);
    EXPECT_EQ(v->globalMax, globalMax);  // the range stays
    EXPECT_TRUE(v->DirtyLink);  // the volume is marked changed
  }
}

// The ring of r + 1 slices, the mean's way when memory is short, gives every voxel of the
// whole-volume path, borders included.
TEST(NeighbourhoodFilters, TheMeanThroughARingOfSlicesEqualsTheWholeVolumePath)
{
  for (int r : {1, 2, 3}) {
    auto whole = FilterInput();
    auto ring = FilterInput();
    ring->DirtyLink = false;
    ASSERT_EQ(whole->MeanFilter(r, nullptr), 0);
    ASSERT_EQ(MeanFilterInRing(*ring, r, nullptr), 0);
    EXPECT_TRUE(ring->DirtyLink);
    for (int z = 0; z < FilterNZ; ++z)
      for (int y = 0; y < FilterNY; ++y)
        for (int x = 0; x < FilterNX; ++x)
          ASSERT_EQ(VoxelAt(*ring, x, y, z), VoxelAt(*whole, x, y, z))
              << "r " << r << " at " << x << ", " << y << ", " << z;
  }
  auto v = FilterInput();
  ASSERT_EQ(MeanFilterInRing(*v, 2, nullptr), 0);
  ExpectInteriorMatches(*v, "filter_mean_r2.raw", 2);
}

TEST(NeighbourhoodFilters, MedianAtACornerTakesTheUpperMiddleOfItsEightValues)
{
  auto v = MakeVolume(3, 3, 3, [](int x, int y, int z) { return x + 3 * y + 9 * z; });
  ASSERT_EQ(v->MedianFilter(1, nullptr), 0);
  // Corner (0,0,0) sees 0, 1, 3, 4, 9, 10, 12, 13: rank 4 is 9. The centre sees 0..26: 13.
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 9);
  EXPECT_EQ(VoxelAt(*v, 1, 1, 1), 13);
}

TEST(NeighbourhoodFilters, LaplacianOfGaussianMatchesScipyCorrelation)
{
  const std::string sumsBytes = ReadVolumeFixtureBytes("filter_log_r1_sums.raw");
  std::vector<float> sums(size_t(FilterNX) * FilterNY * FilterNZ);
  ASSERT_EQ(sumsBytes.size(), sums.size() * 4);
  std::memcpy(sums.data(), sumsBytes.data(), sumsBytes.size());
  const auto [lo, hi] = std::minmax_element(sums.begin(), sums.end());
  auto v = FilterInput();
  ASSERT_EQ(v->ZeroCrossingFilter(1, nullptr), 0);
  for (int z = 0; z < FilterNZ; ++z)
    for (int y = 0; y < FilterNY; ++y)
      for (int x = 0; x < FilterNX; ++x) {
        const size_t i = size_t(x + FilterNX * (y + FilterNY * z));
        const double expected = std::nearbyint((sums[i] - *lo) * 65535.0 / (*hi - *lo));
        ASSERT_NEAR(VoxelAt(*v, x, y, z), expected, 1) << x << "," << y << "," << z;
      }
  EXPECT_EQ(v->globalMin, 0);
  EXPECT_EQ(v->winMax, 65535);

  auto flat = MakeVolume(4, 4, 4, [](int, int, int) { return 0; });
  EXPECT_EQ(flat->ZeroCrossingFilter(1, nullptr), vf_NoContrast);  // nothing to rescale
  EXPECT_EQ(VoxelAt(*flat, 1, 1, 1), 0);
}

TEST(NeighbourhoodFilters, SharpenChangesOnlyInnerVoxels)
{
  auto v = MakeVolume(3, 3, 3, [](int x, int y, int z) {
    return x == 1 && y == 1 && z == 1 ? 1000 : 100 + x + 10 * y + 50 * z;
  });
  v->winMin = 0;
  v->winMax = 5000;
  ASSERT_EQ(v->SharpenFilter(3, nullptr), 0);
  // 7 * 1000 minus the face neighbours 160, 162, 151, 171, 111, 211.
  EXPECT_EQ(VoxelAt(*v, 1, 1, 1), 7000 - 160 - 162 - 151 - 171 - 111 - 211);
  EXPECT_EQ(VoxelAt(*v, 2, 1, 1), 162);
  EXPECT_EQ(v->globalMin, 100);
  EXPECT_EQ(v->globalMax, 6034);
  EXPECT_EQ(v->winMax, 5000);
  EXPECT_EQ(v->origWinMax, 6034);

  auto clamped =
      MakeVolume(3, 3, 3, [](int x, int y, int z) { return x == 1 && y == 1 && z == 1 ? 0 : 5; });
  clamped->SharpenFilter(1, nullptr);
  EXPECT_EQ(VoxelAt(*clamped, 1, 1, 1), 0);
}

TEST(NeighbourhoodFilters, BilateralFiltersWorkedByHand)
{
  // A row 0, 50, 100 with radius 2 (spatial deviation 1, intensity deviation 127.5 from
  // the range 0..255): the first voxel becomes (50 w1 + 100 w2) / (w1 + w2) with
  // w1 = exp(-1/2 - 2500/32512.5), w2 = exp(-2 - 10000/32512.5), that is 57.525.
  for (bool slices : {false, true}) {
    auto v = MakeVolume(3, 1, 1, [](int x, int, int) { return 50 * x; });
    ASSERT_EQ(v->globalMax, 255);
    ASSERT_EQ(slices ? v->BilateralFilter25(2, nullptr) : v->BilateralFilter(2, nullptr), 0);
    EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 58);
    EXPECT_EQ(VoxelAt(*v, 1, 0, 0), 50);  // symmetric neighbours
  }
  // Slices are never mixed: uniform slices stay as they are.
  auto layered = MakeVolume(5, 4, 3, [](int, int, int z) { return 100 * z + 7; });
  const T3D16bitArray before = layered->theVoxels16;
  ASSERT_EQ(layered->BilateralFilter25(1, nullptr), 0);
  EXPECT_EQ(layered->theVoxels16, before);
  // A single voxel has no neighbour and keeps its value.
  auto single = MakeVolume(1, 1, 1, [](int, int, int) { return 100; });  // range 100..255
  ASSERT_EQ(single->BilateralFilter(1, nullptr), 0);
  EXPECT_EQ(VoxelAt(*single, 0, 0, 0), 100);
  auto flat =
      MakeVolume(2, 2, 2, [](int, int, int) { return 300; });  // one value: nothing to weigh
  EXPECT_EQ(flat->BilateralFilter25(1, nullptr), vf_NoContrast);
}

// A gauge that asks to stop once the filter has done two slices (ProgressBarStep to 2
// passes through 3).
class StopAfterTwoSlices : public TProgressGauge {
public:
  int32_t Position() const override { return position_; }
  void SetPosition(int32_t p) override
  {
    position_ = p;
    if (p >= 3) LongProcessStop = true;
  }
  int32_t Max() const override { return max_; }
  void SetMax(int32_t m) override { max_ = m; }

private:
  int32_t position_ = 0;
  int32_t max_ = 0;
};

// Stopped part way, every filter answers that it was stopped (the neighbourhood filters
// vf_Stopped, the adaptive levels -1) and leaves the voxels and range as they were (the
// slices already filtered included).
TEST(NeighbourhoodFilters, AStoppedFilterLeavesTheVolumeAsItWas)
{
  using TFilter = int32_t (*)(TRawVolume&, TProgressGauge*);
  const std::tuple<const char*, TFilter, int32_t> filters[] = {
      {"median", [](TRawVolume& v, TProgressGauge* g) { return v.MedianFilter(1, g); }, vf_Stopped},
      {"mean", [](TRawVolume& v, TProgressGauge* g) { return v.MeanFilter(1, g); }, vf_Stopped},
      {"sharpen", [](TRawVolume& v, TProgressGauge* g) { return v.SharpenFilter(1, g); }, vf_Stopped},
      {"edges", [](TRawVolume& v, TProgressGauge* g) { return v.ZeroCrossingFilter(1, g); },
       vf_Stopped},
      {"bilateral", [](TRawVolume& v, TProgressGauge* g) { return v.BilateralFilter(1, g); },
       vf_Stopped},
      {"de-noise", [](TRawVolume& v, TProgressGauge* g) { return v.BilateralFilter25(1, g); },
       vf_Stopped},
      {"adaptive levels",
       [](TRawVolume& v, TProgressGauge* g) { return v.ClaheBySlice(2, 25, 2, g); }, -1},
  };
  for (const auto& [name, filter, stopped] : filters) {
    SCOPED_TRACE(name);
    auto v = FilterInput();
    const T3D16bitArray before = v->theVoxels16;
    const uint16_t globalMax = v->globalMax, winMax = v->winMax;
    StopAfterTwoSlices gauge;
    EXPECT_EQ(filter(*v, &gauge), stopped);
    LongProcessStop = false;
    EXPECT_EQ(gauge.Position(), 2);
    EXPECT_EQ(v->theVoxels16, before);
    EXPECT_EQ(v->globalMax, globalMax);
    EXPECT_EQ(v->winMax, winMax);
  }
}

}  // namespace
