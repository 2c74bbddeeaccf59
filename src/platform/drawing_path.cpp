/*
 * Collects lines, splines and elliptical arcs into figures, turning curves into cubic Bezier
 * pieces as they are added. Each adding call gets its figure from OpenFigure, which continues the
 * open one or starts another, and then appends matching points and kinds. The figureOpen_ flag
 * alone decides between the two, so shapes that must stand apart clear it first.
 */
#include "platform/drawing_path.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Parametric angle (degrees) of the point of the ellipse with radii a, b that lies on
// the ray at the angle theta (degrees) from the centre.
double ParametricAngle(double theta, double a, double b)
{
  if (a <= 0 || b <= 0) return theta;
  const double r = theta * kDegToRad;
  // With radii 2 and 1, theta 45 gives phi of about 63.4, whose point (0.894, 0.894) does lie on
  // the 45 degree ray. For a circle and theta 450, atan2 gives 90 and the loop below lifts it back
  // to 450.
  double phi = std::atan2(a * std::sin(r), b * std::cos(r)) / kDegToRad;
  // Keep the result within half a turn of theta so that whole turns carry over.
  while (phi - theta > 180) phi -= 360;
  while (theta - phi > 180) phi += 360;
  return phi;
}

}  // namespace

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) : fillMode_(fillMode)
{
  // A constructor has no status to return, so a bad mode is stored as the last result and the path
  // stays usable with alternate filling.
  if (fillMode != FillModeAlternate && fillMode != FillModeWinding) {
    fillMode_ = FillModeAlternate;
    lastResult_ = InvalidParameter;
  }
}

// Returns the figure to append to. The reference points into figures_, so it must not be kept
// across a call that may start another figure.
TGPGraphicsPath::Figure& TGPGraphicsPath::OpenFigure(TGPPointF start)
{
  if (figureOpen_) {
    Figure& f = figures_.back();
    const TGPPointF last = f.points.back();
    // The comparison is exact: a start equal to the last point is not stored twice, while the
    // slightest difference adds a linking line.
    if (last.X != start.X || last.Y != start.Y) {
      f.points.push_back(start);
      f.kinds.push_back(Figure::Line);
    }
    return f;
  }
  figures_.push_back(Figure{{start}, {Figure::Start}, false});
  figureOpen_ = true;
  return figures_.back();
}

Status TGPGraphicsPath::CloseFigure()
{
  // With no open figure this changes nothing and still answers Ok.
  if (figureOpen_) figures_.back().closed = true;
  figureOpen_ = false;
  return Ok;
}

Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
  Figure& f = OpenFigure({x1, y1});
  f.points.push_back({x2, y2});
  f.kinds.push_back(Figure::Line);
  return Ok;
}

Status TGPGraphicsPath::AddLines(const TGPPointF* points, int32_t count)
{
  if (!points || count < 2) return Record(InvalidParameter);
  Figure& f = OpenFigure(points[0]);
  for (int32_t i = 1; i < count; ++i) {
    f.points.push_back(points[i]);
    f.kinds.push_back(Figure::Line);
  }
  return Ok;
}

Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, int32_t count)
{
  if (!points || count < 2) return Record(InvalidParameter);
  // Dropping the flag ends the previous figure without marking it closed, so no line links it to
  // the polygon.
  figureOpen_ = false;
  AddLines(points, count);
  return CloseFigure();
}

