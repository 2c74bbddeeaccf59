#include "ui/editors/points/point_kind_schematic.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "document/construct/curve_constructions.h"
#include "document/traced/dig_snake.h"

namespace {

using TV = std::array<double, 3>;

const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kTorus(255, 255, 153);

const TV kSampleCurve[7] = {{-20, 50, 50}, {-40, 85, 80}, {0, 120, 70}, {70, 85, 40},
                            {30, 50, 50},  {120, 30, 70}, {80, 0, 50}};

// The scene seen along -z after turning about the vertical (y) axis, orthographic over
// -100..100 in x and y.
class TView {
public:
  TView(QPainter& p, const QSize& size, double degrees, double tilt, TV shift)
      : p_(p), size_(size), shift_(shift)
  {
    const double a = degrees * std::numbers::pi / 180, t = tilt * std::numbers::pi / 180;
    c_ = std::cos(a);
    s_ = std::sin(a);
    ct_ = std::cos(t);
    st_ = std::sin(t);
    scale_ = std::min(size.width(), size.height()) / 200.0;
  }
  QPointF At(const TV& v) const
  {
    const double x = v[0] + shift_[0], y = v[1] + shift_[1], z = v[2] + shift_[2];
    const double xr = c_ * x + s_ * z, zr = -s_ * x + c_ * z;
    const double yr = ct_ * y - st_ * zr;
    return {size_.width() / 2.0 + xr * scale_, size_.height() / 2.0 - yr * scale_};
  }
  void Marker(const TV& v, const QColor& colour, double units = 7)
  {
    p_.setPen(Qt::NoPen);
    p_.setBrush(colour);
    const double r = units * scale_ / 2;
    p_.drawEllipse(At(v), r, r);
  }
  void Line(const TV& a, const TV& b, const QColor& colour, double width = 1.5)
  {
    p_.setPen(QPen(colour, width));
    p_.drawLine(At(a), At(b));
  }
  void Arrow(const TV& a, const TV& b)
  {
    Line(a, b, kCyan, 2);
    const QPointF from = At(a), to = At(b);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len < 1e-6) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = 15 * scale_ / 2;
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to - u * head * 2 + n * head);
    tip.lineTo(to - u * head * 2 - n * head);
    tip.closeSubpath();
    p_.fillPath(tip, kCyan);
  }
  void Label(const TV& v, const QString& text)
  {
    p_.setPen(Qt::white);
    p_.drawText(At(v) + QPointF(10 * scale_, -10 * scale_), text);
  }
  void Polyline(const std::vector<TV>& points, const QColor& colour, double width)
  {
    QPolygonF line;
    for (const TV& v : points) line << At(v);
    p_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(line);
  }
  double Scale() const { return scale_; }

private:
  QPainter& p_;
  QSize size_;
  TV shift_;
  double c_ = 1, s_ = 0, ct_ = 1, st_ = 0, scale_ = 1;
};

// The sample curve as a traced curve, so that the landmark routines work on it.
std::unique_ptr<TDigSnake> SampleCurve()
{
  auto curve = std::make_unique<TDigSnake>();
  curve->name = "1";
  for (const TV& v : kSampleCurve) curve->AddPoint(v[0], v[1], v[2], -1);
  curve->isDirty = true;
  return curve;
}

std::vector<TV> CurveSamples(TDigSnake& curve)
{
  std::vector<TV> out;
  TVd3Array coords;
  if (curve.TracedOutlineCoords(2, coords))
    for (const auto& c : coords) out.push_back({c[0], c[1], c[2]});
  return out;
}

struct TSamplePoint {
  TXRPoint point;
  explicit TSamplePoint(const TV& v) { point.SetXYZ(v[0], v[1], v[2]); }
};

void DrawTorus(TView& view)
{
  // The ring of radius 50 about (50, 70, 50), turned 90 degrees about (1, 1, 0): its
  // plane holds the axis (1, 1, 0) / sqrt 2 and z.
  const double k = 1 / std::numbers::sqrt2;
  std::vector<TV> ring;
  for (int i = 0; i <= 72; ++i) {
    const double t = i * std::numbers::pi / 36;
    const double u = 50 * std::cos(t), w = 50 * std::sin(t);
    ring.push_back({50 + u * k, 70 + u * k, 50 + w});
  }
  view.Polyline(ring, kTorus, 40 * view.Scale());
}

}  // namespace

TPointKindSchematic::TPointKindSchematic(QWidget* parent) : QWidget(parent)
{
  setMinimumSize(120, 120);
  Timer1.setInterval(20);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1.start();
}

void TPointKindSchematic::SetKind(TDigPointKind kind)
{
  kind_ = kind;
  update();
}

void TPointKindSchematic::SetAnimating(bool on)
{
  if (on)
    Timer1.start();
  else
    Timer1.stop();
}

void TPointKindSchematic::Timer1Timer()
{
  if (turns && !turns()) return;
  rotationAngle += 2;
  if (rotationAngle >= 360) rotationAngle -= 360;
  update();
}

void TPointKindSchematic::mousePressEvent(QMouseEvent*)
{
  SetAnimating(!Timer1.isActive());
}

void TPointKindSchematic::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  Paint(painter, size());
}

