// Placement of computed landmarks and the directions used to project and relocate them.

#include <cmath>
#include <exception>

#include "document/construct/curve_constructions.h"
#include "document/construct/curve_points.h"
#include "document/construct/point_constructions.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/rad_child.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"

namespace {

// An empty reference, an element that is not a point and a point without valid coordinates all
// come back as null, so callers need a single test.
TXRPoint* ValidPoint(TXRayElement* e)
{
  auto* p = dynamic_cast<TXRPoint*>(e);
  return p && p->GetValid() ? p : nullptr;
}

// d normalised into theDir; false when it is shorter than 1e-12.
bool UnitDirection(const vectord3& d, vectord3& theDir)
{
  const double len = VectorLength3D(d);
  // Scaling by the inverse of such a length would turn rounding noise into a direction. theDir is
  // left untouched in that case.
  if (len < 1e-12) return false;
  theDir = VectorScale3D(d, 1 / len);
  return true;
}

}  // namespace

// Picks the construction that belongs to the kind and feeds it the reference slots and auxiliary
// numbers. The position is collected in local variables and stored at the end, and only if the
// construction succeeded.
void TDigPoint::calcXY()
{
  // Cleared first so that a reference cycle made in an editor reads stored values
  // instead of recursing.
  FDirty = false;
  // Slot 0 is the curve, or the source point for dk_Duplicate. An element of the wrong type in
  // slots 1 to 4 reads as null here, but validity is not tested.
  TXRayElement* const element = points[0];
  auto slot = [&](size_t i) { return dynamic_cast<TXRPoint*>(points[i]); };
  TXRPoint *start = slot(1), *end = slot(2), *dirA = slot(3), *dirB = slot(4);
  // aux2 serves as a yes/no value for the curve kinds; for dk_Preset and dk_ObjFixed the same
  // field is the y coordinate.
  const bool reverse = aux2 > 0;
  double x = 0, y = 0, z = 0;
  bool placed = false;
  switch (const TDigPointKind kind = GetKind()) {
    case dk_Preset:
      x = aux1, y = aux2, z = aux3;
      placed = true;
      break;
    case dk_Duplicate:
      if (auto* src = dynamic_cast<TXRPoint*>(element)) {
        x = src->GetX(), y = src->GetY(), z = src->GetZ();
        placed = true;
      }
      break;
    case dk_Extreme:
    case dk_FirstExtreme:
      placed = ExtremePointOnCurve(element,
                                   {.start = start,
                                    .end = end,
                                    .dirA = dirA,
                                    .dirB = dirB,
                                    .angle = aux1,
                                    .reverse = reverse,
                                    .global = kind == dk_Extreme},
                                   x, y, z);
      break;
    case dk_SelfExtreme:
    case dk_SelfFirstExtreme:
      placed = SelfExtremePointOnCurve(element, start, end, aux1, reverse, kind == dk_SelfExtreme,
                                       x, y, z);
      break;
    case dk_LowestCurvature:
    case dk_HighestCurvature:
      placed = CurvatureExtremeOnCurve(element, start, end, reverse, kind == dk_HighestCurvature, x,
                                       y, z);
      break;
    case dk_Centered: placed = CenterOfCurveSegment(element, start, end, reverse, x, y, z); break;
    case dk_Intersection:
      placed = CurveRayIntersection(element, start, dirA, dirB, aux1, x, y, z);
      break;
    case dk_WalkPercent:
    case dk_WalkAbsolute:
      placed = WalkAlongCurve(element, start, end, aux1, reverse, kind == dk_WalkPercent, x, y, z);
      break;
    case dk_ObjExtreme:
    case dk_ObjRandom:
    case dk_ObjAreaCentroid: placed = PlaceOnMesh(kind, x, y, z); break;
    case dk_ObjFixed: {
      TRadChild* object = PlacementObject();
      if (!object) break;
      // The auxiliary numbers are a position in the object's own coordinates. The fourth component
      // of 1 makes the translation in the matrix count, so the landmark follows the object when
      // that matrix changes.
      const TVector4f p =
          MatrixProjectVector4S({float(aux1), float(aux2), float(aux3), 1.0f}, object->theMatrix);
      x = p[0], y = p[1], z = p[2];
      placed = true;
      break;
    }
    default: break;
  }
  // On failure the former coordinates and validity stay, although FDirty has already been cleared.
  if (!placed) return;
  SetXYZ(x, y, z);
  SetValid(true);
}

TRadChild* TDigPoint::PlacementObject() const
{
  // The landmark's own object takes precedence over the reference object of the tracing context.
  return refObject ? refObject : TracingContext().ReferenceObject();
}

