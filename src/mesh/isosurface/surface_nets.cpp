// Surface nets. Cells are numbered in key order (z, then y, then x), so the vertices of
// one slice of cells are contiguous; the faces look their forward neighbours up in a
// rolling map of two slices of cells, so no map of the whole grid is held.

#include <cmath>
#include <new>

#include "mesh/isosurface/iso_voxels.h"
#include "mesh/isosurface/mc_sweep.h"
#include "mesh/model/mesh_surface.h"

namespace {

struct TCell {
  int32_t x, y, z;
};

// Corner values of cell (x, y, z) in the corner order of the case index.
void CornerValues(const TFlatVoxels16& vox, const TCell& c, int32_t (&v)[8])
{
  v[0] = vox.At(c.x, c.y, c.z);
  v[1] = vox.At(c.x + 1, c.y, c.z);
  v[2] = vox.At(c.x + 1, c.y + 1, c.z);
  v[3] = vox.At(c.x, c.y + 1, c.z);
  v[4] = vox.At(c.x, c.y, c.z + 1);
  v[5] = vox.At(c.x + 1, c.y, c.z + 1);
  v[6] = vox.At(c.x + 1, c.y + 1, c.z + 1);
  v[7] = vox.At(c.x, c.y + 1, c.z + 1);
}

// The two triangles (a, b, c) and (b, d, c) of the quad around one grid edge, or the one
// triangle left where a neighbour cell lies beyond the grid. flip reverses both.
bool AddQuad(TIsoOutput& out, int32_t c, int32_t a, int32_t b, int32_t d, bool flip)
{
  if (flip) std::swap(a, d);
  if (a >= 0 && b >= 0 && d >= 0) return out.AddTriangle(a, b, c) && out.AddTriangle(b, d, c);
  if (a >= 0 && b >= 0) return out.AddTriangle(a, b, c);
  if (b >= 0 && d >= 0) return out.AddTriangle(b, d, c);
  if (a >= 0 && d >= 0) return out.AddTriangle(a, d, c);
  return true;
}

// Moves the cell centre along the gradient toward the level in six halving steps; the
// trilinear value decides each step's direction.
vectord3 PlaceInCell(const int32_t (&v)[8], double level, const int32_t (&g)[3])
{
  vectord3 p{0.5, 0.5, 0.5};
  const double len2 = double(g[0]) * g[0] + double(g[1]) * g[1] + double(g[2]) * g[2];
  if (len2 == 0) return p;
  const double scale = 0.25 / std::sqrt(len2);
  vectord3 s{g[0] * scale, g[1] * scale, g[2] * scale};
  static constexpr int32_t corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int32_t k = 0; k < 6; ++k) {
    double f = 0;
    for (int32_t c = 0; c < 8; ++c)
      f += v[c] * (corner[c][0] ? p[0] : 1 - p[0]) * (corner[c][1] ? p[1] : 1 - p[1]) *
           (corner[c][2] ? p[2] : 1 - p[2]);
    const double sign = level <= f ? 1.0 : -1.0;
    for (int32_t a = 0; a < 3; ++a) p[a] += sign * s[a];
    if (k < 5)
      for (double& c : s) c *= 0.5;
  }
  return p;
}

}  // namespace

