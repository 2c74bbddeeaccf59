/*
 * Projects scene points onto the device and draws shapes at once with the caller's painter.
 * Project applies the shift, the optional quarter turn, the yaw and the tilt, in that order.
 * Nothing is sorted by depth, so later shapes cover earlier ones: Background belongs first, and
 * far shapes before near ones. Labels are stored instead and painted by the destructor, so the
 * painter must still be active when the scene ends.
 */
#include "ui/editors/widgets/schematic_scene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees)
{
  return degrees * std::numbers::pi / 180;
}

}  // namespace

TSchematicScene::TSchematicScene(QPainter& painter, int width, int height, double yaw, double tilt)
    : painter_(painter),
      width_(width),
      height_(height),
      cosYaw_(std::cos(Radians(yaw))),
      sinYaw_(std::sin(Radians(yaw))),
      cosTilt_(std::cos(Radians(tilt))),
      sinTilt_(std::sin(Radians(tilt)))
{
  painter_.setRenderHint(QPainter::Antialiasing);
}

// Replaces the earlier shift instead of adding to it, and a call without the flag ends the quarter
// turn.
void TSchematicScene::SetShift(const TSceneVec& shift, bool turnAboutX)
{
  shift_ = shift;
  turnAboutX_ = turnAboutX;
}

double TSchematicScene::Scale() const
{
  // The shorter side spans 200 units: a 400 x 300 box gives 1.5 pixels per unit.
  return std::min(width_, height_) / 200.0;
}

QPointF TSchematicScene::Project(const TSceneVec& p) const
{
  double x = p[0] + shift_[0], y = p[1] + shift_[1], z = p[2] + shift_[2];
  if (turnAboutX_) {
    // Both values are taken before either is stored, since each needs the old one. The point (0,
    // 0, 10) becomes (0, -10, 0).
    const double turnedY = -z, turnedZ = y;
    y = turnedY;
    z = turnedZ;
  }
  const double xr = x * cosYaw_ + z * sinYaw_;
  const double zr = -x * sinYaw_ + z * cosYaw_;
  // With yaw 90 and tilt 30, the point (10, 0, 0) gives xr 0 and zr -10, so yr is 5: points at the
  // back rise on the picture.
  const double yr = y * cosTilt_ - zr * sinTilt_;
  // Device y grows downwards, hence the minus.
  return {width_ / 2.0 + xr * Scale(), height_ / 2.0 - yr * Scale()};
}

void TSchematicScene::Background(const QColor& top, const QColor& middle, const QColor& bottom)
{
  QLinearGradient gradient(0, 0, 0, height_);
  gradient.setColorAt(0, top);
  gradient.setColorAt(0.5, middle);
  gradient.setColorAt(1, bottom);
  painter_.fillRect(0, 0, width_, height_, gradient);
}

void TSchematicScene::Marker(const TSceneVec& p, const QColor& color, double size)
{
  // At least 1.5 pixels, so markers stay visible in a small box.
  const double r = std::max(1.5, size * Scale());
  QRadialGradient shade(Project(p) - QPointF(r / 3, r / 3), r * 1.4);
  shade.setColorAt(0, color.lighter(160));
  shade.setColorAt(1, color.darker(150));
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(shade);
  painter_.drawEllipse(Project(p), r, r);
}

void TSchematicScene::Line(const TSceneVec& a, const TSceneVec& b, const QColor& color,
                           double width)
{
  painter_.setPen(QPen(color, width));
  painter_.drawLine(Project(a), Project(b));
}

void TSchematicScene::Polyline(const std::vector<TSceneVec>& points, const QColor& color,
                               bool closed, double width)
{
  QPolygonF polygon;
  for (const TSceneVec& p : points) polygon << Project(p);
  painter_.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Without this a closed line would be filled with the brush of an earlier shape.
  painter_.setBrush(Qt::NoBrush);
  if (closed)
    painter_.drawPolygon(polygon);
  else
    painter_.drawPolyline(polygon);
}

void TSchematicScene::Arrow(const TSceneVec& a, const TSceneVec& b, const QColor& color,
                            double head, double width)
{
  Line(a, b, color, width);
  // The head is built from projected points, so it lies flat on the picture and is not
  // foreshortened.
  const QPointF from = Project(a), to = Project(b);
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  // An arrow seen end-on projects to a point and has no direction to divide out.
  if (length < 1e-9) return;
  // The swept-back head of the 3D views' arrows: h long, 0.8 h wide, notched 0.3 h deep.
  const QPointF unit = d / length, normal(-unit.y(), unit.x());
  const double h = head * Scale();
  const QPolygonF tip({to, to - unit * h + normal * 0.4 * h, to - unit * 0.7 * h,
                       to - unit * h - normal * 0.4 * h});
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(color);
  painter_.drawPolygon(tip);
}

void TSchematicScene::Fill(const std::vector<TSceneVec>& points, const QColor& color)
{
  QPolygonF polygon;
  for (const TSceneVec& p : points) polygon << Project(p);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(color);
  painter_.drawPolygon(polygon);
}

void TSchematicScene::Circle(const TSceneVec& centre, double radius, const TSceneVec& u,
                             const TSceneVec& v, const QColor& color)
{
  std::vector<TSceneVec> points;
  constexpr int kSteps = 72;
  for (int i = 0; i < kSteps; ++i) {
    // Steps of 5 degrees; the last point is at 355, and the closed polyline joins it to the first.
    const double t = 2 * std::numbers::pi * i / kSteps;
    const double cu = radius * std::cos(t), sv = radius * std::sin(t);
    points.push_back({centre[0] + cu * u[0] + sv * v[0], centre[1] + cu * u[1] + sv * v[1],
                      centre[2] + cu * u[2] + sv * v[2]});
  }
  Polyline(points, color, true);
}

void TSchematicScene::Label(const TSceneVec& p, const QString& text, const QColor& color)
{
  // Projected now, so a later SetShift does not move the label.
  labels_.push_back({Project(p) + QPointF(8 * Scale(), -8 * Scale()), text, color});
}

TSchematicScene::~TSchematicScene()
{
  QFont font = painter_.font();
  // Text scales with the picture but not below 8 pixels: at scale 0.5 the 7 is raised to 8.
  font.setPixelSize(std::max(8, int(14 * Scale())));
  painter_.setFont(font);
  for (const TLabel& label : labels_) {
    painter_.setPen(label.color);
    painter_.drawText(label.at, label.text);
  }
}
