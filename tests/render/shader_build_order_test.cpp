// The build order of the program table with a scripted driver in which every
// compile of one source fails.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "render/gl_entry_points.h"
#include "render/shader_programs.h"

namespace {

// Text last given to each shader name, so that GetShaderiv can decide the compile status from the
// source itself.
std::map<GLuint, std::string> Sources;
std::string FailingSource;
// Shaders and programs draw from this one counter; it is incremented before use, so the first name
// is 1 and 0, GL's failure value, is not handed out.
GLuint NextName = 0;
int ProgramDeletes = 0;
int Links = 0;

GLuint APIENTRY CreateShader(GLenum)
{
  return ++NextName;
}
void APIENTRY ShaderSource(GLuint shader, GLsizei, const GLchar* const* text, const GLint* length)
{
  // Only the first string is kept, and its length is read from the array, so callers have to pass
  // explicit lengths.
  Sources[shader] = std::string(text[0], size_t(length[0]));
}
void APIENTRY Nothing1(GLuint) {}
void APIENTRY Nothing2(GLuint, GLuint) {}
void APIENTRY GetShaderiv(GLuint shader, GLenum name, GLint* value)
{
  // Comparing texts rather than names makes each shader built from the failing source fail,
  // however many entries share it.
  if (name == GL_COMPILE_STATUS) *value = Sources[shader] == FailingSource ? 0 : 1;
  // GL counts the terminator in the log length: four characters of "oops" plus one.
  if (name == GL_INFO_LOG_LENGTH) *value = 5;
}
void APIENTRY GetShaderInfoLog(GLuint, GLsizei, GLsizei* written, GLchar* log)
{
  std::copy_n("oops", 4, log);
  *written = 4;
}
GLuint APIENTRY CreateProgram()
{
  return ++NextName;
}
void APIENTRY LinkProgram(GLuint)
{
  ++Links;
}
void APIENTRY GetProgramiv(GLuint, GLenum, GLint* value)
{
  *value = 1;
}
void APIENTRY DeleteProgram(GLuint)
{
  ++ProgramDeletes;
}

class ShaderBuildOrder : public ::testing::Test {
protected:
  void SetUp() override
  {
    glCreateShader = CreateShader;
    glShaderSource = ShaderSource;
    glCompileShader = Nothing1;
    glGetShaderiv = GetShaderiv;
    glGetShaderInfoLog = GetShaderInfoLog;
    glDeleteShader = Nothing1;
    glCreateProgram = CreateProgram;
    glAttachShader = Nothing2;
    glLinkProgram = LinkProgram;
    glGetProgramiv = GetProgramiv;
    glDeleteProgram = DeleteProgram;
    InitShaderProgramTable();
    // Reset last, so the counts cover only what the test body triggers.
    ProgramDeletes = Links = 0;
  }
  void TearDown() override { GLClearEntryPoints(); }
};

// Source 3 serves entries 1, 3 and 8: entry 0 keeps its program, nothing from
// entry 1 on is linked, and each compile of source 3 adds its text.
TEST_F(ShaderBuildOrder, FirstFailureStopsLinkingAndEveryFailingCompileIsListed)
{
  AssignShaderSources();
  FailingSource = ShaderSources[3];
  const std::string errors = BuildShaderPrograms();
  const std::string one = "oops\r\nShader Compile error";
  EXPECT_EQ(errors, one + one + one);
  EXPECT_NE(ShaderProgramTable[0].handle, 0u);
  for (int i = 1; i < ShaderProgramCount; ++i) EXPECT_EQ(ShaderProgramTable[i].handle, 0u) << i;
  EXPECT_EQ(Links, 1);
  DeleteShaderPrograms();
  EXPECT_EQ(ProgramDeletes, 1);
  // The handles were given up by the first call, so a repeat must leave the count at 1.
  DeleteShaderPrograms();
  EXPECT_EQ(ProgramDeletes, 1);
}

}  // namespace
