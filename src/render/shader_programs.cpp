#include "render/shader_programs.h"

#include <map>
#include <optional>

#include "render/gl_entry_points.h"
#include "render/gl_shader_build.h"
#include "render/shader_sources_mesh.h"

bool ShaderGammaCorrection = true;
std::array<std::string, ShaderSourceCount> ShaderSources;
std::array<TShaderProgramEntry, ShaderProgramCount> ShaderProgramTable;

namespace {

// The fixed mesh programs by switch key, and the shadow-depth program without the clip
// test; 0 for one that could not be built. They belong with the table: a new build
// forgets them as it does the table's handles.
std::map<uint32_t, uint32_t> fixedMeshPrograms;
std::optional<uint32_t> unclippedShadowDepth;
std::map<std::string, uint32_t> customPrograms;

// A program of the vertex source and the fragment text, or 0 with the errors dropped.
uint32_t BuildProgram(const std::string& vertexSource, const std::string& fragmentText)
{
  std::string errors;
  const uint32_t vertex = GLCompileShader(vertexSource, GL_VERTEX_SHADER, errors);
  const uint32_t fragment = GLCompileShader(fragmentText, GL_FRAGMENT_SHADER, errors);
  if (vertex != 0 && fragment != 0) return GLLinkProgram(vertex, fragment, errors);
  if (vertex != 0) glDeleteShader(vertex);
  if (fragment != 0) glDeleteShader(fragment);
  return 0;
}

}  // namespace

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
  fixedMeshPrograms.clear();
  unclippedShadowDepth.reset();
  customPrograms.clear();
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
  for (const auto& [key, program] : fixedMeshPrograms)
    if (program != 0) glDeleteProgram(program);
  fixedMeshPrograms.clear();
  if (unclippedShadowDepth.value_or(0) != 0) glDeleteProgram(*unclippedShadowDepth);
  unclippedShadowDepth.reset();
  for (const auto& [key, program] : customPrograms)
    if (program != 0) glDeleteProgram(program);
  customPrograms.clear();
}

uint32_t MeshProgramFor(const TMeshShaderSwitches& switches)
{
  const TShaderProgramEntry& generic = ShaderProgramTable[ProgMesh];
  if (generic.handle == 0) return 0;
  const uint32_t key = switches.Key();
  if (const auto found = fixedMeshPrograms.find(key); found != fixedMeshPrograms.end())
    return found->second != 0 || switches.sharedVertices ? found->second : generic.handle;
  const uint32_t program =
      BuildProgram(switches.sharedVertices ? MeshSharedVertexSource() : ShaderSources[generic.vertexSource],
                   MeshFragmentSource(&switches));
  fixedMeshPrograms[key] = program;
  return program != 0 || switches.sharedVertices ? program : generic.handle;
}

uint32_t ShadowDepthProgramFor(bool clipBox)
{
  const TShaderProgramEntry& table = ShaderProgramTable[ProgShadowDepth];
  if (clipBox || table.handle == 0) return table.handle;
  if (!unclippedShadowDepth)
    unclippedShadowDepth =
        BuildProgram(ShaderSources[table.vertexSource], MeshShadowFragmentSource(false));
  return *unclippedShadowDepth != 0 ? *unclippedShadowDepth : table.handle;
}

uint32_t CustomProgramFor(const std::string& key, const std::string& vertexSource,
                          const std::string& fragmentSource)
{
  if (const auto found = customPrograms.find(key); found != customPrograms.end())
    return found->second;
  const uint32_t program = BuildProgram(vertexSource, fragmentSource);
  customPrograms[key] = program;
  return program;
}
