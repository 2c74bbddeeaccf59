/*
 * Draws one marker at a point: a flag, a dot, a cross, or a figure that is either flat or solid.
 * GLDrawMarker settles the pen, opens scopes that restore the model-view matrix and SpecularLight,
 * and then dispatches on the type. Helpers lean on those scopes, since some of them turn the
 * matrix towards the viewer or switch specular light off without undoing it. Pen and brush colours
 * are packed with alpha in the top byte and unpacked into CurrentColor just before drawing.
 */
#include "render/primitives/point_markers.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/drawing_defaults.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

uint32_t ChannelByte(float v)
{
  // Rounds, then clamps: 0.4 gives 102, 1.5 gives 255 and a negative value gives 0.
  return uint32_t(std::clamp(std::nearbyint(double(v) * 255.0), 0.0, 255.0));
}

uint32_t ARGB(float r, float g, float b, float a)
{
  return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}

void SetARGB(uint32_t c)
{
  SetCurrentColor4ub(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24));
}

// Sets CurrentColor for a scope and puts the previous one back.
class TColorScope {
public:
  explicit TColorScope(uint32_t argb) { SetARGB(argb); }

private:
  // Members are constructed before the constructor body runs, so this captures the old state ahead
  // of SetARGB and its destruction brings the colour back.
  TDrawPassScope pass_;
};

class TSpecularScope {
public:
  // Only saves the flag; DrawFigure is what changes it later.
  TSpecularScope() : saved_(SpecularLight) {}
  ~TSpecularScope() { SpecularLight = saved_; }

private:
  bool saved_;
};

// Moves to the point, clears rotation and scale there and moves back, so (x, y, z) stays in place
// while offsets from it run along the screen axes. The caller's matrix stays changed, so a push
// must be open.
void Billboard(float x, float y, float z)
{
  ModelViewStack->Translate(x, y, z);
  TMatrix4d m = ModelViewStack->GetMatrix();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[size_t(4 * row + col)] = row == col ? 1.0 : 0.0;
  ModelViewStack->LoadMatrix(m);
  ModelViewStack->Translate(-x, -y, -z);
}

int32_t MulDivDPI(int32_t value)
{
  return int32_t(std::lround(double(value) * MainFormPixelsPerInch / 96.0));
}

TGLViewport CurrentViewport()
{
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return {v[0], v[1], v[2], v[3]};
}

void DrawFlag(const vector3& p, float size)
{
  Billboard(p[0], p[1], p[2]);
  const TMatrix4d modelView = ModelViewStack->GetMatrix(),
                  projection = ProjectionStack->GetMatrix();
  const TGLViewport viewport = CurrentViewport();
  // size is in 96-DPI pixels; it rounds half to even before scaling.
  const double s = MulDivDPI(int32_t(std::nearbyint(size)));
  double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
  GLUnProject(0, 1, 0, modelView, projection, viewport, ax, ay, az);
  GLUnProject(s, 1, 0, modelView, projection, viewport, bx, by, bz);
  const double d = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay) + (bz - az) * (bz - az));
  TV3Array cloth;
  for (const vector3& c : MarkerSquareCorners)
    cloth.push_back({float(p[0] + (c[0] + 1) * d), float(p[1] + (c[1] + 4) * d), p[2]});
  GLint depthFunc = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glDepthFunc(GL_ALWAYS);
  struct TDepthRestore {
    GLint f;
    ~TDepthRestore() { glDepthFunc(GLenum(f)); }
  } restore{depthFunc};
  SetCurrentColor4f(0.5f, 0.5f, 0, 1);
  GLDrawVertices(GL_TRIANGLE_FAN, cloth);
  glLineWidth(1.0f);
  SetCurrentColor4f(0, 0, 0, 1);
  // Appending the marked point after the fill makes the outline strip end there, which draws the
  // pole.
  cloth.push_back(p);
  GLDrawVertices(GL_LINE_STRIP, cloth);
}

void DrawDot(const vector3& p, float size, const TGraphicInfo& pen)
{
  const TMatrix4d projection = ProjectionStack->GetMatrix();
  const int32_t w = CurrentViewport()[2] / 2;
  // Scales by the projection's x factor without dividing by depth, so distance does not change the
  // dot. A viewport 800 wide, projection[0] = 0.01 and size 4 give 400 * 0.01 * 0.5 * 4 = 8,
  // before the DPI scaling below.
  const float s = float(w * projection[0] * 0.5 * size);
  CurrentPointSize = s;
  SetARGB(pen.penColor);
  glPointSize(s * float(MainFormPixelsPerInch) / 96.0f);
  GLDrawDiscPoints(GL_POINTS, {p}, DrawPass.CurrentColor, DrawPass.CurrentColor, 2.0f);
  glPointSize(1.0f);
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    DrawPass.vdCanvas->BeginPoints();
    DrawPass.vdCanvas->Vertex(p[0], p[1], p[2]);
    DrawPass.vdCanvas->EndDraw();
  }
}

