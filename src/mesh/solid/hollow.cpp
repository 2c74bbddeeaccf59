// Inset and offset surfaces: the iso-surface of the mesh's signed distance field at the
// wall thickness, as a new mesh or joined to the mesh as the second wall of a shell.

#include "mesh/solid/hollow.h"

#include <algorithm>
#include <cmath>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_decompose.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/solid/sdf_grid.h"

namespace {

// The field quantised to 16 bits ([x][y][z], 0 at its smallest distance, 65535 at its
// largest) and the iso value of distance iso on that scale (halves to even). False for a
// field of one value, which has no surface to extract.
bool QuantiseField(const TSdfGrid& grid, double iso, T3D16bitData& volume, float& isoValue)
{
  const auto [lo, hi] = std::minmax_element(grid.dist.begin(), grid.dist.end());
  const double minD = *lo, maxD = *hi;
  if (!(maxD > minD)) return false;
  const double scale = 65535 / (maxD - minD);
  volume.assign(size_t(grid.nx), std::vector<std::vector<uint16_t>>(size_t(grid.ny)));
  for (int32_t x = 0; x < grid.nx; ++x)
    for (int32_t y = 0; y < grid.ny; ++y) {
      std::vector<uint16_t>& row = volume[size_t(x)][size_t(y)];
      row.resize(size_t(grid.nz));
      for (int32_t z = 0; z < grid.nz; ++z)
        row[size_t(z)] = uint16_t(std::floor((grid.dist[grid.Index(x, y, z)] - minD) * scale));
    }
  isoValue = float(std::nearbyint((iso - minD) * scale));
  return true;
}

// Voxel units of the field's grid to the mesh's own coordinates.
void PlaceOnGrid(TMeshVertex& v, const TSdfGrid& grid)
{
  v.x = float(v.x * grid.size + grid.origin[0]);
  v.y = float(v.y * grid.size + grid.origin[1]);
  v.z = float(v.z * grid.size + grid.origin[2]);
}

}  // namespace

int32_t Hollow(TMeshSurface& mesh, bool createNew, TMeshSurface* newMesh, int32_t dir, double wall,
               int32_t detail, bool selectTris, TProgressGauge* aGauge)
{
  if (createNew && !newMesh) return -1;
  const vectord3 s = MatrixDecompose4x4D(mesh.theMatrix).scale;
  const double w = wall / ((std::fabs(s[0]) + std::fabs(s[1]) + std::fabs(s[2])) / 3);
  if (!(w > 0) || !std::isfinite(w)) return -1;
  TSdfGrid grid;
  if (!BuildSignedDistanceGrid(mesh, detail, dir != 0 ? w : 0, aGauge, grid)) return -1;
  T3D16bitData volume;
  float isoValue = 0;
  if (!QuantiseField(grid, dir == 0 ? w : -w, volume, isoValue)) return -1;
  grid.dist = {};
  grid.tri = {};
  TMeshSurface surface;
  if (surface.ConstructMesh_TopologicalMCNoSkinny_Stream(isoValue, volume, aGauge) < 0) return -1;
  volume = {};
  if (!LongProcessGoOn()) return -1;
  const int32_t added = surface.TriangleCount();

  if (createNew) {
    for (TMeshVertex& v : surface.vertices) PlaceOnGrid(v, grid);
    newMesh->vertices = std::move(surface.vertices);
    newMesh->edges = std::move(surface.edges);
    newMesh->groupingTris = std::move(surface.groupingTris);
    newMesh->ClearMeshHolesInfo();
    newMesh->theMatrix = mesh.theMatrix;
    newMesh->CalculateBoundingCoords();
    newMesh->CalculateVertexNormalsFromFaces(true);
    newMesh->ClipReset(0);
    newMesh->SetRenderUpdate(nruFull);
    return added;
  }

  // The iso-surface faces the lower distances, outwards: an inner wall is turned to face
  // the cavity, or for an offset the mesh itself becomes the inner wall.
  if (dir == 0) {
    surface.FlipTriangles(-1, -1, 0);
    surface.FlipNormals(0);
  } else {
    mesh.FlipTriangles(-1, -1, 0);
    mesh.FlipNormals(0);
  }
  const int32_t V0 = int32_t(mesh.vertices.size()), E0 = int32_t(mesh.edges.size());
  mesh.SetVerticesLength(V0 + int32_t(surface.vertices.size()));
  for (size_t k = 0; k < surface.vertices.size(); ++k) {
    TMeshVertex from = surface.vertices[k];
    PlaceOnGrid(from, grid);
    TMeshVertex& to = mesh.vertices[size_t(V0) + k];
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.nx = from.nx;
    to.ny = from.ny;
    to.nz = from.nz;
    to.e = from.e >= 0 ? from.e + E0 : from.e;
    to.ao = from.ao;
  }
  mesh.SetEdgesLength(E0 + int32_t(surface.edges.size()));
  for (size_t k = 0; k < surface.edges.size(); ++k) {
    TMeshEdge& to = mesh.edges[size_t(E0) + k];
    to.v = surface.edges[k].v + V0;
    to.e = surface.edges[k].e >= 0 ? surface.edges[k].e + E0 : surface.edges[k].e;
  }
  if (selectTris)
    for (size_t t = size_t(E0 / 3); t < mesh.groupingTris.size(); ++t)
      mesh.groupingTris[t] = uint8_t(ActiveSelection);
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  return added;
}

int32_t TMeshSurface::Hollow(bool createNew, TMeshSurface* newMesh, int32_t dir, double wall,
                             int32_t detail, bool selectTris, TProgressGauge* aGauge)
{
  return ::Hollow(*this, createNew, newMesh, dir, wall, detail, selectTris, aGauge);
}
