/*
 * Turns the positions and velocities of eight particles into spring forces on them. InitializeRest
 * measures the undeformed shape, the two force methods compare the current shape with it and leave
 * the result in forces, and TransferForcesToParticles adds that result to the particles. The
 * particles belong to parent and are reached through vIdx, so both must be set before anything
 * here but the constructor is called.
 */
#include "softbody/hexa_soft.h"

#include <cmath>

#include "softbody/soft_body.h"

namespace {

// Faces 2i and 2i+1 are opposite and form the ends of axis i; the code below relies on this
// pairing.
constexpr std::array<std::array<int32_t, 4>, 6> FaceCorners{
    {{1, 2, 6, 5}, {3, 0, 4, 7}, {2, 3, 7, 6}, {0, 1, 5, 4}, {7, 4, 5, 6}, {0, 3, 2, 1}}};
// Entry m names the two axes of angle spring m, whose rest cosine is kAngle[m] and whose stiffness
// is kStiff[3 + m].
constexpr std::array<std::array<size_t, 2>, 3> AnglePairs{{{0, 1}, {0, 2}, {1, 2}}};

float Dot(const vector3& a, const vector3& b)
{
  return static_cast<float>(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}

float Length(const vector3& a)
{
  return std::sqrt(Dot(a, a));
}

vector3 Sub(const vector3& a, const vector3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

THexaSoft::THexaSoft()
{
  // With all four at 0.5 each corner weighs 0.5 * 0.5 = 0.25, which puts the anchor at the mean of
  // its face's corners.
  for (auto& w : interC) w = {0.5f, 0.5f, 0.5f, 0.5f};
  interV = FaceCorners;
}

const vector3& THexaSoft::Pos(size_t k) const
{
  return parent->vertices[static_cast<size_t>(vIdx[k])].pos;
}

const vector3& THexaSoft::Vel(size_t k) const
{
  return parent->vertices[static_cast<size_t>(vIdx[k])].vel;
}

vector3 THexaSoft::Anchor(size_t face, bool velocity) const
{
  const auto& c = interV[face];
  const auto& w = interC[face];
  // The weights add up to (w[0] + w[2]) * (w[1] + w[3]), so both sums must be 1 for a true
  // average. ComputeSpringForces spreads forces with the same products; change both together.
  const std::array<double, 4> weight{double(w[0]) * w[1], double(w[2]) * w[1], double(w[2]) * w[3],
                                     double(w[0]) * w[3]};
  vector3 r{0, 0, 0};
  for (size_t a = 0; a < 3; ++a) {
    double s = 0;
    for (size_t k = 0; k < 4; ++k) {
      const size_t corner = static_cast<size_t>(c[k]);
      s += weight[k] * (velocity ? Vel(corner) : Pos(corner))[a];
    }
    r[a] = static_cast<float>(s);
  }
  return r;
}

vector3 THexaSoft::Centroid(bool velocity) const
{
  vector3 r{0, 0, 0};
  for (size_t k = 0; k < 8; ++k)
    for (size_t a = 0; a < 3; ++a) r[a] += (velocity ? Vel(k) : Pos(k))[a];
  for (float& x : r) x *= 0.125f;
  return r;
}

void THexaSoft::InitializeRest()
{
  std::array<vector3, 3> A;
  for (size_t i = 0; i < 3; ++i) {
    A[i] = Sub(Anchor(2 * i, false), Anchor(2 * i + 1, false));
    kLength[i] = Length(A[i]);
  }
  for (size_t m = 0; m < 3; ++m) {
    const size_t i = AnglePairs[m][0], k = AnglePairs[m][1];
    // The cosine is stored, not the angle: perpendicular axes give 0.
    kAngle[m] = Dot(A[i], A[k]) / (kLength[i] * kLength[k]);
  }
  const vector3 B = Centroid(false);
  for (size_t k = 0; k < 8; ++k) baryDist[k] = Length(Sub(Pos(k), B));
}

void THexaSoft::ComputeForces()
{
  ComputeSpringForces(true);
}

void THexaSoft::ComputeStaticForces()
{
  ComputeSpringForces(false);
}

void THexaSoft::ComputeSpringForces(bool damped)
{
  std::array<vector3, 3> A, Q;
  std::array<float, 3> L;
  for (size_t i = 0; i < 3; ++i) {
    A[i] = Sub(Anchor(2 * i, false), Anchor(2 * i + 1, false));
    Q[i] = Sub(Anchor(2 * i, true), Anchor(2 * i + 1, true));
    L[i] = Length(A[i]);
  }
  std::array<vectord3, 6> F{};
  for (size_t i = 0; i < 3; ++i) {
    if (!(L[i] > 0)) continue;
    // Dot(A, Q) / L is the speed at which the axis lengthens, so sideways motion of the anchors is
    // not damped.
    const double damping = damped ? double(kDamp[i]) * Dot(A[i], Q[i]) / L[i] : 0.0;
    // The division by L makes s a factor for the unnormalised axis. With stiffness 3.5, rest
    // length 1 and length 1.2, undamped, s is -0.7 / 1.2, and the force on each end is 0.7 towards
    // the other.
    const double s = -(double(kStiff[i]) * (L[i] - kLength[i]) + damping) / L[i];
    for (size_t a = 0; a < 3; ++a) {
      F[2 * i][a] += s * A[i][a];
      F[2 * i + 1][a] -= s * A[i][a];
    }
  }
  for (size_t m = 0; m < 3; ++m) {
    const size_t i = AnglePairs[m][0], k = AnglePairs[m][1];
    if (!(L[i] > 0 && L[k] > 0)) continue;
    const float kappa = Dot(A[i], A[k]) / (L[i] * L[k]);
    // Axes closer together than at rest have a larger cosine, so f is negative and drives their
    // ends apart. With stiffness 10, rest cosine 0 and cosine 0.1, f is -1. These springs have no
    // damping in either mode.
    const double f = -double(kStiff[3 + m]) * (kappa - kAngle[m]);
    for (size_t a = 0; a < 3; ++a) {
      F[2 * i][a] += f * A[k][a] / L[k];
      F[2 * i + 1][a] -= f * A[k][a] / L[k];
      F[2 * k][a] += f * A[i][a] / L[i];
      F[2 * k + 1][a] -= f * A[i][a] / L[i];
    }
  }
  // The element's forces are replaced, not added to, so computing twice does not double them.
  forces = {};
  for (size_t j = 0; j < 6; ++j) {
    const auto& c = interV[j];
    const auto& w = interC[j];
    const std::array<double, 4> weight{double(w[0]) * w[1], double(w[2]) * w[1],
                                       double(w[2]) * w[3], double(w[0]) * w[3]};
    for (size_t k = 0; k < 4; ++k)
      for (size_t a = 0; a < 3; ++a) forces[static_cast<size_t>(c[k])][a] += weight[k] * F[j][a];
  }
  const vector3 B = Centroid(false), U = Centroid(true);
  for (size_t k = 0; k < 8; ++k) {
    const vector3 d = Sub(Pos(k), B);
    const float r = Length(d);
    if (!(r > 0)) continue;
    // Velocity is taken relative to the centroid's, so moving the whole element without deforming
    // it is not damped.
    const double damping = damped ? double(kVolDamp) * Dot(Sub(Vel(k), U), d) / r : 0.0;
    const double s = -(double(kVolStiff) * (r - baryDist[k]) + damping) / r;
    for (size_t a = 0; a < 3; ++a) forces[k][a] += s * d[a];
  }
}

void THexaSoft::TransferForcesToParticles() const
{
  // This adds to what the particles hold: their forces must be cleared once before the elements
  // transfer, and a second transfer would count them twice.
  for (size_t k = 0; k < 8; ++k) parent->vertices[static_cast<size_t>(vIdx[k])].AddForce(forces[k]);
}

void THexaSoft::DrawOgl(TV3Array& edges, std::array<TV3Array, 3>& axes) const
{
  constexpr std::array<std::array<size_t, 2>, 12> Edges{{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 5},
                                                         {5, 6}, {6, 7}, {7, 4}, {1, 5}, {2, 6}, {3, 7}}};
  for (const auto& e : Edges) {
    edges.push_back(Pos(e[0]));
    edges.push_back(Pos(e[1]));
  }
  for (size_t i = 0; i < 3; ++i) {
    axes[i].push_back(Anchor(2 * i, false));
    axes[i].push_back(Anchor(2 * i + 1, false));
  }
}