bool TDigPoint::PlaceOnMesh(TDigPointKind kind, double& x, double& y, double& z)
{
  TMeshSurfaceProjector* mesh = MeshProjectorOf(PlacementObject());
  if (!mesh) return false;
  vectord3 found{};
  bool placed = false;
  if (kind == dk_ObjExtreme) {
    // The search direction runs from slot 0 to slot 1, and both must be valid points.
    TXRPoint *from = ValidPoint(points[0]), *to = ValidPoint(points[1]);
    placed = from && to &&
             mesh->ExtremeVertexAlongDir(VectorSub3D(PointCoords(*to), PointCoords(*from)), found);
  } else {
    // A failing mesh operation leaves the landmark where it was.
    try {
      placed = kind == dk_ObjRandom ? mesh->RandomSurfacePoint(found) : mesh->AreaCentroid(found);
    } catch (const std::exception&) {
      placed = false;
    }
  }
  // The outputs are written only on success, so a failure cannot pass a half-made position to
  // calcXY.
  if (placed) x = found[0], y = found[1], z = found[2];
  return placed;
}

bool TDigPoint::calcSurfaceDir(vectord3& theDir)
{
  TXRPoint *a = ValidPoint(surfDir1), *b = ValidPoint(surfDir2);
  if (!a || !b) return false;
  theDir = VectorNormalize3D(VectorSub3D(PointCoords(*b), PointCoords(*a)));
  return true;
}

// Gives a unit direction and returns 0, or returns -1 when the landmark or its references allow
// none. Kind 1 points from the first reference to the second, kind 2 away from the first
// reference, and kind 4 away from an outline. Kinds 3 and 5 are the reverses of 2 and 4.
int32_t TDigPoint::calcRelocationDir(vectord3& theDir)
{
  if (!GetValid()) return -1;
  const vectord3 P = PointCoords(*this);
  TXRPoint* r1 = ValidPoint(refineP1);
  bool found = false;
  switch (refineKind) {
    case 1:
      if (TXRPoint* r2 = ValidPoint(refineP2); r1 && r2)
        found = UnitDirection(VectorSub3D(PointCoords(*r2), PointCoords(*r1)), theDir);
      break;
    case 2:
    case 3: found = r1 && UnitDirection(VectorSub3D(P, PointCoords(*r1)), theDir); break;
    case 4:
    case 5: {
      TElementPoints outline;
      if (!refineP1 || !CurvePointsOfElement(refineP1, outline, true)) break;
      std::vector<vectord3> v;
      std::vector<double> d;
      double farthest = 0;
      for (TXRPoint* p : outline.list) {
        v.push_back(VectorSub3D(P, PointCoords(*p)));
        d.push_back(VectorLength3D(v.back()));
        farthest = std::fmax(farthest, d.back());
      }
      vectord3 sum{0, 0, 0};
      // Each outline point adds a unit vector towards the landmark, weighted by nearness. With
      // distances 2 and 8 the weights are 1 - 2/8 = 0.75 and 0, so the farthest point has no say.
      // Points closer than 1e-10 are skipped because of the division by their distance.
      for (size_t i = 0; i < v.size(); ++i)
        if (d[i] >= 1e-10)
          sum = VectorAdd3D(sum, VectorScale3D(v[i], (1 - d[i] / farthest) / d[i]));
      // This fails when the contributions cancel out, and also when all points are equally far,
      // since every weight is then 0.
      found = UnitDirection(sum, theDir);
      break;
    }
    default: break;
  }
  if (!found) return -1;
  if (refineKind == 3 || refineKind == 5) theDir = VectorScale3D(theDir, -1);
  return 0;
}

int32_t TDigPoint::Relocate(TRadChild* aSurface)
{
  TMeshSurfaceProjector* mesh = MeshProjectorOf(aSurface);
  if (!mesh) return -1;
  // The step is half a typical triangle: an average size of 4 moves the landmark 2 units before it
  // is brought back to the mesh.
  const double step = 0.5f * mesh->AverageTriangleSize();
  vectord3 d{};
  // Having no direction is not an error: the landmark stays where it is and 0 is returned. Only a
  // missing mesh gives -1.
  if (calcRelocationDir(d) < 0) return 0;
  const vectord3 to = mesh->ClosestToPt(VectorAdd3D(PointCoords(*this), VectorScale3D(d, step)));
  SetXYZ(to[0], to[1], to[2]);
  return 0;
}

double TDigPoint::TotalEdgeAngle(double x, double y)
{
  double a = 0;
  TXRPoint* p1 = ValidPoint(auxP1);
  // auxP2 itself is tested, not its validity. An unset second point means the line runs to (x, y),
  // while one that is set but invalid leaves the line angle at 0.
  if (p1 && auxP2) {
    if (TXRPoint* p2 = ValidPoint(auxP2)) a = LineAngle2D(p1, p2);
  } else if (p1) {
    TXRPoint at;
    at.SetXYZ(x, y, 0);
    a = LineAngle2D(p1, &at);
  }
  // The stored angle is taken relative to the line: 1.5 with a line at 0.5 radians gives 1.0.
  // Without a valid first point it is returned unchanged.
  return edgeAngle - a;
}
