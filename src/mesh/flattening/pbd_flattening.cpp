// Flattening by position-based dynamics: the mesh falls onto the plane z = 0 under a
// strong acceleration while distance constraints keep its edge lengths and bending
// constraints drive neighbouring triangles towards coplanarity; and the random placement
// of a mesh with a boundary in a disk of its area.

#include "mesh/flattening/pbd_flattening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "math/geometry/vector_ops.h"
#include "mesh/flattening/flattening_steps.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr double TimeStep = 0.001;
// A vertex without constraints reaches (0 - 100) * 0.95 = -95 in its first step and falls 0.095;
// with the damping its speed levels off at -1900, or 1.9 per step.
constexpr double Gravity = -100000;
constexpr double Damping = 0.95;
// The exponent 0.2 in Stiffness is 1 / 5, so the two have to change together.
constexpr int SolverIterations = 5;
constexpr double Tiny = 1e-7;
// The stiffness 0.9 spread over the solver iterations: 1 - (1 - 0.9)^(1/5).
const double Stiffness = 1 - std::pow(0.1, 0.2);

struct TDistanceConstraint {
  int32_t a, b;
  double rest;
};

// Two triangles sharing the edge from edge1 to edge2, with wing1 and wing2 as their corners off
// it; the order of the four fixes the sign of the fold in ProjectBending.
struct TBendingConstraint {
  int32_t wing1, wing2, edge1, edge2;
};

vectord3 Sub(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vectord3 Scaled(const vectord3& a, double s)
{
  return {a[0] * s, a[1] * s, a[2] * s};
}

vectord3 Add(const vectord3& a, const vectord3& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// Moves both ends equally along their line, taking away the share Stiffness, about 0.37, of the
// error. With rest 1 and length 2 each end moves about 0.18 and the length becomes 1.63; five such
// passes alone would leave a tenth of the error. Ends no further apart than Tiny give no usable
// direction and stay.
void ProjectDistance(const TDistanceConstraint& c, TVd3Array& p)
{
  const vectord3 d = Sub(p[size_t(c.a)], p[size_t(c.b)]);
  const double L = std::sqrt(Dot(d, d));
  if (L <= Tiny) return;
  const vectord3 corr = Scaled(d, -0.5 * (L - c.rest) * Stiffness / L);
  p[size_t(c.a)] = Add(p[size_t(c.a)], corr);
  p[size_t(c.b)] = Sub(p[size_t(c.b)], corr);
}

// The dihedral-angle constraint with equal unit masses and rest angle 0. A wing of zero
// area has no normal to turn and is left alone.
void ProjectBending(const TBendingConstraint& c, TVd3Array& p)
{
  vectord3& p0 = p[size_t(c.wing1)];
  vectord3& p1 = p[size_t(c.wing2)];
  vectord3& p2 = p[size_t(c.edge1)];
  vectord3& p3 = p[size_t(c.edge2)];
  const vectord3 e = Sub(p3, p2);
  const double elen = std::sqrt(Dot(e, e));
  if (elen <= Tiny) return;
  // The order of the factors makes both normals point the same way when the triangles lie flat
  // side by side, so that phi is 0 there.
  vectord3 n1 = VectorCross3D(Sub(p2, p0), Sub(p3, p0));
  vectord3 n2 = VectorCross3D(Sub(p3, p1), Sub(p2, p1));
  const double l1 = Dot(n1, n1), l2 = Dot(n2, n2);
  if (l1 == 0 || l2 == 0) return;
  n1 = Scaled(n1, 1 / l1);
  n2 = Scaled(n2, 1 / l2);
  const vectord3 d0 = Scaled(n1, elen);
  const vectord3 d1 = Scaled(n2, elen);
  // The four gradients d0 to d3 add up to zero, so the correction does not shift the centre of the
  // four points.
  const vectord3 d2 =
      Add(Scaled(n1, Dot(Sub(p0, p3), e) / elen), Scaled(n2, Dot(Sub(p1, p3), e) / elen));
  const vectord3 d3 =
      Add(Scaled(n1, Dot(Sub(p2, p0), e) / elen), Scaled(n2, Dot(Sub(p2, p1), e) / elen));
  const vectord3 u1 = VectorNormalize3D(n1), u2 = VectorNormalize3D(n2);
  const double phi = std::acos(std::clamp(Dot(u1, u2), -1.0, 1.0));
  const double S = Dot(d0, d0) + Dot(d1, d1) + Dot(d2, d2) + Dot(d3, d3);
  if (S == 0) return;
  double lambda = phi / S * Stiffness;
  // acos gives no sign; the side to which the triangles are folded decides it here. Without this,
  // folds to one of the sides would be closed further instead of opened.
  if (Dot(VectorCross3D(u1, u2), e) > 0) lambda = -lambda;
  p0 = Sub(p0, Scaled(d0, lambda));
  p1 = Sub(p1, Scaled(d1, lambda));
  p2 = Sub(p2, Scaled(d2, lambda));
  p3 = Sub(p3, Scaled(d3, lambda));
}

double SurfaceArea(const TMeshSurface& mesh)
{
  double area = 0;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3)
    area += mesh.TriangleArea(mesh.edges[t].v, mesh.edges[t + 1].v, mesh.edges[t + 2].v);
  return area;
}

}  // namespace

