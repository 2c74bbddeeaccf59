#pragma once
// The UV sphere of VTK's sphere source over the whole turn, cleaned and read from a PLY
// file in mm, vertex for vertex: the two poles, then for each of thetaRes meridians the
// phiRes - 2 points between the poles, computed in Double and stored in Single, numbered
// by first use over the triangles (the cleaning does that): the fans round the north and
// the south pole, then the bands, each quad split into two triangles. The reader's unit
// scale (10 for mm) multiplies the Single coordinates. The mesh is connected, with its
// bounding box; shared by the tests and the cutting benchmark.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

inline void BuildUvSphere(TMeshSurface& m, int32_t thetaRes, int32_t phiRes, double radius,
                          float unitScale = 10)
{
  std::vector<std::array<float, 3>> points{{0, 0, float(radius)}, {0, 0, float(-radius)}};
  const double dPhi = std::numbers::pi / (phiRes - 1), dTheta = 2 * std::numbers::pi / thetaRes;
  for (int32_t i = 0; i < thetaRes; ++i)
    for (int32_t j = 1; j + 1 < phiRes; ++j) {
      const double theta = i * dTheta, phi = j * dPhi, r = radius * std::sin(phi);
      points.push_back({float(r * std::cos(theta)), float(r * std::sin(theta)),
                        float(radius * std::cos(phi))});
    }
  const int32_t ring = phiRes - 2, all = ring * thetaRes;
  const auto at = [&](int32_t i, int32_t j) { return (ring * i + j) % all + 2; };
  std::vector<std::array<int32_t, 3>> tris;
  for (int32_t i = 0; i < thetaRes; ++i) tris.push_back({at(i, 0), at(i + 1, 0), 0});
  for (int32_t i = 0; i < thetaRes; ++i) tris.push_back({at(i, ring - 1), 1, at(i + 1, ring - 1)});
  for (int32_t i = 0; i < thetaRes; ++i)
    for (int32_t j = 0; j + 1 < ring; ++j) {
      tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  std::vector<int32_t> number(points.size(), -1);
  int32_t used = 0;
  for (auto& t : tris)
    for (int32_t& v : t) {
      if (number[size_t(v)] < 0) number[size_t(v)] = used++;
      v = number[size_t(v)];
    }
  m.SetVerticesLength(used);
  for (size_t i = 0; i < points.size(); ++i) {
    TMeshVertex& v = m.vertices[size_t(number[i])];
    v.x = points[i][0] * unitScale;
    v.y = points[i][1] * unitScale;
    v.z = points[i][2] * unitScale;
  }
  m.SetEdgesLength(int32_t(3 * tris.size()));
  for (size_t t = 0; t < tris.size(); ++t)
    for (size_t c = 0; c < 3; ++c) m.edges[3 * t + c] = {tris[t][c], -1, 0};
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
  m.CalculateBoundingCoords();
}
