/*
 * Finds the test data and compares loaded volumes with reference figures kept in references.txt.
 * The first line of that file lists the probe positions, and a later row holds a fixture's name,
 * count, sum, minimum, maximum and the values at those positions in the same order. The check
 * therefore pairs the two lists by index.
 */
#include "volume/io/volume_fixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

std::string VolumeFixture(const std::string& name)
{
  return (std::filesystem::path(MORVANE_TEST_DATA) / "volume" / name).string();
}

std::string ReadBytes(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& file, const std::string& bytes)
{
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // caller loads it.
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadVolumeFixtureBytes(const std::string& name)
{
  return ReadBytes(VolumeFixture(name));
}

const std::vector<std::array<int32_t, 3>>& ProbeVoxels()
{
  // Parsed once, on the first call, and shared by later ones.
  static const std::vector<std::array<int32_t, 3>> probes = [] {
    std::ifstream in(VolumeFixture("references.txt"));
    std::string line, word;
    std::getline(in, line);
    std::istringstream items(line);
    items >> word >> word;  // "#", "probes"
    std::vector<std::array<int32_t, 3>> p;
    char comma;
    std::array<int32_t, 3> xyz;
    while (items >> xyz[0] >> comma >> xyz[1] >> comma >> xyz[2]) p.push_back(xyz);
    return p;
  }();
  return probes;
}

VolumeReference ReferenceOf(const std::string& name)
{
  std::ifstream in(VolumeFixture("references.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream items(line);
    std::string first;
    items >> first;
    if (first != name) continue;
    VolumeReference r;
    items >> r.count >> r.sum >> r.min >> r.max;
    uint16_t v;
    while (items >> v) r.probes.push_back(v);
    return r;
  }
  // Marks the test as failed but lets it run on; an ASSERT cannot be used in a function that
  // returns a value.
  ADD_FAILURE() << "no reference for " << name;
  return {};
}

void ExpectVoxelsMatch(const TRawVolume& v, const VolumeReference& ref)
{
  uint64_t count = 0, sum = 0, padding = 0;
  // Each starts at the opposite end of the range, so the first voxel replaces both.
  uint16_t lo = 65535, hi = 0;
  for (int z = 0; z < v.znum; ++z)
    for (int y = 0; y < v.ynum; ++y)
      for (int x = 0; x < v.xnum; ++x) {
        const uint16_t w = v.theVoxels16[v.VoxelAddress(x, y, z)];
        ++count;
        sum += w;
        lo = std::min(lo, w);
        hi = std::max(hi, w);
      }
  // Runs over the whole array, padding included. Samples are unsigned and cannot cancel out, so a
  // single non-zero padding voxel lifts this sum above the reference.
  for (uint16_t w : v.theVoxels16) padding += w;
  EXPECT_EQ(count, ref.count);
  EXPECT_EQ(sum, ref.sum);
  EXPECT_EQ(padding, ref.sum) << "padding voxels must stay zero";
  EXPECT_EQ(lo, ref.min);
  EXPECT_EQ(hi, ref.max);
  // Guards the indexing below; on a mismatch it leaves this function only, and the calling test
  // goes on.
  ASSERT_EQ(ref.probes.size(), ProbeVoxels().size());
  for (size_t i = 0; i < ref.probes.size(); ++i) {
    const auto& p = ProbeVoxels()[i];
    EXPECT_EQ(v.theVoxels16[v.VoxelAddress(p[0], p[1], p[2])], ref.probes[i])
        << p[0] << "," << p[1] << "," << p[2];
  }
}
