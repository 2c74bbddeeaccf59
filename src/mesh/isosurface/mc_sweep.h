#pragma once
// The slab sweep shared by the marching-cubes builders. Private to the mesh library's
// builders. One vertex per crossed grid edge, shared by the cubes around it through two
// slabs of x- and y-edge indices and one layer of z-edge indices, so working memory grows
// with nx*ny only. Vertices are numbered in creation order: slice 0's x-edges then
// y-edges, then per layer z its z-edges, slice z+1's x-edges and y-edges, and whatever
// the cubes of layer z append. The policy decides classification, vertex placement and
// the triangles of a cube:
//   static constexpr bool kCountFirst;   // size the output exactly by a counting pass
//   void Classify(int32_t z, uint8_t* plane);   // nx*ny flags, index x + y*nx:
//                                               // bit 0 above, bit 1 no data
//   int32_t CubeTriangles(int32_t caseIndex) / CubeExtraVertices(int32_t caseIndex);
//   void PlaceVertex(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v);
//   void EmitCube(int32_t caseIndex, const int32_t (&edgeVertex)[12], TIsoOutput& out);
// An edge is crossed when neither end has no data and exactly one end is above; a cube
// with a corner without data, or with case index 0 or 255, has no triangles.

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/mesh_types.h"

class TMeshSurface;

// The geometry a builder makes before it replaces the mesh's.
struct TIsoOutput {
  TMeshVertexArray vertices;
  TMeshEdgeArray edges;

  // A vertex as TMeshSurface::SetVerticesLength makes it.
  static TMeshVertex FreshVertex();
  // Appends a triangle with open twins; false when the half-edge count would leave 32 bits.
  bool AddTriangle(int32_t a, int32_t b, int32_t c)
  {
    if (edges.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 3) return false;
    edges.push_back({a, TwinOpen, 0});
    edges.push_back({b, TwinOpen, 0});
    edges.push_back({c, TwinOpen, 0});
    return true;
  }
};

// Replaces the mesh's geometry by out, sets its threshold, builds the connectivity,
// recomputes the bounds and marks it created. False, geometry and threshold as they
// were (the mesh may stay marked modified), when memory runs out.
bool InstallIsosurface(TMeshSurface& mesh, TIsoOutput& out, int32_t threshold);
// athreshold rounded to the nearest integer, halves to even, kept inside 32 bits.
int32_t RoundThreshold(double athreshold);

