/*
 * Paints the small turning picture that explains a derived point construction.
 * PaintDerPointSchematic sets up a scene with its background and shift, then hands it to a
 * short-lived picture object whose Draw picks the shapes for the kind. Many kinds are drawn from
 * fixed coordinates, while the best-fit, extreme, curvature and walk kinds run the document's own
 * construction routines on a small sample curve and draw what these return. No state is kept here
 * between two paints, so the angle is the only thing that changes while a picture turns.
 */
#include "ui/editors/points/der_point_schematic.h"

#include <QPainter>
#include <cmath>
#include <memory>
#include <random>

#include "document/construct/curve_constructions.h"
#include "document/construct/curve_points.h"
#include "document/construct/fitted_axes.h"
#include "document/construct/point_sets.h"
#include "document/measure/drawing.h"
#include "ui/editors/widgets/schematic_scene.h"

namespace {

const QColor kSource(255, 255, 0);
const QColor kResult(0, 255, 255);
const QColor kDarkCyan(0, 178, 178);
const QColor kDerPointSchematicRed(255, 0, 0);

// The sample curve as a spline drawing through its own points, for the constructions.
class TSampleCurve {
public:
  // The drawing holds plain pointers to points that points_ owns. Each point has its own
  // allocation, so its address stays valid while the vector grows.
  TSampleCurve()
  {
    for (const TSceneVec& p : kSchematicSampleCurve) {
      auto point = std::make_unique<TXRPoint>();
      point->SetXYZ(p[0], p[1], p[2]);
      drawing_.points.push_back(point.get());
      points_.push_back(std::move(point));
    }
    drawing_.SetGraphicKind(gk_Spline);
  }
  TXRGraphic* Drawing() { return &drawing_; }
  // The pointers are borrowed: they are good only as long as this curve object lives.
  std::vector<TXRPoint*> Points() const
  {
    std::vector<TXRPoint*> list;
    for (const auto& p : points_) list.push_back(p.get());
    return list;
  }
  // Copies the spline's points into plain coordinates, so the result does not depend on the point
  // objects that SplineThroughPoints returns.
  std::vector<TSceneVec> Samples()
  {
    std::vector<TSceneVec> samples;
    for (const auto& s : SplineThroughPoints(Points(), false))
      samples.push_back({s->GetX(), s->GetY(), s->GetZ()});
    return samples;
  }

private:
  // Declared before drawing_, so the drawing, which points into this list, is destroyed first.
  std::vector<std::unique_ptr<TXRPoint>> points_;
  TXRGraphic drawing_;
};

// A free point for the constructions.
struct TFreePoint {
  // The construction routines take point pointers; this gives a bare coordinate triple an address
  // for the length of the calling method.
  explicit TFreePoint(const TSceneVec& p) { point.SetXYZ(p[0], p[1], p[2]); }
  TXRPoint point;
};

// Names the type where a bare brace list would not do: a range-for over nested braces cannot
// deduce its element type, as with the corners in BestFit.
TSceneVec Vec(double x, double y, double z)
{
  return {x, y, z};
}

TSceneVec Vec(const vector3& v)
{
  return {v[0], v[1], v[2]};
}

class TDerPointPicture {
public:
  explicit TDerPointPicture(TSchematicScene& scene) : s_(scene) {}

