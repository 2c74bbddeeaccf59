#pragma once

#include <cstdint>
#include <string>

#include "volume/record/raw_volume.h"

// The fixtures of tests/data/volume and the values tests/tools/volume_nrrd_fixtures.py
// computed for them with numpy.
struct VolumeReference {
  uint64_t count = 0;
  uint64_t sum = 0;
  uint16_t min = 0, max = 0;
  std::vector<uint16_t> probes;  // at the voxels of ProbeVoxels()
};

std::string VolumeFixture(const std::string& name);
// Every byte of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& file);
void WriteBytes(const std::string& file, const std::string& bytes);
// Every byte of the fixture of that name.
std::string ReadVolumeFixtureBytes(const std::string& name);
VolumeReference ReferenceOf(const std::string& name);
const std::vector<std::array<int32_t, 3>>& ProbeVoxels();
// Checks every voxel of v against the reference; the padding must stay zero.
void ExpectVoxelsMatch(const TRawVolume& v, const VolumeReference& ref);
