/*
 * Computes the rest data of a linear tetrahedron, its elastic corner forces and the triangles that
 * draw it. InitializeRest has to succeed first, with the rest positions in pos, because
 * ComputeForcesStiffness multiplies the matrices it fills by the displacements. The forces stay in
 * the element until TransferForcesToParticles adds them to the particles. Positions are read from
 * the parent's particles on each call, so parent and the corner indices must be valid throughout.
 */
#include "softbody/tetra_soft.h"

#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "softbody/soft_body.h"

// Corners are ordered so that the cross product points outward when the volume is positive. With
// corners at the origin and the unit points on x, y and z, the first face gives (0, 0, -1).
const std::array<std::array<int32_t, 3>, 4> TetraFaces{{{2, 1, 0}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}};

namespace {

vectord3 Cross(const vectord3& a, const vectord3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

vectord3 Sub(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vector3 CrossS(const vector3& a, const vector3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

vector3 SubS(const vector3& a, const vector3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

vectord3 TTetraSoft::Corner(size_t k) const
{
  const vector3& p = parent->vertices[static_cast<size_t>(vIdx[k])].pos;
  return {p[0], p[1], p[2]};
}

// Returns false for a flat, inside-out or non-finite element; Xbar and XBarInv are already
// overwritten by then.
bool TTetraSoft::InitializeRest()
{
  std::array<vectord3, 4> p;
  for (size_t k = 0; k < 4; ++k) p[k] = Corner(k);
  const vectord3 e1 = Sub(p[1], p[0]), e2 = Sub(p[2], p[0]), e3 = Sub(p[3], p[0]);
  Xbar = {e1[0], e1[1], e1[2], e2[0], e2[1], e2[2], e3[0], e3[1], e3[2]};
  XBarInv = MatrixInverseD3x3(Xbar);

  std::array<vectord3, 4> g;
  g[1] = Cross(e2, e3);
  g[2] = Cross(e3, e1);
  g[3] = Cross(e1, e2);
  // The four vectors sum to zero, so shifting the whole element produces no force.
  for (size_t a = 0; a < 3; ++a) g[0][a] = -(g[1][a] + g[2][a] + g[3][a]);
  // Three unit edges along x, y and z give a volume of 1/6. Swapping two corners changes the sign.
  const double V = (e1[0] * g[1][0] + e1[1] * g[1][1] + e1[2] * g[1][2]) * 0.16666666666666666;
  // Written as a negation so that NaN fails as well.
  if (!(V > 0) || !std::isfinite(V)) return false;

  const double E = Emod, nu = vPoisson;
  // The g vectors are shape function gradients times 6V, so their products over 36V squared, times
  // the volume, leave 36V. Poisson's ratio must not be 0.5, which makes the divisor zero.
  const double a = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)) / (36 * V);
  const double beta = nu / (1 - nu);
  const double gamma = (1 - beta) * 0.5;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j) {
      const double bi = g[i][0], ci = g[i][1], di = g[i][2];
      const double bj = g[j][0], cj = g[j][1], dj = g[j][2];
      Sxx[i][j] = a * (bi * bj + gamma * (ci * cj + di * dj));
      Syy[i][j] = a * (ci * cj + gamma * (bi * bj + di * dj));
      Szz[i][j] = a * (di * dj + gamma * (bi * bj + ci * cj));
      Sxy[i][j] = a * (beta * bi * cj + gamma * bj * ci);
      Sxz[i][j] = a * (beta * bi * dj + gamma * bj * di);
      Syz[i][j] = a * (beta * ci * dj + gamma * cj * di);
    }
  // Sxy, Sxz and Syz are not symmetric in i and j, so the lower entries take them with the indices
  // exchanged.
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j)
      KStiffness[i][j] = {Sxx[i][j], Sxy[i][j], Sxz[i][j],  //
                          Sxy[j][i], Syy[i][j], Syz[i][j],  //
                          Sxz[j][i], Syz[j][i], Szz[i][j]};

  for (size_t f = 0; f < 4; ++f) {
    const vector3& q0 = parent->vertices[static_cast<size_t>(vIdx[TetraFaces[f][0]])].pos;
    const vector3& q1 = parent->vertices[static_cast<size_t>(vIdx[TetraFaces[f][1]])].pos;
    const vector3& q2 = parent->vertices[static_cast<size_t>(vIdx[TetraFaces[f][2]])].pos;
    normv[f] = CrossS(SubS(q1, q0), SubS(q2, q0));
  }
  for (size_t a3 = 0; a3 < 3; ++a3) barycenter[a3] = (p[0][a3] + p[1][a3] + p[2][a3] + p[3][a3]) * 0.25;
  return true;
}

// Linear in the displacement from pos0, so a large rigid turn also produces forces, unlike in
// ComputeForces.
void TTetraSoft::ComputeForcesStiffness()
{
  std::array<vectord3, 4> u;
  for (size_t k = 0; k < 4; ++k) {
    const TSBParticle& q = parent->vertices[static_cast<size_t>(vIdx[k])];
    for (size_t a = 0; a < 3; ++a) u[k][a] = double(q.pos[a]) - double(q.pos0[a]);
  }
  for (size_t i = 0; i < 4; ++i) {
    double fx = 0, fy = 0, fz = 0;
    for (size_t j = 0; j < 4; ++j) {
      fx += Sxx[i][j] * u[j][0] + Sxy[i][j] * u[j][1] + Sxz[i][j] * u[j][2];
      fy += Sxy[j][i] * u[j][0] + Syy[i][j] * u[j][1] + Syz[i][j] * u[j][2];
      fz += Sxz[j][i] * u[j][0] + Syz[j][i] * u[j][1] + Szz[i][j] * u[j][2];
    }
    forces[i] = {-fx, -fy, -fz};
  }
}

void TTetraSoft::TransferForcesToParticles() const
{
  for (size_t k = 0; k < 4; ++k) parent->vertices[static_cast<size_t>(vIdx[k])].AddForce(forces[k]);
}

// Appends 12 pairs of position and normal, the 24 entries per element that TSoftBody::DrawOgl
// reserves.
void TTetraSoft::DrawOgl(TV3Array& triangles)
{
  std::array<vector3, 4> p;
  for (size_t k = 0; k < 4; ++k) p[k] = parent->vertices[static_cast<size_t>(vIdx[k])].pos;
  vector3 c{0, 0, 0};
  for (const vector3& q : p)
    for (size_t a = 0; a < 3; ++a) c[a] += q[a];
  for (float& x : c) x *= 0.25f;
  std::array<vector3, 4> q;
  // A corner 8 units from the centroid is drawn 6 units from it.
  for (size_t k = 0; k < 4; ++k)
    for (size_t a = 0; a < 3; ++a) q[k][a] = c[a] + 0.75f * (p[k][a] - c[a]);
  for (size_t f = 0; f < 4; ++f) {
    const auto& t = TetraFaces[f];
    // Replaces the normals stored by InitializeRest with those of the current shape.
    normv[f] = CrossS(SubS(p[t[1]], p[t[0]]), SubS(p[t[2]], p[t[0]]));
    const vector3& n = normv[f];
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A face without area keeps its zero normal, avoiding a division by zero.
    const vector3 unit = len > 0 ? vector3{n[0] / len, n[1] / len, n[2] / len} : n;
    for (size_t k = 0; k < 3; ++k) {
      triangles.push_back(q[static_cast<size_t>(t[k])]);
      triangles.push_back(unit);
    }
  }
}