Status TGPGraphicsPath::AddCurve(const TGPPointF* points, int32_t count, float tension, bool closed)
{
  // The negated comparison also refuses a NaN tension.
  if (!points || count < 2 || !(tension >= 0)) return Record(InvalidParameter);
  if (closed) figureOpen_ = false;
  // Neighbours beyond the ends wrap round on a closed curve and repeat the end point on an open
  // one: with four points, index -1 means point 3 or point 0.
  auto at = [&](int32_t i) {
    if (closed) return points[((i % count) + count) % count];
    return points[i < 0 ? 0 : (i >= count ? count - 1 : i)];
  };
  Figure& f = OpenFigure(points[0]);
  // The tangent at a point is tension times the chord between its neighbours, and a Bezier control
  // point lies a third of the tangent away; tension 0.5 gives k = 1/6.
  const float k = tension / 3.0f;
  // A closed curve needs one more segment, from the last point back to the first.
  const int32_t segments = closed ? count : count - 1;
  for (int32_t i = 0; i < segments; ++i) {
    const TGPPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    f.points.push_back({p1.X + k * (p2.X - p0.X), p1.Y + k * (p2.Y - p0.Y)});
    f.points.push_back({p2.X - k * (p3.X - p1.X), p2.Y - k * (p3.Y - p1.Y)});
    f.points.push_back(p2);
    f.kinds.insert(f.kinds.end(), 3, Figure::Bezier);
  }
  if (closed) CloseFigure();
  return Ok;
}

// Appends only control and end points; the caller must already have put the arc's start point at
// the end of f.
void TGPGraphicsPath::AppendArc(Figure& f, float x, float y, float width, float height,
                                float startAngle, float sweepAngle)
{
  const double a = width / 2.0, b = height / 2.0, cx = x + a, cy = y + b;
  const double phi1 = ParametricAngle(startAngle, a, b);
  double sweep;
  // Capping at one turn keeps a sweep of 720 from tracing the ellipse twice.
  if (std::fabs(sweepAngle) >= 360)
    sweep = sweepAngle > 0 ? 360 : -360;
  else
    sweep = ParametricAngle(double(startAngle) + sweepAngle, a, b) - phi1;
  // Each piece covers at most 90 degrees, so 270 gives three. The small subtraction stops rounding
  // noise from adding a fourth, and the minimum of one avoids dividing by zero for an empty sweep.
  const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
  const double step = sweep / pieces * kDegToRad;
  // Control points lie along the tangents at this fraction of the radii, about 0.5523 for a
  // quarter turn. A negative sweep makes it negative, which turns the tangents round as needed.
  const double kappa = 4.0 / 3.0 * std::tan(step / 4.0);
  double alpha = phi1 * kDegToRad;
  for (int i = 0; i < pieces; ++i) {
    const double beta = alpha + step;
    const double c0 = std::cos(alpha), s0 = std::sin(alpha), c1 = std::cos(beta),
                 s1 = std::sin(beta);
    f.points.push_back({float(cx + a * (c0 - kappa * s0)), float(cy + b * (s0 + kappa * c0))});
    f.points.push_back({float(cx + a * (c1 + kappa * s1)), float(cy + b * (s1 - kappa * c1))});
    f.points.push_back({float(cx + a * c1), float(cy + b * s1)});
    f.kinds.insert(f.kinds.end(), 3, Figure::Bezier);
    alpha = beta;
  }
}

Status TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle,
                               float sweepAngle)
{
  if (width <= 0 || height <= 0) return Record(InvalidParameter);
  // Must match the start angle AppendArc computes, or the first Bezier piece would not begin on
  // the ellipse.
  const double phi = ParametricAngle(startAngle, width / 2.0, height / 2.0) * kDegToRad;
  const TGPPointF start{float(x + width / 2.0 * (1 + std::cos(phi))),
                        float(y + height / 2.0 * (1 + std::sin(phi)))};
  AppendArc(OpenFigure(start), x, y, width, height, startAngle, sweepAngle);
  return Ok;
}

Status TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle,
                               float sweepAngle)
{
  if (width <= 0 || height <= 0) return Record(InvalidParameter);
  figureOpen_ = false;
  // Starting at the centre makes AddArc draw the first radius as its linking line; closing the
  // figure supplies the second.
  OpenFigure({x + width / 2, y + height / 2});
  AddArc(x, y, width, height, startAngle, sweepAngle);
  return CloseFigure();
}
