/*
 * Builds shader and program objects from GLSL source and gathers a description of the driver.
 * Shaders from GLCompileShader go on to GLLinkProgram, which takes them over; both functions clear
 * errorText first and fetch the log through ReadLog when a step fails. GetOpenGLInfoText joins
 * driver strings, profile bits and the pixel format of the device context into one record, and
 * copies MultisampleNote as it stands at that moment, so the note has to be set before.
 */
#include "render/gl_shader_build.h"

#include <cmath>
#include <vector>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "render/gl_entry_points.h"

std::string MultisampleNote;

namespace {

const ResourceString SGLGeneral{"gl_shader_build.SGLGeneral",
                                "OpenGL version: %s. Renderer: %s. Vendor: %s. Core: %s."};
const ResourceString SGLDetails{
    "gl_shader_build.SGLDetails",
    "%s, Colour Bits: %d, Alpha Bits: %d, Depth Bits: %d, Accum Bits: %d, Stencil Bits: %d."};
const ResourceString SGLSpecial{"gl_shader_build.SGLSpecial", "%s"};
const ResourceString SRGBAPixelType{"gl_shader_build.SRGBAPixelType", "RGBA pixel type"};
const ResourceString SColourIndexPixelType{"gl_shader_build.SColourIndexPixelType",
                                           "Colour-index pixel type"};

// GL reports a length that includes the closing null, while written leaves it out, so the returned
// string ends before the null. A length of 0 means there is no log.
std::string ReadLog(uint32_t object, bool program)
{
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  std::vector<char> log(length + 1, '\0');
  GLsizei written = 0;
  if (program)
    glGetProgramInfoLog(object, length, &written, log.data());
  else
    glGetShaderInfoLog(object, length, &written, log.data());
  return std::string(log.data(), std::max<GLsizei>(0, written));
}

std::string GLText(GLenum name)
{
  // glGetString may return null, for instance without a context, and a std::string must not be
  // built from null.
  const GLubyte* text = glGetString ? glGetString(name) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

uint32_t GLCompileShader(const std::string& source, uint32_t shaderType, std::string& errorText)
{
  errorText.clear();
  const GLuint shader = glCreateShader(shaderType);
  const GLchar* text = source.c_str();
  // With the length passed explicitly GL does not search for a terminator.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint status = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status != 0) return shader;
  // The log belongs to the shader object, so it has to be read before the deletion.
  const std::string log = ReadLog(shader, false);
  glDeleteShader(shader);
  errorText = log + "\r\nShader Compile error";
  return 0;
}

uint32_t GLLinkProgram(uint32_t vertexShader, uint32_t fragmentShader, std::string& errorText)
{
  errorText.clear();
  const GLuint program = glCreateProgram();
  for (const uint32_t shader : {vertexShader, fragmentShader})
    if (shader > 0) {
      glAttachShader(program, shader);
      // Deleting an attached shader only marks it; GL frees it once the program goes. The caller
      // must not use the shader names afterwards, even when linking fails.
      glDeleteShader(shader);
    }
  glLinkProgram(program);
  GLint status = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status != 0) return program;
  const std::string log = ReadLog(program, true);
  glDeleteProgram(program);
  errorText = log + "\r\nProgram link error";
  return 0;
}

void GetOpenGLInfoText(HDC dc, OpenGLPropertiesRec& props, bool& insufficient)
{
  props.version = GLText(GL_VERSION);
  const std::string renderer = GLText(GL_RENDERER);
  const std::string vendor = GLText(GL_VENDOR);
  double number = 0.0;
  // Three characters cover major and minor: "4.6.0" gives 4.6, then 460, with the rounding
  // removing binary error from the product. Text that is no number gives 0, which also skips the
  // profile query.
  if (!TryStrToFloat(props.version.substr(0, 3), number)) number = 0.0;
  props.numVersion = static_cast<float>(std::nearbyint(number * 100.0));
  bool coreBit = false, compatibilityBit = false;
  // The profile mask exists from OpenGL 3.2 on; bit 1 stands for core and bit 2 for compatibility.
  if (props.numVersion >= 320 && glGetIntegerv) {
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    coreBit = (mask & 1) != 0;
    compatibilityBit = (mask & 2) != 0;
  }
  TGLPixelFormatInfo format;
  // After a failed query the default values are used, not whatever the call may have written.
  if (!GLPlatform().DescribePixelFormat(dc, format)) format = TGLPixelFormatInfo{};
  insufficient = format.colorBits < 24 || format.depthBits < 8 || format.stencilBits < 1;
  const bool core = coreBit || !compatibilityBit;
  props.general =
      Format(SGLGeneral.str(), {props.version, renderer, vendor, core ? "True" : "False"});
  props.details =
      Format(SGLDetails.str(),
             {format.rgba ? SRGBAPixelType.str() : SColourIndexPixelType.str(), format.colorBits,
              format.alphaBits, format.depthBits, format.accumBits, format.stencilBits});
  props.special = Format(SGLSpecial.str(), {MultisampleNote});
}
