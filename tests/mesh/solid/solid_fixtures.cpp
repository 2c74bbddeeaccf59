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
  for (TMeshVertex& v : m.vertices) {
    v.x = float(v.x > 0.5f ? hi[0] : lo[0]);
    v.y = float(v.y > 0.5f ? hi[1] : lo[1]);
    v.z = float(v.z > 0.5f ? hi[2] : lo[2]);
  }
  m.CalculateBoundingCoords();
}
