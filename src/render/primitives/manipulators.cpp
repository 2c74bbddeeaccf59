/*
 * Draws the interactive gizmos, the plane grid and the view background out of simple shapes placed
 * through the matrix stacks. For a gizmo part, colour and picking identifier are set first and the
 * shape is drawn after, so both stay in force until the next part replaces them. Scope objects put
 * matrices, sphere level and masks back when a block ends, also when drawing throws. Blending is
 * switched on for translucent parts and off again afterwards.
 */
#include "render/primitives/manipulators.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"

namespace {

struct TPartColor {
  vector4 normal;
  vector4 active;
};

const TPartColor kRed{{1, 0.5f, 0.5f, 1}, {1, 0, 0, 1}};
const TPartColor kGreen{{0.5f, 1, 0.5f, 1}, {0, 1, 0, 1}};
const TPartColor kBlue{{0.5f, 0.5f, 1, 1}, {0, 0, 1, 1}};
const TPartColor kGreyPart{{0.7f, 0.7f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1}};
const TPartColor kWhitePart{{1, 1, 1, 0.5f}, {1, 1, 1, 1}};

// Colour c by active = id, then the identifier.
void Part(const TPartColor& c, int32_t id, int32_t active)
{
  const vector4& v = active == id ? c.active : c.normal;
  SetCurrentColor4f(v[0], v[1], v[2], v[3]);
  SetPickColor(id);
}

void Plain(const vector4& c, int32_t id)
{
  SetCurrentColor4f(c[0], c[1], c[2], c[3]);
  SetPickColor(id);
}

// saved_ is initialised before the constructor body overwrites the variable, and the destructor
// writes it back even when drawing throws. The variable is held by reference and must outlive the
// scope.
template <class T>
class TValueScope {
public:
  TValueScope(T& variable, T value) : variable_(variable), saved_(variable) { variable = value; }
  ~TValueScope() { variable_ = saved_; }

private:
  T& variable_;
  T saved_;
};

// The half turn that faces the base disk away from the tip is applied to the caller's matrix and
// is not undone here, so callers wrap the call in their own TModelViewPush.
void Arrowhead(float S)
{
  {
    TModelViewPush push;
    GLDrawUnitCone(0, 0, 0, 0.2f * S, 1.0f * S);
  }
  ModelViewStack->Rotate(180, 1, 0, 0);
  TModelViewPush push;
  GLDrawUnitDisk(0, 0, 0, 0.2f * S);
}

// A square of side S centred on (dx, dy) at dz + 2 * S along the local z axis. With S = 2 and zero
// offsets its corners lie at +-1 in x and y, and z is 4.
void SquareHandle(float dx, float dy, float dz, float S)
{
  const float h = 0.5f * S;
  GLDrawVertices(GL_TRIANGLE_STRIP, {{dx - h, dy - h, dz + 2 * S},
                                     {dx + h, dy - h, dz + 2 * S},
                                     {dx - h, dy + h, dz + 2 * S},
                                     {dx + h, dy + h, dz + 2 * S}});
}

void EnableBlending()
{
  glEnable(GL_BLEND);
  // The separate form is an entry point that may be null. It adds alpha values while the colours
  // mix; the fallback mixes alpha with the same factors as colour.
  if (glBlendFuncSeparate)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CentreSphere(const TPartColor& c, int32_t id, int32_t active, float r)
{
  Part(c, id, active);
  EnableBlending();
  {
    TValueScope<int32_t> quality(SphereQuality, 3);
    SetPickColor(id);
    glEnable(GL_CULL_FACE);
    GLDrawSphere(0, 0, 0, r, 0, 0);
  }
  glDisable(GL_BLEND);
}

void Turned(float angle, float x, float y, float z, const auto& draw)
{
  TModelViewPush push;
  ModelViewStack->Rotate(angle, x, y, z);
  draw();
}

}  // namespace

void GLDrawTransformGizmo(float dx, float dy, float dz, float S, int32_t active)
{
  TDefaultLightScope lights;
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  const float a = 3.5f * S;
  // The axis lines go through Plain and so ignore active, but they share ids 1 to 3 with the
  // arrowheads, so line and arrowhead pick as the same axis.
  Plain({1, 0, 0, 1}, 1);
  GLDrawVertices(GL_LINES, {{-a, 0, 0}, {a, 0, 0}});
  Plain({0, 0.9f, 0, 1}, 2);
  GLDrawVertices(GL_LINES, {{0, -a, 0}, {0, a, 0}});
  Plain({0, 0, 1, 1}, 3);
  GLDrawVertices(GL_LINES, {{0, 0, -a}, {0, 0, a}});
  auto ring = [&] { GLDrawTorus(0, 0, 0, 0.13f * S, 2.5f * S); };
  Part(kBlue, 10, active);
  ring();
  {
    TModelViewPush push;
    ModelViewStack->Translate(0, 0, a);
    Part(kBlue, 3, active);
    Arrowhead(S);
  }
  // The shapes are modelled around the z axis. Turning -90 about x carries +z to +y, and turning
  // 90 about y carries +z to +x, here and in the blocks below.
  Turned(-90, 1, 0, 0, [&] {
    Part(kGreen, 9, active);
    ring();
  });
  {
    TModelViewPush push;
    ModelViewStack->Translate(0, a, 0);
    ModelViewStack->Rotate(-90, 1, 0, 0);
    Part(kGreen, 2, active);
    Arrowhead(S);
  }
  Turned(90, 0, 1, 0, [&] {
    Part(kRed, 8, active);
    ring();
  });
  {
    TModelViewPush push;
    ModelViewStack->Translate(a, 0, 0);
    ModelViewStack->Rotate(90, 0, 1, 0);
    Part(kRed, 1, active);
    Arrowhead(S);
  }
  {
    TModelViewPush push;
    TMatrix4d m = ModelViewStack->GetMatrix();
    // Replacing the upper 3x3 with the identity drops rotation and scale but keeps the
    // translation, so the grey ring and both grey squares face the viewer at the gizmo's position.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) m[size_t(4 * row + col)] = row == col ? 1.0 : 0.0;
    ModelViewStack->LoadMatrix(m);
    Part(kGreyPart, 12, active);
    {
      TDrawPassScope flat;
      flat->ShadingMode = 1;
      SetPickColor(12);
      GLDrawArc(3.0 * S, 3.2 * S, 0, 360, false);
    }
    Part(kGreyPart, 7, active);
    ModelViewStack->Translate(4 * S, 0, 0);
    SetPickColor(7);
    SquareHandle(dx, dy, dz, S);
    ModelViewStack->Translate(-8 * S, 0, 0);
    SetPickColor(7);
    SquareHandle(dx, dy, dz, S);
  }
  glDisable(GL_CULL_FACE);
  // Inactive plane handles have alpha 0.5, so they are blended and come after the opaque parts
  // that should show through them.
  EnableBlending();
  const TPartColor planeZ{{0, 0, 1, 0.5f}, {0, 0, 1, 1}}, planeY{{0, 1, 0, 0.5f}, {0, 1, 0, 1}},
      planeX{{1, 0, 0, 0.5f}, {1, 0, 0, 1}};
  Part(planeZ, 4, active);
  SquareHandle(dx, dy, dz, S);
  Turned(-90, 1, 0, 0, [&] {
    Part(planeY, 5, active);
    SquareHandle(dx, dy, dz, S);
  });
  Turned(90, 0, 1, 0, [&] {
    Part(planeX, 6, active);
    SquareHandle(dx, dy, dz, S);
  });
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  CentreSphere(kWhitePart, 11, active, 1.5f * S);
}

void GLDrawRotationGizmo(float size, int32_t active)
{
  TDefaultLightScope lights;
  // t is the tube radius and R - t the ring radius, which puts the outer edge at R. A size of 10
  // gives R = 6, t = 0.48 and a ring radius of 5.52.
  const float R = 0.6f * size, a = 0.2f * size, t = 0.08f * R;
  Part(kBlue, 15, active);
  GLDrawTorus(0, 0, 0, t, R - t);
  Turned(-90, 1, 0, 0, [&] {
    Part(kGreen, 14, active);
    GLDrawTorus(0, 0, 0, t, R - t);
  });
  Turned(90, 0, 1, 0, [&] {
    Part(kRed, 13, active);
    GLDrawTorus(0, 0, 0, t, R - t);
  });
  {
    TDrawPassScope flat;
    flat->ShadingMode = 1;
    {
      TModelViewPush push;
      Part(kGreyPart, 7, active);
      ModelViewStack->Translate(-(R + t + 0.7f * a), 0, 0);
      GLDrawDiamond(0, 0, 0, a);
    }
    TModelViewPush push;
    ModelViewStack->Translate(R + t + 0.6f * a, 0, 0);
    // Colour and id 7 carry over from the first diamond, because the push restores the matrix
    // alone. A Part call added between the two would change this one.
    GLDrawDiamond(0, 0, 0, a);
  }
  CentreSphere(kWhitePart, 16, active, 0.7f * R);
}

void GLDrawSphereOnTop(float x, float y, float z, float r)
{
  glDepthFunc(GL_ALWAYS);
  SetCurrentColor4f(1, 1, 1, 1);
  {
    TValueScope<int32_t> quality(SphereQuality, 3);
    TDefaultLightScope lights;
    struct TDepthRestore {
      ~TDepthRestore() { glDepthFunc(GL_LEQUAL); }
    } depth;
    GLDrawSphere(x, y, z, r, 0, 0);
  }
}

TV3Array PlaneGridVertices(float spacing, int32_t plane)
{
  // Spacing 1000 gives 2.5, which rounds to the even 2: lines sit from -2000 to 2000, yet each
  // still runs from -2500 to 2500. A negative spacing makes n negative, so the loop adds nothing.
  const double lines = std::nearbyint(5000.0 / spacing / 2.0);
  // The negated comparison also catches NaN. Zero spacing gives infinity and throws here, before
  // the cast to int32_t.
  if (!(std::fabs(lines) < 1e6)) throw std::out_of_range("grid spacing gives no finite line count");
  const int32_t n = int32_t(lines);
  auto point = [&](double a, double b) -> vector3 {
    if (plane == 0) return {float(a), float(b), 0};
    if (plane == 1) return {float(a), 0, float(b)};
    return {0, float(a), float(b)};
  };
  TV3Array vertices;
  for (int32_t i = -n; i <= n; ++i) {
    const double at = double(i) * spacing;
    vertices.insert(vertices.end(),
                    {point(-2500, at), point(2500, at), point(at, -2500), point(at, 2500)});
  }
  return vertices;
}

void GLDrawPlaneGrid(float spacing, const tagRGBTRIPLE& colour, int32_t plane)
{
  TDefaultLightScope lights;
  const TV3Array vertices = PlaneGridVertices(spacing, plane);
  glDisable(GL_BLEND);
  SetCurrentColor4ub(colour.rgbtRed, colour.rgbtGreen, colour.rgbtBlue, 255);
  glLineWidth(1.0f);
  GLDrawDashedVertices(GL_LINES, vertices);
}

void GLDrawBackground(int32_t style, int32_t gradientStyle, const tagRGBTRIPLE& colour1,
                      const tagRGBTRIPLE& colour2, const tagRGBTRIPLE& colour3)
{
  ProjectionStack->PushMatrix();
  struct TProjectionPop {
    ~TProjectionPop() { ProjectionStack->PopMatrix(); }
  } projectionPop;
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, 100, 0, 100, -100, 100);
  TModelViewPush push;
  ModelViewStack->LoadIdentity();
  // With depth writes off the quad cannot hide what is drawn later, and the colour mask keeps the
  // alpha already in the framebuffer.
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glDisable(GL_BLEND);
  struct TMaskRestore {
    ~TMaskRestore()
    {
      glDepthMask(GL_TRUE);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
  } masks;
  auto rgba = [](const tagRGBTRIPLE& c) { return v4Byte{c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255}; };
  const v4Byte k1 = rgba(colour1), k2 = rgba(colour2), k3 = rgba(colour3);
  const v4Byte km{uint8_t((colour2.rgbtRed + colour3.rgbtRed) / 2),
                  uint8_t((colour2.rgbtGreen + colour3.rgbtGreen) / 2),
                  uint8_t((colour2.rgbtBlue + colour3.rgbtBlue) / 2), 255};
  TV4ByteArray colours(4, v4Byte{0, 0, 0, 0});  // bottom-left, bottom-right, top-left, top-right
  if (style == 0) {
    colours = {k1, k1, k1, k1};
  } else if (style == 1) {
    // Cases 4 to 7 repeat 0 to 3 with k2 and k3 exchanged. In the diagonal ones km fills the two
    // corners between the end colours. An unlisted value keeps the black set above.
    switch (gradientStyle) {
      case 0: colours = {k3, k3, k2, k2}; break;
      case 1: colours = {k3, km, km, k2}; break;
      case 2: colours = {k3, k2, k3, k2}; break;
      case 3: colours = {km, k2, k3, km}; break;
      case 4: colours = {k2, k2, k3, k3}; break;
      case 5: colours = {k2, km, km, k3}; break;
      case 6: colours = {k2, k3, k2, k3}; break;
      case 7: colours = {km, k3, k2, km}; break;
      default: break;
    }
  }
  GLDrawColoredVertices(GL_TRIANGLE_STRIP, {{0, 0, 1}, {100, 0, 1}, {0, 100, 1}, {100, 100, 1}},
                        colours);
}
