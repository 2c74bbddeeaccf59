#pragma once
// Meshes of the smoothing tests: the outside tools' fixtures of tests/data/mesh/smoothing
// (made by tests/tools/mesh_smoothing_references.py) with their own vertex numbering, and
// small grids whose answers are worked by hand.

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "framework/program/long_process.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

// The OFF file of tests/data/mesh/smoothing as it numbers its vertices.
inline void ReadSmoothingFixture(TMeshSurface& m, const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/smoothing/" + name);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::string magic;
  size_t nv, nf, ne;
  in >> magic >> nv >> nf >> ne;
  std::vector<vector3> pts(nv);
  for (auto& p : pts) in >> p[0] >> p[1] >> p[2];
  std::vector<Tri> tris(nf);
  for (auto& t : tris) {
    int32_t k;
    in >> k >> t[0] >> t[1] >> t[2];
  }
  BuildMesh(m, pts, tris);
}

// A flat grid of (n + 1) x (n + 1) vertices one unit apart in z = 0, vertex i + (n + 1) j at
// (i, j), each square split by its diagonal from (i, j) to (i + 1, j + 1), facing +z.
inline void BuildGrid(TMeshSurface& m, int32_t n)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t j = 0; j <= n; ++j)
    for (int32_t i = 0; i <= n; ++i) pts.push_back({float(i), float(j), 0});
  const auto at = [n](int32_t i, int32_t j) { return i + (n + 1) * j; };
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  BuildMesh(m, pts, tris);
  m.CalculateVertexNormalsFromFaces(true);
}

inline vector3 Pos(const TMeshSurface& m, int32_t v)
{
  return {m.vertices[size_t(v)].x, m.vertices[size_t(v)].y, m.vertices[size_t(v)].z};
}

inline bool SameVertices(const TMeshSurface& a, const TMeshSurface& b)
{
  return a.vertices.size() == b.vertices.size() &&
         std::memcmp(a.vertices.data(), b.vertices.data(),
                     a.vertices.size() * sizeof(TMeshVertex)) == 0;
}

// The parameter block of a long smoothing operation.
inline TLongProcessStruct SmoothParams(int32_t passes, float factor, bool keepBorder, bool second,
                                       bool third)
{
  TLongProcessStruct s;
  s.int1 = passes;
  s.single1 = factor;
  s.bool1 = keepBorder;
  s.bool2 = second;
  s.bool3 = third;
  return s;
}

// Sets ActiveSelection for the test and back to 1 afterwards.
struct ActiveGroup {
  explicit ActiveGroup(int32_t group) { ActiveSelection = group; }
  ~ActiveGroup() { ActiveSelection = 1; }
};