void StartFlatteningSteps(TProgressGauge* gauge)
{
  if (!gauge) return;
  gauge->SetPosition(0);
  gauge->SetMax(FlatteningSteps);
}

bool EndFlatteningStep(TMeshSurface& mesh, TProgressGauge* gauge, int32_t step)
{
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  MainServices().DrawDisplay();
  return LongProcessStep(gauge, step + 1);
}

void PBD_FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  mesh.FreezeTransform();
  StartFlatteningSteps(aStruct.gauge);
  std::vector<TDistanceConstraint> distances;
  std::vector<TBendingConstraint> bendings;
  std::vector<bool> visited(mesh.edges.size(), false);
  TVd3Array p(mesh.vertices.size()), velocity(mesh.vertices.size(), vectord3{0, 0, 0}),
      predicted(mesh.vertices.size());
  for (size_t v = 0; v < mesh.vertices.size(); ++v)
    p[v] = {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z};
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    // Marking the twin as well gives each edge one distance constraint; only an inner edge has two
    // triangles to bend. Two triangles sharing an edge give 5 distances, numbered 0 to 4 in order,
    // and 1 bending, numbered 5.
    if (visited[h]) continue;
    visited[h] = true;
    const int32_t twin = mesh.edges[h].e;
    if (twin >= 0) visited[size_t(twin)] = true;
    const int32_t a = mesh.edges[h].v, b = mesh.edges[size_t(MeshPrev(int32_t(h)))].v;
    const vectord3 d = Sub(p[size_t(a)], p[size_t(b)]);
    distances.push_back({a, b, std::sqrt(Dot(d, d))});
    if (twin >= 0)
      bendings.push_back({mesh.edges[size_t(MeshNext(int32_t(h)))].v,
                          mesh.edges[size_t(MeshNext(twin))].v, a, mesh.edges[size_t(twin)].v});
  }
  const auto D = int32_t(distances.size());
  const auto N = D + int32_t(bendings.size());
  T1DIntegerArray order(static_cast<size_t>(N));
  for (int32_t i = 0; i < N; ++i) order[size_t(i)] = i;
  mesh.SetShowVertexColors(true);
  std::vector<int32_t> contacts;
  std::vector<bool> inContact;
  for (int32_t step = 0; step < FlatteningSteps; ++step) {
    for (int32_t s = 0; s < N; ++s) {
      const int32_t i = MeshRandom(N);
      const int32_t j = MeshRandom(N);
      // Swaps keep order a permutation, so each constraint is still applied once per iteration, in
      // a sequence mixed further at every step.
      std::swap(order[size_t(i)], order[size_t(j)]);
    }
    for (size_t v = 0; v < p.size(); ++v) {
      velocity[v][2] += Gravity * TimeStep;
      velocity[v] = Scaled(velocity[v], Damping);
      predicted[v] = Add(p[v], Scaled(velocity[v], TimeStep));
    }
    // Contacts are picked once from the prediction, before the constraints move anything; only
    // these vertices are held at the plane during this step.
    contacts.clear();
    for (size_t v = 0; v < p.size(); ++v)
      if (predicted[v][2] < 0) contacts.push_back(int32_t(v));
    inContact.assign(contacts.size(), false);
    for (int iteration = 0; iteration < SolverIterations; ++iteration) {
      for (int32_t c : order) {
        if (c < D)
          ProjectDistance(distances[size_t(c)], predicted);
        else
          ProjectBending(bendings[size_t(c - D)], predicted);
      }
      for (size_t c = 0; c < contacts.size(); ++c) {
        double& z = predicted[size_t(contacts[c])][2];
        // Overwritten in each iteration, so after the loop it tells whether the vertex was lifted
        // to the plane in the last one.
        inContact[c] = z < 0;
        if (inContact[c]) z = 0;
      }
    }
    for (size_t v = 0; v < p.size(); ++v) {
      // The velocity comes from the distance really covered, constraints and plane included, so it
      // must be worked out before p is overwritten.
      velocity[v] = Scaled(Sub(predicted[v], p[v]), 1 / TimeStep);
      p[v] = predicted[v];
    }
    for (size_t c = 0; c < contacts.size(); ++c)
      if (inContact[c]) velocity[size_t(contacts[c])][2] = 0;
    // The mesh gets float copies; the simulation goes on in double from p, so this rounding does
    // not build up.
    for (size_t v = 0; v < p.size(); ++v) {
      mesh.vertices[v].x = float(p[v][0]);
      mesh.vertices[v].y = float(p[v][1]);
      mesh.vertices[v].z = float(p[v][2]);
    }
    if (!EndFlatteningStep(mesh, aStruct.gauge, step)) break;
  }
}

