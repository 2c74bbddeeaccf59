// Building and deleting the volume programs with the main context current.
#include "volume/render/volume_shaders.h"

#include <chrono>
#include <random>

#include "framework/program/services.h"
#include "render/gl_entry_points.h"
#include "render/gl_shader_build.h"
#include "render/shader_programs.h"
#include "volume/record/raw_volume.h"

std::array<std::string, VolumeShaderSourceCount> VolumeShaderSources;
// Pairs program i with fragment source i; the vertex source stays at the shared default, 7.
std::array<TVolumeProgramEntry, VolumeProgramCount> VolumeShaderPrograms = [] {
  std::array<TVolumeProgramEntry, VolumeProgramCount> table;
  for (int32_t i = 0; i < VolumeProgramCount; ++i) table[size_t(i)].fragmentSource = i;
  return table;
}();
std::vector<uint8_t> JitterPattern;

void TRawVolume::AssembleShaderStrings()
{
  VolumeShaderSources = AssembleVolumeShaderSources(ShaderGammaCorrection);
}

// Programs from an earlier call have to be deleted through Delete3DShaders first, because their
// ids are overwritten with 0 here. A shader that fails to compile leaves its entry at 0, and the
// other programs are still built.
void TRawVolume::Load3DShaders()
{
  std::mt19937 random(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> byte(0, 254);
  JitterPattern.resize(size_t(JitterSize) * JitterSize);
  for (uint8_t& b : JitterPattern) b = uint8_t(byte(random));
  // Has to come before the loop, which compiles the strings set here.
  AssembleShaderStrings();
  for (TVolumeProgramEntry& e : VolumeShaderPrograms) {
    e.program = 0;
    std::string errors, error;
    uint32_t vs = 0, fs = 0;
    if (e.vertexSource >= 0) {
      vs = GLCompileShader(VolumeShaderSources[size_t(e.vertexSource)], GL_VERTEX_SHADER, error);
      errors += error;
    }
    if (e.fragmentSource >= 0) {
      fs =
          GLCompileShader(VolumeShaderSources[size_t(e.fragmentSource)], GL_FRAGMENT_SHADER, error);
      errors += error;
    }
    if (errors.empty()) {
      e.program = GLLinkProgram(vs, fs, error);
      errors += error;
    } else {
      // Linking is skipped once either shader failed, so the one that did compile is freed here.
      if (vs) glDeleteShader(vs);
      if (fs) glDeleteShader(fs);
    }
    if (!errors.empty()) MainServices().PostToConsole(errors, 0, -1);
  }
}

void TRawVolume::Delete3DShaders()
{
  for (TVolumeProgramEntry& e : VolumeShaderPrograms)
    if (e.program != 0) {
      // Zeroing the id after the deletion marks the program as not available and lets a second
      // call skip it.
      glDeleteProgram(e.program);
      e.program = 0;
    }
}