int32_t TMeshSurface::ConstructMesh_SurfaceNets(float athreshold, const T3D16bitArray& theVoxels16,
                                                const TAddrLUT& AddrLUT, const vector3& sizes,
                                                TProgressGauge* aGauge)
{
  if (theVoxels16.empty() || AddrLUT.size() != 3) return -1;
  for (const auto& row : AddrLUT)
    if (row.size() > static_cast<size_t>(INT32_MAX)) return -1;
  if (!AddressTableFits(AddrLUT, theVoxels16.size())) return -1;
  const TFlatVoxels16 vox = MakeFlatVoxels(theVoxels16, AddrLUT);
  const double level = static_cast<float>(static_cast<double>(athreshold) + 0.5);
  try {
    TIsoOutput out;
    if (aGauge) {
      aGauge->SetPosition(0);
      aGauge->SetMax(3);
    }
    std::vector<TCell> cells;
    std::vector<size_t> sliceStart;  // first cell of each slice of cells, and the end
    const int32_t nx = vox.nx, ny = vox.ny, nz = vox.nz;
    // Inside flags of two slices, a row at a time: a whole value v is inside exactly
    // when v > ceil(level) - 1. Cells of one flag throughout are skipped eight at once.
    const double inCut = std::ceil(level) - 1;
    const int32_t cutoff =
        !(inCut >= -1) ? (inCut < -1 ? -1 : 65535) : static_cast<int32_t>(std::min(inCut, 65535.0));
    const size_t plane = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    std::vector<uint8_t> lower(plane), upper(plane);
    auto classify = [&](int32_t z, std::vector<uint8_t>& flags) {
      for (int32_t y = 0; y < ny; ++y)
        vox.AboveInRow(y, z, cutoff, flags.data() + static_cast<size_t>(y) * nx);
    };
    if (nx > 1 && ny > 1 && nz > 1) classify(0, upper);
    for (int32_t z = 0; z + 1 < nz && nx > 1 && ny > 1; ++z) {
      lower.swap(upper);
      classify(z + 1, upper);
      sliceStart.push_back(cells.size());
      for (int32_t y = 0; y + 1 < ny; ++y)
        for (int32_t x = 0; x + 1 < nx; ++x) {
          const size_t i = x + static_cast<size_t>(y) * nx;
          if (x + 8 < nx && iso_detail::Uniform8(lower.data(), upper.data(), i, nx)) {
            x += 7;
            continue;
          }
          const int32_t inside = lower[i] + lower[i + 1] + lower[i + nx] + lower[i + nx + 1] +
                                 upper[i] + upper[i + 1] + upper[i + nx] + upper[i + nx + 1];
          if (inside == 0 || inside == 8) continue;
          if (cells.size() >= static_cast<size_t>(INT32_MAX)) return -1;
          cells.push_back({x, y, z});
        }
    }
    sliceStart.push_back(cells.size());
    if (aGauge) aGauge->SetPosition(1);

    // slot[z & 1][x + y * nx]: the vertex of cell (x, y, z) of the two slices in use.
    std::vector<int32_t> slot[2] = {std::vector<int32_t>(plane, -1),
                                    std::vector<int32_t>(plane, -1)};
    const int32_t slices = static_cast<int32_t>(sliceStart.size()) - 1;
    auto mark = [&](int32_t z, bool set) {
      if (z >= slices) return;
      for (size_t i = sliceStart[z]; i < sliceStart[z + 1]; ++i)
        slot[z & 1][cells[i].x + static_cast<size_t>(cells[i].y) * nx] =
            set ? static_cast<int32_t>(i) : -1;
    };
    auto vertexOf = [&](int32_t x, int32_t y, int32_t z) {
      if (x > nx - 2 || y > ny - 2 || z >= slices) return -1;
      return slot[z & 1][x + static_cast<size_t>(y) * nx];
    };
    auto insideAt = [&](int32_t x, int32_t y, int32_t z) { return vox.At(x, y, z) >= level; };
    mark(0, true);
    for (int32_t z = 0; z < slices; ++z) {
      mark(z + 1, true);
      for (size_t i = sliceStart[z]; i < sliceStart[z + 1]; ++i) {
        const TCell& c = cells[i];
        const int32_t self = static_cast<int32_t>(i);
        const int32_t nX = vertexOf(c.x + 1, c.y, c.z), nY = vertexOf(c.x, c.y + 1, c.z);
        const int32_t nZ = vertexOf(c.x, c.y, c.z + 1), nXY = vertexOf(c.x + 1, c.y + 1, c.z);
        const int32_t nXZ = vertexOf(c.x + 1, c.y, c.z + 1), nYZ = vertexOf(c.x, c.y + 1, c.z + 1);
        // The three grid edges that end at the cell's far corner; a quad only where the
        // edge joins an inside and an outside voxel, wound away from the inside one.
        const bool far = insideAt(c.x + 1, c.y + 1, c.z + 1);
        const bool belowZ = insideAt(c.x + 1, c.y + 1, c.z);
        const bool belowY = insideAt(c.x + 1, c.y, c.z + 1);
        const bool belowX = insideAt(c.x, c.y + 1, c.z + 1);
        if (belowZ != far && !AddQuad(out, self, nX, nXY, nY, far)) return -1;
        if (belowY != far && !AddQuad(out, self, nX, nXZ, nZ, belowY)) return -1;
        if (belowX != far && !AddQuad(out, self, nY, nYZ, nZ, far)) return -1;
      }
      mark(z, false);
    }
    if (aGauge) aGauge->SetPosition(2);

    out.vertices.assign(cells.size(), TIsoOutput::FreshVertex());
    for (size_t i = 0; i < cells.size(); ++i) {
      int32_t v[8];
      CornerValues(vox, cells[i], v);
      const int32_t g[3] = {(v[0] + v[3] + v[4] + v[7]) - (v[1] + v[2] + v[5] + v[6]),
                            (v[0] + v[1] + v[4] + v[5]) - (v[2] + v[3] + v[6] + v[7]),
                            (v[0] + v[1] + v[2] + v[3]) - (v[4] + v[5] + v[6] + v[7])};
      const vectord3 p = PlaceInCell(v, level, g);
      TMeshVertex& out_v = out.vertices[i];
      out_v.nx = static_cast<float>(g[0]);
      out_v.ny = static_cast<float>(g[1]);
      out_v.nz = static_cast<float>(g[2]);
      out_v.x = static_cast<float>((cells[i].x + p[0]) * sizes[0]);
      out_v.y = static_cast<float>((cells[i].y + p[1]) * sizes[1]);
      out_v.z = static_cast<float>((cells[i].z + p[2]) * sizes[2]);
    }
    if (aGauge) aGauge->SetPosition(3);
    return InstallIsosurface(*this, out, RoundThreshold(athreshold)) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
