/*
 * Measures a mesh by summing over its vertices or over its half-edges taken three to a triangle,
 * with positions read as stored, scaled per axis or passed through theMatrix. Corners are handled
 * in Single or in Double, but the sums are kept in Double. The measures leave the mesh as it is,
 * while FreezeTransform writes theMatrix into the vertices and then resets it, so that world
 * positions stay where they were.
 */
#include <cmath>
#include <stdexcept>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

vectord3 PosD(const TMeshVertex& v)
{
  return {v.x, v.y, v.z};
}

// Position through m as Single (division by w when it is neither 0 nor 1).
vector3 WorldS(const TMeshVertex& v, const TMatrix4d& m, bool identity)
{
  if (identity) return {v.x, v.y, v.z};
  const TVector4f p = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, m);
  return {p[0], p[1], p[2]};
}

vectord3 WorldD(const TMeshVertex& v, const TMatrix4d& m, bool world)
{
  if (!world) return PosD(v);
  const TVector4d p = MatrixProjectVector4D({v.x, v.y, v.z, 1.0}, m);
  return {p[0], p[1], p[2]};
}

double Length(const vectord3& a)
{
  return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

double TriangleAreaD(const vectord3& p0, const vectord3& p1, const vectord3& p2)
{
  const vectord3 a = VectorSub3D(p1, p0), b = VectorSub3D(p2, p0);
  return 0.5 * Length({a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]});
}

// Half the cross-product length, with differences and components rounded to Single.
double TriangleAreaS(const vector3& p0, const vector3& p1, const vector3& p2)
{
  const float ax = p1[0] - p0[0], ay = p1[1] - p0[1], az = p1[2] - p0[2];
  const float bx = p2[0] - p0[0], by = p2[1] - p0[1], bz = p2[2] - p0[2];
  // The product of two Singles fits a Double exactly, so a component is rounded to Single once,
  // after the subtraction.
  const float cx = static_cast<float>(double(ay) * bz - double(az) * by);
  const float cy = static_cast<float>(double(az) * bx - double(ax) * bz);
  const float cz = static_cast<float>(double(ax) * by - double(ay) * bx);
  return 0.5 * std::sqrt(double(cx) * cx + double(cy) * cy + double(cz) * cz);
}

}  // namespace

double TMeshSurface::AverageEdgeLength() const
{
  // A half-edge marks its twin here when it is measured, so a shared edge enters sum and count
  // once and an open one still counts: a closed tetrahedron has 12 half-edges but averages 6
  // lengths. Positions are the stored ones, without theMatrix.
  std::vector<bool> done(edges.size(), false);
  double sum = 0;
  int64_t count = 0;
  for (size_t h = 0; h < edges.size(); ++h) {
    if (done[h]) continue;
    const TMeshVertex& a = vertices[static_cast<size_t>(edges[static_cast<size_t>(MeshPrev(int32_t(h)))].v)];
    const TMeshVertex& b = vertices[static_cast<size_t>(edges[h].v)];
    sum += Length(VectorSub3D(PosD(b), PosD(a)));
    ++count;
    if (edges[h].e >= 0 && static_cast<size_t>(edges[h].e) < done.size()) done[static_cast<size_t>(edges[h].e)] = true;
  }
  return count < 1 ? 0.0 : sum / double(count);
}

float TMeshSurface::AverageTriangleSize() const
{
  if (edges.empty()) return 0.0f;
  const bool identity = MatrixIsIdentity4x4D(theMatrix);
  double sum = 0;
  for (size_t t = 0; t + 2 < edges.size(); t += 3) {
    vectord3 p[3];
    for (size_t c = 0; c < 3; ++c) {
      const vector3 w = WorldS(vertices[static_cast<size_t>(edges[t + c].v)], theMatrix, identity);
      p[c] = {w[0], w[1], w[2]};
    }
    sum += Length(VectorSub3D(p[1], p[0])) + Length(VectorSub3D(p[2], p[1])) + Length(VectorSub3D(p[0], p[2]));
  }
  // Divides by half-edges, not triangles, so the result is a mean side length: one triangle with
  // sides 3, 4 and 5 gives 12 / 3 = 4. A side shared by two triangles is counted from both.
  return static_cast<float>(sum / double(edges.size()));
}

vectord3 TMeshSurface::MeshCentroidScaled(const vectord3& scaling) const
{
  // The triangles are weighted by their area on the scaled surface: a stretch along one
  // axis changes the areas unevenly.
  const auto scaled = [&](int32_t h) {
    const vectord3 p = PosD(vertices[static_cast<size_t>(edges[static_cast<size_t>(h)].v)]);
    return vectord3{p[0] * scaling[0], p[1] * scaling[1], p[2] * scaling[2]};
  };
  double total = 0;
  vectord3 acc{0, 0, 0};
  for (int32_t t = 0; t < TriangleCount(); ++t) {
    const vectord3 p0 = scaled(3 * t), p1 = scaled(3 * t + 1), p2 = scaled(3 * t + 2);
    const double a = TriangleAreaD(p0, p1, p2);
    total += a;
    for (size_t k = 0; k < 3; ++k) acc[k] += (p0[k] + p1[k] + p2[k]) * (1.0 / 3.0) * a;
  }
  if (total == 0) return {0, 0, 0};
  return {acc[0] / total, acc[1] / total, acc[2] / total};
}