void TMeshSurface::PBD_FlattenDraft(TLongProcessStruct& aStruct)
{
  ::PBD_FlattenDraft(*this, aStruct);
}

void PBD_2_FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  StartFlatteningSteps(aStruct.gauge);
  T1DIntegerArray loop;
  mesh.GetLargestHole(loop);
  if (loop.empty()) return;
  mesh.FreezeTransform();
  mesh.SetShowVertexColors(true);
  // The area has to be taken before the loop below scatters the vertices.
  const double R = std::sqrt(SurfaceArea(mesh) / std::numbers::pi);
  for (TMeshVertex& v : mesh.vertices) {
    // The square root spreads the points evenly over the disk: a draw of 0.25 gives r = R / 2, the
    // circle that holds a quarter of the area.
    const double r = R * std::sqrt(MeshRandomReal());
    const double theta = 2 * std::numbers::pi * MeshRandomReal();
    v.x = float(r * std::cos(theta));
    v.y = float(r * std::sin(theta));
    v.z = 0;
    v.nx = 0;
    v.ny = 0;
    v.nz = -1;
  }
  const double s = 2 * std::numbers::pi / double(loop.size());
  for (size_t i = 0; i < loop.size(); ++i) {
    TMeshVertex& v = mesh.vertices[size_t(loop[i])];
    // Loop vertices, scattered above like the others, are now set at equal angles clockwise from
    // (0, R); with four of them the second lands at (R, 0).
    v.x = float(R * std::sin(double(i) * s));
    v.y = float(R * std::cos(double(i) * s));
  }
  for (int32_t step = 0; step < FlatteningSteps; ++step)
    if (!EndFlatteningStep(mesh, aStruct.gauge, step)) break;
}

void TMeshSurface::PBD_2_FlattenDraft(TLongProcessStruct& aStruct)
{
  ::PBD_2_FlattenDraft(*this, aStruct);
}
