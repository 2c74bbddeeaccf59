#pragma once
// The seven GLSL programs of GPU volume rendering, their sources and the jitter pattern.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum TVolumeProgram : int32_t {
  vpTransfer1D = 0,
  vpTransfer2DLit = 1,
  vpIsoOpaque = 2,
  vpMIP = 3,
  vpXRay = 4,
  vpTransfer2DLitMIDA = 5,
  vpIsoTranslucent = 6,
};
inline constexpr int32_t VolumeProgramCount = 7;
inline constexpr int32_t VolumeVertexSource = 7;
inline constexpr int32_t VolumeShaderSourceCount = 8;
// Edge of the jitter pattern in pixels.
inline constexpr int32_t JitterSize = 64;

struct TVolumeProgramEntry {
  int32_t vertexSource = VolumeVertexSource;
  int32_t fragmentSource = 0;
  uint32_t program = 0;  // 0: not available
};

extern std::array<std::string, VolumeShaderSourceCount> VolumeShaderSources;
extern std::array<TVolumeProgramEntry, VolumeProgramCount> VolumeShaderPrograms;
// JitterSize x JitterSize random bytes 0..254, row by row.
extern std::vector<uint8_t> JitterPattern;

// Fragment sources 0..6 of the programs and the shared vertex source 7; gammaInShaders:
// the programs decode looked-up colours and encode their output themselves.
std::array<std::string, VolumeShaderSourceCount> AssembleVolumeShaderSources(bool gammaInShaders);
