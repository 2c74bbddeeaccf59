#include "render/shader_programs.h"

#include "render/gl_entry_points.h"
#include "render/gl_shader_build.h"

bool ShaderGammaCorrection = true;
std::array<std::string, ShaderSourceCount> ShaderSources;
std::array<TShaderProgramEntry, ShaderProgramCount> ShaderProgramTable;

void InitShaderProgramTable()
{
  static constexpr int32_t kSources[ShaderProgramCount][2] = {
      {0, 1},  {2, 3},   {4, 5},   {6, 3},   {7, 8},   {9, 10}, {11, 12}, {13, 1}, {13, 3},
      {7, 14}, {27, 15}, {18, 16}, {18, 17}, {19, 20}, {21, 1}, {22, 23}, {2, 24}, {25, 26}};
  for (int i = 0; i < ShaderProgramCount; ++i)
    ShaderProgramTable[i] = {kSources[i][0], kSources[i][1], 0};
}

std::string BuildShaderPrograms()
{
  std::string errors;
  AssignShaderSources();
  for (TShaderProgramEntry& entry : ShaderProgramTable) {
    std::string text;
    const uint32_t vertex =
        GLCompileShader(ShaderSources[entry.vertexSource], GL_VERTEX_SHADER, text);
    errors += text;
    const uint32_t fragment =
        GLCompileShader(ShaderSources[entry.fragmentSource], GL_FRAGMENT_SHADER, text);
    errors += text;
    if (!errors.empty()) {
      entry.handle = 0;
      // Not linked: release the shader objects that did compile.
      if (vertex) glDeleteShader(vertex);
      if (fragment) glDeleteShader(fragment);
      continue;
    }
    entry.handle = GLLinkProgram(vertex, fragment, text);
    errors += text;
  }
  return errors;
}

void DeleteShaderPrograms()
{
  for (TShaderProgramEntry& entry : ShaderProgramTable)
    if (entry.handle != 0) {
      glDeleteProgram(entry.handle);
      entry.handle = 0;
    }
}
