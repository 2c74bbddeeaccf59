// Projecting a mesh onto another: every vertex moves to the closest point of the other
// mesh's surface, found in world coordinates through a triangle kd-tree and stored back
// in this mesh's own frame. The vertices are shared over the cores.

#include "mesh/solid/project_mesh.h"

#include <atomic>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/work_crew.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

// Moves one mesh's vertices onto another's surface in two phases: the shared work computes new
// positions into a side array while both meshes are only read, and a single loop writes them back
// once all are found. This split leaves the mesh unchanged after a stop or a failed allocation.
// ProjectMeshOld packs its arguments into a TLongProcessStruct and takes the same path.
constexpr size_t VerticesPerBlock = 1024;

}  // namespace

void ProjectMesh(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  const auto* target = static_cast<const TMeshSurface*>(aStruct.obj);
  // The cast above is unchecked, so obj must be null or point to a TMeshSurface.
  if (!target || target == &mesh) return;
  if (target->edges.empty()) return RefuseLongProcess(aStruct, EC_NoMeshData);
  TProgressGauge* gauge = aStruct.gauge;
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(100);
  }
  try {
    TkdTreeTri tree;
    tree.BuildTree(target->vertices, target->edges, target->theMatrix);
    const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
    std::vector<vector3> moved(mesh.vertices.size());
    std::atomic<size_t> done{0};
    const size_t n = mesh.vertices.size();
    // Progress is a percentage: 512 of 2048 vertices give 25. A mesh without vertices reports 100
    // instead of dividing by zero.
    const TShareWatch watch{.asks = true, .gauge = gauge, .progress = [&done, n] {
                              return int32_t(n ? done.load() * 100 / n : 100);
                            }};
    const bool finished = ShareWork(n, VerticesPerBlock, watch, [&](int32_t, size_t i) {
      const TMeshVertex& v = mesh.vertices[i];
      const TVector4f world = MatrixProjectVector4S({v.x, v.y, v.z, 1}, mesh.theMatrix);
      vectord3 found{world[0], world[1], world[2]}, bary;
      double distance;
      int32_t region;
      // The search takes the same target matrix as BuildTree, so the query and the found point are
      // both in world coordinates.
      tree.SearchExactNN(world[0], world[1], world[2], distance, region, found, bary,
                         target->vertices, target->edges, target->theMatrix);
      const TVector4f local =
          MatrixProjectVector4S({float(found[0]), float(found[1]), float(found[2]), 1}, inverse);
      // Each index writes only its own slot, so the array needs no lock.
      moved[i] = {local[0], local[1], local[2]};
      // Relaxed order is enough because the counter feeds only the progress figure; no other data
      // is read on the strength of it.
      done.fetch_add(1, std::memory_order_relaxed);
    });
    if (!finished) return RefuseLongProcess(aStruct, EC_UserCancelled);
    for (size_t i = 0; i < n; ++i) {
      mesh.vertices[i].x = moved[i][0];
      mesh.vertices[i].y = moved[i][1];
      mesh.vertices[i].z = moved[i][2];
    }
  } catch (const std::bad_alloc&) {
    return RefuseLongProcess(aStruct, EC_NoMemory);
  }
  // Reached only after the write-back, so the bounding box is taken from the moved vertices.
  mesh.SetDirty(true, d_ObjectModified, "");
  mesh.SetRenderUpdate(nruFull);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
}

void TMeshSurface::ProjectMesh(TLongProcessStruct& aStruct)
{
  ::ProjectMesh(*this, aStruct);
}

void ProjectMeshOld(TMeshSurface& mesh, const TMeshSurface& sourceMesh, TProgressGauge* aGauge)
{
  TLongProcessStruct aStruct;
  // Dropping const is harmless here: ProjectMesh casts obj back to a pointer to const and only
  // reads through it.
  aStruct.obj = const_cast<TMeshSurface*>(&sourceMesh);
  aStruct.gauge = aGauge;
  mesh.ProjectMesh(aStruct);
}

void TMeshSurface::ProjectMeshOld(const TMeshSurface& sourceMesh, TProgressGauge* aGauge)
{
  ::ProjectMeshOld(*this, sourceMesh, aGauge);
}
