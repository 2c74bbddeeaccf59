/*
 * Draws the fixed scenery around the model and runs a texture filter pass. The printer box and its
 * grid are computed in millimetres and multiplied by SceneUnitsPerMM at the end, whereas the plane
 * square and the orientation house use their coordinates as given. Drawing functions first set the
 * colour, and where needed the picking identifier, in shared state, then call a primitive that
 * uses it. The blur pass works differently: it redirects drawing into a temporary frame buffer and
 * relies on destructors to put the previous state back.
 */
#include "render/primitives/scene_furniture.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "framework/program/services.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/orientation_house.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"

namespace {

// The label font is sized for the scene's texts; the indicator's letters are sized to its
// box, 20 units across with arrows 7 long.
constexpr float kAxisLetterHeight = 3.0f;

// Gives a font another text height for the scope's lifetime.
class TTextHeightScope {
public:
  // The old height is kept before the constructor body overwrites it. The font is shared, so
  // without the restore in the destructor other labels would come out at the letter height too.
  TTextHeightScope(TOpenGLFont3D& font, float height) : font_(font), kept_(font.scl)
  {
    font_.scl = height;
  }
  ~TTextHeightScope() { font_.scl = kept_; }
  TTextHeightScope(const TTextHeightScope&) = delete;
  TTextHeightScope& operator=(const TTextHeightScope&) = delete;

private:
  TOpenGLFont3D& font_;
  const float kept_;
};

void PrintAxisLabel(const std::string& text, float x, float y, float z, uint32_t textColor)
{
  // Without a label font the arrows simply stay unlabelled.
  if (!LabelFont3D) return;
  TOpenGLFontPrintPos pos;
  pos.x = x;
  pos.y = y;
  pos.z = z;
  pos.align = 1;
  pos.xoff = pos.yoff = pos.zoff = 0;
  pos.vertAlign = true;
  pos.textColor = textColor;
  pos.noZoom = false;
  pos.lineToPoint = false;
  pos.textRect = false;
  pos.depthAlways = false;
  // This object must live until Print has run, since the destructor puts the previous height back.
  const TTextHeightScope letters(*LabelFont3D, kAxisLetterHeight);
  LabelFont3D->Print(text, pos);
}

// Frame-buffer calls: the core names, or the extension ones where only those exist.
template <class F>
F ResolveFurnitureCall(F extension, const char* coreName)
{
  // The extension pointer wins when it is loaded; the lookup by core name is only the fallback,
  // and the caller tests the result for null.
  if (extension) return extension;
  return reinterpret_cast<F>(GLGetProcAddress(coreName));
}

}  // namespace

TV3Array PrinterBoxGridVertices()
{
  const vectord3& s = PrinterBoxSettings.size;
  const vectord3& o = PrinterBoxSettings.origin;
  const double k = SceneUnitsPerMM;
  const float hx = float(s[0] / 2), hy = float(s[1] / 2);
  // Lines are laid out from the middle outwards, 2 * nx + 1 of them in x. A width of 200 gives nx
  // = 10 and lines from 0 to 200; a width of 250 gives nx = 12 and lines from 5 to 245, leaving 5
  // mm at either edge.
  const int32_t nx = int32_t(std::floor(hx / 10)), ny = int32_t(std::floor(hy / 10));
  auto point = [&](double x, double y) {
    // The origin is the box's low corner, added in millimetres before the conversion to scene
    // units.
    return vector3{float((x + o[0]) * k), float((y + o[1]) * k), float(o[2] * k)};
  };
  TV3Array lines;
  for (int32_t i = -nx; i <= nx; ++i) {
    const double x = hx + 10.0 * i;
    lines.push_back(point(x, hy - s[1] / 2));
    lines.push_back(point(x, hy + s[1] / 2));
  }
  for (int32_t j = -ny; j <= ny; ++j) {
    const double y = hy + 10.0 * j;
    lines.push_back(point(hx - s[0] / 2, y));
    lines.push_back(point(hx + s[0] / 2, y));
  }
  return lines;
}

void GLDrawPrinterBox()
{
  const vectord3& s = PrinterBoxSettings.size;
  const vectord3& o = PrinterBoxSettings.origin;
  const double k = SceneUnitsPerMM;
  SetCurrentColorTColor(PrinterBoxColor);
  GLDrawVertices(GL_LINES, PrinterBoxGridVertices());
  // The wire box takes a centre and half extents, so half the size is added to the origin and each
  // extent is halved.
  GLDrawWireBox(float((s[0] / 2 + o[0]) * k), float((s[1] / 2 + o[1]) * k),
                float((s[2] / 2 + o[2]) * k), float(s[0] * k / 2), float(s[1] * k / 2),
                float(s[2] * k / 2));
}

void GLDrawAxisPlaneSquare(int32_t axis, double halfSize, TColor colour)
{
  const float s = float(halfSize);
  TV3Array corners;
  if (axis == 0)
    corners = {{0, -s, -s}, {0, s, -s}, {0, s, s}, {0, -s, s}};
  else if (axis == 1)
    corners = {{-s, 0, -s}, {s, 0, -s}, {s, 0, s}, {-s, 0, s}};
  else
    corners = {{-s, -s, 0}, {-s, s, 0}, {s, s, 0}, {s, -s, 0}};
  SetCurrentColorTColor(colour);
  SetPickColor(0);
  GLDrawVertices(GL_TRIANGLE_FAN, corners);
}

