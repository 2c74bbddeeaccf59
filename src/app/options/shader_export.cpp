/*
 * Writes shader sources out as numbered files, first those of the program table and then those of
 * the volume renderer. ExportShaders picks the sources by the indices held in each program entry,
 * WriteProgram turns a number into a pair of file names, and WriteSource does the writing. Errors
 * travel upwards as text, where an empty string means success.
 */
#include "app/options/shader_export.h"

#include <filesystem>

#include "framework/files/file_io.h"
#include "render/shader_programs.h"
#include "volume/render/volume_shaders.h"

namespace {

// Turns an exception from the write into its message, so the callers need only test a string.
std::string WriteSource(const std::filesystem::path& file, const std::string& source)
{
  try {
    WriteFileAtomically(file.string(), source + "\r\n");
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Writes the pair of files of program number n.
std::string WriteProgram(const std::filesystem::path& base, int n, const std::string& vertex,
                         const std::string& fragment)
{
  const std::string stem = "Shader" + std::to_string(n);
  // The pairs hold pointers to the sources, so the texts are not copied for the loop.
  for (auto [extension, source] : {std::pair{".vert", &vertex}, std::pair{".frag", &fragment}}) {
    const std::string error = WriteSource(base / (stem + extension), *source);
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace

std::string ExportShaders(const std::string& folder)
{
  if (ShaderSources[0].empty()) AssignShaderSources();
  // The table's source indices are fixed; the programs built from it stay as they are.
  const auto built = ShaderProgramTable;
  InitShaderProgramTable();
  // Setting up the table again may overwrite the handles of programs already built, so they are
  // put back from the copy.
  for (size_t i = 0; i < built.size(); ++i) ShaderProgramTable[i].handle = built[i].handle;
  const std::filesystem::path base(folder);
  for (int i = 0; i < ShaderProgramCount; ++i) {
    const TShaderProgramEntry& program = ShaderProgramTable[static_cast<size_t>(i)];
    const std::string error =
        WriteProgram(base, i, ShaderSources.at(static_cast<size_t>(program.vertexSource)),
                     ShaderSources.at(static_cast<size_t>(program.fragmentSource)));
    if (!error.empty()) return error;
  }
  // The volume programs' sources as the renderer assembles them for the present gamma.
  const auto volumeSources = AssembleVolumeShaderSources(ShaderGammaCorrection);
  // Numbering goes on where the first loop ended: with 18 programs in the table, volume program 0
  // becomes Shader18.
  for (int i = 0; i < VolumeProgramCount; ++i) {
    const TVolumeProgramEntry& program = VolumeShaderPrograms[static_cast<size_t>(i)];
    const std::string error = WriteProgram(
        base, ShaderProgramCount + i, volumeSources.at(static_cast<size_t>(program.vertexSource)),
        volumeSources.at(static_cast<size_t>(program.fragmentSource)));
    if (!error.empty()) return error;
  }
  return {};
}
