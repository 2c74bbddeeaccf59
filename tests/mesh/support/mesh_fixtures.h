#pragma once
// Small meshes for the tests, built from triangle lists, and the OFF files of
// tests/data/mesh (written by tests/tools/mesh_reference_fixtures.py).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/program/services.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

using Tri = std::array<int32_t, 3>;

// A mesh with these positions and triangles, connected by Consolidate.
void BuildMesh(TMeshSurface& m, const std::vector<vector3>& pts, const std::vector<Tri>& tris,
               bool connect = true);
// A height field facing up, with its vertex normals: nx by ny vertices at (x0 + step j,
// y0 + step i, height(y)), row by row, each square split along its rising diagonal.
void BuildHeightField(TMeshSurface& m, int32_t nx, int32_t ny, double x0, double y0, double step,
                      const std::function<double(double)>& height);
// The unit cube [0,1]^3, twelve triangles wound outwards.
void BuildCube(TMeshSurface& m);
// The tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1), wound outwards.
void BuildTetrahedron(TMeshSurface& m);
// A flat strip of n unit squares along x, triangles 2i and 2i+1 in square i; its
// triangles form one chain across their shared edges.
void BuildStrip(TMeshSurface& m, int n);
// The soup of a closed sphere of radius 1000 about centre: rings of 2 rings vertices
// between the poles, 4 rings squared triangles wound outwards.
TVd3Array SphereSoup(int32_t rings, const vectord3& centre);
// The soup of an OFF file of tests/data/mesh.
TVd3Array ReadOffSoup(const std::string& name);

// Two tetrahedra sharing vertex 0 and nothing else.
void BuildTwoTetrahedra(TMeshSurface& m);
// Reads tests/data/mesh/solid/<name>.off into m; fails the test when the file is short.
void LoadSolidOff(TMeshSurface& m, const std::string& name);

// Makes g the active selection group while it lives.
class ActiveSelectionScope {
public:
  explicit ActiveSelectionScope(int32_t g) : saved_(ActiveSelection) { ActiveSelection = g; }
  ~ActiveSelectionScope() { ActiveSelection = saved_; }

private:
  int32_t saved_;
};

// Console lines posted and redraws asked while it lives.
class RecordingServices : public TMainServices {
public:
  RecordingServices() { InstallMainServices(this); }
  ~RecordingServices() override { InstallMainServices(nullptr); }
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(text);
    priorities.push_back(priority);
  }
  void DrawDisplay() override { ++draws; }
  std::vector<std::string> lines;
  std::vector<uint8_t> priorities;
  int32_t draws = 0;
};

// Exact comparison of everything the connectivity and undo operations change.
bool SameGeometry(const TMeshSurface& a, const TMeshSurface& b);

// Enclosed volume by the divergence theorem, positive when the triangles face away from it.
double SignedVolume(const TMeshSurface& m);

// The sum of every triangle's area, hidden and marked ones included.
double SummedTriangleArea(const TMeshSurface& m);

// Half-edges without a twin, whatever their code.
int32_t OpenHalfEdges(const TMeshSurface& m);

// V - E + F.
int32_t EulerCharacteristic(const TMeshSurface& m);

// Connected parts of the triangles across their twins.
int32_t Components(const TMeshSurface& m);

// Euclidean distance of two points.
double Distance(const vectord3& a, const vectord3& b);
