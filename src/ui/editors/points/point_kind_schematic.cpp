/*
 * Draws a small turning picture of how a landmark kind is found. A timer tick advances the angle
 * and asks for a repaint, and each repaint builds a new scene from the current kind and angle, so
 * nothing drawn is kept between frames. Curve kinds other than the intersection run the document's
 * landmark routines on a temporary curve, while the preset, intersection and object pictures use
 * fixed coordinates.
 */
#include "ui/editors/points/point_kind_schematic.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/construct/curve_constructions.h"
#include "document/traced/dig_snake.h"
#include "ui/editors/widgets/schematic_scene.h"

namespace {

const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kTorus(255, 255, 153);

// The sample curve as a traced curve, so that the landmark routines work on it.
std::unique_ptr<TDigSnake> SampleCurve()
{
  auto curve = std::make_unique<TDigSnake>();
  curve->name = "1";
  for (const TSceneVec& v : kSchematicSampleCurve) curve->AddPoint(v[0], v[1], v[2], -1);
  curve->isDirty = true;
  return curve;
}

// Stays empty when the curve yields no outline, and the caller then has no samples to draw.
std::vector<TSceneVec> CurveSamples(TDigSnake& curve)
{
  std::vector<TSceneVec> out;
  TVd3Array coords;
  if (curve.TracedOutlineCoords(2, coords))
    for (const auto& c : coords) out.push_back({c[0], c[1], c[2]});
  return out;
}

// Gives a bare position the point type that the landmark routines take by address. The object must
// outlive the call that uses it, since only a pointer is handed over.
struct TSamplePoint {
  TXRPoint point;
  explicit TSamplePoint(const TSceneVec& v) { point.SetXYZ(v[0], v[1], v[2]); }
};

// A sample reference point, labelled with the slot it stands for.
void Sample(TSchematicScene& s, const TSceneVec& v, int slot)
{
  s.Marker(v, kYellow, 7);
  s.Label(v, QString::number(slot));
}

void Direction(TSchematicScene& s, const TSceneVec& from, const TSceneVec& to)
{
  s.Arrow(from, to, kCyan, 15, 2);
}

// The sample object: a torus of ring radius 50 and tube radius 20 about (50, 70, 50),
// turned 90 degrees about (1, 1, 0), so that its ring's plane holds that axis and z.
void Torus(TSchematicScene& s)
{
  // Scales (1, 1, 0) to unit length so that u stays a true distance along the ring's horizontal
  // axis.
  const double k = 1 / std::numbers::sqrt2;
  std::vector<TSceneVec> ring;
  // Steps of 5 degrees, with 72 included so that the last point falls on the first and closes the
  // ring. At i = 18, u is 0 and w is 50, which gives (50, 70, 100), the top of the ring.
  for (int i = 0; i <= 72; ++i) {
    const double t = i * std::numbers::pi / 36;
    const double u = 50 * std::cos(t), w = 50 * std::sin(t);
    ring.push_back({50 + u * k, 70 + u * k, 50 + w});
  }
  // The tube is just a thick line: 40 is twice the tube radius of 20, and the scene's scale keeps
  // it in proportion to the ring.
  s.Polyline(ring, kTorus, false, 40 * s.Scale());
}

void Preset(TSchematicScene& s)
{
  s.Line({0, 0, 0}, {100, 0, 0}, kRed);
  s.Line({0, 0, 0}, {0, 100, 0}, QColor(0, 255, 0));
  s.Line({0, 0, 0}, {0, 0, 100}, QColor(0, 0, 255));
  // The three arrows run from the coordinate planes towards (60, 70, 50) and stop 15 units short,
  // which leaves room for the result marker.
  Direction(s, {60, 0, 50}, {60, 55, 50});
  Direction(s, {0, 70, 50}, {45, 70, 50});
  Direction(s, {60, 70, 0}, {60, 70, 35});
  s.Marker({60, 70, 50}, kCyan, 10);
  s.Label({30, 70, 50}, QStringLiteral("x"));
  s.Label({60, 30, 50}, QStringLiteral("y"));
  s.Label({60, 70, 20}, QStringLiteral("z"));
}

// The kinds that place the landmark on the sample curve; the result is computed there.
void OnCurve(TSchematicScene& s, TDigPointKind k)
{
  auto curve = SampleCurve();
  s.Polyline(CurveSamples(*curve), kRed, false, 2);
  s.Label(kSchematicSampleCurve[0], QStringLiteral("1"));
  double x = 0, y = 0, z = 0;
  bool found = false;
  if (k == dk_Extreme || k == dk_FirstExtreme) {
    // Slots 2, 4 and 5 feed the search as start and direction, while slot 3 is only drawn. The
    // sample points are locals of this block, so the search has to finish inside it.
    const TSceneVec p2{0, 120, 70}, p3{100, 10, 60}, p4{0, 70, 50}, p5{120, 70, 50};
    TSamplePoint s2(p2), s4(p4), s5(p5);
    Sample(s, p2, 2);
    Sample(s, p3, 3);
    Sample(s, p4, 4);
    Sample(s, p5, 5);
    Direction(s, p4, {110, 70, 50});
    TExtremeSearch search;
    search.start = &s2.point;
    search.dirA = &s4.point;
    search.dirB = &s5.point;
    search.global = k == dk_Extreme;
    found = ExtremePointOnCurve(curve.get(), search, x, y, z);
  } else if (k == dk_Intersection) {
    const TSceneVec p2{10, 90, 40}, p4{-20, 140, 50}, p5{100, 140, 50};
    Sample(s, p2, 2);
    Sample(s, p4, 4);
    Sample(s, p5, 5);
    Direction(s, p4, {90, 140, 50});
    Direction(s, p2, {60, 90, 40});
    // No routine is called here. The fixed result shares y = 90 and z = 40 with slot 2, so it lies
    // on the line of that arrow, 10 units beyond its head at x = 60.
    x = 70, y = 90, z = 40;
    found = true;
  } else {
    const TSceneVec p2{-30, 60, 65}, p3{100, 35, 70};
    TSamplePoint s2(p2), s3(p3);
    Sample(s, p2, 2);
    Sample(s, p3, 3);
    if (k == dk_SelfExtreme || k == dk_SelfFirstExtreme) {
      vector3 centre{}, foot{};
      curve->SelfAxis(centre, foot);
      Direction(s, {centre[0], centre[1], centre[2]}, {foot[0], foot[1], foot[2]});
      // Only slot 2 takes part in this search, although slot 3 is drawn for all kinds of this
      // branch.
      found = SelfExtremePointOnCurve(curve.get(), &s2.point, nullptr, 0, false,
                                      k == dk_SelfExtreme, x, y, z);
    } else if (k == dk_LowestCurvature || k == dk_HighestCurvature) {
      found = CurvatureExtremeOnCurve(curve.get(), &s2.point, &s3.point, false,
                                      k == dk_HighestCurvature, x, y, z);
    } else if (k == dk_Centered) {
      found = CenterOfCurveSegment(curve.get(), &s2.point, &s3.point, false, x, y, z);
    } else {
      // Both walk kinds end up here and show the same walk.
      found = WalkAlongCurve(curve.get(), &s2.point, &s3.point, 300, false, true, x, y, z);
    }
  }
  // When a routine finds nothing, x, y and z are no result, so just the curve and its reference
  // elements are shown.
  if (found) s.Marker({x, y, z}, kCyan, 7);
}

void OnObject(TSchematicScene& s, TDigPointKind k)
{
  Torus(s);
  if (k == dk_ObjExtreme) {
    s.Marker({-30, 70, 50}, kYellow, 7);
    s.Label({-30, 70, 50}, QStringLiteral("1"));
    s.Marker({120, 70, 50}, kYellow, 7);
    s.Label({120, 70, 50}, QStringLiteral("2"));
    Direction(s, {-30, 70, 50}, {110, 70, 50});
  }
  // The centroid sits at the ring's centre, in the hole. The other point, (105, 110, 50), is about
  // 20 units from the ring line, which is the tube radius, so it appears on the surface.
  s.Marker(k == dk_ObjAreaCentroid ? TSceneVec{50, 70, 50} : TSceneVec{105, 110, 50}, kCyan, 7);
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
  // A refusal leaves the timer running, so the question is asked again at the next tick and
  // turning resumes without a restart.
  if (turns && !turns()) return;
  rotationAngle += 2;
  // One subtraction is enough because the step is 2: 358 becomes 360 and wraps to 0.
  if (rotationAngle >= 360) rotationAngle -= 360;
  update();
}

void TPointKindSchematic::mousePressEvent(QMouseEvent*)
{
  // Stopping keeps the angle, so the next click continues from the same view.
  SetAnimating(!Timer1.isActive());
}

void TPointKindSchematic::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  Paint(painter, size());
}