void GLDrawOrientationAxes(const vector3& viewDirection, int32_t highlight)
{
  const bool viewSet = viewDirection != vector3{0, 0, 0};
  // Arrows and letters carry no picking identifier, so they are left out of the picking pass.
  if (viewSet && !DrawPass.PickingPass) {
    SetCurrentColor4f(1, 0, 0, 1);
    GLDrawArrowLine3D(0, 0, -1.5f, 7, 0, -1.5f, 2.5f, viewDirection, false);
    // The letter has its own colour in red, green, blue, alpha order, matching the arrow set just
    // before. It sits one unit past the arrow tip at 7.
    PrintAxisLabel("X", 8, 0, -1.5f, 0xFF0000FF);
    SetCurrentColor4f(0, 0.8f, 0, 1);
    GLDrawArrowLine3D(0, 0, -1.5f, 0, 7, -1.5f, 2.5f, viewDirection, false);
    PrintAxisLabel("Y", 0, 8, -1.5f, 0x00CC00FF);
    SetCurrentColor4f(0, 0, 1, 1);
    GLDrawArrowLine3D(0, 0, 0, 0, 0, 6.5f, 2.5f, viewDirection, false);
    PrintAxisLabel("Z", 0, 0, 7.8f, 0x0000FFFF);
  }
  for (const THousePart& part : HouseParts()) {
    if (part.id == 0) {
      // Parts with identifier 0 cannot be chosen, so in the picking pass they are skipped instead
      // of being drawn over the selectable faces.
      if (DrawPass.PickingPass) continue;
      SetCurrentColorRGBA32(part.colour);
    } else {
      SetCurrentColorRGBA32(highlight == part.id ? part.highlight : part.colour);
      SetPickColor(part.id);
    }
    GLDrawVertices(GL_TRIANGLES, part.triangles);
  }
}

void GLBlurTexturePass(uint32_t, uint32_t source, uint32_t target, int32_t width, int32_t height,
                       int32_t program)
{
  const auto genFramebuffers = ResolveFurnitureCall(glGenFramebuffersEXT, "glGenFramebuffers");
  const auto bindFramebuffer = ResolveFurnitureCall(glBindFramebufferEXT, "glBindFramebuffer");
  const auto deleteFramebuffers = ResolveFurnitureCall(glDeleteFramebuffersEXT, "glDeleteFramebuffers");
  const auto checkStatus = ResolveFurnitureCall(glCheckFramebufferStatusEXT, "glCheckFramebufferStatus");
  // Entry points and program index are checked before any state is changed, so these two
  // exceptions leave the context as it was.
  if (!genFramebuffers || !bindFramebuffer || !deleteFramebuffers || !checkStatus)
    throw std::out_of_range("frame-buffer objects are not available");
  if (program < 0 || program >= ShaderProgramCount)
    throw std::out_of_range("program index " + std::to_string(program) +
                            " outside the program table");

  GLint previousFramebuffer = 0, depthFunc = GL_LESS;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  // Four vertices of six floats cover the whole of clip space: x and y from -1 to 1, followed by
  // texture coordinates from 0 to 1.
  const float quad[] = {-1, -1, 0, 0, 0, 0, 1, -1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, -1, 1, 0, 0, 1, 0};
  glBindTexture(GL_TEXTURE_2D, target);
  // Null data only allocates storage of the requested size; the draw below fills it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, width, height, 0, GL_RG, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
  GLuint framebuffer = 0;
  genFramebuffers(1, &framebuffer);
  bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  // The destructor also runs when a later step throws. Being declared before the primitive frame,
  // it is destroyed after it, so the program is restored first and the frame buffer last. Deleting
  // the temporary frame buffer leaves the target texture alive.
  struct TRestore {
    decltype(bindFramebuffer) bind;
    decltype(deleteFramebuffers) remove;
    GLuint framebuffer;
    GLint previous, depth;
    ~TRestore()
    {
      remove(1, &framebuffer);
      bind(GL_FRAMEBUFFER, GLuint(previous));
      glDepthFunc(GLenum(depth));
    }
  } restore{bindFramebuffer, deleteFramebuffers, framebuffer, previousFramebuffer, depthFunc};
  if (checkStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    MainServices().PostToConsole("Error", 0, -1);
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_ALWAYS);

  TPrimitiveFrame frame(program, TPrimitiveFrame::RestoreProgram);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
  // The quad is already in clip space, so the identity matrix keeps the current camera out of the
  // pass.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(frame.Uniform("sdrModelViewProjectionMatrix"), 1, GL_FALSE, identity);
  // Sampler value 0 refers to texture unit 0, where the source was bound just above.
  glUniform1i(frame.Uniform("myTexture"), 0);
  glUniform2i(frame.Uniform("textureSize"), width, height);
  frame.Upload(quad, sizeof quad);
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 24, 0, true);
  frame.Attribute("texCoord", 3, GL_FLOAT, false, 24, 12, false);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}
