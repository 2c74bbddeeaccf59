#pragma once
// Compiling and linking GLSL programs, and the description of the OpenGL
// implementation. All need an active rendering context.

#include <cstdint>
#include <string>

#include "platform/gl/gl_platform.h"

// Compiles source as a shader of shaderType (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER).
// Returns the shader name; on failure 0, the shader deleted and errorText = the
// driver's log + "\r\n" + "Shader Compile error". errorText is empty on success.
uint32_t GLCompileShader(const std::string& source, uint32_t shaderType, std::string& errorText);
// Links the shaders whose names are > 0 (each deleted right after it is
// attached). Returns the program; on failure 0, the program deleted and
// errorText = the log + "\r\n" + "Program link error".
uint32_t GLLinkProgram(uint32_t vertexShader, uint32_t fragmentShader, std::string& errorText);

struct OpenGLPropertiesRec {
  std::string general;  // version, renderer, vendor, core
  std::string details;  // pixel type and bit counts
  std::string special;  // the multisampling note
  float numVersion = 0.0f;  // version times 100 (3.3 gives 330)
  std::string version;  // as the driver reports it
};

// The multisampling note kept by the 3D set-up.
extern std::string MultisampleNote;

// Describes the implementation and the surface's pixel format; insufficient is
// set when the format has fewer than 24 colour, 8 depth or 1 stencil bits.
void GetOpenGLInfoText(HDC dc, OpenGLPropertiesRec& props, bool& insufficient);
