/*
 * Ties the image to 3D space through theMatrix: it draws and hit-tests the handles of the clip
 * box, maps corners and pixel sizes, and meets points and rays with the image plane. In image
 * coordinates that plane is z = 0 and one unit is one pixel. Queries from space go in through the
 * inverse matrix and their results come back through theMatrix. Drawing and hit testing take their
 * handles from the same two helpers, so both work on the same shapes.
 */
#include <array>
#include <cmath>

#include "document/construct/point_lists.h"
#include "image/record/raw_image.h"
#include "math/geometry/containment.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/vertex_primitives.h"

namespace {

// A handle of the clip box: its picking code, colour, the two lines of its edge and the
// four corners of its square.
struct TClipHandle {
  // Must not be 0, which PointInClippingBox returns for no hit.
  uint32_t code;
  vector3 colour;
  // Read in pairs by GL_LINES: the first two points run along z, the last two along the edge at
  // mid depth.
  std::array<vector3, 4> lines;
  // Ordered around the outline, as both the triangle fan and the polygon test need.
  std::array<vector3, 4> corners;
};

// The four handles of the clip box, in picking order, sized dx x dy in image units.
std::array<TClipHandle, 4> ClipHandles(const TClipAr& clip, float dx, float dy)
{
  const float x0 = float(clip[0][0]), y0 = float(clip[0][1]), z0 = float(clip[0][2]);
  const float x1 = float(clip[1][0]), y1 = float(clip[1][1]), z1 = float(clip[1][2]);
  const float xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, zm = (z0 + z1) / 2;
  const vector3 red{1, 0, 0}, green{0, 1, 0};
  // Each square grows inward from its edge: with x0 = 0, ym = 50 and dx = dy = 4 the first one
  // covers x 0..4 and y 46..54.
  return {{
      {20,
       red,
       {{{x0, ym, z0}, {x0, ym, z1}, {x0, y0, zm}, {x0, y1, zm}}},
       {{{x0, ym - dy, 0}, {x0 + dx, ym - dy, 0}, {x0 + dx, ym + dy, 0}, {x0, ym + dy, 0}}}},
      {21,
       red,
       {{{x1, ym, z0}, {x1, ym, z1}, {x1, y0, zm}, {x1, y1, zm}}},
       {{{x1, ym - dy, 0}, {x1 - dx, ym - dy, 0}, {x1 - dx, ym + dy, 0}, {x1, ym + dy, 0}}}},
      {22,
       green,
       {{{xm, y0, z0}, {xm, y0, z1}, {x0, y0, zm}, {x1, y0, zm}}},
       {{{xm - dx, y0, 0}, {xm + dx, y0, 0}, {xm + dx, y0 + dy, 0}, {xm - dx, y0 + dy, 0}}}},
      {23,
       green,
       {{{xm, y1, z0}, {xm, y1, z1}, {x0, y1, zm}, {x1, y1, zm}}},
       {{{xm - dx, y1, 0}, {xm + dx, y1, 0}, {xm + dx, y1 - dy, 0}, {xm - dx, y1 - dy, 0}}}},
  }};
}

// Handle sizes in image units that keep them a constant size on screen.
std::array<float, 2> HandleSize(TRawImage& image)
{
  const double s = image.GetClippingBoxScale();
  const vectord3 scale = MatrixDecompose4x4D(image.theMatrix).scale;
  // Dividing by the matrix scale cancels it: a size of 10 under a scale of 2 becomes 5 image
  // units, which theMatrix turns back into 10.
  return {float(s / std::fabs(scale[0])), float(s / std::fabs(scale[1]))};
}

vectord3 Minus(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

void TRawImage::DrawClippingBox(bool)
{
  const std::array<float, 2> d = HandleSize(*this);
  // Settings and GL state of the handles, put back however drawing ends.
  struct TStateScope {
    TStateScope() : specular(SpecularLight)
    {
      SpecularLight = false;
      ModelViewStack->PushMatrix();
    }
    // The matrix and SpecularLight return to their earlier values; line width, blending and
    // culling go to fixed ones, whatever they were before.
    ~TStateScope()
    {
      ModelViewStack->PopMatrix();
      SpecularLight = specular;
      glLineWidth(1);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      SetPickColor(0);
    }
    bool specular;
  } state;
  glEnable(GL_BLEND);
  if (glBlendFuncSeparate)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Has to follow the push made by the constructor of state, or the pop would not take it off
  // again.
  ModelViewStack->MultMatrix(theMatrix);
  glLineWidth(2);
  glDisable(GL_CULL_FACE);
  for (const TClipHandle& h : ClipHandles(clip, d[0], d[1])) {
    SetCurrentColor4f(h.colour[0], h.colour[1], h.colour[2], 1);
    SetPickColor(int32_t(h.code));
    GLDrawVertices(GL_LINES, TV3Array(h.lines.begin(), h.lines.end()));
    SetCurrentColor4f(h.colour[0], h.colour[1], h.colour[2], 0.5f);
    SetPickColor(int32_t(h.code));
    GLDrawVertices(GL_TRIANGLE_FAN, TV3Array(h.corners.begin(), h.corners.end()));
  }
}

// Handles are tried in picking order, so where two overlap the lower code wins. Only x and y of
// the transformed corners count; depth is ignored.
uint32_t TRawImage::PointInClippingBox(float x, float y)
{
  const std::array<float, 2> d = HandleSize(*this);
  for (const TClipHandle& h : ClipHandles(clip, d[0], d[1])) {
    TVd2Array polygon;
    for (const vector3& c : h.corners) {
      const TVector4d p = MatrixProjectVector4D({c[0], c[1], c[2], 1}, theMatrix);
      polygon.push_back({p[0], p[1]});
    }
    if (PointInPolygon2D(polygon, x, y)) return h.code;
  }
  return 0;
}

void TRawImage::CornerCoords(T2DSingleArray& theCorners) const
{
  const float W = float(RI_bitmap.Width()), H = float(RI_bitmap.Height());
  theCorners = {{0, 0, 0}, {W, 0, 0}, {W, H, 0}, {0, H, 0}};
  for (std::vector<float>& c : theCorners) MatrixTransformCoordsS(c[0], c[1], c[2], theMatrix);
}

// Measures how far one pixel step along each axis reaches after the transform, so translation
// drops out and rotation does not matter.
vector3 TRawImage::PixelSize() const
{
  const vector3 o = MatrixTransformPoint3S({0, 0, 0}, theMatrix);
  const vector3 px = MatrixTransformPoint3S({1, 0, 0}, theMatrix);
  const vector3 py = MatrixTransformPoint3S({0, 1, 0}, theMatrix);
  auto length = [&](const vector3& p) {
    return std::sqrt((p[0] - o[0]) * (p[0] - o[0]) + (p[1] - o[1]) * (p[1] - o[1]) +
                     (p[2] - o[2]) * (p[2] - o[2]));
  };
  return {length(px), length(py), 0};
}

void TRawImage::ProjectPtOnPlane(double x, double y, double z, vectord3& foundPt) const
{
  TVector4f p =
      MatrixProjectVector4S({float(x), float(y), float(z), 1}, MatrixInverse4x4D(theMatrix));
  // Dropping z here moves the point along the image's own z axis, not along that of the
  // surrounding space.
  p[2] = 0;
  p = MatrixProjectVector4S(p, theMatrix);
  foundPt = {p[0], p[1], p[2]};
}

// Returns 0 on a hit and -1 on a miss, which leaves foundPt untouched. The clip rectangle is
// tested as two triangles: in a 10 x 10 one, point (2, 3) gives a = 0.2, b = 0.3 in the first,
// while (8, 9) fails there and gives a = 0.2, b = 0.7 in the second.
int32_t TRawImage::TriRayIntersection(const vectord3& thePt, const vectord3& theDir,
                                      TRulerIntersection& foundPt) const
{
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  const vectord3 o = MatrixTransformPoint3D(thePt, inverse);
  const vectord3 dir = MatrixTransformDirection3D(theDir, inverse);
  const double x0 = clip[0][0], y0 = clip[0][1], x1 = clip[1][0], y1 = clip[1][1];
  const std::array<std::array<vectord3, 3>, 2> triangles{
      {{{{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}}}, {{{x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}}}};
  int32_t result = -1;
  for (const auto& t : triangles) {
    // Moeller-Trumbore: barycentric (a, b) of the hit and the ray parameter.
    const vectord3 e1 = Minus(t[1], t[0]), e2 = Minus(t[2], t[0]);
    const vectord3 p = VectorCross3D(dir, e2);
    const double det = VectorDot3D(e1, p);
    // A ray parallel to the plane, or a clip rectangle without area, would divide by about zero.
    if (std::fabs(det) <= 1e-12) continue;
    const vectord3 s = Minus(o, t[0]);
    const double a = VectorDot3D(s, p) / det;
    if (a < 0 || a > 1) continue;
    const vectord3 q = VectorCross3D(s, e1);
    const double b = VectorDot3D(dir, q) / det;
    if (b < 0 || a + b > 1) continue;
    const double tRay = VectorDot3D(e2, q) / det;
    const vectord3 hit =
        MatrixTransformPoint3D({o[0] + tRay * dir[0], o[1] + tRay * dir[1], 0}, theMatrix);
    const vectord3 d = Minus(hit, thePt);
    foundPt.coords = hit;
    // Hits behind the start point count too, and the sign of tRay marks them with a negative
    // distance.
    foundPt.distance = std::copysign(std::sqrt(VectorDot3D(d, d)), tRay);
    result = 0;
  }
  return result;
}
