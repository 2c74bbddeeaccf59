#pragma once
// The GLSL 3.30 programs of all OpenGL drawing: 28 source texts, the table of
// the 18 programs built from them, and their building and deletion. Programs
// are used by index; a handle of 0 means the drawing does not happen.

#include <array>
#include <cstdint>
#include <string>

struct TMeshShaderSwitches;

constexpr int ShaderSourceCount = 28;
constexpr int ShaderProgramCount = 18;

struct TShaderProgramEntry {
  int32_t vertexSource = 0;
  int32_t fragmentSource = 0;
  uint32_t handle = 0;  // OpenGL program name, 0 = not built
};

// Program indices used by the drawing code.
enum TShaderProgram : int32_t {
  ProgLit = 0,
  ProgFlat = 1,
  ProgMesh = 2,
  ProgVertexColor = 3,
  ProgTexture = 4,
  ProgText = 5,
  ProgPick = 6,
  ProgLitVertexColor = 7,
  ProgVertexColorNormal = 8,
  ProgTextureSelection = 9,
  ProgShadowDepth = 10,
  ProgBlurH = 11,
  ProgBlurV = 12,
  ProgDashed = 13,
  ProgInstanced = 14,
  ProgStipple = 15,
  ProgHatch = 16,
  ProgDisc = 17,
};

// True: fragment stages encode their result with 1/2.2 themselves; false: the
// context enables the framebuffer's sRGB conversion and they write linear
// colour (settings key "NoSRGBFramebuffer" of "General"). Read when the
// programs are built.
extern bool ShaderGammaCorrection;

// Source texts (CR LF line ends), filled by AssignShaderSources.
extern std::array<std::string, ShaderSourceCount> ShaderSources;
extern std::array<TShaderProgramEntry, ShaderProgramCount> ShaderProgramTable;

// Sets the fixed source indices of the table and every handle to 0.
void InitShaderProgramTable();
// Fills ShaderSources, reading ShaderGammaCorrection.
void AssignShaderSources();
// The vertex stage of instanced spheres for the flat (false) or picking (true) fragment
// stage: placed like ProgInstanced's, unlit.
std::string InstancedUnlitVertexSource(bool picking);
// Compiles and links the programs in index order with the current context.
// Returns the collected error texts, empty when every program was built. Once
// an error occurred no later program is linked (its shaders are still compiled).
std::string BuildShaderPrograms();
// Deletes every program whose handle is not 0 and sets the handle to 0, and the
// fixed mesh programs.
void DeleteShaderPrograms();
// The mesh program with these switches fixed, built at its first use with the current
// context from the sources of the last build; ProgMesh's handle when it cannot be built,
// except with sharedVertices, which ProgMesh cannot draw: then 0.
uint32_t MeshProgramFor(const TMeshShaderSwitches& switches);
// The shadow-depth program, or for a mesh whose clip box cuts nothing the same program
// without the clip test (built at its first use like the fixed mesh programs; the
// table's when it cannot be built).
uint32_t ShadowDepthProgramFor(bool clipBox);
// A program of a drawing outside the table, built at its first use with the current
// context from these GLSL 3.30 texts and kept under key until the programs are deleted or
// built again; 0 when it cannot be built.
uint32_t CustomProgramFor(const std::string& key, const std::string& vertexSource,
                          const std::string& fragmentSource);
