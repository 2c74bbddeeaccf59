/*
 * Draws a small fixed illustration for each measurement kind from constant scene coordinates; no
 * measured data enters it. PaintVariableSchematic sets up a TSchematicScene over the painter,
 * fills the ground and picks the shapes by kind, using the helpers above it for the angles, the
 * smoothed curves and the marked points. Only the 3D angle kinds pass the caller's angle on, so
 * the other pictures look the same at every animation step.
 */
#include "ui/editors/variables/variable_schematic.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/editors/widgets/schematic_scene.h"

namespace {

const QColor kGround(204, 204, 204);
const QColor kGrey(128, 128, 128);
const QColor kVariableSchematicCyan(0, 255, 255);
const QColor kVariableSchematicYellow(255, 255, 0);
const QColor kBlue(31, 77, 135);
const QColor kMeasure(30, 76, 135);
const QColor kDarkText(51, 51, 51);

// The plain twin of a reference kind.
TVarKind PlainKind(TVarKind kind)
{
  // Relies on the reference kinds following vk_R_Angle_180 in the same order as the plain kinds
  // follow vk_Angle_180: the kind two places after the first reference kind maps to the one two
  // places after vk_Angle_180.
  if (kind >= vk_R_Angle_180) return static_cast<TVarKind>(kind - vk_R_Angle_180 + vk_Angle_180);
  return kind;
}

void Point(TSchematicScene& s, const TSceneVec& p, const QString& label = {})
{
  s.Marker(p, kVariableSchematicCyan, 4);
  if (!label.isEmpty()) s.Label(p, label, kDarkText);
}

// An arc of the radius about the centre from angle a0 to a1 (degrees) in the x-y plane.
std::vector<TSceneVec> Arc(const TSceneVec& c, double radius, double a0, double a1)
{
  std::vector<TSceneVec> points;
  constexpr int kSteps = 32;
  // Both ends are included, so 32 steps give 33 points.
  for (int i = 0; i <= kSteps; ++i) {
    const double t = (a0 + (a1 - a0) * i / kSteps) * std::numbers::pi / 180;
    points.push_back({c[0] + radius * std::cos(t), c[1] + radius * std::sin(t), c[2]});
  }
  return points;
}

void PlaneAngle(TSchematicScene& s, TVarKind kind)
{
  // The vertex is where the two grey lines cross: the slanted one rises 130 over 90, so from y =
  // -70 it reaches y = -40 at x = -50 + 30 * 90 / 130, about -29.2. Move it along with either
  // line.
  const TSceneVec vertex{-29.2, -40, 0};
  s.Line({-70, -40, 0}, {60, -40, 0}, kGrey);
  s.Line({-50, -70, 0}, {40, 60, 0}, kGrey);
  Point(s, {-70, -40, 0});
  Point(s, {60, -40, 0});
  Point(s, {-50, -70, 0}, "3");
  Point(s, {40, 60, 0}, "4");
  // 55 degrees is the slope of the slanted line, atan(130 / 90), rounded.
  std::vector<TSceneVec> sector = Arc(vertex, 30, 0, 55);
  // With the vertex in front the filled shape is a pie slice; the arc alone would fill only the
  // piece between curve and chord.
  sector.insert(sector.begin(), vertex);
  s.Fill(sector, kBlue);
  s.Arrow(vertex, {20, -40, 0}, kBlue);
  const bool half = kind == vk_Angle_180;
  s.Label({-95, 80, 0}, half ? "+180" : "360", kBlue);
  s.Label({-95, 60, 0}, half ? "-180" : "0", kBlue);
}

void SpaceAngle(TSchematicScene& s, TVarKind kind)
{
  s.Fill({{-80, -50, -60}, {80, -50, -60}, {80, -50, 60}, {-80, -50, 60}}, QColor(204, 204, 204));
  const TSceneVec ends[4] = {{-70, -30, 0}, {60, -20, 0}, {-60, 40, 20}, {50, 60, -20}};
  s.Line(ends[0], ends[1], kVariableSchematicCyan);
  s.Line(ends[2], ends[3], kVariableSchematicCyan);
  for (int i = 0; i < 4; ++i) {
    s.Marker(ends[i], kVariableSchematicYellow, 4);
    s.Label(ends[i], QString::number(i + 1), kDarkText);
  }
  // Only the signed kind has the extra axis with the points 5 and 6.
  if (kind == vk_3D_AngleSigned) {
    s.Line({0, -40, 0}, {0, 80, 0}, kVariableSchematicYellow);
    s.Marker({0, -40, 0}, kVariableSchematicYellow, 4);
    s.Label({0, -40, 0}, "5", kDarkText);
    s.Marker({0, 80, 0}, kVariableSchematicYellow, 4);
    s.Label({0, 80, 0}, "6", kDarkText);
  }
  // The outer points repeat ends[1] and ends[3], the markers 2 and 4; change them together.
  s.Polyline({{60, -20, 0}, {0, 0, 0}, {50, 60, -20}}, QColor(0, 0, 255));
  s.Polyline(Arc({0, 0, 0}, 30, 10, 50), QColor(255, 0, 0));
}

// Seven points round a closed outline, the outline smoothed through them.
const std::vector<TSceneVec>& AreaPoints()
{
  static const std::vector<TSceneVec> points{{-60, 0, 0},  {-40, 50, 0}, {10, 65, 0},  {60, 40, 0},
                                             {70, -10, 0}, {30, -55, 0}, {-30, -50, 0}};
  return points;
}

// Catmull-Rom spline with 12 samples per segment. The curve passes through each control, since at
// t = 0 the formula reduces to at(i). Seven closed controls give 84 samples, six open ones 5 * 12
// + 1 = 61. An open curve needs at least one control.
std::vector<TSceneVec> Smooth(const std::vector<TSceneVec>& controls, bool closed)
{
  std::vector<TSceneVec> samples;
  const int n = static_cast<int>(controls.size());
  const int segments = closed ? n : n - 1;
  auto at = [&](int i) {
    // Indices run from -1 to n + 1; adding n before the remainder keeps -1 from giving a negative
    // index.
    if (closed) return controls[(i + n) % n];
    // An open curve has no neighbours beyond its ends, so the end control stands in for them.
    return controls[std::clamp(i, 0, n - 1)];
  };
  for (int i = 0; i < segments; ++i)
    for (int step = 0; step < 12; ++step) {
      const double t = step / 12.0, t2 = t * t, t3 = t2 * t;
      TSceneVec p{};
      for (int k = 0; k < 3; ++k)
        p[k] = 0.5 * (2 * at(i)[k] + (-at(i - 1)[k] + at(i + 1)[k]) * t +
                      (2 * at(i - 1)[k] - 5 * at(i)[k] + 4 * at(i + 1)[k] - at(i + 2)[k]) * t2 +
                      (-at(i - 1)[k] + 3 * at(i)[k] - 3 * at(i + 1)[k] + at(i + 2)[k]) * t3);
      samples.push_back(p);
    }
  // The last segment stops at t = 11/12, so the end point is added here. A closed outline needs no
  // such point, as the polygon closes itself.
  if (!closed) samples.push_back(controls.back());
  return samples;
}

}  // namespace

