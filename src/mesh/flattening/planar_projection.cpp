// Flat meshes the simple ways: vertices projected onto a coordinate plane of the world,
// and the z coordinate dropped with the edges then relaxed in the plane towards their
// lengths in space.

#include "mesh/flattening/planar_projection.h"

#include <cmath>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Sign of twice the signed planar area of triangle t.
int AreaSign(const TMeshSurface& mesh, int32_t t)
{
  const TMeshVertex& p0 = mesh.vertices[size_t(mesh.edges[size_t(3 * t)].v)];
  const TMeshVertex& p1 = mesh.vertices[size_t(mesh.edges[size_t(3 * t + 1)].v)];
  const TMeshVertex& p2 = mesh.vertices[size_t(mesh.edges[size_t(3 * t + 2)].v)];
  const double s =
      (double(p1.x) - p0.x) * (double(p2.y) - p0.y) - (double(p1.y) - p0.y) * (double(p2.x) - p0.x);
  return (s > 0) - (s < 0);
}

// Whether the triangles around v, just moved, all turn the way the first of non-zero
// area does (a zero area counts as turned over).
bool KeepsOrientation(const TMeshSurface& mesh, int32_t v, T1DIntegerArray& around)
{
  around.clear();
  mesh.GetEmanatingEdges(v, around);
  int reference = 0;
  for (int32_t h : around) {
    const int sign = AreaSign(mesh, h / 3);
    if (reference == 0) {
      reference = sign;
    } else if (sign != reference) {
      return false;
    }
  }
  return true;
}

}  // namespace

void FlattenPlain(TMeshSurface& mesh, int32_t plane, bool selected)
{
  if (plane < 0 || plane > 2) return;
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  for (TMeshVertex& v : mesh.vertices) {
    if (selected && (v.bitFlag & 1) == 0) continue;
    TVector4f q = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, mesh.theMatrix);
    q[size_t(2 - plane)] = 0;
    const TVector4f r = MatrixProjectVector4S(q, inverse);
    v.x = r[0];
    v.y = r[1];
    v.z = r[2];
  }
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
}

void TMeshSurface::FlattenPlain(int32_t plane, bool selected)
{
  ::FlattenPlain(*this, plane, selected);
}

void FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  mesh.FreezeTransform();
  TProgressGauge* gauge = aStruct.gauge;
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(100);
  }
  const auto stepEvery = int32_t(mesh.vertices.size() / 100);
  T1DDoubleVector rest(mesh.edges.size());
  const auto length = [&mesh](size_t h) {
    const TMeshVertex& a = mesh.vertices[size_t(mesh.edges[size_t(MeshPrev(int32_t(h)))].v)];
    const TMeshVertex& b = mesh.vertices[size_t(mesh.edges[h].v)];
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  for (size_t h = 0; h < mesh.edges.size(); ++h) rest[h] = length(h);
  for (TMeshVertex& v : mesh.vertices) v.z = 0;
  T1DIntegerArray around;
  // One end moved by delta, put back when a triangle around it turned over.
  const auto move = [&mesh, &around](int32_t v, double dx, double dy) {
    TMeshVertex& p = mesh.vertices[size_t(v)];
    const float oldX = p.x, oldY = p.y;
    p.x = float(p.x + dx);
    p.y = float(p.y + dy);
    if (!KeepsOrientation(mesh, v, around)) {
      p.x = oldX;
      p.y = oldY;
    }
  };
  for (int32_t pass = 0; aStruct.bool1 && pass <= 10000; ++pass) {
    int32_t counted = 0, position = 0;
    if (gauge) gauge->SetPosition(0);
    bool goOn = true;
    for (size_t h = 0; h < mesh.edges.size() && goOn; ++h) {
      goOn = LongProcessGoOn();
      if (!goOn) break;
      if (++counted > stepEvery) {
        LongProcessStep(gauge, ++position);
        counted = 0;
      }
      const double d = length(h);
      // An edge of length 0 has no direction to grow along.
      if (d == 0) continue;
      const int32_t tail = mesh.edges[size_t(MeshPrev(int32_t(h)))].v, head = mesh.edges[h].v;
      const double half = (rest[h] - d) / 2 / d;
      const double dx =
          (double(mesh.vertices[size_t(tail)].x) - mesh.vertices[size_t(head)].x) * half;
      const double dy =
          (double(mesh.vertices[size_t(tail)].y) - mesh.vertices[size_t(head)].y) * half;
      move(head, -dx, -dy);
      move(tail, dx, dy);
    }
    mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
    MainServices().DrawDisplay();
    // A stop asked while the pass was drawn ends the run before another pass begins.
    if (!goOn || !LongProcessGoOn()) break;
  }
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
}

void TMeshSurface::FlattenDraft(TLongProcessStruct& aStruct)
{
  ::FlattenDraft(*this, aStruct);
}
