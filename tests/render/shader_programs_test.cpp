/*
 * Checks the shader texts and the programs built from them: the tests on the GLTest fixture go
 * through a live OpenGL context, and the two plain ones work on the texts alone. The source text
 * depends on the global ShaderGammaCorrection, so a test sets it before it calls
 * AssignShaderSources or BuildShaderPrograms and puts it back to true at its end. Build, compile
 * and link failures come back as text beside a zero handle, which is why the tests look at both.
 */
#include "render/shader_programs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "entry_point_counts.h"
#include "gl_test_context.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_shader_build.h"
#include "support/temp_folder.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

using ShaderPrograms = GLTest;

TEST_F(ShaderPrograms, ContextIsCoreProfileWithCompatibilityCallsLeftEmpty)
{
  GLint major = 0, minor = 0, profile = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  // Folds the version into one number: 3.2 gives 32 and fails, 3.3 gives 33 and 4.0 gives 40.
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
  EXPECT_NE(glCreateShader, nullptr);
  EXPECT_NE(glDrawArraysInstanced, nullptr);
  // The core profile has no immediate mode or matrix stack, so these pointers stay null and a call
  // through one would crash.
  EXPECT_EQ(glBegin, nullptr);
  EXPECT_EQ(glPushMatrix, nullptr);
  EXPECT_EQ(wglCreateContextAttribsARB, nullptr);
  EXPECT_EQ(ResolvedCoreEntryPoints(), GLCoreEntryPointCount - 23);
}