namespace iso_detail {

inline bool Crossed(uint8_t a, uint8_t b)
{
  return ((a | b) & 2) == 0 && ((a ^ b) & 1) != 0;
}

inline uint64_t Load8(const uint8_t* p)
{
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Eight flags from p equal the eight from q: no edge between them is crossed.
inline bool Same8(const uint8_t* p, const uint8_t* q)
{
  return Load8(p) == Load8(q);
}

// The flags of columns i..i+8 of rows i and i+nx are one value in both slices: the eight
// cubes from column i on have no crossed edge and no triangle. Most of a volume is such.
inline bool Uniform8(const uint8_t* lo, const uint8_t* up, size_t i, size_t nx)
{
  const uint64_t w[8] = {Load8(lo + i),          Load8(lo + i + 1),     Load8(lo + i + nx),
                         Load8(lo + i + nx + 1), Load8(up + i),         Load8(up + i + 1),
                         Load8(up + i + nx),     Load8(up + i + nx + 1)};
  uint64_t any = 0, all = ~uint64_t{0};
  for (uint64_t x : w) {
    any |= x;
    all &= x;
  }
  return any == all;
}

}  // namespace iso_detail

// Runs the sweep into out, stepping gauge once a slice. False when a count leaves 32 bits or
// the run is stopped (LongProcessStep); out is then incomplete.
template <class Policy>
bool RunMarchingCubesSweep(Policy& policy, int32_t nx, int32_t ny, int32_t nz,
                           TProgressGauge* gauge, TIsoOutput& out)
{
  using iso_detail::Crossed;
  using iso_detail::Same8;
  using iso_detail::Uniform8;
  const size_t plane = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  std::vector<uint8_t> lowerFlags(plane), upperFlags(plane);
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  auto caseOf = [&](const uint8_t* lo, const uint8_t* up, size_t i, bool& noData) {
    const uint8_t c[8] = {lo[i], lo[i + 1], lo[i + 1 + nx], lo[i + nx],
                          up[i], up[i + 1], up[i + 1 + nx], up[i + nx]};
    int32_t index = 0;
    uint8_t any = 0;
    for (int32_t k = 0; k < 8; ++k) {
      index |= (c[k] & 1) << k;
      any |= c[k];
    }
    noData = (any & 2) != 0;
    return index;
  };
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(nz);
  }
  if constexpr (Policy::kCountFirst) {
    int64_t triangles = 0, vertexCount = 0;
    for (int32_t z = 0; z < nz; ++z) {
      lowerFlags.swap(upperFlags);
      policy.Classify(z, upperFlags.data());
      const uint8_t* up = upperFlags.data();
      const uint8_t* lo = lowerFlags.data();
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (z > 0 && y + 1 < ny && x + 8 < nx && Uniform8(lo, up, i, nx)) {
            x += 7;
            continue;
          }
          if (x + 1 < nx && Crossed(up[i], up[i + 1])) ++vertexCount;
          if (y + 1 < ny && Crossed(up[i], up[i + nx])) ++vertexCount;
          if (z > 0 && Crossed(lo[i], up[i])) ++vertexCount;
          if (z > 0 && x + 1 < nx && y + 1 < ny) {
            bool noData = false;
            const int32_t c = caseOf(lo, up, i, noData);
            if (noData || c == 0 || c == 255) continue;
            triangles += policy.CubeTriangles(c);
            vertexCount += policy.CubeExtraVertices(c);
          }
        }
      if (!LongProcessStep(gauge, z)) return false;
    }
    if (vertexCount > kMax || 3 * triangles > kMax) return false;
    out.vertices.reserve(static_cast<size_t>(vertexCount));
    out.edges.reserve(static_cast<size_t>(3 * triangles));
    if (gauge) gauge->SetPosition(0);
  }
  std::vector<int32_t> xEdge[2] = {std::vector<int32_t>(plane), std::vector<int32_t>(plane)};
  std::vector<int32_t> yEdge[2] = {std::vector<int32_t>(plane), std::vector<int32_t>(plane)};
  std::vector<int32_t> zEdge(plane);
  int32_t lower = 0, upper = 1;
  const TMeshVertex fresh = TIsoOutput::FreshVertex();
  bool overflow = false;
  auto makeVertex = [&](int32_t x, int32_t y, int32_t z, int32_t axis) {
    if (out.vertices.size() >= static_cast<size_t>(kMax)) {
      overflow = true;
      return 0;
    }
    out.vertices.push_back(fresh);
    policy.PlaceVertex(x, y, z, axis, out.vertices.back());
    return static_cast<int32_t>(out.vertices.size() - 1);
  };
  auto sliceVertices = [&](int32_t z) {
    const uint8_t* up = upperFlags.data();
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x + 1 < nx; ++x) {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
        if (x + 8 < nx && Same8(up + i, up + i + 1)) {
          x += 7;
          continue;
        }
        if (Crossed(up[i], up[i + 1])) xEdge[upper][i] = makeVertex(x, y, z, 0);
      }
    for (int32_t y = 0; y + 1 < ny; ++y)
      for (int32_t x = 0; x < nx; ++x) {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
        if (x + 8 <= nx && Same8(up + i, up + i + nx)) {
          x += 7;
          continue;
        }
        if (Crossed(up[i], up[i + nx])) yEdge[upper][i] = makeVertex(x, y, z, 1);
      }
  };
  policy.Classify(0, upperFlags.data());
  sliceVertices(0);
  for (int32_t z = 0; z + 1 < nz && !overflow; ++z) {
    std::swap(lower, upper);
    lowerFlags.swap(upperFlags);
    policy.Classify(z + 1, upperFlags.data());
    const uint8_t* lo = lowerFlags.data();
    const uint8_t* up = upperFlags.data();
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x < nx; ++x) {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
        if (x + 8 <= nx && Same8(lo + i, up + i)) {
          x += 7;
          continue;
        }
        if (Crossed(lo[i], up[i])) zEdge[i] = makeVertex(x, y, z, 2);
      }
    sliceVertices(z + 1);
    const int32_t* xl = xEdge[lower].data();
    const int32_t* xu = xEdge[upper].data();
    const int32_t* yl = yEdge[lower].data();
    const int32_t* yu = yEdge[upper].data();
    const int32_t* ze = zEdge.data();
    for (int32_t y = 0; y + 1 < ny; ++y)
      for (int32_t x = 0; x + 1 < nx; ++x) {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
        if (x + 8 < nx && Uniform8(lo, up, i, nx)) {
          x += 7;
          continue;
        }
        bool noData = false;
        const int32_t c = caseOf(lo, up, i, noData);
        if (noData || c == 0 || c == 255) continue;
        // Entries of uncrossed edges are stale; the case's triangles never name them.
        const int32_t ev[12] = {xl[i], yl[i + 1], xl[i + nx],     yl[i],
                                xu[i], yu[i + 1], xu[i + nx],     yu[i],
                                ze[i], ze[i + 1], ze[i + 1 + nx], ze[i + nx]};
        if (!policy.EmitCube(c, ev, out)) return false;
      }
    if (!LongProcessStep(gauge, z)) return false;
  }
  return !overflow;
}
