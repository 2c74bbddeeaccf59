/*
 * Draws the explanatory pictures for the orientation and superimposition kinds from fixed
 * coordinates. Both painters fill the ground first, then set up a scene centred on the middle of a
 * 200 by 200 square and choose the shapes by kind. The orientation painter draws directly inside
 * its switch, whereas the superimposition painter only collects lines, landmarks and labels there
 * and draws them afterwards in one common order. Order matters throughout, because later strokes
 * cover earlier ones.
 */
#include "ui/editors/relations/relation_schematics.h"

#include <QPainter>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/editors/widgets/schematic_scene.h"

namespace {

const QColor kGround(204, 204, 204);
const QColor kLabel(51, 51, 51);
const QColor kRed(235, 60, 60);
const QColor kBlue(60, 60, 235);
const QColor kGreen(0, 140, 0);
const QColor kLandmark(0, 255, 255);

// Both pictures span the square (0, 0) - (200, 200) of their own units.
TSceneVec Up(double x, double y)  // y runs up the picture
{
  // Moves the origin from the corner to the centre: Up(40, 80) becomes (-60, -20, 0).
  return {x - 100, y - 100, 0};
}

TSceneVec Down(double x, double y)  // y runs down the picture
{
  // Flips y as well as centring, since the scene's own y runs up: Down(70, 16) becomes (-30, 84,
  // 0).
  return {x - 100, 100 - y, 0};
}

void Segments(TSchematicScene& s, const std::vector<TSceneVec>& points, const QColor& colour,
              double width)
{
  // Starting at 1 pairs a point with its predecessor, so a list of no points or one point draws
  // nothing. The path is not closed; a closed outline must repeat its first point.
  for (size_t i = 1; i < points.size(); ++i) s.Line(points[i - 1], points[i], colour, width);
}

void OrientPoint(TSchematicScene& s, const TSceneVec& p, const char* label)
{
  s.Marker(p, kLandmark, 4);
  s.Label(p, QString::fromLatin1(label), kLabel);
}

}  // namespace

void PaintOrientSchematic(QPainter& painter, int width, int height, int kind)
{
  painter.fillRect(0, 0, width, height, kGround);
  TSchematicScene s(painter, width, height, 0, 0);
  switch (kind) {
    case 0:  // Set Horizontal
    case 1: {  // Set Vertical
      const TSceneVec p1 = Up(40, 80), p2 = Up(140, 130);
      // The two blue lines are parallel, both rising 50 over a run of 100, and stand for one
      // drawing that is to be turned as a whole.
      s.Line(p1, p2, kBlue, 2);
      s.Line(Up(30, 55), Up(130, 105), kBlue, 2);
      if (kind == 0) {
        s.Line(Up(30, 25), Up(180, 25), kRed, 2);
        s.Arrow(p1, Up(40, 40), kGreen, 12, 2);
        s.Arrow(p2, Up(150, 40), kGreen, 12, 2);
      } else {
        s.Line(Up(175, 20), Up(175, 180), kRed, 2);
        s.Arrow(p1, Up(160, 40), kGreen, 12, 2);
        s.Arrow(p2, Up(160, 150), kGreen, 12, 2);
      }
      OrientPoint(s, p1, "1");
      OrientPoint(s, p2, "2");
      break;
    }
    case 2: {  // Set to Angle: the line turned to the angle from the horizontal
      const TSceneVec p1 = Up(40, 50), p2 = Up(150, 130);
      const double angle = std::atan2(80.0, 110.0);
      std::vector<TSceneVec> sector{p1};
      for (int i = 0; i <= 24; ++i) {
        const double t = angle * i / 24;
        sector.push_back(Up(40 + 60 * std::cos(t), 50 + 60 * std::sin(t)));
      }
      s.Fill(sector, kGreen);
      s.Line(p1, p2, kBlue, 2);
      s.Line(Up(30, 30), Up(140, 110), kBlue, 2);
      s.Line(p1, Up(185, 50), kRed, 2);
      s.Arrow(Up(110, 60), Up(125, 100), kGreen, 12, 2);
      OrientPoint(s, p1, "1");
      OrientPoint(s, p2, "2");
      break;
    }
    case 3: {  // Fix on Points: the segment 1-2 laid onto 3-4
      const TSceneVec p1 = Up(30, 140), p2 = Up(100, 170), p3 = Up(90, 40), p4 = Up(170, 60);
      s.Line(p1, p2, kBlue, 2);
      s.Line(Up(20, 110), Up(110, 140), kBlue, 2);
      // The thin line passes through points 3 and 4, and the thick stroke then marks the part
      // between them.
      s.Line(Up(70, 35), Up(190, 65), kRed, 1.5);
      s.Line(p3, p4, kRed, 4);
      s.Arrow(Up(70, 140), Up(120, 75), kGreen, 12, 2);
      OrientPoint(s, p1, "1");
      OrientPoint(s, p2, "2");
      OrientPoint(s, p3, "3");
      OrientPoint(s, p4, "4");
      break;
    }
    case 4:  // Best Fit: one outline laid over the other
      s.Polyline({Up(30, 130), Up(60, 175), Up(110, 140)}, kRed, true);
      s.Polyline({Up(80, 30), Up(130, 100), Up(190, 45)}, kBlue, true);
      s.Arrow(Up(75, 130), Up(115, 80), kGreen, 12, 2);
      break;
    default: break;
  }
}