void PaintVariableSchematic(QPainter& painter, int width, int height, TVarKind kind, double angle)
{
  // Must come before the test for spatial kinds and the switch, which name plain kinds only.
  kind = PlainKind(kind);
  const bool spatial =
      kind == vk_3D_Angle_180 || kind == vk_3D_Angle_90 || kind == vk_3D_AngleSigned;
  TSchematicScene s(painter, width, height, spatial ? angle : 0, spatial ? 20 : 0);
  painter.fillRect(0, 0, width, height, kGround);
  switch (kind) {
    case vk_Constant: s.Label({-35, 10, 0}, "3.14", kDarkText); break;
    case vk_Angle_180:
    case vk_Angle_360: PlaneAngle(s, kind); break;
    case vk_3D_Angle_180:
    case vk_3D_Angle_90:
    case vk_3D_AngleSigned: SpaceAngle(s, kind); break;
    case vk_Distance1:
      s.Line({-60, -30, 0}, {60, 40, 0}, kMeasure, 3);
      Point(s, {-60, -30, 0});
      Point(s, {60, 40, 0});
      break;
    case vk_Distance2:
      s.Line({-80, -40, 0}, {80, -40, 0}, kGrey);
      // The perpendicular from point 1 meets the line through 2 and 3 at (0, -40); the grey line
      // runs on past both points.
      s.Line({0, 50, 0}, {0, -40, 0}, kMeasure, 3);
      Point(s, {-60, -40, 0}, "2");
      Point(s, {60, -40, 0}, "3");
      Point(s, {0, 50, 0}, "1");
      s.Label({40, -20, 0}, "+", kDarkText);
      break;
    case vk_Distance3:
    case vk_Distance4:
      s.Line({-70, -40, 0}, {70, -40, 0}, kGrey);
      s.Line({-70, 40, 0}, {70, 40, 0}, kGrey);
      s.Line({0, 40, 0}, {0, -40, 0}, kMeasure, 3);
      for (const TSceneVec& p : {TSceneVec{-70, -40, 0}, TSceneVec{70, -40, 0},
                                 TSceneVec{-70, 40, 0}, TSceneVec{70, 40, 0}})
        Point(s, p);
      break;
    case vk_Area:
    case vk_Area_Semi: {
      const std::vector<TSceneVec> outline = Smooth(AreaPoints(), true);
      // The polygon goes straight to the painter, so its points need Project first, and save and
      // restore keep the hatched brush and the pen from staying set for the markers.
      painter.save();
      painter.setBrush(QBrush(QColor(158, 191, 224), Qt::DiagCrossPattern));
      painter.setPen(QPen(kMeasure, 2));
      QPolygonF polygon;
      for (const TSceneVec& p : outline) polygon << s.Project(p);
      painter.drawPolygon(polygon);
      painter.restore();
      for (const TSceneVec& p : AreaPoints()) Point(s, p);
      break;
    }
    case vk_Length: {
      const std::vector<TSceneVec> controls{{-80, -30, 0}, {-50, 20, 0}, {-10, 40, 0},
                                            {30, 10, 0},   {60, -20, 0}, {85, 10, 0}};
      s.Polyline(Smooth(controls, false), kMeasure);
      Point(s, controls.front());
      Point(s, controls.back());
      break;
    }
    default: break;
  }
}
