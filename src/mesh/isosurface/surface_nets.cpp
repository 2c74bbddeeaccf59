// Surface nets. Cells are numbered in key order (z, then y, then x), so the vertices of
// one slice of cells are contiguous; the faces look their forward neighbours up in a
// rolling map of two slices of cells, so no map of the whole grid is held.
//
// One vertex per patch of surface the marching-cubes table makes in a cell, so that a
// cell the surface passes twice (two voxels meeting at an edge, or at a corner) gets two
// vertices and the mesh stays 2-manifold; the faces join, around each crossed grid edge,
// the vertices that hold that crossing. Two further splits keep every vertex on one fan:
// where a patch and the patch across a cube face share both segments of that face (the
// surface is a tube through the face), each is cut at those segments into two vertices;
// and a patch that meets the grid's outer faces more than once is cut where the surface
// leaves the grid.

#include "mesh/isosurface/surface_nets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>

#include "framework/program/services.h"
#include "mesh/isosurface/iso_voxels.h"
#include "mesh/isosurface/mc_patches.h"
#include "mesh/isosurface/mc_sweep.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

struct TNetCell {
  int32_t x, y, z;
  int32_t first;         // the cell's first vertex
  int8_t vertexOf[12];   // per crossed cube edge, the cell's vertex that holds it (from first)
  int8_t count;          // the cell's vertices
};

// Corner values of cell (x, y, z) in the corner order of the case index.
void CornerValues(const TFlatVoxels16& vox, int32_t x, int32_t y, int32_t z, int32_t (&v)[8])
{
  for (int32_t c = 0; c < 8; ++c) v[c] = vox.At(x + kCorner[c][0], y + kCorner[c][1], z + kCorner[c][2]);
}

// The two triangles of the quad a, b, c, d (in order around its grid edge); flip reverses
// both.
bool AddQuad(TIsoOutput& out, int32_t a, int32_t b, int32_t c, int32_t d, bool flip)
{
  if (a < 0 || b < 0 || c < 0 || d < 0) return true;
  if (flip) std::swap(b, d);
  return out.AddTriangle(b, c, a) && out.AddTriangle(c, d, a);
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
  for (int32_t k = 0; k < 6; ++k) {
    double f = 0;
    for (int32_t c = 0; c < 8; ++c)
      f += v[c] * (kCorner[c][0] ? p[0] : 1 - p[0]) * (kCorner[c][1] ? p[1] : 1 - p[1]) *
           (kCorner[c][2] ? p[2] : 1 - p[2]);
    const double sign = level <= f ? 1.0 : -1.0;
    for (int32_t a = 0; a < 3; ++a) p[a] += sign * s[a];
    if (k < 5)
      for (double& c : s) c *= 0.5;
  }
  return p;
}

// The mean of the points where the level crosses the given cube edges, in cell units.
vectord3 MeanCrossing(const int32_t (&v)[8], double level, const TNetCell& cell, int8_t vertex)
{
  vectord3 sum{0, 0, 0};
  int32_t n = 0;
  for (int32_t e = 0; e < 12; ++e) {
    if (cell.vertexOf[e] != vertex) continue;
    const int8_t a = MCEdgeCorners[e][0], b = MCEdgeCorners[e][1];
    const double t = (level - v[a]) / double(v[b] - v[a]);
    for (int32_t k = 0; k < 3; ++k) sum[k] += kCorner[a][k] + t * (kCorner[b][k] - kCorner[a][k]);
    ++n;
  }
  for (double& s : sum) s /= n;
  return sum;
}

class TNetCells {
public:
  TNetCells(const TFlatVoxels16& vox, double level, bool splitHigh) : vox_(vox), level_(level), splitHigh_(splitHigh) {}

  bool Inside(int32_t x, int32_t y, int32_t z) const { return vox_.At(x, y, z) >= level_; }

  // The case-table row of cell (x, y, z), which must lie inside the grid.
  int32_t RowOf(int32_t x, int32_t y, int32_t z) const
  {
    int32_t c = 0;
    for (int32_t k = 0; k < 8; ++k) c |= int32_t(Inside(x + kCorner[k][0], y + kCorner[k][1], z + kCorner[k][2])) << k;
    return splitHigh_ ? c : 255 - c;
  }