  // Slots count from 1 as in the editor's labels; slot 0 marks a source point without a number.
  void Source(const TSceneVec& p, int slot)
  {
    s_.Marker(p, kSource, 7);
    if (slot > 0) s_.Label(p, QString::number(slot));
  }
  void Result(const TSceneVec& p, double size = 10) { s_.Marker(p, kResult, size); }
  void Segment(const TSceneVec& a, int slotA, const TSceneVec& b, int slotB)
  {
    s_.Line(a, b, kResult);
    Source(a, slotA);
    Source(b, slotB);
  }
  void Floor() { s_.Fill(Plate(-5), QColor(128, 128, 128)); }
  // The corners run around the edge of a 200 by 200 square in x and z. Floor asks for y = -5, a
  // little below the axes and arrows drawn at y = 0.
  std::vector<TSceneVec> Plate(double y)
  {
    return {{-40, y, -50}, {160, y, -50}, {160, y, 150}, {-40, y, 150}};
  }
  // The curve itself fills slot 1 of the curve kinds, so its number stands beside it and the
  // marked points start at 2.
  void SampleSpline(TSampleCurve& curve)
  {
    s_.Polyline(curve.Samples(), kDerPointSchematicRed);
    s_.Label({-20, 50, 50}, "1");
  }

  void Draw(TDerPointKind kind);

private:
  void Fixed();
  void CircleIntersection();
  void Average();
  void Circle3Points();
  void AngleBisector();
  void BestFit(TDerPointKind kind);
  void CurveExtreme(TDerPointKind kind);
  void CurveSelfExtreme(TDerPointKind kind);
  void CurveCurvature(TDerPointKind kind);
  void CurveIntersection();
  void CurveWalk();
  void CrossProduct();

