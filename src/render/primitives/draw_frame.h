#pragma once
// The per-call frame shared by the shader primitives: one program made
// current, one vertex array object, buffers and attributes of the call, all
// released when the frame ends. On the normal path the frame leaves the
// program the primitive's contract asks for (the one it found, or none); when
// the primitive fails it always puts back the program it found. Missing
// required attributes and oversized uploads raise std::out_of_range.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "render/gl_entry_points.h"

class TPrimitiveFrame {
public:
  enum TExit { RestoreProgram, NoProgram };
  // A program of the table by index, or by its OpenGL name.
  enum class TName : GLuint {};
  TPrimitiveFrame(int32_t program, TExit exit);
  TPrimitiveFrame(TName program, TExit exit);
  ~TPrimitiveFrame();
  TPrimitiveFrame(const TPrimitiveFrame&) = delete;
  TPrimitiveFrame& operator=(const TPrimitiveFrame&) = delete;

  GLuint Program() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void SetColor(const char* name, const vector4& color) const;
  // "sdrModelViewProjectionMatrix" = model-view x projection.
  void SetMVP() const;
  // The matrices and lights of the lit programs.
  void SetLighting() const;
  // SetLighting for lit shading outside the picking pass, else SetMVP only.
  void SetShading() const;
  // Uploads data into a new array buffer of the frame and leaves it bound.
  GLuint Upload(const void* data, size_t bytes, GLenum target = GL_ARRAY_BUFFER);
  // Points the named attribute at the bound array buffer; false when the
  // program lacks it (an error when required).
  bool Attribute(const char* name, GLint size, GLenum type, bool normalized, GLsizei stride,
                 size_t offset, bool required);
  // Enables an attribute at a fixed location on the bound array buffer.
  void AttributeAt(GLuint location, GLint size, GLsizei stride, size_t offset, GLuint divisor);
  // Face culling is switched off when the frame ends.
  void CullOffAtEnd() { cullOff_ = true; }

private:
  GLuint previous_ = 0, program_ = 0, vao_ = 0;
  TExit exit_;
  int exceptions_ = 0;
  bool cullOff_ = false;
  std::vector<GLuint> buffers_;
  std::vector<GLuint> enabled_;
  std::vector<GLuint> divisors_;
};

// Model-view x projection of the global stacks, as Singles.
TMatrix4f CurrentMVP();

// Pushes the model-view stack and pops it when it ends, also on failure.
class TModelViewPush {
public:
  TModelViewPush();
  ~TModelViewPush();
  TModelViewPush(const TModelViewPush&) = delete;
  TModelViewPush& operator=(const TModelViewPush&) = delete;
};

// A texture name of the current context, deleted when the guard ends, also on failure.
class TTextureGuard {
public:
  TTextureGuard() { glGenTextures(1, &id_); }
  ~TTextureGuard() { glDeleteTextures(1, &id_); }
  TTextureGuard(const TTextureGuard&) = delete;
  TTextureGuard& operator=(const TTextureGuard&) = delete;
  GLuint Id() const { return id_; }

private:
  GLuint id_ = 0;
};
