/*
 * Fills test meshes from an OFF file, a stretched unit cube or a scaled STL sphere, throwing if a
 * mesh cannot be built from its file, and ends each by computing the bounding coordinates.
 */
#include "mesh/solid/solid_fixtures.h"

#include <stdexcept>

#include "mesh/support/mesh_fixtures.h"

void LoadSolidFixture(TMeshSurface& m, const std::string& name)
{
  if (!m.CreateFromTriSoup(ReadOffSoup("solid/" + name + ".off")))
    throw std::runtime_error("fixture " + name);
  m.CalculateBoundingCoords();
}

void BuildBox(TMeshSurface& m, const vectord3& lo, const vectord3& hi)
{
  BuildCube(m);
  // Cube corners sit at 0 or 1, so 0.5 separates low from high; equal lo and hi collapse the box
  // but keep its triangles.
  for (TMeshVertex& v : m.vertices) {
    v.x = float(v.x > 0.5f ? hi[0] : lo[0]);
    v.y = float(v.y > 0.5f ? hi[1] : lo[1]);
    v.z = float(v.z > 0.5f ? hi[2] : lo[2]);
  }
  m.CalculateBoundingCoords();
}

void LoadCoarseSphere(TMeshSurface& m, double shift)
{
  TMeshSurface file;
  const std::string name = std::string(MORVANE_TEST_DATA) + "/app/objects/openscad_sphere.stl";
  if (file.LoadFromFile(name, nullptr, true).returnType == rtFatal) throw std::runtime_error(name);
  TVd3Array soup;
  for (const TMeshEdge& h : file.edges) {
    const TMeshVertex& v = file.vertices[size_t(h.v)];
    // Shift applies after scaling, along x only: x = 2 with shift 5 gives 25.
    soup.push_back({10.0 * v.x + shift, 10.0 * v.y, 10.0 * v.z});
  }
  if (!m.CreateFromTriSoup(soup)) throw std::runtime_error(name);
  m.CalculateBoundingCoords();
}
