#pragma once
// Meshes of the flattening tests: grids, a hemisphere and the OBJ patch of the scipy
// references, and a console whose redraws can ask a long run to stop.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/program/long_process.h"
#include "mesh/support/mesh_fixtures.h"

// An nx by ny grid of unit squares in z = 0, each split into two triangles wound
// counter-clockwise seen from +z; vertex (i, j) is j * (nx + 1) + i.
inline void BuildGrid(TMeshSurface& m, int nx, int ny, float cell = 1)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) pts.push_back({i * cell, j * cell, 0});
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      tris.push_back({a, b, d});
      tris.push_back({a, d, c});
    }
  BuildMesh(m, pts, tris);
}

// The upper hemisphere of radius r: rings of longitude segments down to the equator,
// the pole one vertex.
inline void BuildHemisphere(TMeshSurface& m, int rings, int segments, double r)
{
  std::vector<vector3> pts{{0, 0, float(r)}};
  std::vector<Tri> tris;
  for (int k = 1; k <= rings; ++k) {
    const double polar = M_PI / 2 * k / rings;
    for (int s = 0; s < segments; ++s) {
      const double az = 2 * M_PI * s / segments;
      pts.push_back({float(r * std::sin(polar) * std::cos(az)),
                     float(r * std::sin(polar) * std::sin(az)), float(r * std::cos(polar))});
    }
  }
  const auto at = [segments](int k, int s) { return 1 + (k - 1) * segments + s % segments; };
  for (int s = 0; s < segments; ++s) tris.push_back({0, at(1, s), at(1, s + 1)});
  for (int k = 1; k < rings; ++k)
    for (int s = 0; s < segments; ++s) {
      tris.push_back({at(k, s), at(k + 1, s), at(k + 1, s + 1)});
      tris.push_back({at(k, s), at(k + 1, s + 1), at(k, s + 1)});
    }
  BuildMesh(m, pts, tris);
}

inline std::string FlatteningData(const std::string& name)
{
  return MORVANE_TEST_DATA "/mesh/flattening/" + name;
}

// The OBJ patch of the references, vertices and faces in file order.
inline void ReadObjPatch(TMeshSurface& m)
{
  std::ifstream in(FlatteningData("hemisphere_patch.obj"));
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "v") {
      vector3 p{};
      words >> p[0] >> p[1] >> p[2];
      pts.push_back(p);
    } else if (kind == "f") {
      Tri t{};
      words >> t[0] >> t[1] >> t[2];
      tris.push_back({t[0] - 1, t[1] - 1, t[2] - 1});
    }
  }
  BuildMesh(m, pts, tris);
}

// Records the console and asks the run under way to stop at the redraw number stopAt.
class StoppingServices : public RecordingServices {
public:
  explicit StoppingServices(int stopAt) : stopAt_(stopAt) {}
  ~StoppingServices() override { LongProcessStop = false; }
  void DrawDisplay() override
  {
    if (++draws == stopAt_) LongProcessStop = true;
  }
  int draws = 0;

private:
  int stopAt_;
};