void PaintSupimpSchematic(QPainter& painter, int width, int height, int kind)
{
  painter.fillRect(0, 0, width, height, kGround);
  // Keeps the index into the six arrows below within range, and leaves kinds 4 and 5 as the only
  // ones that reach the default case. The ground is already painted by now.
  if (kind < 0 || kind > 5) return;
  TSchematicScene s(painter, width, height, 0, 0);
  // An inner vector is one connected path; separate paths are not joined.
  struct TSegments {
    std::vector<std::vector<TSceneVec>> red, blue;
  };
  const auto D = [](double x, double y) { return Down(x, y); };
  TSegments lines;
  std::vector<TSceneVec> landmarks;
  std::vector<std::pair<TSceneVec, const char*>> labels;
  const std::vector<TSceneVec> blueTriangles[2] = {{D(70, 16), D(62, 63), D(172, 39), D(70, 16)},
                                                   {D(72, 129), D(61, 172), D(178, 159), D(72, 129)}};
  switch (kind) {
    case 0:
      labels = {{D(38, 81), "1"}, {D(132, 27), "2"}};
      // Seven landmarks for eight line ends, because both lower lines start at (61, 158): the
      // upper half shows the tracings apart, the lower half shows them meeting in point 1.
      landmarks = {D(37, 53), D(111, 40), D(61, 66), D(175, 75), D(61, 158), D(174, 141), D(137, 147)};
      lines.red = {{D(37, 53), D(111, 40)}, {D(61, 158), D(137, 147)}};
      lines.blue = {{D(61, 66), D(175, 75)}, {D(61, 158), D(174, 141)}};
      break;
    case 1:
      labels = {{D(35, 20), "1"}, {D(129, 17), "2"}, {D(16, 98), "3"}};
      landmarks = {D(17, 71),  D(39, 44),  D(113, 31), D(30, 79),  D(63, 58), D(139, 78),
                   D(72, 160), D(95, 133), D(170, 120), D(80, 179), D(172, 134)};
      // The lower paths share their middle point (95, 133), so only the directions of the arms
      // differ there.
      lines.red = {{D(17, 71), D(39, 44), D(113, 31)}, {D(72, 160), D(95, 133), D(170, 120)}};
      lines.blue = {{D(30, 79), D(63, 58), D(139, 78)}, {D(80, 179), D(95, 133), D(172, 134)}};
      break;
    case 2:
      labels = {{D(37, 94), "1"}, {D(31, 22), "2"}, {D(146, 32), "3"}};
      landmarks = {D(29, 73),  D(40, 46),  D(116, 33), D(52, 73),  D(53, 55), D(168, 65),
                   D(59, 184), D(66, 150), D(150, 138), D(58, 165), D(170, 145)};
      lines.red = {{D(40, 46), D(116, 33)}, {D(66, 150), D(150, 138)}};
      lines.blue = {{D(53, 55), D(168, 65)}, {D(58, 165), D(170, 145)}};
      break;
    case 3:
      // The lower red triangle is the upper one shifted by about (42, 113) with its size kept.
      lines.red = {{D(39, 29), D(26, 50), D(106, 44), D(39, 29)},
                   {D(80, 142), D(68, 162), D(148, 157), D(80, 142)}};
      lines.blue = {blueTriangles[0], blueTriangles[1]};
      break;
    default:  // best fit and scaling, Procrustes
      // Here the lower red triangle is also enlarged: its side of about 69 units becomes about 97,
      // close to the blue one.
      lines.red = {{D(39, 29), D(26, 50), D(106, 44), D(39, 29)},
                   {D(74, 135), D(169, 155), D(64, 170), D(74, 135)}};
      lines.blue = {blueTriangles[0], blueTriangles[1]};
      break;
  }
  const double lineWidth = kind <= 2 ? 3 : 2;
  // The first tracing lies under the second.
  for (const auto& line : lines.red) Segments(s, line, kRed, lineWidth);
  for (const auto& line : lines.blue) Segments(s, line, kBlue, lineWidth);
  // Markers follow the lines and labels follow the markers, so neither is hidden by a stroke.
  for (const TSceneVec& p : landmarks) s.Marker(p, kLandmark, 6);
  for (const auto& [p, text] : labels) s.Label(p, QString::fromLatin1(text), kLabel);
  static const TSceneVec arrows[6][2] = {
      {Down(76, 92), Down(88, 107)},  {Down(66, 72), Down(81, 98)},  {Down(82, 78), Down(99, 103)},
      {Down(86, 72), Down(100, 98)}, {Down(86, 72), Down(100, 98)}, {Down(86, 72), Down(100, 98)}};
  s.Arrow(arrows[kind][0], arrows[kind][1], kGreen, 35, 5);
}
