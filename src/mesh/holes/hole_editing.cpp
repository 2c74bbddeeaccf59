// Editing hole boundaries, by clicks in edit mode or from two vertex numbers (dividing a
// loop along a chord, bridging two holes by a strip of two triangles) and projecting a
// hole onto the world plane z = 0.

#include <cmath>

#include "mesh/holes/hole_editing.h"

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

double SquaredDistance(const TMeshVertex& a, double x, double y, double z)
{
  return (double(a.x) - x) * (double(a.x) - x) + (double(a.y) - y) * (double(a.y) - y) +
         (double(a.z) - z) * (double(a.z) - z);
}

// The position of v in loop, -1 when it is not there.
int32_t PositionOf(const T1DIntegerArray& loop, int32_t v)
{
  for (size_t k = 0; k < loop.size(); ++k)
    if (loop[k] == v) return int32_t(k);
  return -1;
}

bool Neighbours(const T1DIntegerArray& loop, int32_t k, int32_t v)
{
  const auto L = int32_t(loop.size());
  return loop[size_t((k + L - 1) % L)] == v || loop[size_t((k + 1) % L)] == v;
}

// Loop h split at vertices f and s: the part between them becomes a new hole at the end
// of the list; both parts keep f and s, joined across the hole by the chord.
void DivideHole(TMeshSurface& mesh, int32_t h, int32_t f, int32_t s)
{
  T1DIntegerArray& loop = mesh.meshHoles[size_t(h)];
  const int32_t pf = PositionOf(loop, f), ps = PositionOf(loop, s);
  const int32_t a = std::min(pf, ps), b = std::max(pf, ps);
  T1DIntegerArray part(loop.begin() + a, loop.begin() + b + 1);
  loop.erase(loop.begin() + a + 1, loop.begin() + b);
  mesh.meshHolesInfo[size_t(h)].size = int32_t(loop.size());
  mesh.meshHolesInfo.push_back({int32_t(part.size()), true});
  mesh.meshHoles.push_back(std::move(part));
  mesh.meshHoleChords.push_back({f, s});
}

// One side of a bridge strip: the boundary neighbour of a vertex and the open half-edge
// between them, forwards (leaving the vertex) or backwards (arriving at it).
struct TBoundaryStep {
  int32_t vertex = -1, edge = -1;
  bool ok = false;
};

TBoundaryStep StepFrom(const TMeshSurface& mesh, int32_t v, bool forward)
{
  TBoundaryStep step;
  step.ok = mesh.NextVertexAlongBoundary(v, step.vertex, step.edge, forward);
  return step;
}

void Link(TMeshSurface& mesh, int32_t a, int32_t b)
{
  mesh.edges[size_t(a)].e = b;
  mesh.edges[size_t(b)].e = a;
}

// Appends the strip of two triangles between the boundary edges at f and s: forwards the
// triangles (f, s, fNext) and (s, f, sNext), backwards (f, fPrev, s) and (f, s, sPrev).
void AppendStrip(TMeshSurface& mesh, int32_t f, int32_t s, const TBoundaryStep& fStep,
                 const TBoundaryStep& sStep, bool forward)
{
  const auto w = int32_t(mesh.edges.size());
  mesh.SetEdgesLength(w + 6);
  const int32_t heads[2][6] = {{f, s, fStep.vertex, s, f, sStep.vertex},
                               {f, fStep.vertex, s, f, s, sStep.vertex}};
  for (int32_t i = 0; i < 6; ++i) mesh.edges[size_t(w + i)] = {heads[forward ? 0 : 1][i], -1, 0};
  if (forward) {
    Link(mesh, w, fStep.edge);
    Link(mesh, w + 1, w + 4);
    Link(mesh, w + 3, sStep.edge);
  } else {
    Link(mesh, w, w + 4);
    Link(mesh, w + 1, fStep.edge);
    Link(mesh, w + 5, sStep.edge);
  }
}

}  // namespace