  // Gives the cell its vertices: one per patch, or one per stretch of its rim between cuts.
  void Fill(TNetCell& cell, int32_t row) const
  {
    const TCasePatches& p = MCCasePatches()[static_cast<size_t>(row)];
    for (int8_t& v : cell.vertexOf) v = -1;
    cell.count = 0;
    for (int8_t q = 0; q < p.count; ++q) {
      const int8_t* rim = p.rim + p.first[q];
      const int32_t n = p.first[q + 1] - p.first[q];
      bool cutAfter[12] = {}, left[12] = {};
      bool any = false;
      for (int32_t i = 0; i < n; ++i) {
        left[i] = !Interior(cell, rim[i]);
        any = any || left[i];
      }
      for (const TCubeFace& f : MCCubeFaces) {
        if (!SharesBothSegments(cell, p, q, f)) continue;
        // Cut at the two segments of the face: after each rim position whose successor
        // is the other end of its segment.
        for (int32_t i = 0; i < n; ++i)
          if (OnFace(f, rim[i]) && OnFace(f, rim[(i + 1) % n])) {
            cutAfter[i] = true;
            any = true;
          }
      }
      if (!any) {
        for (int32_t i = 0; i < n; ++i) cell.vertexOf[rim[i]] = cell.count;
        ++cell.count;
        continue;
      }
      // Stretches of the rim between cuts, started just after a cut; a patch wholly
      // outside keeps one vertex without faces.
      int32_t start = 0;
      while (!(left[(start + n - 1) % n] || cutAfter[(start + n - 1) % n])) ++start;
      bool open = false, made = false;
      for (int32_t k = 0; k < n; ++k) {
        const int32_t i = (start + k) % n;
        if (left[i]) {
          if (open) ++cell.count;
          open = false;
          continue;
        }
        cell.vertexOf[rim[i]] = cell.count;
        open = made = true;
        if (cutAfter[i]) {
          ++cell.count;
          open = false;
        }
      }
      if (open || !made) ++cell.count;
    }
  }

private:
  static bool OnFace(const TCubeFace& f, int8_t e)
  {
    return f.edges[0] == e || f.edges[1] == e || f.edges[2] == e || f.edges[3] == e;
  }

  // True when the grid edge of cube edge e lies inside the grid, with four cells around it.
  bool Interior(const TNetCell& cell, int8_t e) const
  {
    const int8_t a = MCEdgeCorners[e][0], b = MCEdgeCorners[e][1];
    const int32_t n[3] = {vox_.nx, vox_.ny, vox_.nz}, at[3] = {cell.x, cell.y, cell.z};
    for (int32_t k = 0; k < 3; ++k) {
      if (kCorner[a][k] != kCorner[b][k]) continue;  // the edge's own axis
      const int32_t g = at[k] + kCorner[a][k];
      if (g < 1 || g > n[k] - 2) return false;
    }
    return true;
  }

  // True when patch q holds all four crossings of face f and so does one patch of the
  // cell across f.
  bool SharesBothSegments(const TNetCell& cell, const TCasePatches& p, int8_t q, const TCubeFace& f) const
  {
    for (int8_t e : f.edges)
      if (p.patchOf[e] != q) return false;
    const int32_t x = cell.x + f.step[0], y = cell.y + f.step[1], z = cell.z + f.step[2];
    if (x < 0 || y < 0 || z < 0 || x > vox_.nx - 2 || y > vox_.ny - 2 || z > vox_.nz - 2) return false;
    const TCasePatches& other = MCCasePatches()[static_cast<size_t>(RowOf(x, y, z))];
    const int8_t across = other.patchOf[f.across[0]];
    for (int8_t e : f.across)
      if (other.patchOf[e] != across) return false;
    return across >= 0;
  }

  const TFlatVoxels16& vox_;
  double level_;
  bool splitHigh_;
};

}  // namespace