double TMeshSurface::CentroidRadius(const vectord3& centroid, bool worldCoords) const
{
  double best = 0;
  for (const TMeshVertex& v : vertices) {
    const vectord3 d = VectorSub3D(WorldD(v, theMatrix, worldCoords), centroid);
    best = std::max(best, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  }
  return std::sqrt(best);
}

bool TMeshSurface::VerticesAverage(vectord3& centroid, bool useSelection, bool worldCoords) const
{
  centroid = {0, 0, 0};
  // 0 stands for no usable selection, and then useSelection has no effect: the whole mesh is
  // averaged.
  const int32_t g = ContainsSelection(ActiveSelection) ? ActiveSelection : 0;
  // With a selection, the corners of the selected triangles are taken.
  std::vector<bool> taken;
  if (useSelection && g != 0) {
    taken.assign(vertices.size(), false);
    for (size_t t = 0; t < groupingTris.size(); ++t)
      if (groupingTris[t] == g)
        for (size_t c = 0; c < 3; ++c) taken[static_cast<size_t>(edges[3 * t + c].v)] = true;
  }
  int64_t count = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    // An empty taken lets every vertex count, even one that no triangle uses. A vertex counts once
    // however many triangles share it, so densely meshed regions pull the average towards them,
    // unlike in MeshCentroid.
    if (!taken.empty() && !taken[i]) continue;
    const vectord3 p = WorldD(vertices[i], theMatrix, worldCoords);
    for (size_t k = 0; k < 3; ++k) centroid[k] += p[k];
    ++count;
  }
  if (count == 0) return false;
  for (double& c : centroid) c /= double(count);
  return true;
}

bool TMeshSurface::MeshCentroid(vectord3& centroid, bool useSelection, bool worldCoords) const
{
  centroid = {0, 0, 0};
  const int32_t g = ContainsSelection(ActiveSelection) ? ActiveSelection : 0;
  double total = 0;
  for (size_t t = 0; t < edges.size() / 3; ++t) {
    if (useSelection && g != 0 && groupingTris[t] != g) continue;
    const vectord3 p0 = WorldD(vertices[static_cast<size_t>(edges[3 * t].v)], theMatrix, worldCoords);
    const vectord3 p1 = WorldD(vertices[static_cast<size_t>(edges[3 * t + 1].v)], theMatrix, worldCoords);
    const vectord3 p2 = WorldD(vertices[static_cast<size_t>(edges[3 * t + 2].v)], theMatrix, worldCoords);
    const double a = TriangleAreaD(p0, p1, p2);
    total += a;
    for (size_t k = 0; k < 3; ++k) centroid[k] += (p0[k] + p1[k] + p2[k]) / 3.0 * a;
  }
  // An empty selection or one of zero-area triangles has no centroid. Callers must test the
  // result, as the zero vector written here is also a valid position.
  if (total == 0) {
    centroid = {0, 0, 0};
    return false;
  }
  for (double& c : centroid) c /= total;
  return true;
}

// Root mean square distance of the vertices from their average, which needs a first pass to find
// that average. Two vertices 2 apart each lie 1 from the middle, giving sqrt(2 / 2) = 1 before the
// division by LengthUnitFactor.
double TMeshSurface::CentroidSize(bool worldCoords) const
{
  if (vertices.empty()) return 0;
  vectord3 m{0, 0, 0};
  for (const TMeshVertex& v : vertices) {
    const vectord3 p = WorldD(v, theMatrix, worldCoords);
    for (size_t k = 0; k < 3; ++k) m[k] += p[k];
  }
  const double n = double(vertices.size());
  for (double& c : m) c /= n;
  double sum = 0;
  for (const TMeshVertex& v : vertices) {
    const vectord3 d = VectorSub3D(WorldD(v, theMatrix, worldCoords), m);
    sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  }
  return std::sqrt(sum / n) / LengthUnitFactor;
}

double TMeshSurface::MeshArea() const
{
  const bool identity = MatrixIsIdentity4x4D(theMatrix);
  double total = 0;
  for (size_t t = 0; t + 2 < edges.size(); t += 3)
    total += TriangleAreaS(WorldS(vertices[static_cast<size_t>(edges[t].v)], theMatrix, identity),
                           WorldS(vertices[static_cast<size_t>(edges[t + 1].v)], theMatrix, identity),
                           WorldS(vertices[static_cast<size_t>(edges[t + 2].v)], theMatrix, identity));
  // MeshAreaScaled returns its sum without this division, so the two results differ by a factor of
  // 100 for the same surface.
  return total / 100.0;
}

