#pragma once
// Voxel grids for the isosurface tests, the synthetic volumes of
// tests/tools/mesh_isosurface_references.py, and checks of the meshes built from them.

#include <functional>
#include <string>

#include "mesh/model/mesh_surface.h"

// A flat array with x fastest and its address table.
struct TestGrid {
  int32_t nx = 0, ny = 0, nz = 0;
  T3D16bitArray voxels;
  TAddrLUT lut;
  uint16_t& at(int32_t x, int32_t y, int32_t z)
  {
    return voxels[x + nx * (y + static_cast<size_t>(ny) * z)];
  }
  uint16_t at(int32_t x, int32_t y, int32_t z) const
  {
    return voxels[x + nx * (y + static_cast<size_t>(ny) * z)];
  }
  T3D16bitData Nested() const;
  int64_t Sum() const;
};
TestGrid MakeGrid(int32_t nx, int32_t ny, int32_t nz,
                  const std::function<uint16_t(int32_t, int32_t, int32_t)>& f = {});

// A 16-bit unsigned NIfTI-1 volume of tests/data/mesh/isosurface, gzip-compressed
// (name without ".nii.gz"); x runs fastest, as in the file.
TestGrid NiftiGrid(const std::string& name);

// The reference script's volumes.
TestGrid SphereGrid(int32_t nx, int32_t ny, int32_t nz, int32_t cx, int32_t cy, int32_t cz,
                    int32_t peak, int32_t slope);
TestGrid TorusGrid();

// A figure of tests/data/mesh/isosurface/references.txt.
double IsoReference(const std::string& name, const std::string& key);

// Grid edges whose ends lie on opposite sides of level (value > level is above).
int64_t CrossedEdges(const TestGrid& g, double level);
double SurfaceArea(const TMeshSurface& m);
// Every half-edge has a twin running the other way.
bool ClosedAndConsistent(const TMeshSurface& m);
