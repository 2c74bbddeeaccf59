#include "render/gl_draw_helpers.h"

#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/recorder/vdraw_canvas.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "render/shader_programs.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Binds a program, a vertex array object and buffers for one draw call and
// releases them all on destruction.
class TDrawFrame {
public:
  explicit TDrawFrame(int32_t program) {
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    previous_ = GLuint(previous);
    program_ = ShaderProgramTable[program].handle;
    glUseProgram(program_);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    const TMatrix4d mvp = MatrixMultiply4x4D(ModelViewStack->GetMatrix(), ProjectionStack->GetMatrix());
    const TMatrix4f mvpf = MatrixToSingle4x4D(mvp);
    glUniformMatrix4fv(glGetUniformLocation(program_, "sdrModelViewProjectionMatrix"), 1, GL_FALSE, mvpf.data());
  }
  ~TDrawFrame() {
    for (GLint a : enabled_) glDisableVertexAttribArray(GLuint(a));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!buffers_.empty()) glDeleteBuffers(GLsizei(buffers_.size()), buffers_.data());
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao_);
    glUseProgram(previous_);
  }
  TDrawFrame(const TDrawFrame&) = delete;
  TDrawFrame& operator=(const TDrawFrame&) = delete;

  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  // Uploads data and points the named attribute at it (skipped when the program lacks it).
  void Attribute(const char* name, const void* data, size_t bytes, GLint size, GLenum type, bool normalized,
                 GLsizei stride, size_t offset, bool required) {
    const GLint location = glGetAttribLocation(program_, name);
    if (location < 0) {
      if (required) throw std::out_of_range(std::string("attribute missing: ") + name);
      return;
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    buffers_.push_back(buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(GLuint(location));
    enabled_.push_back(location);
    glVertexAttribPointer(GLuint(location), size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  }

private:
  GLuint previous_ = 0, program_ = 0, vao_ = 0;
  std::vector<GLuint> buffers_;
  std::vector<GLint> enabled_;
};

}  // namespace

void DrawVertices(uint32_t mode, const TV3Array& vertices, int32_t first, int32_t count) {
  if (vertices.empty()) return;
  if (count < 0) count = int32_t(vertices.size());
  TDrawFrame frame(PickingPass ? ProgPick : ProgFlat);
  glUniform4fv(frame.Uniform("vertexColor"), 1, CurrentColor.data());
  frame.Attribute("vertexPos", vertices.data(), vertices.size() * sizeof(vector3), 3, GL_FLOAT, false, 0, 0, true);
  glDrawArrays(mode, first, count);
}

void DrawColoredVertices(uint32_t mode, const TV3Array& vertices, const TV4ByteArray& colors) {
  if (vertices.empty() || colors.empty()) return;
  TDrawFrame frame(PickingPass ? ProgPick : ProgVertexColor);
  glUniform4fv(frame.Uniform("vertexColor"), 1, CurrentColor.data());
  frame.Attribute("vertexPos", vertices.data(), vertices.size() * sizeof(vector3), 3, GL_FLOAT, false, 0, 0, true);
  if (!PickingPass)
    frame.Attribute("vertexColor", colors.data(), colors.size() * sizeof(v4Byte), 4, GL_UNSIGNED_BYTE, true, 0, 0,
                    false);
  glDrawArrays(mode, 0, GLsizei(vertices.size()));
}

void DrawTexturedQuad(uint32_t mode, const TV3Array& vertices, int32_t xpixels, int32_t squares) {
  if (vertices.size() < 2) return;
  TDrawFrame frame(PickingPass ? ProgPick : ProgTexture);
  glUniform1i(frame.Uniform("myTexture"), 0);
  glUniform1i(frame.Uniform("squares"), squares);
  glUniform1i(frame.Uniform("xpixels"), xpixels);
  glUniform4fv(frame.Uniform("vertexColor"), 1, CurrentColor.data());
  const size_t bytes = vertices.size() * sizeof(vector3);
  frame.Attribute("vertexPos", vertices.data(), bytes, 3, GL_FLOAT, false, 24, 0, true);
  frame.Attribute("texCoord", vertices.data(), bytes, 3, GL_FLOAT, false, 24, 12, false);
  glDrawArrays(mode, 0, GLsizei(vertices.size() / 2));
}

void DrawSDFQuads(uint32_t mode, const TV4Array& vertices, const TVector4f& fillColor, const TVector4f& borderColor,
                  float borderWidth) {
  if (vertices.empty()) return;
  TDrawFrame frame(ProgText);
  glUniform1i(frame.Uniform("myTexture"), 0);
  glUniform4fv(frame.Uniform("vertexColor"), 1, fillColor.data());
  glUniform4fv(frame.Uniform("borderColor"), 1, borderColor.data());
  glUniform1f(frame.Uniform("borderWidth"), borderWidth);
  glUniform1f(frame.Uniform("threshold"), 0.0f);
  frame.Attribute("vertexPos", vertices.data(), vertices.size() * sizeof(vector4), 4, GL_FLOAT, false, 0, 0, true);
  glDrawArrays(mode, 0, GLsizei(vertices.size()));
}

void DrawArrowLine3D(float x1, float y1, float z1, float x2, float y2, float z2, float headSize, const vector3& eye,
                     bool centredHead) {
  const vector3 p2{x2, y2, z2};
  const vector3 d{x2 - x1, y2 - y1, z2 - z1};
  if (VectorLength3S(d) == 0.0f) return;
  DrawVertices(GL_LINES, {{x1, y1, z1}, p2});
  if (headSize == 0.0f) return;
  const vector3 u = VectorNormalize3S(d);
  const vector3 s = VectorNormalize3S(VectorCross3S(u, eye));
  const double h = headSize;
  auto at = [&](double along, double side) {
    return vector3{float(p2[0] + along * h * u[0] + side * h * s[0]), float(p2[1] + along * h * u[1] + side * h * s[1]),
                   float(p2[2] + along * h * u[2] + side * h * s[2])};
  };
  const TV3Array head = centredHead ? TV3Array{at(-0.3, -0.4), at(0.7, 0), at(0, 0), at(-0.3, 0.4)}
                                    : TV3Array{at(-1, -0.4), at(0, 0), at(-0.7, 0), at(-1, 0.4)};
  DrawVertices(GL_TRIANGLE_STRIP, head);
}

void DrawWireBox(float cx, float cy, float cz, float hx, float hy, float hz) {
  auto corner = [&](int sx, int sy, int sz) {
    return vector3{float(double(cx) + sx * double(hx)), float(double(cy) + sy * double(hy)),
                   float(double(cz) + sz * double(hz))};
  };
  if (vdRecording && vdCanvas) {
    vdCanvas->BeginLineStrip();
    for (const auto& c : {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1),
                          corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1),
                          corner(-1, -1, 1)})
      vdCanvas->Vertex(c[0], c[1], c[2]);
    vdCanvas->EndDraw();
    vdCanvas->BeginLines();
    for (const auto& c : {corner(1, -1, -1), corner(1, -1, 1), corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, -1),
                          corner(1, 1, 1)})
      vdCanvas->Vertex(c[0], c[1], c[2]);
    vdCanvas->EndDraw();
  }
  const int ring[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  TV3Array edges;
  for (int sz : {-1, 1})
    for (int i = 0; i < 4; ++i) {
      edges.push_back(corner(ring[i][0], ring[i][1], sz));
      edges.push_back(corner(ring[(i + 1) % 4][0], ring[(i + 1) % 4][1], sz));
    }
  for (const auto& r : ring) {
    edges.push_back(corner(r[0], r[1], -1));
    edges.push_back(corner(r[0], r[1], 1));
  }
  TDrawFrame frame(ProgFlat);
  glUniform4fv(frame.Uniform("vertexColor"), 1, CurrentColor.data());
  frame.Attribute("vertexPos", edges.data(), edges.size() * sizeof(vector3), 3, GL_FLOAT, false, 0, 0, true);
  glDrawArrays(GL_LINES, 0, GLsizei(edges.size()));
  glDisable(GL_CULL_FACE);
}
