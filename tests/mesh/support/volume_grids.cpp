/*
 * Makes 16-bit voxel grids from formulas or gzipped NIfTI files, and provides figures and checks
 * for surfaces. The grid makers go through MakeGrid, which sizes the voxels and fills the offset
 * tables. Expected values come from a text file or from counting crossed grid edges, while the
 * last two functions work on a mesh alone.
 */
#include "mesh/support/volume_grids.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

T3D16bitData TestGrid::Nested() const
{
  // Here z is the innermost index, while the flat array runs along x first, so values are copied
  // one by one.
  T3D16bitData d(nx, std::vector<std::vector<uint16_t>>(ny, std::vector<uint16_t>(nz)));
  for (int32_t x = 0; x < nx; ++x)
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t z = 0; z < nz; ++z) d[x][y][z] = at(x, y, z);
  return d;
}

int64_t TestGrid::Sum() const
{
  int64_t s = 0;
  for (uint16_t v : voxels) s += v;
  return s;
}

TestGrid MakeGrid(int32_t nx, int32_t ny, int32_t nz,
                  const std::function<uint16_t(int32_t, int32_t, int32_t)>& f)
{
  TestGrid g;
  g.nx = nx;
  g.ny = ny;
  g.nz = nz;
  // The cast comes first so that the product is formed in size_t, not in 32 bits.
  g.voxels.assign(static_cast<size_t>(nx) * ny * nz, 0);
  g.lut.assign(3, {});
  // The three tables add up to a voxel's offset: in a 4 by 3 by 2 grid, (1, 2, 1) gives 1 + 8 + 12
  // = 21.
  for (int32_t x = 0; x < nx; ++x) g.lut[0].push_back(x);
  for (int32_t y = 0; y < ny; ++y) g.lut[1].push_back(static_cast<uint32_t>(y * nx));
  for (int32_t z = 0; z < nz; ++z) g.lut[2].push_back(static_cast<uint32_t>(z * nx * ny));
  // Without a function the grid stays zero, which NiftiGrid uses before copying its voxels in.
  if (f)
    for (int32_t z = 0; z < nz; ++z)
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) g.at(x, y, z) = f(x, y, z);
  return g;
}

TestGrid NiftiGrid(const std::string& name)
{
  const std::string file = MORVANE_TEST_DATA "/mesh/isosurface/" + name + ".nii.gz";
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open " + file);
  std::string bytes;
  char buffer[65536];
  // gzread returns 0 at the end and a negative number on error; both stop the loop, and the size
  // checks below catch missing data.
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<size_t>(n));
  gzclose(in);
  // The second argument only supplies the type. memcpy is used because a header offset in a byte
  // string need not be aligned.
  auto field = [&bytes](size_t offset, auto value) {
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  // dim[1..3] at 42, datatype at 70 (512: unsigned 16-bit), vox_offset at 108.
  if (bytes.size() < 352 || field(70, int16_t{}) != 512)
    throw std::runtime_error("not a 16-bit NIfTI: " + file);
  TestGrid g = MakeGrid(field(42, int16_t{}), field(44, int16_t{}), field(46, int16_t{}));
  // The NIfTI header stores this offset as a float.
  const size_t offset = static_cast<size_t>(field(108, float{}));
  if (bytes.size() < offset + g.voxels.size() * 2) throw std::runtime_error("short NIfTI: " + file);
  std::memcpy(g.voxels.data(), bytes.data() + offset, g.voxels.size() * 2);
  return g;
}

TestGrid SphereGrid(int32_t nx, int32_t ny, int32_t nz, int32_t cx, int32_t cy, int32_t cz,
                    int32_t peak, int32_t slope)
{
  return MakeGrid(nx, ny, nz, [=](int32_t x, int32_t y, int32_t z) {
    const int32_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz);
    // Clamping at 0 keeps the cast from wrapping far from the centre. With peak 1000 and slope 10,
    // level 360 lies at distance 8, since 1000 - 10 * 64 = 360.
    return static_cast<uint16_t>(std::max(0, peak - slope * d2));
  });
}

TestGrid TorusGrid()
{
  return MakeGrid(64, 63, 40, [](int32_t x, int32_t y, int32_t z) {
    const double dx = x - 32.0, dy = y - 31.5, dz = z - 19.5;
    // q is the distance from the circle of radius 18 within the plane, so f is the squared
    // distance to that circle. Level 1000 gives a tube of radius about 10.
    const double q = std::sqrt(dx * dx + dy * dy) - 18.0;
    const double f = q * q + dz * dz;
    return static_cast<uint16_t>(std::max(0.0, std::floor(2000 - 10 * f)));
  });
}

double IsoReference(const std::string& name, const std::string& key)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/isosurface/references.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string n, k;
    double v;
    // Lines that do not start with two words and a number are passed over, and the first match
    // wins. An unopened file ends in the throw below.
    if (s >> n >> k >> v && n == name && k == key) return v;
  }
  throw std::runtime_error("no reference " + name + " " + key);
}

int64_t CrossedEdges(const TestGrid& g, double level)
{
  int64_t n = 0;
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny; ++y)
      for (int32_t x = 0; x < g.nx; ++x) {
        // The test is strict, so a voxel equal to the level counts as below it: at level 5, values
        // 5 and 6 cross but 4 and 5 do not. Looking only at the next neighbour on each axis counts
        // an edge once.
        const bool a = g.at(x, y, z) > level;
        if (x + 1 < g.nx && a != (g.at(x + 1, y, z) > level)) ++n;
        if (y + 1 < g.ny && a != (g.at(x, y + 1, z) > level)) ++n;
        if (z + 1 < g.nz && a != (g.at(x, y, z + 1) > level)) ++n;
      }
  return n;
}

double SurfaceArea(const TMeshSurface& m)
{
  double a = 0;
  for (size_t t = 0; t + 2 < m.edges.size(); t += 3)
    a += m.TriangleArea(m.edges[t].v, m.edges[t + 1].v, m.edges[t + 2].v);
  return a;
}

bool ClosedAndConsistent(const TMeshSurface& m)
{
  for (int32_t h = 0; h < static_cast<int32_t>(m.edges.size()); ++h) {
    const int32_t t = m.edges[h].e;
    if (t < 0) return false;
    // Half-edge h is taken to run from its predecessor's vertex to its own, so one going 4 to 7
    // needs a twin going 7 to 4. A neighbour wound the other way fails even when no edge is open.
    if (m.edges[t].v != m.edges[MeshPrev(h)].v || m.edges[MeshPrev(t)].v != m.edges[h].v)
      return false;
  }
  return true;
}
