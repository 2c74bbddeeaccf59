// Mesh-to-mesh distances of TMeshSurface: the map on the distance threads, and vertex
// to vertex.

#include "mesh/compare/mesh_distances.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/compare/align_types.h"
#include "mesh/compare/distance_thread.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

// The calling thread only polls and updates the gauge while the workers measure. distancesAr is
// replaced only after a complete run, so a stop leaves the caller's earlier map intact.
int32_t Mesh2MeshDistance(const TMeshSurface& mesh, const TMeshSurface& theTarget,
                          bool sourceSelection, bool excludeOverhang, bool absoluteValues,
                          TProgressGauge* aGauge, T1DSingleVector& distancesAr)
{
  StartGauge(aGauge, 100);
  TMeshDistanceRun run(mesh, theTarget, sourceSelection, excludeOverhang, absoluteValues);
  run.Start();
  bool goOn = true;
  while (goOn && !run.Finished()) {
    // A mesh without vertices has a count of zero, and reporting 100 avoids dividing by it. With
    // 250 of 1000 measured this gives 25.
    const int32_t done =
        run.Count() > 0 ? int32_t(std::lround(100.0 * run.Progress() / run.Count())) : 100;
    goOn = LongProcessStep(aGauge, done);
    // The short pause keeps the polling loop from occupying a processor core.
    if (goOn) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A stop asked at any time before the map is taken discards it.
  if (!goOn || !LongProcessStep(aGauge, 100)) {
    // All workers are told to stop before any is waited for, so they wind down together, each
    // after at most its current vertex.
    run.Terminate();
    run.WaitFor();
    return -1;
  }
  run.WaitFor();
  distancesAr = run.Distances();
  // Vertices outside the selection and those without a result hold MissingDistance and are not
  // counted.
  return int32_t(std::count_if(distancesAr.begin(), distancesAr.end(),
                               [](float d) { return d < MissingDistance; }));
}

int32_t TMeshSurface::Mesh2MeshDistance(const TMeshSurface& theTarget, bool sourceSelection,
                                        bool excludeOverhang, bool absoluteValues,
                                        TProgressGauge* aGauge, T1DSingleVector& distancesAr) const
{
  return ::Mesh2MeshDistance(*this, theTarget, sourceSelection, excludeOverhang, absoluteValues,
                             aGauge, distancesAr);
}

// Pairs vertices by index alone, so it suits meshes with the same vertex order. Unequal vertex
// counts return before distancesAr is touched.
void Mesh2MeshDistanceByVertexIdx(const TMeshSurface& mesh, const TMeshSurface& theTarget,
                                  bool sourceSelection, T1DSingleVector& distancesAr)
{
  if (mesh.vertices.size() != theTarget.vertices.size()) return;
  // There is no fallback to all vertices here: an empty active group gives an empty result.
  std::vector<bool> flags(mesh.vertices.size(), !sourceSelection);
  if (sourceSelection)
    for (size_t t = 0; t < mesh.groupingTris.size(); ++t)
      if ((mesh.groupingTris[t] & 31) == ActiveSelection)
        for (size_t k = 0; k < 3; ++k) flags[size_t(mesh.edges[3 * t + k].v)] = true;
  distancesAr.clear();
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // Skipped vertices leave no placeholder. If only vertices 2, 5 and 9 are selected, the result
    // has three entries, in that order.
    if (!flags[i]) continue;
    const TMeshVertex& a = mesh.vertices[i];
    const TMeshVertex& b = theTarget.vertices[i];
    const vectord3 p = MatrixTransformPoint3D({a.x, a.y, a.z}, mesh.theMatrix);
    const vectord3 q = MatrixTransformPoint3D({b.x, b.y, b.z}, theTarget.theMatrix);
    // Both points are in world space, so each mesh's pose counts; the length is unsigned and
    // divided by LengthUnitFactor.
    distancesAr.push_back(float(std::sqrt(VectorDistanceSq3D(p, q)) / LengthUnitFactor));
  }
}

void TMeshSurface::Mesh2MeshDistanceByVertexIdx(const TMeshSurface& theTarget, bool sourceSelection,
                                                T1DSingleVector& distancesAr) const
{
  ::Mesh2MeshDistanceByVertexIdx(*this, theTarget, sourceSelection, distancesAr);
}