void TPointKindSchematic::Paint(QPainter& painter, const QSize& size) const
{
  const TDigPointKind k = kind_;
  // Preset is also seen from a little above, as the derived points' fixed kind.
  TSchematicScene s(painter, size.width(), size.height(), rotationAngle, k == dk_Preset ? 18 : 0);
  s.Background(kSchematicSky, kSchematicSky, kSchematicGround);
  switch (k) {
    case dk_Preset:
      s.SetShift({-50, -50, -50});
      Preset(s);
      break;
    case dk_Extreme:
    case dk_FirstExtreme:
    case dk_SelfExtreme:
    case dk_SelfFirstExtreme:
    case dk_LowestCurvature:
    case dk_HighestCurvature:
    case dk_Centered:
    case dk_WalkPercent:
    case dk_WalkAbsolute:
    case dk_Intersection:
      // The intersection's reference elements lie at y = 90 to 140, so its picture is shifted
      // further along y than the others.
      s.SetShift({-40, k == dk_Intersection ? -100.0 : -75.0, -50});
      OnCurve(s, k);
      break;
    case dk_ObjExtreme:
    case dk_ObjRandom:
    case dk_ObjAreaCentroid:
      s.SetShift({-50, -75, -50});
      OnObject(s, k);
      break;
    // Any other kind, such as the initial dk_None, shows the bare background.
    default: break;
  }
}
