// Triangle soup to connected mesh. Corners are welded on the exact bits of the Double
// coordinates, so the result depends only on the soup and the cost is linear in the
// number of corners.

#include <limits>
#include <new>

#include "framework/program/services.h"
#include "mesh/build/corner_weld.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

bool TMeshSurface::CreateFromTriSoup(const TVd3Array& allVertices)
{
  const size_t corners = allVertices.size() / 3 * 3;
  if (corners > static_cast<size_t>(INT32_MAX)) return false;
  TMeshVertexArray newVertices;
  TMeshEdgeArray newEdges;
  T1DByteVector newGroups;
  try {
    // A closed mesh has about one vertex per six corners.
    TCornerWeld<double> weld(corners / 6);
    std::vector<int32_t> cornerVertex(corners);
    for (size_t k = 0; k < corners; ++k) cornerVertex[k] = weld.VertexOf(allVertices[k]);
    const TVd3Array& points = weld.Points();
    TMeshVertex fresh{};
    fresh.attr = std::numeric_limits<float>::quiet_NaN();
    newVertices.assign(points.size(), fresh);
    for (size_t v = 0; v < points.size(); ++v) {
      const vectord3& p = points[v];
      newVertices[v].x = static_cast<float>(p[0]);
      newVertices[v].y = static_cast<float>(p[1]);
      newVertices[v].z = static_cast<float>(p[2]);
    }
    newEdges.resize(corners);
    for (size_t k = 0; k < corners; ++k) newEdges[k] = {cornerVertex[k], TwinOpen, 0};
    newGroups.assign(corners / 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  vertices.swap(newVertices);
  edges.swap(newEdges);
  groupingTris.swap(newGroups);
  // The sorted helper array of the pairing also serves the manifold test.
  TMeshHelperArray helpers;
  if (Consolidate(helpers) < 0) {
    vertices.swap(newVertices);
    edges.swap(newEdges);
    groupingTris.swap(newGroups);
    return false;
  }
  if (TestManifold(nullptr, helpers) > 0) {
    MainServices().PostToConsole("This mesh is not 2-manifold. Some functions are not supported. Try [Repair Mesh].",
                                 2, -1);
    if (AutoCorrectMeshTopology) FixNonManifold(4, nullptr);
  }
  helpers = {};
  CalculateVertexNormalsFromFaces(true);
  SurfaceHasChangedSoUpdateDependents({tcAll});
  return true;
}