int32_t ConstructMesh_SurfaceNets(TMeshSurface& mesh, float athreshold,
                                  const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                  const vector3& sizes, TProgressGauge* aGauge)
{
  const TServicesWaitCursor busy;
  if (theVoxels16.empty() || AddrLUT.size() != 3) return -1;
  for (const auto& row : AddrLUT)
    if (row.size() > static_cast<size_t>(INT32_MAX)) return -1;
  if (!AddressTableFits(AddrLUT, theVoxels16.size())) return -1;
  const TFlatVoxels16 vox = MakeFlatVoxels(theVoxels16, AddrLUT);
  const double level = static_cast<float>(static_cast<double>(athreshold) + 0.5);
  const TNetCells netCells(vox, level, MCSplitsHighVoxels);
  try {
    TIsoOutput out;
    if (aGauge) {
      aGauge->SetPosition(0);
      aGauge->SetMax(3);
    }
    std::vector<TNetCell> cells;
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
    int64_t vertexCount = 0;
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
          const uint8_t corner[8] = {lower[i], lower[i + 1], lower[i + nx + 1], lower[i + nx],
                                     upper[i], upper[i + 1], upper[i + nx + 1], upper[i + nx]};
          int32_t c = 0;
          for (int32_t k = 0; k < 8; ++k) c |= int32_t(corner[k]) << k;
          if (c == 0 || c == 255) continue;
          TNetCell cell{x, y, z, 0, {}, 0};
          netCells.Fill(cell, MCSplitsHighVoxels ? c : 255 - c);
          if (vertexCount + cell.count > INT32_MAX) return -1;
          cell.first = static_cast<int32_t>(vertexCount);
          vertexCount += cell.count;
          cells.push_back(cell);
        }
    }
    sliceStart.push_back(cells.size());
    if (aGauge) aGauge->SetPosition(1);

    // slot[z & 1][x + y * nx]: the cell (x, y, z) of the two slices in use.
    std::vector<int32_t> slot[2] = {std::vector<int32_t>(plane, -1), std::vector<int32_t>(plane, -1)};
    const int32_t slices = static_cast<int32_t>(sliceStart.size()) - 1;
    auto mark = [&](int32_t z, bool set) {
      if (z >= slices) return;
      for (size_t i = sliceStart[z]; i < sliceStart[z + 1]; ++i)
        slot[z & 1][cells[i].x + static_cast<size_t>(cells[i].y) * nx] = set ? static_cast<int32_t>(i) : -1;
    };
    // The vertex of cell (x, y, z) that holds the crossing of its cube edge e.
    auto vertexOf = [&](int32_t x, int32_t y, int32_t z, int8_t e) {
      if (x > nx - 2 || y > ny - 2 || z >= slices) return -1;
      const int32_t k = slot[z & 1][x + static_cast<size_t>(y) * nx];
      if (k < 0 || cells[static_cast<size_t>(k)].vertexOf[e] < 0) return -1;
      return cells[static_cast<size_t>(k)].first + cells[static_cast<size_t>(k)].vertexOf[e];
    };
    mark(0, true);
    for (int32_t z = 0; z < slices; ++z) {
      mark(z + 1, true);
      for (size_t i = sliceStart[z]; i < sliceStart[z + 1]; ++i) {
        const int32_t x = cells[i].x, y = cells[i].y;
        // The three grid edges that end at the cell's far corner; a quad only where the
        // edge joins an inside and an outside voxel, wound away from the inside one. The
        // four cells around each, in turn around it, with the edge's number in each.
        const bool far = netCells.Inside(x + 1, y + 1, z + 1);
        const bool belowZ = netCells.Inside(x + 1, y + 1, z);
        const bool belowY = netCells.Inside(x + 1, y, z + 1);
        const bool belowX = netCells.Inside(x, y + 1, z + 1);
        if (belowZ != far &&
            !AddQuad(out, vertexOf(x, y, z, 10), vertexOf(x + 1, y, z, 11), vertexOf(x + 1, y + 1, z, 8),
                     vertexOf(x, y + 1, z, 9), far))
          return -1;
        if (belowY != far &&
            !AddQuad(out, vertexOf(x, y, z, 5), vertexOf(x + 1, y, z, 7), vertexOf(x + 1, y, z + 1, 3),
                     vertexOf(x, y, z + 1, 1), belowY))
          return -1;
        if (belowX != far &&
            !AddQuad(out, vertexOf(x, y, z, 6), vertexOf(x, y + 1, z, 4), vertexOf(x, y + 1, z + 1, 0),
                     vertexOf(x, y, z + 1, 2), far))
          return -1;
      }
      mark(z, false);
    }
    if (aGauge) aGauge->SetPosition(2);

    out.vertices.assign(static_cast<size_t>(vertexCount), TIsoOutput::FreshVertex());
    for (const TNetCell& cell : cells) {
      int32_t v[8];
      CornerValues(vox, cell.x, cell.y, cell.z, v);
      const int32_t g[3] = {(v[0] + v[3] + v[4] + v[7]) - (v[1] + v[2] + v[5] + v[6]),
                            (v[0] + v[1] + v[4] + v[5]) - (v[2] + v[3] + v[6] + v[7]),
                            (v[0] + v[1] + v[2] + v[3]) - (v[4] + v[5] + v[6] + v[7])};
      for (int8_t k = 0; k < cell.count; ++k) {
        // A cell of one vertex places it along the gradient; a cell the surface passes
        // more than once places each at the mean of its own crossings, so they stay apart.
        const bool own = cell.count > 1 && std::any_of(std::begin(cell.vertexOf), std::end(cell.vertexOf),
                                                       [k](int8_t e) { return e == k; });
        const vectord3 p = own ? MeanCrossing(v, level, cell, k) : PlaceInCell(v, level, g);
        TMeshVertex& out_v = out.vertices[static_cast<size_t>(cell.first + k)];
        out_v.nx = static_cast<float>(g[0]);
        out_v.ny = static_cast<float>(g[1]);
        out_v.nz = static_cast<float>(g[2]);
        out_v.x = static_cast<float>((cell.x + p[0]) * sizes[0]);
        out_v.y = static_cast<float>((cell.y + p[1]) * sizes[1]);
        out_v.z = static_cast<float>((cell.z + p[2]) * sizes[2]);
      }
    }
    if (aGauge) aGauge->SetPosition(3);
    return InstallIsosurface(mesh, out, RoundThreshold(athreshold)) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::ConstructMesh_SurfaceNets(float athreshold, const T3D16bitArray& theVoxels16,
                                                const TAddrLUT& AddrLUT, const vector3& sizes,
                                                TProgressGauge* aGauge)
{
  return ::ConstructMesh_SurfaceNets(*this, athreshold, theVoxels16, AddrLUT, sizes, aGauge);
}
