/*
 * Wraps the OpenGL state of one draw: a primitive creates a frame, sets uniforms, uploads buffers,
 * describes attributes and draws while the frame lives. Order matters, because the attribute
 * methods use the buffer that Upload left bound, and the uniform setters read the matrix stacks
 * and light globals at the moment of the call. What the frame creates or enables is recorded in
 * lists that the destructor undoes.
 */
#include "render/primitives/draw_frame.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "math/geometry/matrix_ops.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

TMatrix4f CurrentMVP()
{
  return MatrixMultiply4x4S(ModelViewStack->GetMatrixf(), ProjectionStack->GetMatrixf());
}

// An index outside the table throws from at() before any OpenGL state has changed.
TPrimitiveFrame::TPrimitiveFrame(int32_t program, TExit exit)
    : TPrimitiveFrame(TName(ShaderProgramTable.at(size_t(program)).handle), exit)
{}

TPrimitiveFrame::TPrimitiveFrame(TName program, TExit exit)
    : exit_(exit), exceptions_(std::uncaught_exceptions())
{
  // Read before glUseProgram replaces it, so that the destructor can put it back.
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  previous_ = GLuint(previous);
  program_ = GLuint(program);
  glUseProgram(program_);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
}

TPrimitiveFrame::~TPrimitiveFrame()
{
  // Divisors and enabled flags belong to the vertex array object, so they are reset while it is
  // still bound.
  for (GLuint location : divisors_) glVertexAttribDivisor(location, 0);
  for (GLuint location : enabled_) glDisableVertexAttribArray(location);
  if (!buffers_.empty()) glDeleteBuffers(GLsizei(buffers_.size()), buffers_.data());
  if (cullOff_) glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao_);
  // Comparing with the count at construction detects only failures during this frame. A frame
  // created while another exception unwinds starts at 1 and, ending normally, still sees 1.
  const bool failed = std::uncaught_exceptions() > exceptions_;
  glUseProgram(failed || exit_ == RestoreProgram ? previous_ : 0);
}

void TPrimitiveFrame::SetColor(const char* name, const vector4& color) const
{
  // The location comes from program_ but the value goes to the current program, so no other
  // program may be made current in between. A name the program lacks gives location -1, which
  // OpenGL ignores.
  glUniform4fv(Uniform(name), 1, color.data());
}

void TPrimitiveFrame::SetMVP() const
{
  const TMatrix4f mvp = CurrentMVP();
  glUniformMatrix4fv(Uniform("sdrModelViewProjectionMatrix"), 1, GL_FALSE, mvp.data());
}

void TPrimitiveFrame::SetShading() const
{
  if (!DrawPass.PickingPass && DrawPass.ShadingMode == 0)
    SetLighting();
  else
    SetMVP();
}

void TPrimitiveFrame::SetLighting() const
{
  const TMatrix4f modelView = ModelViewStack->GetMatrixf();
  // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
  // halves the normal's x part.
  const TMatrix4f normal = MatrixTranspose4x4S(MatrixInverse4x4S(modelView));
  glUniformMatrix4fv(Uniform("sdrModelViewMatrix"), 1, GL_FALSE, modelView.data());
  glUniformMatrix4fv(Uniform("sdrNormalMatrix"), 1, GL_FALSE, normal.data());
  SetMVP();
  glUniform1f(Uniform("shininessFactor"), SpecularLight ? 250.0f : 0.0f);
  glUniform1f(Uniform("skylightIntensity"), LightSettings.skylightIntensity * 0.01f);
  glUniform1f(Uniform("groundIntensity"), LightSettings.groundlightIntensity * 0.01f);
  // Percent becomes a fraction, 90 giving 0.9. Key light comes first and fill light second, the
  // same order as in the positions below.
  const float intensity[2] = {LightSettings.lightIntensity * 0.01f,
                              LightSettings.fillLightIntensity * 0.01f};
  glUniform1fv(Uniform("lightIntensity"), 2, intensity);
  const TMatrix4d camera = CameraStack->GetMatrix();
  // Lights are transformed by the camera matrix alone, so an object's own model-view transform
  // does not move them.
  const TVector4f key = MatrixTransformVector4S(KeyLightVector, camera);
  const TVector4f fill = MatrixTransformVector4S(FillLightVector, camera);
  const float positions[6] = {key[0], key[1], key[2], fill[0], fill[1], fill[2]};
  glUniform3fv(Uniform("lightPosition"), 2, positions);
}

GLuint TPrimitiveFrame::Upload(const void* data, size_t bytes, GLenum target)
{
  // Checked before a buffer name is generated, so a refused upload leaves nothing to release.
  if (bytes > size_t(std::numeric_limits<int32_t>::max()))
    throw std::out_of_range("vertex data of " + std::to_string(bytes) + " bytes exceeds 32 bits");
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  buffers_.push_back(buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
  return buffer;
}

bool TPrimitiveFrame::Attribute(const char* name, GLint size, GLenum type, bool normalized,
                                GLsizei stride, size_t offset, bool required)
{
  // Program 0 has no attributes to query, so it counts as lacking the name.
  const GLint location = program_ == 0 ? -1 : glGetAttribLocation(program_, name);
  if (location < 0) {
    if (required) throw std::out_of_range(std::string("shader attribute \"") + name + "\" missing");
    return false;
  }
  glEnableVertexAttribArray(GLuint(location));
  enabled_.push_back(GLuint(location));
  // OpenGL stores the currently bound array buffer with the pointer, so a later Upload does not
  // redirect this attribute. The offset is in bytes within that buffer.
  glVertexAttribPointer(GLuint(location), size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  return true;
}

void TPrimitiveFrame::AttributeAt(GLuint location, GLint size, GLsizei stride, size_t offset,
                                  GLuint divisor)
{
  glEnableVertexAttribArray(location);
  enabled_.push_back(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  // A divisor of 1 advances the attribute once per instance; 0 is the per-vertex default and needs
  // no reset.
  if (divisor != 0) {
    glVertexAttribDivisor(location, divisor);
    divisors_.push_back(location);
  }
}

TModelViewPush::TModelViewPush()
{
  ModelViewStack->PushMatrix();
}
TModelViewPush::~TModelViewPush()
{
  ModelViewStack->PopMatrix();
}