TEST_F(ShaderPrograms, AllProgramsBuildInBothGammaModesAndDeleteOnce)
{
  for (bool gamma : {true, false}) {
    ShaderGammaCorrection = gamma;
    const std::string errors = BuildShaderPrograms();
    EXPECT_EQ(errors, "") << "gamma " << gamma;
    for (int i = 0; i < ShaderProgramCount; ++i) EXPECT_NE(ShaderProgramTable[i].handle, 0u) << i;
    DeleteShaderPrograms();
    for (const auto& entry : ShaderProgramTable) EXPECT_EQ(entry.handle, 0u);
    // glGetError also reports an error left over from the build above, not just one from the
    // delete.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The handles are zero by now. Deleting the old program names again would raise
    // GL_INVALID_VALUE, which the next check would catch.
    DeleteShaderPrograms();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  ShaderGammaCorrection = true;
}

TEST_F(ShaderPrograms, CompileErrorCarriesTheDriverLog)
{
  // Needed for ShaderSources[2] below; the broken shader is a literal and does not use the table.
  AssignShaderSources();
  std::string text;
  EXPECT_EQ(GLCompileShader("#version 330\nvoid main() { nonsense; }\n", GL_FRAGMENT_SHADER, text),
            0u);
  EXPECT_THAT(text, EndsWith("\r\nShader Compile error"));
  // Longer than the fixed ending alone, so the driver's own log has to stand before it.
  EXPECT_GT(text.size(), std::string("\r\nShader Compile error").size());
  EXPECT_NE(GLCompileShader(ShaderSources[2], GL_VERTEX_SHADER, text), 0u);
  // The string still held the failure message before the second call, so a successful compile has
  // to clear it.
  EXPECT_EQ(text, "");
}

TEST_F(ShaderPrograms, LinkErrorReportsAndDeletesTheProgram)
{
  std::string text;
  const uint32_t vertex = GLCompileShader(
      "#version 330\nout vec4 a;\nvoid main() { a = vec4(1.0); gl_Position = vec4(0.0); }\n",
      GL_VERTEX_SHADER, text);
  // A shader without main compiles, because the entry point is only looked for at link time. Both
  // handles are therefore valid and the failure can come from the link alone.
  const uint32_t fragment = GLCompileShader(
      "#version 330\nout vec4 c;\nvoid helper() { c = vec4(1.0); }\n", GL_FRAGMENT_SHADER, text);
  ASSERT_NE(vertex, 0u);
  ASSERT_NE(fragment, 0u);
  EXPECT_EQ(GLLinkProgram(vertex, fragment, text), 0u);
  EXPECT_THAT(text, EndsWith("\r\nProgram link error"));
}

TEST_F(ShaderPrograms, InfoTextDescribesTheContextAndSurface)
{
  OpenGLPropertiesRec props;
  // Starts as true so that the call has to write false itself.
  bool insufficient = true;
  MultisampleNote = "no multisampling";
  GetOpenGLInfoText(dc, props, insufficient);
  EXPECT_FALSE(insufficient);
  // The version is held times 100, so 3.3 reads as 330.
  EXPECT_GE(props.numVersion, 330.0f);
  EXPECT_THAT(props.general, HasSubstr("Core: True."));
  EXPECT_THAT(props.general, HasSubstr("OpenGL version: " + props.version + ". Renderer: "));
  EXPECT_EQ(props.details,
            "RGBA pixel type, Colour Bits: 24, Alpha Bits: 8, Depth Bits: 24, Accum Bits: 0, "
            "Stencil Bits: 8.");
  EXPECT_EQ(props.special, "no multisampling");
  MultisampleNote.clear();
}

TEST(ShaderSources, VersionLinesAndOutputDeclarations)
{
  for (bool gamma : {true, false}) {
    ShaderGammaCorrection = gamma;
    AssignShaderSources();
    for (int i = 0; i < ShaderSourceCount; ++i) {
      const std::string& s = ShaderSources[i];
      const bool core = i == 0 || i == 13 || i == 21;
      // Searching backwards from position 0 can only match at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(s.rfind(core ? "#version 330 core\r\n" : "#version 330\r\n", 0), 0u) << i;
      for (size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 1))
        ASSERT_EQ(s[at - 1], '\r') << "source " << i << " at " << at;
    }
    EXPECT_EQ(ShaderSources[7], ShaderSources[18]);
    // The line break in front ties the declaration to the start of a line, so one with a layout
    // qualifier before it does not match.
    EXPECT_NE(ShaderSources[26].find("\r\nout vec4 outColor;"), std::string::npos);
    for (int i : {1, 3, 5, 10, 20, 23, 24})
      EXPECT_NE(ShaderSources[i].find("layout(location=0) out vec4 outColor;"), std::string::npos)
          << i;
    // Works both ways: the gamma line has to be there when the mode is on and missing when it is
    // off.
    EXPECT_EQ(ShaderSources[3].find("pow(vColor.rgb, vec3(1.0 / 2.2))") != std::string::npos,
              gamma);
  }
  ShaderGammaCorrection = true;
}

// The sources are also valid for the reference GLSL front end.
TEST(ShaderSources, PassTheReferenceValidator)
{
  // The source indices are read from the table below without building any program, so the table is
  // set up here.
  InitShaderProgramTable();
  const TempFolder temp;
  const std::filesystem::path& folder = temp.Path();
  for (bool gamma : {true, false}) {
    ShaderGammaCorrection = gamma;
    AssignShaderSources();
    std::string command = "glslangValidator";
    for (int i = 0; i < ShaderProgramCount; ++i) {
      const auto& entry = ShaderProgramTable[i];
      for (const auto& [index, ext] :
           {std::pair{entry.vertexSource, ".vert"}, std::pair{entry.fragmentSource, ".frag"}}) {
        const auto file = folder / ("Shader" + std::to_string(i) + ext);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the validator runs. Binary mode keeps the \r\n line ends as they are.
        std::ofstream(file, std::ios::binary) << ShaderSources[index];
        command += " " + file.string();
      }
    }
    const auto log = folder / "log.txt";
    const int status = std::system((command + " > " + log.string() + " 2>&1").c_str());
    std::ifstream in(log);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string output((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << "gamma " << gamma << "\n" << output;
  }
  ShaderGammaCorrection = true;
}

}  // namespace
