#include "app/options/shader_export.h"

#include <filesystem>
#include <fstream>

#include "render/shader_programs.h"

namespace {

std::string WriteSource(const std::filesystem::path& file, const std::string& source)
{
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << source << "\r\n";
  out.close();
  return out ? std::string() : "Cannot create file \"" + file.string() + "\".";
}

}  // namespace

std::string ExportShaders(const std::string& folder)
{
  if (ShaderSources[0].empty()) AssignShaderSources();
  // The table's source indices are fixed; the programs built from it stay as they are.
  const auto built = ShaderProgramTable;
  InitShaderProgramTable();
  for (size_t i = 0; i < built.size(); ++i) ShaderProgramTable[i].handle = built[i].handle;
  const std::filesystem::path base(folder);
  for (int i = 0; i < ShaderProgramCount; ++i) {
    const TShaderProgramEntry& program = ShaderProgramTable[static_cast<size_t>(i)];
    const std::string stem = "Shader" + std::to_string(i);
    for (auto [extension, source] :
         {std::pair{".vert", program.vertexSource}, std::pair{".frag", program.fragmentSource}}) {
      const std::string error =
          WriteSource(base / (stem + extension), ShaderSources.at(static_cast<size_t>(source)));
      if (!error.empty()) return error;
    }
  }
  return {};
}
