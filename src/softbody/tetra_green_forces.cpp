// The nonlinear nodal forces of a tetrahedron: Green strain of the displacement gradient,
// stress by isotropic Hooke's law (St. Venant-Kirchhoff), tractions on the current faces
// shared by their three corners.

#include "softbody/soft_body.h"
#include "softbody/tetra_soft.h"

void TTetraSoft::ComputeForces()
{
  forces = {};
  std::array<vectord3, 4> p;
  for (size_t k = 0; k < 4; ++k) p[k] = Corner(k);
  // Rows of P are the current edges; F = (XBarInv P)^T maps rest edges to current ones, so
  // a rigid turn gives no strain.
  double P[3][3];
  for (size_t k = 0; k < 3; ++k)
    for (size_t a = 0; a < 3; ++a) P[k][a] = p[k + 1][a] - p[0][a];
  double G[3][3];
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = 0; b < 3; ++b) {
      double f = 0;
      for (size_t k = 0; k < 3; ++k) f += XBarInv[3 * b + k] * P[k][a];
      G[a][b] = f - (a == b ? 1.0 : 0.0);
    }
  double E[3][3];
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = 0; b < 3; ++b) {
      double gtg = 0;
      for (size_t k = 0; k < 3; ++k) gtg += G[k][a] * G[k][b];
      E[a][b] = 0.5 * (G[a][b] + G[b][a] + gtg);
    }
  const double e = Emod, nu = vPoisson;
  const double D = e * (1 - nu) / ((1 + nu) * (1 - 2 * nu)), lambda = e * nu / ((1 + nu) * (1 - 2 * nu));
  const double twoMu = e / (1 + nu);
  double S[3][3];
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = 0; b < 3; ++b) S[a][b] = twoMu * E[a][b];
  S[0][0] = D * E[0][0] + lambda * (E[1][1] + E[2][2]);
  S[1][1] = D * E[1][1] + lambda * (E[0][0] + E[2][2]);
  S[2][2] = D * E[2][2] + lambda * (E[0][0] + E[1][1]);
  for (const auto& face : TetraFaces) {
    const vectord3 &a = p[size_t(face[0])], &b = p[size_t(face[1])], &c = p[size_t(face[2])];
    const vectord3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // Twice the face's area vector, outward.
    const vectord3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // The face's traction S (area vector) shared by its three corners: n / 6 each.
    vectord3 t{};
    for (size_t r = 0; r < 3; ++r) t[r] = -(S[r][0] * n[0] + S[r][1] * n[1] + S[r][2] * n[2]) / 6;
    for (int32_t corner : face)
      for (size_t r = 0; r < 3; ++r) forces[size_t(corner)][r] += t[r];
  }
}