TErrorCode ProcessHoleClick(TMeshSurface& mesh, double x, double y, double z, int32_t idx)
{
  if (!mesh.IsHoleSelected(idx)) return EC_Unknown;
  const T1DIntegerArray& loop = mesh.meshHoles[size_t(idx)];
  const TVector4f local =
      MatrixProjectVector4S({float(x), float(y), float(z), 1}, MatrixInverse4x4D(mesh.theMatrix));
  int32_t s = -1;
  double nearest = 0;
  for (int32_t v : loop) {
    if (v < 0 || size_t(v) >= mesh.vertices.size()) return EC_Unknown;
    const double d = SquaredDistance(mesh.vertices[size_t(v)], local[0], local[1], local[2]);
    if (s < 0 || d < nearest) {
      s = v;
      nearest = d;
    }
  }
  if (s < 0) return EC_Unknown;
  for (size_t h = 0; h < mesh.meshHoles.size(); ++h)
    if (int32_t(h) != idx && PositionOf(mesh.meshHoles[h], s) >= 0) return EC_VertexNotValid;
  const int32_t dividing = mesh.meshHolesDividingInfo[0];
  if (dividing < 0 || size_t(dividing) >= mesh.meshHoles.size()) {
    mesh.meshHolesDividingInfo[0] = idx;
    mesh.meshHolesDividingInfo[1] = s;
    return EC_NoError;
  }
  const int32_t f = mesh.meshHolesDividingInfo[1];
  mesh.meshHolesDividingInfo[0] = -1;
  if (dividing == idx) {
    const int32_t k = PositionOf(loop, f);
    if (k < 0 || loop[size_t(k)] == s || Neighbours(loop, k, s)) return EC_VertexNotValid;
    DivideHole(mesh, idx, f, s);
    mesh.meshHolesInfo[size_t(idx)].visible = true;
    return EC_NoError;
  }
  const TBoundaryStep fNext = StepFrom(mesh, f, true), sNext = StepFrom(mesh, s, true);
  const TBoundaryStep fPrev = StepFrom(mesh, f, false), sPrev = StepFrom(mesh, s, false);
  const double qForward = fNext.ok && sNext.ok
                              ? mesh.TriangleIncircleOutcircle(f, fNext.vertex, s) +
                                    mesh.TriangleIncircleOutcircle(f, s, sNext.vertex)
                              : -1;
  const double qBackward = fPrev.ok && sPrev.ok
                               ? mesh.TriangleIncircleOutcircle(f, fPrev.vertex, s) +
                                     mesh.TriangleIncircleOutcircle(f, s, sPrev.vertex)
                               : -1;
  if (qForward > qBackward && qForward > 0) {
    AppendStrip(mesh, f, s, fNext, sNext, true);
    mesh.DetectHoles(0);
  } else if (qBackward > qForward && qBackward > 0) {
    AppendStrip(mesh, f, s, fPrev, sPrev, false);
    mesh.DetectHoles(0);
  }
  return EC_NoError;
}

bool CreateNewHole(TMeshSurface& mesh, int32_t vIdx1, int32_t vIdx2)
{
  const auto isVertex = [&mesh](int32_t v) { return v >= 0 && size_t(v) < mesh.vertices.size(); };
  if (vIdx1 == vIdx2 || !isVertex(vIdx1) || !isVertex(vIdx2)) return false;
  int32_t hole1 = -1, hole2 = -1;
  for (size_t h = 0; h < mesh.meshHoles.size(); ++h)
    for (int32_t v : mesh.meshHoles[h]) {
      int32_t& found = v == vIdx1 ? hole1 : hole2;
      if (v != vIdx1 && v != vIdx2) continue;
      if (found >= 0) return false;
      found = int32_t(h);
    }
  if (hole1 < 0 && hole2 < 0) return false;
  if (hole1 == hole2) {
    const T1DIntegerArray& loop = mesh.meshHoles[size_t(hole1)];
    if (Neighbours(loop, PositionOf(loop, vIdx1), vIdx2)) return false;
    DivideHole(mesh, hole1, vIdx1, vIdx2);
    return true;
  }
  const TBoundaryStep fNext = StepFrom(mesh, vIdx1, true), sNext = StepFrom(mesh, vIdx2, true);
  if (!fNext.ok || !sNext.ok) return true;
  AppendStrip(mesh, vIdx1, vIdx2, fNext, sNext, true);
  mesh.DetectHoles(0);
  return true;
}

int32_t ExtendHoleBoundaryToZzero(TMeshSurface& mesh, int32_t holesIdx)
{
  if (holesIdx < 0 || size_t(holesIdx) >= mesh.meshHoles.size()) return 0;
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  for (int32_t v : mesh.meshHoles[size_t(holesIdx)]) {
    if (v < 0 || size_t(v) >= mesh.vertices.size()) continue;
    TMeshVertex& p = mesh.vertices[size_t(v)];
    TVector4f world = MatrixProjectVector4S({p.x, p.y, p.z, 1}, mesh.theMatrix);
    world[2] = 0;
    const TVector4f back = MatrixProjectVector4S({world[0], world[1], 0, 1}, inverse);
    p.x = back[0];
    p.y = back[1];
    p.z = back[2];
  }
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
  return 1;
}

// The members of the mesh record forward to the functions above.
TErrorCode TMeshSurface::ProcessHoleClick(double x, double y, double z, int32_t idx)
{
  return ::ProcessHoleClick(*this, x, y, z, idx);
}

int32_t TMeshSurface::ExtendHoleBoundaryToZzero(int32_t holesIdx)
{
  return ::ExtendHoleBoundaryToZzero(*this, holesIdx);
}