void DrawCross(const vector3& p, float size, const TGraphicInfo& pen)
{
  if (!(pen.penWidth > 0)) return;
  const float x = p[0], y = p[1], z = p[2];
  TColorScope colour(pen.penColor);
  // After Billboard no rotation is left, so (0, 0, 1) is the viewing direction and two arms are
  // enough. The other form keeps the scene's rotation, needs the camera's eye and adds an arm
  // along z.
  if (pen.isFlat) {
    Billboard(x, y, z);
    GLDrawStyledPolyline({{x - size, y, z}, {x + size, y, z}}, pen, {0, 0, 1}, false);
    GLDrawStyledPolyline({{x, y - size, z}, {x, y + size, z}}, pen, {0, 0, 1}, false);
    return;
  }
  const vector3 eye = MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1};
  const TV3Array arms[3] = {{{x - size, y, z}, {x + size, y, z}},
                            {{x, y - size, z}, {x, y + size, z}},
                            {{x, y, z - size}, {x, y, z + size}}};
  for (const TV3Array& arm : arms) GLDrawStyledPolyline(arm, pen, eye, false);
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    DrawPass.vdCanvas->BeginLines();
    for (const TV3Array& arm : arms)
      for (const vector3& v : arm) DrawPass.vdCanvas->Vertex(v[0], v[1], v[2]);
    DrawPass.vdCanvas->EndDraw();
  }
}

void DrawSolid(TOGLMarkerType type, const vector3& p, float size)
{
  switch (type) {
    case oglmSquare: GLDrawBox(p[0], p[1], p[2], size, size, size); break;
    case oglmCircle: GLDrawSphere(p[0], p[1], p[2], size, 0, 0); break;
    case oglmDiamond: GLDrawDiamond(p[0], p[1], p[2], size); break;
    case oglmTriangle: GLDrawTetra(p[0], p[1], p[2], size); break;
    // GLDrawMarker passes on just the five figure types, so default stands for oglmInvTriangle.
    default: GLDrawInvTetra(p[0], p[1], p[2], size); break;
  }
}

void DrawFigure(TOGLMarkerType type, const vector3& p, float size, const TGraphicInfo& pen)
{
  TV3Array points;
  auto place = [&](const vector3& c) {
    points.push_back({p[0] + c[0] * size, p[1] + c[1] * size, p[2] + c[2] * size});
  };
  if (type == oglmCircle)
    for (const vector3& c : CircleTable) place(c);
  else if (type == oglmTriangle || type == oglmInvTriangle)
    for (const vector3& c : MarkerTriangleCorners) place(c);
  else
    for (const vector3& c : MarkerSquareCorners) place(c);
  if (type != oglmCircle) SpecularLight = false;

  if (pen.isFlat) {
    Billboard(p[0], p[1], p[2]);
    // These two reuse the square and triangle corners, turned by 45 and 180 degrees. Moving to p
    // before the turn and back after it keeps the marker in place.
    if (type == oglmDiamond || type == oglmInvTriangle) {
      ModelViewStack->Translate(p[0], p[1], p[2]);
      ModelViewStack->Rotate(type == oglmDiamond ? 45 : 180, 0, 0, 1);
      ModelViewStack->Translate(-p[0], -p[1], -p[2]);
    }
    if (pen.isFilled) {
      // The offset pushes the fill slightly back in depth, so that the outline in the same plane
      // is not hidden by it.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1, 1);
      {
        TColorScope colour(pen.brushColor);
        if (pen.brushType == BrushTypeSolidColor)
          GLDrawVertices(GL_TRIANGLE_FAN, points);
        else if (pen.brushType == BrushTypeHatchFill)
          GLDrawHatchedVertices(GL_TRIANGLE_FAN, points, pen);
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (pen.penWidth > 0) {
      TColorScope colour(pen.penColor);
      GLDrawStyledPolyline(points, pen, {0, 0, 1}, true);
    }
    return;
  }
  {
    TColorScope colour(pen.brushColor);
    DrawSolid(type, p, size);
  }
  // Edges are a second pass over the solid in line mode, which a sphere does not get. Polygon mode
  // is global GL state, so the guard resets it even when drawing throws.
  if (pen.penWidth > 0 && type != oglmCircle) {
    TColorScope colour(pen.penColor);
    glLineWidth(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    struct TFillRestore {
      ~TFillRestore() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }
    } restore;
    if (type == oglmSquare)
      GLDrawWireBox(p[0], p[1], p[2], size, size, size);
    else
      DrawSolid(type, p, size);
  }
}

}  // namespace

TGraphicInfo DefaultMarkerPen()
{
  TGraphicInfo pen;
  const TVector4f c = DrawPass.CurrentColor;
  pen.brushColor = ARGB(c[0], c[1], c[2], c[3]);
  // The outline has 40 percent of the current brightness, so red 1.0 becomes 102. In the picking
  // pass it keeps the fill colour, so that a marker does not produce two different colours.
  pen.penColor =
      DrawPass.PickingPass ? pen.brushColor : ARGB(c[0] * 0.4f, c[1] * 0.4f, c[2] * 0.4f, 1.0f);
  pen.penWidth = 1.0f;
  pen.penUnits = 0;
  pen.penType = 0;
  pen.penDashStyle = DashStyleCustom;
  pen.penDashFactor = 1.0f;
  // Binary 10, which StipplePattern turns into one value on and one off.
  pen.penDashPattern = 2;
  pen.brushType = BrushTypeSolidColor;
  pen.isFlat = false;
  return pen;
}

void GLDrawMarker(float x, float y, float z, float size, TOGLMarkerType markerType,
                  const TGraphicInfo* pen)
{
  if (size == 0) return;
  // Settled before a helper sets a colour, because the default pen is derived from CurrentColor.
  const TGraphicInfo style = pen ? *pen : DefaultMarkerPen();
  TSpecularScope specular;
  TModelViewPush push;
  const vector3 p{x, y, z};
  switch (markerType) {
    case oglFlag: DrawFlag(p, size); break;
    case oglmDot: DrawDot(p, size, style); break;
    case oglmCross: DrawCross(p, size, style); break;
    case oglmSquare:
    case oglmCircle:
    case oglmDiamond:
    case oglmTriangle:
    case oglmInvTriangle: DrawFigure(markerType, p, size, style); break;
    default: break;
  }
}
