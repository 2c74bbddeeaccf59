/*
 * Computes arc outlines as point lists and hands them to the line and vertex primitives. The list
 * builders make no OpenGL calls and return an empty list for degenerate input, which the drawing
 * functions test before touching any state. Fills are drawn before outlines. AngleArcPoints and
 * CircleSegmentPoints work about a free axis in space, AngleArcFanVertices in the x-y plane only.
 */
#include "render/primitives/element_arcs.h"

#include <cmath>

#include "math/geometry/angles.h"
#include "math/geometry/quaternion_ops.h"
#include "math/geometry/vector_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/vertex_primitives.h"

namespace {

constexpr double kDegToRad = M_PI / 180.0;

// The angle is in radians, and unit must have length 1 for the radius to hold.
vector3 ArcPoint(const vector3& centre, double radius, const vector3& unit, const vector3& axis,
                 double angle)
{
  return VectorAdd3S(centre,
                     VectorScale3S(VectorRotateAxisAngle3S(unit, axis, float(angle)), radius));
}

void BrushFill(const TV3Array& list, const TGraphicInfo& pen)
{
  // The fan may face either way, so culling would hide it from one side.
  glDisable(GL_CULL_FACE);
  TDrawPassScope pass;
  const uint32_t c = pen.brushColor;
  // The brush colour is packed as alpha, red, green, blue from the top byte: 0x80FF0000 gives red
  // 255 at alpha 128.
  SetCurrentColor4ub(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24));
  if (pen.brushType == BrushTypeSolidColor)
    GLDrawVertices(GL_TRIANGLE_FAN, list);
  else if (pen.brushType == BrushTypeHatchFill)
    GLDrawHatchedVertices(GL_TRIANGLE_FAN, list, pen);
}

}  // namespace

TV3Array AngleArcPoints(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                        double radius)
{
  const vector3 u = VectorSub3S(B, A), v = VectorSub3S(C, A);
  const vector3 cross = VectorCross3S(u, v);
  vector3 n = VectorNormalize3S(cross);
  // Coincident points or collinear rays leave no plane to turn in.
  if (VectorLength3S(u) == 0 || VectorLength3S(v) == 0 || VectorLength3S(n) == 0) return {};
  if (VectorDot3S(n, VectorSub3S(D, A)) < 0) n = VectorScale3S(n, -1.0);
  // atan2 of the cross length and the dot product gives 0 to 180 degrees. The side test then tells
  // whether the normal was flipped towards D. With B on +X and C on +Y, D above gives 90 degrees,
  // while D below gives -90, which becomes 270.
  const double theta =
      std::atan2(double(VectorLength3S(cross)), double(VectorDot3S(u, v))) / kDegToRad;
  const double side = VectorDot3S(cross, n);
  double phi = side > 0 ? theta : side < 0 ? -theta : 0.0;
  if (phi < 0) phi += 360.0;
  // Rounding of the angle must not start a new degree (a right angle is 90 steps).
  const int32_t steps = int32_t(std::ceil(std::fabs(phi) - 1e-9));
  // Also keeps the division by steps below from dividing by zero.
  if (steps == 0) return {};
  const vector3 unit = VectorNormalize3S(u);
  TV3Array points;
  for (int32_t i = 0; i <= steps; ++i)
    points.push_back(ArcPoint(A, radius, unit, n, double(i) / steps * phi * kDegToRad));
  return points;
}

