#pragma once
// The signed distance field of a mesh on a flat grid, as the solid operations use it
// inside the program: hollowing reads it directly, the static voxel map is a copy.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;
class TProgressGauge;

struct TSdfGrid {
  int32_t nx = 0, ny = 0, nz = 0;
  double size = 0;  // the edge of a voxel
  vectord3 origin{0, 0, 0};  // the centre of voxel (0, 0, 0)
  std::vector<float> dist;  // positive inside, negative outside; x fastest, then y, then z
  std::vector<int32_t> tri;  // the nearest triangle in the narrow band, 0 elsewhere

  size_t Index(int32_t x, int32_t y, int32_t z) const
  {
    return size_t(x) + size_t(nx) * (size_t(y) + size_t(ny) * size_t(z));
  }
};

// Builds the field of the mesh's own coordinates around its bounding box (which must be
// current): the longest side spans divFactor - 3 voxels, margin adds room on every side.
// The narrow band is shared over the cores by slabs of z, each slab visiting its
// triangles in index order, so the result does not depend on the number of cores.
// Progress goes to gauge (0 to 100) and the run's Stop is answered. False, grid emptied,
// when the mesh has no triangles, its box has no extent, divFactor is 3 or less, or the
// run was stopped.
bool BuildSignedDistanceGrid(const TMeshSurface& mesh, int32_t divFactor, double margin,
                             TProgressGauge* gauge, TSdfGrid& grid);
