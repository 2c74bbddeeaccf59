/*
 * Draws the 3D widgets of a record. The bounding and clipping boxes multiply theMatrix onto the
 * model-view stack and draw in the record's own coordinates. The move handles and user axes
 * convert their points with ToWorld first, so that spheres and cylinders stay round under an
 * uneven scale. Scope objects restore the stack on return. Sizes follow the box diagonal, except
 * for the clipping handles, which take theirs from GetClippingBoxScale.
 */
#include <cmath>

#include "document/patient/rad_child.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

vector3 Own(const std::array<double, 3>& p)
{
  return {float(p[0]), float(p[1]), float(p[2])};
}

vector3 ToWorld(const vector3& p, const TMatrix4d& m)
{
  const TVector4f r = MatrixProjectVector4S({p[0], p[1], p[2], 1}, m);
  return {r[0], r[1], r[2]};
}

void Cylinder(const vector3& a, const vector3& b, float r)
{
  GLDrawCylinderBetween(a[0], a[1], a[2], b[0], b[1], b[2], r);
}

void Sphere(const vector3& p, float r)
{
  GLDrawSphere(p[0], p[1], p[2], r);
}

constexpr std::array<vector3, 3> kAxisColours{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

}  // namespace

void TRadChild::DrawBoundingBox(bool highlight)
{
  if (!FVisible && !highlight) return;
  const TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  const float g = MainServices().GetBackgroundContrastGrey();
  if (highlight)
    SetCurrentColor4f(1, 0, 0, 1);
  else
    SetCurrentColor4f(g, g, g, 1);
  const bool recording = DrawPass.vdRecording && DrawPass.vdCanvas;
  if (recording) {
    DrawPass.vdCanvas->AddObject("BB: " + name, theMatrix);
    DrawPass.vdCanvas->Color(g, g, g, 1);
  }
  const vector3 lo = Own(boundingCoords[0]), hi = Own(boundingCoords[1]);
  GLDrawWireBox((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2, (hi[0] - lo[0]) / 2,
                (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2);
  // With unit eigenVectors each axis reaches 0.6 of the diagonal to both sides of CG: a 3 by 4 by
  // 12 box has diagonal 13, so w is 7.8.
  const float w = 0.6f * float(VectorDistance3S(lo, hi));
  const vector3 cg = Own(CG);
  for (size_t i = 0; i < 3; ++i) {
    const vector3 e = Own(eigenVectors[i]);
    SetCurrentColor4f(kAxisColours[i][0], kAxisColours[i][1], kAxisColours[i][2], 1);
    GLDrawVertices(GL_LINES, {{cg[0] - w * e[0], cg[1] - w * e[1], cg[2] - w * e[2]},
                              {cg[0] + w * e[0], cg[1] + w * e[1], cg[2] + w * e[2]}});
  }
  if (recording) DrawPass.vdCanvas->Close();
}

void TRadChild::DrawWidgetBox()
{
  if (!FVisible) return;
  const TDefaultLightScope light;
  const TModelViewPush push;
  const vector3 lo = Own(boundingCoords[0]), hi = Own(boundingCoords[1]);
  // c is the diagonal after theMatrix and sizes the drawn parts; h is the diagonal in own
  // coordinates and offsets points before ToWorld. Under a matrix that doubles, h 10 goes with c
  // 20.
  const float c = float(VectorDistance3S(ToWorld(hi, theMatrix), ToWorld(lo, theMatrix)));
  const float h = float(VectorDistance3S(hi, lo));
  const TMatrix4d rotation = RotationMatrix();
  const vector3 m{lo[0] + (hi[0] - lo[0]) / 2, lo[1] + (hi[1] - lo[1]) / 2,
                  lo[2] + (hi[2] - lo[2]) / 2};
  const vector3 a = ToWorld(m, theMatrix);
  struct THandle {
    vector3 colour;
    int32_t id;
    vector3 turnAxis;  // turns the disks and the ring to face along the handle
  };
  // A quarter turn about y takes z to x and one about x takes z to -y, while one about z keeps z.
  static constexpr std::array<THandle, 3> kHandles{{{{1, 0.3f, 0.3f}, 48, {0, 1, 0}},
                                                    {{0.3f, 1, 0.3f}, 49, {1, 0, 0}},
                                                    {{0.3f, 0.3f, 1}, 56, {0, 0, 1}}}};
  for (size_t k = 0; k < 3; ++k) {
    // The handle goes on the side of the box that faces the main camera.
    auto handlePoint = [&](float side, float offset) {
      vector3 p = m;
      p[k] = side + offset * h;
      return ToWorld(p, theMatrix);
    };
    vector3 b = handlePoint(hi[k], 0.02f), tip = handlePoint(hi[k], 0.1f);
    if (MainCamera) {
      const vector3& eye = MainCamera->cameraPos.eye;
      // A negative dot product means the upper side points away from the eye position: outward (0,
      // 0, 5) with eye (0, 0, -100) gives -500, so the handle moves to the lower side.
      if ((b[0] - a[0]) * eye[0] + (b[1] - a[1]) * eye[1] + (b[2] - a[2]) * eye[2] < 0) {
        b = handlePoint(lo[k], -0.02f);
        tip = handlePoint(lo[k], -0.1f);
      }
    }
    const THandle& handle = kHandles[k];
    SetCurrentColor4f(handle.colour[0], handle.colour[1], handle.colour[2], 1);
    SetPickColor(handle.id);
    Cylinder(a, tip, 0.002f * c);
    Cylinder(b, tip, 0.01f * c);
    for (const vector3* at : {&b, &tip}) {
      // Each end gets its own push, since the translation and turns made at b would otherwise
      // carry over to tip.
      const TModelViewPush place;
      ModelViewStack->Translate((*at)[0], (*at)[1], (*at)[2]);
      ModelViewStack->MultMatrix(rotation);
      ModelViewStack->Rotate(90, handle.turnAxis[0], handle.turnAxis[1], handle.turnAxis[2]);
      GLDrawUnitDisk(0, 0, 0, 0.01f * c);
      if (at == &tip) GLDrawTorus(0, 0, 0, 0.008f * c, 0.1f * c);
    }
  }
}

void TRadChild::DrawClippingBox(bool)
{
  if (!FVisible) return;
  const double s = GetClippingBoxScale();
  const vector3 lo = Own(clip[0]), hi = Own(clip[1]);
  const vector3 centre{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  const vectord3 scale = MatrixDecompose4x4D(theMatrix).scale;
  // theMatrix scales the handles again, so dividing cancels it: with s 2 and a scale of 4 the own
  // size is 0.5, drawn as 2. fabs keeps the size positive when the matrix mirrors.
  const vector3 handle{float(s / std::fabs(scale[0])), float(s / std::fabs(scale[1])),
                       float(s / std::fabs(scale[2]))};

  // Declared before the light and matrix scopes, so its destructor runs last. Specular light goes
  // back to its earlier value; line width, blending, culling and pick colour go to fixed ones.
  struct TStateScope {
    TStateScope() : specular(SpecularLight) { SpecularLight = false; }
    ~TStateScope()
    {
      SpecularLight = specular;
      glLineWidth(1);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      SetPickColor(0);
    }
    bool specular;
  } state;
  const TDefaultLightScope light;
  glEnable(GL_BLEND);
  // When this entry point is null, one blend function serves both colour and alpha.
  if (glBlendFuncSeparate)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  SetCurrentColor4f(1, 0.5f, 0, 1);
  SetPickColor(0);
  GLDrawWireBox(centre[0], centre[1], centre[2], (hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2,
                (hi[2] - lo[2]) / 2);
  glLineWidth(2);
  for (size_t face = 0; face < 6; ++face) {
    const size_t k = face / 2;  // the axis the face is normal to
    const size_t u = (k + 1) % 3, v = (k + 2) % 3;  // the face's own two axes
    const bool atMax = face % 2 == 1;
    const vector3& colour = kAxisColours[k];
    vector3 p = centre;
    p[k] = atMax ? hi[k] : lo[k];
    // All four points start at the face centre; moving one coordinate of each gives two lines that
    // cross there and span the face. Face 3 has k 1, u 2, v 0 and lies at the upper y bound, with
    // pick identifier 23.
    TV3Array cross(4, p);
    cross[0][u] = lo[u];
    cross[1][u] = hi[u];
    cross[2][v] = lo[v];
    cross[3][v] = hi[v];
    SetCurrentColor4f(colour[0], colour[1], colour[2], 1);
    SetPickColor(int32_t(20 + face));
    GLDrawVertices(GL_LINES, cross);
    vector3 half = handle;
    half[k] = handle[k] / 2;
    // Half the thickness outward puts the handle's inner side on the face, so it sits outside the
    // clip box.
    p[k] += atMax ? half[k] : -half[k];
    SetCurrentColor4f(colour[0], colour[1], colour[2], 0.5f);
    SetPickColor(int32_t(20 + face));
    // Culling leaves out the back sides, which would otherwise show through the half-transparent
    // handle.
    glEnable(GL_CULL_FACE);
    GLDrawBox(p[0], p[1], p[2], half[0], half[1], half[2]);
  }
}

void TRadChild::DrawUserAxis()
{
  if (!FVisible) return;
  const TModelViewPush push;
  const vector3 lo = Own(boundingCoords[0]), hi = Own(boundingCoords[1]);
  const float a = float(VectorDistance3S(ToWorld(hi, theMatrix), ToWorld(lo, theMatrix)));
  const float f = float(VectorDistance3S(hi, lo));
  const vector3 zero = Own(localCSzero);
  // Steps along a user axis in own coordinates and converts last, so the ends follow theMatrix.
  // With unit axes and f 10, the x ends lie 5 units from the origin and the y ends 2.5.
  auto along = [&](size_t axis, float amount) {
    const vector3 dir = Own(localCSaxes[axis]);
    return ToWorld(
        {zero[0] + amount * dir[0], zero[1] + amount * dir[1], zero[2] + amount * dir[2]},
        theMatrix);
  };
  const vector3 o = ToWorld(zero, theMatrix);
  const vector3 xPlus = along(0, 0.5f * f), xMinus = along(0, -0.5f * f);
  const vector3 yPlus = along(1, 0.25f * f), yMinus = along(1, -0.25f * f);
  SetCurrentColor4f(1, 0.3f, 0.3f, 1);
  SetPickColor(66);
  for (const vector3& p : {o, xPlus, xMinus}) Sphere(p, 0.015f * a);
  SetCurrentColor4f(0.3f, 0.3f, 1, 1);
  SetPickColor(66);
  Sphere(yPlus, 0.015f * a);
  Sphere(yMinus, 0.015f * a);
  SetCurrentColor4f(0.3f, 1, 0.3f, 1);
  SetPickColor(48);
  Cylinder(xPlus, xMinus, 0.005f * a);
  Cylinder(yPlus, yMinus, 0.005f * a);
}