TV3Array CircleSegmentPoints(int32_t kind, const vector3& centre, const vector3& start,
                             const vector3& axis, const vector3& reference, double radius,
                             double sweep)
{
  if (std::fabs(sweep) <= 1e-12 || kind < 0 || kind > 2) return {};
  vector3 n = VectorNormalize3S(axis);
  if (VectorDot3S(axis, reference) < 0) n = VectorScale3S(n, -1.0);
  const vector3 unit = VectorNormalize3S(VectorSub3S(start, centre));
  const double phi = sweep * kDegToRad;
  // One point per whole degree plus one. The loop stops short of the full sweep because i / k
  // stays below 1: for 90 degrees k is 91 and the last point lies at about 89 degrees. The exact
  // end point then replaces it.
  const int32_t k = int32_t(std::floor(std::fabs(sweep) / 1.0)) + 1;
  TV3Array q;
  for (int32_t i = 0; i < k; ++i)
    q.push_back(ArcPoint(centre, radius, unit, n, double(i) / k * phi));
  const vector3 end = ArcPoint(centre, radius, unit, n, phi);
  TV3Array list;
  if (kind == 2) {
    list = q;
    list[size_t(k - 1)] = end;
    list.push_back(list.front());
  } else {
    // The centre takes index 0, which shifts the arc to 1..k, so the last arc point is at k here
    // and at k - 1 for the chord form.
    list.push_back(centre);
    list.insert(list.end(), q.begin(), q.end());
    list.push_back(centre);
    list[size_t(k)] = end;
  }
  return list;
}

void GLDrawAngleArc(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                    double radius, const TGraphicInfo& pen, const vector3& eye)
{
  const TV3Array arc = AngleArcPoints(A, B, C, D, radius);
  if (!arc.empty()) GLDrawStyledPolyline(arc, pen, eye, false);
}

void GLDrawAngleSector(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                       double radius, const TGraphicInfo& pen, const vector3& eye, bool filled)
{
  TV3Array list = AngleArcPoints(A, B, C, D, radius);
  if (list.empty()) return;
  // The centre in front is the hub of the fill's fan; together with the one at the back it closes
  // the outline.
  list.insert(list.begin(), A);
  list.push_back(A);
  if (filled) BrushFill(list, pen);
  GLDrawStyledPolyline(list, pen, eye, false);
}

void GLDrawCircleSegment(int32_t kind, const vector3& centre, const vector3& start,
                         const vector3& axis, const vector3& reference, double radius, double sweep,
                         const TGraphicInfo& pen, const vector3& eye, bool filled)
{
  const TV3Array list = CircleSegmentPoints(kind, centre, start, axis, reference, radius, sweep);
  if (list.empty()) return;
  if (filled) BrushFill(list, pen);
  // An open arc is outlined without its two centre points, though a fill still uses them and
  // covers the whole sector.
  if (kind == 0)
    GLDrawStyledPolyline(TV3Array(list.begin() + 1, list.end() - 1), pen, eye, false);
  else
    GLDrawStyledPolyline(list, pen, eye, false);
}

TV3Array AngleArcFanVertices(const vector3& vertex, const vector3& armA, const vector3& armB,
                             double radius)
{
  const TFloatPoint v{vertex[0], vertex[1]};
  const float a1 = static_cast<float>(LineAngleFP(v, {armB[0], armB[1]}));
  double a2 = static_cast<float>(LineAngleFP(v, {armA[0], armA[1]}));
  // A full turn is added when the range crosses zero: from 350 to 10 degrees becomes 350 to 370, a
  // span of 20 degrees or 0.349 radian. That gives 21 steps, 22 arc points and 24 vertices with
  // both copies of the vertex.
  if (a1 > a2) a2 += 2 * M_PI;
  const double span = a2 - a1;
  if (span <= 0) return {};
  const int n = static_cast<int>(std::ceil(span / 0.017));
  const float step = static_cast<float>(span / n);
  TV3Array list{vertex};
  float h = static_cast<float>(a2);
  for (int i = 0; i <= n; ++i, h -= step)
    list.push_back({static_cast<float>(vertex[0] + radius * std::cos(h)),
                    static_cast<float>(vertex[1] - radius * std::sin(h)), vertex[2]});
  list.push_back(vertex);
  return list;
}

void DrawAngleArcGL(const vector3& vertex, const vector3& armA, const vector3& armB, double radius,
                    bool filled)
{
  const TV3Array list = AngleArcFanVertices(vertex, armA, armB, radius);
  if (list.empty()) return;
  if (filled) glDisable(GL_CULL_FACE);
  // One list serves both modes: the leading vertex is the fan's hub, and the trailing one closes
  // the strip.
  GLDrawVertices(filled ? GL_TRIANGLE_FAN : GL_LINE_STRIP, list);
}