  TSchematicScene& s_;
};

void TDerPointPicture::Fixed()
{
  Floor();
  s_.Line({0, 0, 0}, {100, 0, 0}, kDerPointSchematicRed);
  s_.Line({0, 0, 0}, {0, 100, 0}, QColor(0, 255, 0));
  s_.Line({0, 0, 0}, {0, 0, 100}, QColor(0, 0, 255));
  // Each arrow stops 15 units short of the result at (60, 70, 50), here at y = 55 instead of 70,
  // which leaves room for the marker.
  s_.Arrow({60, 0, 50}, {60, 55, 50}, kResult);
  s_.Arrow({0, 70, 50}, {45, 70, 50}, kResult);
  s_.Arrow({60, 70, 0}, {60, 70, 35}, kResult);
  s_.Label({60, 30, 50}, "y");
  s_.Label({25, 70, 50}, "x");
  s_.Label({60, 70, 20}, "z");
  Result({60, 70, 50});
}

// The numbers fit together: p2 is (30, 30, 30) away from p1, a distance of sqrt(2700), about 52,
// which is also the size given to the sphere. The result differs from p1 by (30, -30, 30), the
// same distance, and lies on the line from p3 to p4, where y = 50 and x = z. Moving one of these
// points means working out the others again.
void TDerPointPicture::CircleIntersection()
{
  const TSceneVec p1{50, 80, 50}, p2{80, 110, 80}, p3{-10, 50, -10}, p4{110, 50, 110};
  s_.Arrow(p3, {105, 50, 105}, kResult);
  Source(p1, 1);
  Source(p2, 2);
  Source(p3, 3);
  Source(p4, 4);
  Result({80, 50, 80});
  // Last, the see-through sphere about p1 through p2.
  s_.Marker(p1, QColor(255, 255, 0, 102), std::sqrt(2700.0));
}

void TDerPointPicture::Average()
{
  // The fixed seed gives the same cloud at each paint. With a varying seed the points would jump
  // at every step of the turning picture.
  std::mt19937 random(20061973);
  std::uniform_real_distribution<double> cube(0, 100);
  TSceneVec mean{0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    const TSceneVec p{cube(random), cube(random), cube(random)};
    for (int k = 0; k < 3; ++k) mean[k] += p[k] / 20;
    Source(p, 0);
  }
  Result(mean);
}

void TDerPointPicture::Circle3Points()
{
  // The circle lies in the plane y = z, spanned by the unit vectors (1, 0, 0) and (0, h, h). Each
  // of the three source points is 50 away from the centre in x, y and z, hence the radius sqrt(3 *
  // 2500) = sqrt(7500).
  const double r = std::sqrt(7500.0), h = std::sqrt(0.5);
  s_.Circle({50, 50, 50}, r, {1, 0, 0}, {0, h, h}, kResult);
  Source({0, 100, 100}, 0);
  Source({0, 0, 0}, 0);
  Source({100, 100, 100}, 0);
  Result({50, 50, 50});
}

void TDerPointPicture::AngleBisector()
{
  s_.Line({-30, 0, 0}, {100, 50, 0}, kResult);
  s_.Line({-30, 0, 0}, {100, -50, 0}, kResult);
  // The two arms rise and fall by 50 over the same 130 units of x, so their bisector is the x
  // axis. The result is point 2 dropped straight onto it, at x = 100.
  s_.Line({-30, 0, 0}, {120, 0, 0}, kDerPointSchematicRed);
  s_.Arrow({100, 50, 0}, {100, 20, 0}, kResult);
  Source({0, 17, 10}, 1);
  Source({100, 50, 0}, 2);
  Source({10, -15, 0}, 3);
  Source({80, -42, 0}, 4);
  Result({100, 0, 0});
}

void TDerPointPicture::BestFit(TDerPointKind kind)
{
  TSampleCurve curve;
  TFreePoint p2({0, 100, 0});
  for (const TSceneVec& p : kSchematicSampleCurve) Source(p, 0);
  Source({0, 100, 0}, 2);
  double x, y, z;
  if (kind == ek_BestFitLine) {
    // The fitted line has no ends of its own, so two points well outside the sample are projected
    // onto it and the line is drawn between their feet. The result is a third projection, that of
    // point 2.
    TFreePoint a({-30, 130, -30}), b({100, -30, 100});
    double ax, ay, az, bx, by, bz;
    if (ProjectOnBestFitLineOfElement(curve.Drawing(), &a.point, 0, ax, ay, az) &&
        ProjectOnBestFitLineOfElement(curve.Drawing(), &b.point, 0, bx, by, bz))
      s_.Line({ax, ay, az}, {bx, by, bz}, kResult);
    if (!ProjectOnBestFitLineOfElement(curve.Drawing(), &p2.point, 0, x, y, z)) return;
    s_.Arrow({0, 100, 0}, {x, y, z}, kResult);
    Result({x, y, z});
    return;
  }
  std::vector<TSceneVec> quad;
  // The plane is shown as a patch: four corners around the sample are projected onto it one by
  // one.
  for (const TSceneVec& corner :
       {Vec(-30, 130, -30), Vec(100, 130, -30), Vec(100, 0, 100), Vec(-30, 0, 100)}) {
    TFreePoint c(corner);
    vector3 onPlane;
    if (BestFitPlaneOfElement(curve.Drawing(), &c.point, 1, onPlane)) quad.push_back(Vec(onPlane));
  }
  // A corner that could not be projected is missing from the list, and the patch is left out
  // rather than filled with another shape.
  if (quad.size() == 4) s_.Fill(quad, QColor(77, 77, 77, 200));
  vector3 result;
  if (kind == ek_BestFitPlane) {
    if (!BestFitPlaneOfElement(curve.Drawing(), &p2.point, 1, result)) return;
    s_.Arrow({0, 100, 0}, Vec(result), kResult);
  } else {
    // The normal kind asks the same routine with 2 instead of 1, and its result gets two arrows,
    // one from the average of the sample points and one from point 2.
    if (!BestFitPlaneOfElement(curve.Drawing(), &p2.point, 2, result)) return;
    double cx, cy, cz;
    if (AverageOfValidPoints(curve.Points(), cx, cy, cz))
      s_.Arrow({cx, cy, cz}, Vec(result), kResult);
    s_.Arrow({0, 100, 0}, Vec(result), kResult);
  }
  Result(Vec(result));
}

void TDerPointPicture::CurveExtreme(TDerPointKind kind)
{
  TSampleCurve curve;
  SampleSpline(curve);
  TFreePoint p2({0, 120, 70}), p4({0, 70, 50}), p5({120, 70, 50});
  Source({0, 120, 70}, 2);
  Source({100, 10, 60}, 3);
  Source({0, 70, 50}, 4);
  Source({120, 70, 50}, 5);
  s_.Arrow({0, 70, 50}, {110, 70, 50}, kResult);
  // Both extreme kinds share this search, starting at point 2 and looking along the direction from
  // point 4 to point 5. Only the global flag differs: it is set for ek_Extreme and clear for
  // ek_FirstExtreme.
  TExtremeSearch search;
  search.start = &p2.point;
  search.dirA = &p4.point;
  search.dirB = &p5.point;
  search.global = kind == ek_Extreme;
  double x, y, z;
  if (ExtremePointOnCurve(curve.Drawing(), search, x, y, z)) Result({x, y, z}, 7);
}

void TDerPointPicture::CurveSelfExtreme(TDerPointKind kind)
{
  TSampleCurve curve;
  SampleSpline(curve);
  TFreePoint p2({-30, 60, 65}), p3({100, 35, 70});
  Source({-30, 60, 65}, 2);
  Source({100, 35, 70}, 3);
  double cx, cy, cz, fx, fy, fz;
  const std::vector<TXRPoint*> samples = curve.Points();
  // The arrow runs from the average of the sample points to the first sample's foot on their
  // best-fit line. The coordinates are read only when both calls succeed.
  if (AverageOfValidPoints(samples, cx, cy, cz) &&
      ProjectOnBestFitLine(samples, samples.front(), 0, fx, fy, fz))
    s_.Arrow({cx, cy, cz}, {fx, fy, fz}, kResult);
  double x, y, z;
  if (SelfExtremePointOnCurve(curve.Drawing(), &p2.point, &p3.point, 0, false,
                              kind == ek_SelfExtreme, x, y, z))
    Result({x, y, z}, 7);
}

// Serves both curvature kinds; the flag is true for the highest and false for the lowest. If the
// search fails, the picture keeps its curve and sources but shows no result.
void TDerPointPicture::CurveCurvature(TDerPointKind kind)
{
  TSampleCurve curve;
  SampleSpline(curve);
  TFreePoint p2({-30, 60, 65}), p3({100, 35, 70});
  Source({-30, 60, 65}, 2);
  Source({100, 35, 70}, 3);
  double x, y, z;
  if (CurvatureExtremeOnCurve(curve.Drawing(), &p2.point, &p3.point, false,
                              kind == ek_HighestCurvature, x, y, z))
    Result({x, y, z}, 7);
}

void TDerPointPicture::CurveIntersection()
{
  TSampleCurve curve;
  SampleSpline(curve);
  s_.Arrow({-20, 140, 50}, {90, 140, 50}, kResult);
  s_.Arrow({10, 90, 40}, {60, 90, 40}, kResult);
  Source({10, 90, 40}, 2);
  Source({-20, 140, 50}, 4);
  Source({100, 140, 50}, 5);
  // This result is a fixed position, so a change of the sample curve has to be followed here by
  // hand.
  Result({70, 90, 40}, 7);
}

// The percent and the absolute walk share this picture with the same arguments, so the two kinds
// look alike.
void TDerPointPicture::CurveWalk()
{
  TSampleCurve curve;
  SampleSpline(curve);
  TFreePoint p2({-30, 60, 65}), p3({100, 35, 70});
  Source({-30, 60, 65}, 2);
  Source({100, 35, 70}, 3);
  double x, y, z;
  if (WalkAlongCurve(curve.Drawing(), &p2.point, &p3.point, 300, false, true, x, y, z))
    Result({x, y, z}, 7);
}

void TDerPointPicture::CrossProduct()
{
  Floor();
  // Thin lines that extend both directions back to the origin and mark their right angles with the
  // upright axis. As a check of the directions, slots 1 to 2 give (35, 0, 87.5) and slots 3 to 4
  // give (80, 0, 0); their cross product is (0, 7000, 0), so the result stands straight above
  // point 5.
  const TSceneVec marks[][2] = {{{20, 0, 0}, {20, 20, 0}},      {{20, 20, 0}, {0, 20, 0}},
                                {{0, 0, 0}, {40, 0, 0}},        {{7.5, 0, 18.75}, {7.5, 20, 18.75}},
                                {{7.5, 20, 18.75}, {0, 20, 0}}, {{0, 0, 0}, {15, 0, 37.5}}};
  for (const auto& m : marks) s_.Line(m[0], m[1], kDarkCyan);
  s_.Arrow({0, 0, 0}, {0, 120, 0}, kDarkCyan);
  s_.Arrow({40, 0, 0}, {120, 0, 0}, kResult);
  s_.Arrow({15, 0, 37.5}, {50, 0, 125}, kResult);
  s_.Arrow({60, 30, 50}, {60, 130, 50}, kResult);
  Source({40, 0, 0}, 3);
  Source({15, 0, 37.5}, 1);
  Source({60, 30, 50}, 5);
  Source({120, 0, 0}, 4);
  Source({50, 0, 125}, 2);
  Result({60, 130, 50});
}

// Kinds that need a few shapes are drawn in place, the longer ones in their own methods. A kind
// without a case, such as ek_None, adds nothing to the background.
void TDerPointPicture::Draw(TDerPointKind kind)
{
  switch (kind) {
    case ek_Fixed: Fixed(); break;
    case ek_Midpoint:
      Segment({0, 0, 0}, 1, {100, 100, 100}, 2);
      Result({50, 50, 50});
      break;
    case ek_Projection:
      Segment({0, 0, 0}, 2, {100, 100, 100}, 3);
      s_.Arrow({50, 100, 30}, {60, 65, 55}, kResult);
      Source({50, 100, 30}, 1);
      // The foot of (50, 100, 30) on the diagonal: the coordinates add up to 180, a third of which
      // is 60.
      Result({60, 60, 60});
      break;
    case ek_Intersection:
      Segment({0, 0, 0}, 1, {100, 80, 100}, 2);
      Segment({0, 70, 100}, 3, {100, 70, 0}, 4);
      // The two lines pass each other without meeting. Their nearest points are about (59, 47, 59)
      // and (50, 70, 50), and the result is placed roughly midway.
      Result({55, 60, 55});
      break;
    case ek_SweepAngle:
      // The radius is the distance from point 1 to point 2, 120 - (-30) = 150.
      s_.Circle({-30, 50, 0}, 150, {1, 0, 0}, {0, 1, 0}, kResult);
      s_.Line({-30, 50, 0}, {100, -20, 0}, kResult);
      Segment({-30, 50, 0}, 1, {120, 50, 0}, 2);
      Result({100, -20, 0});
      break;
    case ek_CircleIntersection: CircleIntersection(); break;
    case ek_Extension:
      s_.Arrow({0, 0, 0}, {55, 55, 55}, kResult);
      s_.Arrow({20, 80, 20}, {45, 105, 45}, kResult);
      Source({0, 0, 0}, 1);
      Source({60, 60, 60}, 2);
      Source({20, 80, 20}, 3);
      Result({50, 110, 50});
      break;
    case ek_Perpendicular:
      s_.Arrow({0, 20, 0}, {55, 75, 55}, kResult);
      s_.Arrow({20, 80, 20}, {45, 25, 45}, kResult);
      Source({0, 20, 0}, 1);
      Source({60, 80, 60}, 2);
      Source({20, 80, 20}, 3);
      // The step from point 3 to the result is (30, -60, 30). Its product with the line's
      // direction (1, 1, 1) is 0, so the two are at right angles.
      Result({50, 20, 50});
      break;
    case ek_Average: Average(); break;
    case ek_Circle: Circle3Points(); break;
    case ek_AngleBisector: AngleBisector(); break;
    case ek_BestFitLine:
    case ek_BestFitPlane:
    case ek_BestFitPlaneNormal: BestFit(kind); break;
    case ek_Mirror:
      Segment({0, 20, 0}, 2, {80, 100, 80}, 3);
      s_.Arrow({20, 80, 20}, {45, 25, 45}, kResult);
      Source({20, 80, 20}, 1);
      Result({50, 20, 50});
      break;
    case ek_Interpolation:
      Segment({0, 0, 0}, 1, {100, 100, 100}, 2);
      s_.Arrow({0, 0, 0}, {65, 65, 65}, kResult);
      s_.Label({40, 50, 40}, "%");
      Result({70, 70, 70});
      break;
    // The braces give corners a scope of its own; without them the jump to a later case would
    // cross its initialization, which does not compile.
    case ek_Centroid2D: {
      const std::vector<TSceneVec> corners{
          {45, -30, 0}, {100, 45, 0}, {100, 100, 0}, {40, 130, 0}, {0, 30, 0}};
      s_.Fill(corners, kResult);
      for (const TSceneVec& c : corners) Source(c, 0);
      Result({50, 50, 0});
      break;
    }
    case ek_Extreme:
    case ek_FirstExtreme: CurveExtreme(kind); break;
    case ek_SelfExtreme:
    case ek_SelfFirstExtreme: CurveSelfExtreme(kind); break;
    case ek_LowestCurvature:
    case ek_HighestCurvature: CurveCurvature(kind); break;
    case ek_CurveIntersection: CurveIntersection(); break;
    case ek_WalkPercent:
    case ek_WalkAbsolute: CurveWalk(); break;
    case ek_CrossProduct: CrossProduct(); break;
    default: break;
  }
}

// The scene's shift per kind; the best-fit plane kinds are also turned about x.
TSceneVec KindShift(TDerPointKind kind)
{
  // Many pictures fill about 0 to 100 on each axis, so -50 is the negated middle of that range.
  // The sweep and bisector pictures lie around z = 0 and take no shift in z.
  switch (kind) {
    case ek_Fixed:
    case ek_Centroid2D:
    case ek_Circle:
    case ek_CrossProduct: return {-50, -60, -50};
    case ek_Midpoint:
    case ek_Extension:
    case ek_Average: return {-40, -70, -50};
    case ek_SweepAngle: return {-50, -50, 0};
    case ek_CircleIntersection: return {-50, -75, -50};
    case ek_AngleBisector: return {-50, -15, 0};
    case ek_BestFitPlane:
    case ek_BestFitPlaneNormal: return {-40, 20, -50};
    case ek_BestFitLine:
    case ek_Extreme:
    case ek_FirstExtreme:
    case ek_SelfExtreme:
    case ek_SelfFirstExtreme:
    case ek_LowestCurvature:
    case ek_HighestCurvature:
    case ek_WalkPercent:
    case ek_WalkAbsolute: return {-40, -75, -50};
    case ek_CurveIntersection: return {-40, -100, -50};
    default: return {-40, -60, -50};
  }
}

}  // namespace

void PaintDerPointSchematic(QPainter& painter, int width, int height, TDerPointKind kind,
                            double angle)
{
  // The two kinds that draw a floor are the ones seen from a tilt.
  const bool tilted = kind == ek_Fixed || kind == ek_CrossProduct;
  TSchematicScene scene(painter, width, height, angle, tilted ? 18 : 0);
  scene.Background(kSchematicSky, kSchematicSky, kSchematicGround);
  // Draw passes unshifted coordinates, so the shift is set before it runs.
  scene.SetShift(KindShift(kind), kind == ek_BestFitPlane || kind == ek_BestFitPlaneNormal);
  TDerPointPicture(scene).Draw(kind);
}