double TMeshSurface::MeshAreaScaled(const vectord3& scaling) const
{
  auto scaled = [&](const TMeshVertex& v) {
    return vector3{static_cast<float>(v.x * scaling[0]), static_cast<float>(v.y * scaling[1]),
                   static_cast<float>(v.z * scaling[2])};
  };
  double total = 0;
  for (size_t t = 0; t + 2 < edges.size(); t += 3)
    total += TriangleAreaS(scaled(vertices[static_cast<size_t>(edges[t].v)]),
                           scaled(vertices[static_cast<size_t>(edges[t + 1].v)]),
                           scaled(vertices[static_cast<size_t>(edges[t + 2].v)]));
  return total;
}

double TMeshSurface::MeshVolume() const
{
  if (edges.empty() || vertices.empty()) return -1;
  // One open half-edge is enough to refuse, because the signed sum below is a volume only for a
  // closed surface. -1 cannot be mistaken for a volume, since fabs yields no negative value.
  for (const TMeshEdge& e : edges)
    if (e.e < 0) return -1;
  const bool identity = MatrixIsIdentity4x4D(theMatrix);
  // For a closed surface the choice of reference point cancels out; a corner of the mesh keeps the
  // products small when the mesh lies far from the origin.
  const vector3 r = WorldS(vertices[static_cast<size_t>(edges[0].v)], theMatrix, identity);
  // The tetrahedra (r, p0, p1, p2) as TetraSignedVolumeS forms them, inline: this loop
  // dominates the measure.
  auto rel = [&r](const vector3& p) {
    return vectord3{double(p[0]) - r[0], double(p[1]) - r[1], double(p[2]) - r[2]};
  };
  double sum = 0;
  for (size_t t = 0; t + 2 < edges.size(); t += 3) {
    const vectord3 a = rel(WorldS(vertices[static_cast<size_t>(edges[t].v)], theMatrix, identity));
    const vectord3 b = rel(WorldS(vertices[static_cast<size_t>(edges[t + 1].v)], theMatrix, identity));
    const vectord3 c = rel(WorldS(vertices[static_cast<size_t>(edges[t + 2].v)], theMatrix, identity));
    const vectord3 n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    sum += (c[0] * n[0] + c[1] * n[1] + c[2] * n[2]) / 6.0;
  }
  // The sign of the sum only tells which way the winding faces, so it is dropped. A cube of side
  // 10 sums to 1000 and returns 1.
  return std::fabs(sum) * 0.001;
}

double TMeshSurface::HeightBelowPlane(int32_t thePlane) const
{
  if (thePlane < 0 || thePlane > 2) throw std::out_of_range("HeightBelowPlane: axis out of range");
  // Starting from 0 keeps the result from being positive: coordinates 5 and -2 give -2, while a
  // mesh wholly above the plane gives 0.
  double lowest = 0;
  for (const TMeshVertex& v : vertices)
    lowest = std::min(lowest, MatrixTransformPoint3D(PosD(v), theMatrix)[static_cast<size_t>(thePlane)]);
  return lowest;
}

void TMeshSurface::FreezeTransform()
{
  originalVertices.clear();
  WarpPrepared = false;
  // Normals need the inverse transpose, or uneven scaling would tilt them off the surface: with x
  // doubled, the direction (1, 1, 0) becomes that of (0.5, 1, 0).
  const TMatrix4d N = MatrixTranspose4x4D(MatrixInverse4x4D(theMatrix));
  for (TMeshVertex& v : vertices) {
    const TVector4f p = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, theMatrix);
    const vector3 n = MatrixTransformNormal3S({v.nx, v.ny, v.nz}, N);
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    v.nx = n[0];
    v.ny = n[1];
    v.nz = n[2];
  }
  // A mirroring matrix turns the winding over, so all triangles are flipped back to agree with the
  // transformed normals.
  if (!MatrixKeepsHandedness4x4D(theMatrix)) FlipTriangles(-1, -1, 0);
  if (scannerDir[0] != 0 || scannerDir[1] != 0 || scannerDir[2] != 0) {
    // The fourth component 0 keeps translation out of a direction. A zero scannerDir is left
    // alone, as it has no direction to normalize.
    const TVector4d d = MatrixTransformVector4D({scannerDir[0], scannerDir[1], scannerDir[2], 0}, theMatrix);
    const vectord3 u = VectorNormalize3D({d[0], d[1], d[2]});
    scannerDir = {static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2])};
  }
  for (vector3& p : isoLinePoints) p = MatrixTransformPoint3S(p, theMatrix);
  // Reset only after vertices, normals, winding, scannerDir and isoLinePoints have been carried
  // over, as each of those steps depends on the old matrix.
  theMatrix = MatrixIdentity4x4D();
  SurfaceHasChangedSoUpdateDependents({tcAll});
  SetLinkDirty(true, d_ObjectResized, "");
}
