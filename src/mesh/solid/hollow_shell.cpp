// The steps the inset and offset surfaces share (see hollow_shell.h).

#include "mesh/solid/hollow_shell.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_decompose.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

// Turns a sampled distance field into one wall of a shell. QuantiseField makes the integer volume
// and the threshold from which a surface is extracted, and JoinShellWall moves that surface's
// vertices through PlaceOnGrid and appends them to the mesh. Both steps need the same grid: its
// size and origin undo the voxel units, while its distances may be released once they are
// quantised, as HollowOld does.
double WallInMeshUnits(const TMeshSurface& mesh, double wall)
{
  // Absolute values keep a mirrored axis from cancelling the others: scales -1, 2 and 3 average 2,
  // so a wall of 3 becomes 1.5.
  const vectord3 s = MatrixDecompose4x4D(mesh.theMatrix).scale;
  return wall / ((std::fabs(s[0]) + std::fabs(s[1]) + std::fabs(s[2])) / 3);
}

bool QuantiseField(const TSdfGrid& grid, double iso, T3D16bitData& volume, float& isoValue)
{
  const auto [lo, hi] = std::minmax_element(grid.dist.begin(), grid.dist.end());
  if (lo == grid.dist.end()) return false;
  const double minD = *lo, maxD = *hi;
  if (!(maxD > minD)) return false;
  // Divided by the range before scaling, so that the largest distance is exactly 65535
  // (the product with a precomputed 65535 / range can fall just below it).
  const double range = maxD - minD;
  volume.assign(size_t(grid.nx), std::vector<std::vector<uint16_t>>(size_t(grid.ny)));
  for (int32_t x = 0; x < grid.nx; ++x)
    for (int32_t y = 0; y < grid.ny; ++y) {
      std::vector<uint16_t>& row = volume[size_t(x)][size_t(y)];
      row.resize(size_t(grid.nz));
      for (int32_t z = 0; z < grid.nz; ++z)
        row[size_t(z)] =
            uint16_t(std::floor((grid.dist[grid.Index(x, y, z)] - minD) / range * 65535));
    }
  // Distances from -2 to 3 with iso 1 give 3 * 65535 / 5 = 39321. Nothing is clamped: an iso
  // outside the field's range lands below 0 or above 65535, with all samples on one side of it.
  isoValue = float(std::nearbyint((iso - minD) * 65535 / range));
  return true;
}

void PlaceOnGrid(TMeshVertex& v, const TSdfGrid& grid)
{
  v.x = float(v.x * grid.size + grid.origin[0]);
  v.y = float(v.y * grid.size + grid.origin[1]);
  v.z = float(v.z * grid.size + grid.origin[2]);
}

void JoinShellWall(TMeshSurface& mesh, TMeshSurface& surface, const TSdfGrid& grid, bool inset,
                   bool selectTris)
{
  // Turned before the append, while the walls are still separate meshes, so that only one of them
  // is reversed.
  if (inset) {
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
    // Indices shift past the mesh's own edges, 5 becoming 305 when E0 is 300; negative values are
    // not indices and stay as they are.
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
}