void TPointKindSchematic::Paint(QPainter& painter, const QSize& size) const
{
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 0, size.height());
  background.setColorAt(0, QColor(17, 34, 62));
  background.setColorAt(0.5, QColor(17, 34, 62));
  background.setColorAt(1, QColor(181, 183, 198));
  painter.fillRect(QRect(QPoint(0, 0), size), background);

  const TDigPointKind k = kind_;
  auto curveKind = [&](TV shift) { return TView(painter, size, rotationAngle, 0, shift); };
  switch (k) {
    case dk_Preset: {
      TView view(painter, size, rotationAngle, 10, {-50, -50, -50});
      view.Line({0, 0, 0}, {100, 0, 0}, kRed);
      view.Line({0, 0, 0}, {0, 100, 0}, QColor(0, 255, 0));
      view.Line({0, 0, 0}, {0, 0, 100}, QColor(0, 0, 255));
      view.Arrow({60, 0, 50}, {60, 55, 50});
      view.Arrow({0, 70, 50}, {45, 70, 50});
      view.Arrow({60, 70, 0}, {60, 70, 35});
      view.Marker({60, 70, 50}, kCyan, 10);
      view.Label({30, 70, 50}, QStringLiteral("x"));
      view.Label({60, 30, 50}, QStringLiteral("y"));
      view.Label({60, 70, 20}, QStringLiteral("z"));
      break;
    }
    case dk_Extreme:
    case dk_FirstExtreme:
    case dk_SelfExtreme:
    case dk_SelfFirstExtreme:
    case dk_LowestCurvature:
    case dk_HighestCurvature:
    case dk_Centered:
    case dk_WalkPercent:
    case dk_WalkAbsolute:
    case dk_Intersection: {
      TView view = curveKind({-40, k == dk_Intersection ? -100.0 : -75.0, -50});
      auto curve = SampleCurve();
      view.Polyline(CurveSamples(*curve), kRed, 2);
      view.Label(kSampleCurve[0], QStringLiteral("1"));
      double x = 0, y = 0, z = 0;
      bool found = false;
      auto sample = [&](const TV& v, int slot) {
        view.Marker(v, kYellow);
        view.Label(v, QString::number(slot));
      };
      if (k == dk_Extreme || k == dk_FirstExtreme) {
        const TV p2{0, 120, 70}, p3{100, 10, 60}, p4{0, 70, 50}, p5{120, 70, 50};
        TSamplePoint s2(p2), s4(p4), s5(p5);
        sample(p2, 2);
        sample(p3, 3);
        sample(p4, 4);
        sample(p5, 5);
        view.Arrow(p4, {110, 70, 50});
        TExtremeSearch search;
        search.start = &s2.point;
        search.dirA = &s4.point;
        search.dirB = &s5.point;
        search.global = k == dk_Extreme;
        found = ExtremePointOnCurve(curve.get(), search, x, y, z);
      } else if (k == dk_Intersection) {
        const TV p2{10, 90, 40}, p4{-20, 140, 50}, p5{100, 140, 50};
        sample(p2, 2);
        sample(p4, 4);
        sample(p5, 5);
        view.Arrow(p4, {90, 140, 50});
        view.Arrow(p2, {60, 90, 40});
        x = 70, y = 90, z = 40;
        found = true;
      } else {
        const TV p2{-30, 60, 65}, p3{100, 35, 70};
        TSamplePoint s2(p2), s3(p3);
        sample(p2, 2);
        sample(p3, 3);
        if (k == dk_SelfExtreme || k == dk_SelfFirstExtreme) {
          vector3 centre{}, foot{};
          curve->SelfAxis(centre, foot);
          view.Arrow({centre[0], centre[1], centre[2]}, {foot[0], foot[1], foot[2]});
          found = SelfExtremePointOnCurve(curve.get(), &s2.point, nullptr, 0, false,
                                          k == dk_SelfExtreme, x, y, z);
        } else if (k == dk_LowestCurvature || k == dk_HighestCurvature) {
          found = CurvatureExtremeOnCurve(curve.get(), &s2.point, &s3.point, false,
                                          k == dk_HighestCurvature, x, y, z);
        } else if (k == dk_Centered) {
          found = CenterOfCurveSegment(curve.get(), &s2.point, &s3.point, false, x, y, z);
        } else {
          found = WalkAlongCurve(curve.get(), &s2.point, &s3.point, 300, false, true, x, y, z);
        }
      }
      if (found) view.Marker({x, y, z}, kCyan);
      break;
    }
    case dk_ObjExtreme:
    case dk_ObjRandom:
    case dk_ObjAreaCentroid: {
      TView view = curveKind({-50, -75, -50});
      DrawTorus(view);
      if (k == dk_ObjExtreme) {
        view.Marker({-30, 70, 50}, kYellow);
        view.Label({-30, 70, 50}, QStringLiteral("1"));
        view.Marker({120, 70, 50}, kYellow);
        view.Label({120, 70, 50}, QStringLiteral("2"));
        view.Arrow({-30, 70, 50}, {110, 70, 50});
      }
      view.Marker(k == dk_ObjAreaCentroid ? TV{50, 70, 50} : TV{105, 110, 50}, kCyan);
      break;
    }
    default: break;
  }
}
