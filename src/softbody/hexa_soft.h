#pragma once
// One hexahedral element of a soft body held by damped springs: three axis springs
// between the anchors of opposite faces, three angle springs between the axes, and
// eight centroid-distance springs that hold the volume. Axis and angle forces act on the
// face anchors and are spread to the face corners by the anchors' bilinear weights.
// Corner numbering: 0..3 one quad, k+4 above k.

#include <array>
#include <cstdint>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

class TSoftBody;

class THexaSoft {
public:
  THexaSoft();
  // Rest axis lengths, axis cosines and corner distances from the centroid, from the
  // particles' current positions; springs and anchors are kept.
  void InitializeRest();
  // Every spring with its damping, from pos and vel, into forces. A spring of zero
  // length (coincident anchors, a corner at the centroid) has no direction and adds
  // nothing.
  void ComputeForces();
  // The same springs without damping, from pos alone (vel is not read).
  void ComputeStaticForces();
  void TransferForcesToParticles() const;
  // Appends the twelve box edges as line segments to edges, and the three axes (x, y, z
  // in this order) to axes.
  void DrawOgl(TV3Array& edges, std::array<TV3Array, 3>& axes) const;

  TSoftBody* parent = nullptr;
  std::array<int32_t, 8> vIdx{};
  std::array<std::array<float, 4>, 6> interC{};
  std::array<std::array<int32_t, 4>, 6> interV{};
  std::array<float, 6> kStiff{3.5f, 3.5f, 3.5f, 10.0f, 10.0f, 10.0f};
  std::array<float, 3> kLength{1.0f, 1.0f, 1.0f};
  std::array<float, 3> kAngle{0, 0, 0};
  std::array<float, 3> kDamp{30.0f, 30.0f, 30.0f};
  float kVolStiff = 30.0f;
  float kVolDamp = 50.0f;
  std::array<vectord3, 8> forces{};
  std::array<float, 8> baryDist{};
  tagRGBTRIPLE color{};

private:
  void ComputeSpringForces(bool damped);
  vector3 Anchor(size_t face, bool velocity) const;
  vector3 Centroid(bool velocity) const;
  const vector3& Pos(size_t k) const;
  const vector3& Vel(size_t k) const;
};
