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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "framework/files/large_buffer.h"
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

namespace iso_detail {

// One sweep over the layers z0..z1-1 (the cubes between slices z and z+1), slice z0's
// vertices made first, so that a slab of layers gives the vertices and triangles the whole
// sweep gives for those layers, preceded by a copy of slice z0's vertices. The working
// rows are kept between slabs.
template <class Policy>
class TSlabSweep {
public:
  TSlabSweep(Policy& policy, int32_t nx, int32_t ny)
      : policy_(policy), nx_(nx), ny_(ny), plane_(static_cast<size_t>(nx) * static_cast<size_t>(ny)),
        lowerFlags_(plane_), upperFlags_(plane_)
  {}

  // Counts the vertices and triangles Make gives for the same layers; step(z) after each
  // slice z0..z1 answers whether to go on.
  template <class Step>
  bool Count(int32_t z0, int32_t z1, int64_t& vertexCount, int64_t& triangles, Step&& step)
  {
    const int32_t nx = nx_, ny = ny_;
    for (int32_t z = z0; z <= z1; ++z) {
      lowerFlags_.swap(upperFlags_);
      policy_.Classify(z, upperFlags_.data());
      const uint8_t* up = upperFlags_.data();
      const uint8_t* lo = lowerFlags_.data();
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (z > z0 && y + 1 < ny && x + 8 < nx && Uniform8(lo, up, i, nx)) {
            x += 7;
            continue;
          }
          if (x + 1 < nx && Crossed(up[i], up[i + 1])) ++vertexCount;
          if (y + 1 < ny && Crossed(up[i], up[i + nx])) ++vertexCount;
          if (z > z0 && Crossed(lo[i], up[i])) ++vertexCount;
          if (z > z0 && x + 1 < nx && y + 1 < ny) {
            bool noData = false;
            const int32_t c = CaseOf(lo, up, i, noData);
            if (noData || c == 0 || c == 255) continue;
            triangles += policy_.CubeTriangles(c);
            vertexCount += policy_.CubeExtraVertices(c);
          }
        }
      if (!step(z)) return false;
    }
    return true;
  }

  // Appends the vertices and triangles of the layers to out; step(z) after each layer.
  // firstSliceEnd: where slice z0's vertices end; lastSliceStart: where slice z1's begin.
  template <class Step>
  bool Make(int32_t z0, int32_t z1, TIsoOutput& out, int32_t& firstSliceEnd, int32_t& lastSliceStart,
            Step&& step)
  {
    if (xEdge_[0].empty())
      for (int32_t k = 0; k < 2; ++k) {
        xEdge_[k].resize(plane_);
        yEdge_[k].resize(plane_);
      }
    if (zEdge_.empty()) zEdge_.resize(plane_);
    const int32_t nx = nx_, ny = ny_;
    int32_t lower = 0, upper = 1;
    const TMeshVertex fresh = TIsoOutput::FreshVertex();
    overflow_ = false;
    auto makeVertex = [&](int32_t x, int32_t y, int32_t z, int32_t axis) {
      if (out.vertices.size() >= static_cast<size_t>(kMaxCount)) {
        overflow_ = true;
        return 0;
      }
      out.vertices.push_back(fresh);
      policy_.PlaceVertex(x, y, z, axis, out.vertices.back());
      return static_cast<int32_t>(out.vertices.size() - 1);
    };
    auto sliceVertices = [&](int32_t z) {
      const uint8_t* up = upperFlags_.data();
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x + 1 < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 < nx && Same8(up + i, up + i + 1)) {
            x += 7;
            continue;
          }
          if (Crossed(up[i], up[i + 1])) xEdge_[upper][i] = makeVertex(x, y, z, 0);
        }
      for (int32_t y = 0; y + 1 < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 <= nx && Same8(up + i, up + i + nx)) {
            x += 7;
            continue;
          }
          if (Crossed(up[i], up[i + nx])) yEdge_[upper][i] = makeVertex(x, y, z, 1);
        }
    };
    policy_.Classify(z0, upperFlags_.data());
    sliceVertices(z0);
    firstSliceEnd = lastSliceStart = static_cast<int32_t>(out.vertices.size());
    for (int32_t z = z0; z < z1 && !overflow_; ++z) {
      std::swap(lower, upper);
      lowerFlags_.swap(upperFlags_);
      policy_.Classify(z + 1, upperFlags_.data());
      const uint8_t* lo = lowerFlags_.data();
      const uint8_t* up = upperFlags_.data();
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 <= nx && Same8(lo + i, up + i)) {
            x += 7;
            continue;
          }
          if (Crossed(lo[i], up[i])) zEdge_[i] = makeVertex(x, y, z, 2);
        }
      lastSliceStart = static_cast<int32_t>(out.vertices.size());
      sliceVertices(z + 1);
      const int32_t* xl = xEdge_[lower].data();
      const int32_t* xu = xEdge_[upper].data();
      const int32_t* yl = yEdge_[lower].data();
      const int32_t* yu = yEdge_[upper].data();
      const int32_t* ze = zEdge_.data();
      for (int32_t y = 0; y + 1 < ny; ++y)
        for (int32_t x = 0; x + 1 < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 < nx && Uniform8(lo, up, i, nx)) {
            x += 7;
            continue;
          }
          bool noData = false;
          const int32_t c = CaseOf(lo, up, i, noData);
          if (noData || c == 0 || c == 255) continue;
          // Entries of uncrossed edges are stale; the case's triangles never name them.
          const int32_t ev[12] = {xl[i], yl[i + 1], xl[i + nx],     yl[i],
                                  xu[i], yu[i + 1], xu[i + nx],     yu[i],
                                  ze[i], ze[i + 1], ze[i + 1 + nx], ze[i + nx]};
          if (!policy_.EmitCube(c, ev, out)) return false;
        }
      if (!step(z)) return false;
    }
    return !overflow_;
  }

private:
  static constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

  int32_t CaseOf(const uint8_t* lo, const uint8_t* up, size_t i, bool& noData) const
  {
    const size_t nx = static_cast<size_t>(nx_);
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
  }

  Policy& policy_;
  int32_t nx_, ny_;
  size_t plane_;
  std::vector<uint8_t> lowerFlags_, upperFlags_;
  std::vector<int32_t> xEdge_[2], yEdge_[2], zEdge_;
  bool overflow_ = false;
};

// Threads for slabs of z over nz slices: every core, while each slab keeps at least
// kMinSlabLayers layers; 1 means one sweep on the calling thread.
constexpr int32_t kMinSlabLayers = 16;
inline int32_t SweepThreads(int32_t nz)
{
  const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp((nz - 1) / kMinSlabLayers, 1, cores);
}

// Calls work(t, i) for i in [0, count) on `threads` helper threads t, taking items in turn,
// while the calling thread steps gauge to progress() every few milliseconds and asks
// whether to go on; a stop sets stop, which work reads between layers. A std::bad_alloc
// in work stops the others and is raised again here.
template <class Work, class Progress>
bool ShareItems(int32_t count, int32_t threads, TProgressGauge* gauge, std::atomic<bool>& stop,
                Work&& work, Progress&& progress)
{
  std::atomic<int32_t> next{0}, running{threads};
  std::atomic<bool> noMemory{false};
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<size_t>(threads));
    for (int32_t t = 0; t < threads; ++t)
      helpers.emplace_back([&, t] {
        try {
          for (int32_t i; !stop && (i = next.fetch_add(1)) < count;)
            if (!work(t, i)) stop = true;
        } catch (const std::bad_alloc&) {
          noMemory = true;
          stop = true;
        }
        --running;
      });
    while (running > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!stop && !LongProcessStep(gauge, progress())) stop = true;
    }
  }
  if (noMemory) throw std::bad_alloc();
  return !stop;
}

template <class Policy>
bool RunSlabsInParallel(const Policy& policy, int32_t nx, int32_t ny, int32_t nz,
                        TProgressGauge* gauge, TIsoOutput& out, int32_t threads)
{
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const int32_t layers = nz - 1;
  const int32_t slabs = std::min(layers / kMinSlabLayers, 4 * threads);
  struct TSlab {
    int32_t z0 = 0, z1 = 0;
    TIsoOutput out;
    int32_t firstSliceEnd = 0, lastSliceStart = 0;
  };
  std::vector<TSlab> slab(static_cast<size_t>(slabs));
  for (int32_t s = 0; s < slabs; ++s) {
    slab[static_cast<size_t>(s)].z0 = static_cast<int32_t>(int64_t{layers} * s / slabs);
    slab[static_cast<size_t>(s)].z1 = static_cast<int32_t>(int64_t{layers} * (s + 1) / slabs);
  }
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(nz);
  }
  std::atomic<bool> stop{false};
  std::atomic<int32_t> layersDone{0};
  auto step = [&](int32_t) {
    ++layersDone;
    return !stop;
  };
  // Each slab counts (when the policy sizes its output first) and then makes its layers.
  const int32_t passes = Policy::kCountFirst ? 2 : 1;
  // A policy copy and working rows per thread, kept across its slabs.
  std::vector<std::optional<Policy>> policies(static_cast<size_t>(threads));
  std::vector<std::optional<TSlabSweep<Policy>>> sweeps(static_cast<size_t>(threads));
  auto sweepSlab = [&](int32_t t, int32_t s) {
    auto& sweep = sweeps[static_cast<size_t>(t)];
    if (!sweep) sweep.emplace(policies[static_cast<size_t>(t)].emplace(policy), nx, ny);
    TSlab& b = slab[static_cast<size_t>(s)];
    if constexpr (Policy::kCountFirst) {
      int64_t triangles = 0, vertexCount = 0;
      if (!sweep->Count(b.z0, b.z1, vertexCount, triangles, step)) return false;
      if (vertexCount > kMax || 3 * triangles > kMax) return false;
      ReserveLargeVector(b.out.vertices, static_cast<size_t>(vertexCount));
      ReserveLargeVector(b.out.edges, static_cast<size_t>(3 * triangles));
    }
    return sweep->Make(b.z0, b.z1, b.out, b.firstSliceEnd, b.lastSliceStart, step);
  };
  if (!ShareItems(slabs, threads, gauge, stop, sweepSlab,
                  [&] { return static_cast<int32_t>(layersDone / passes); }))
    return false;

  // Slab s > 0 begins with a copy of the vertices slab s-1 made last: those map to the
  // earlier ones, the rest follow the vertices of the slabs before.
  std::vector<int64_t> base(static_cast<size_t>(slabs) + 1, 0), edgeBase(static_cast<size_t>(slabs) + 1, 0);
  std::vector<int64_t> sharedStart(static_cast<size_t>(slabs), 0);
  for (int32_t s = 0; s < slabs; ++s) {
    const TSlab& b = slab[static_cast<size_t>(s)];
    const int32_t skip = s == 0 ? 0 : b.firstSliceEnd;
    if (s > 0) {
      const TSlab& a = slab[static_cast<size_t>(s) - 1];
      if (static_cast<size_t>(a.firstSliceEnd) > a.out.vertices.size() ||
          a.out.vertices.size() - static_cast<size_t>(a.lastSliceStart) < static_cast<size_t>(skip))
        return false;
      sharedStart[static_cast<size_t>(s)] = base[static_cast<size_t>(s) - 1] + a.lastSliceStart -
                                            (s == 1 ? 0 : a.firstSliceEnd);
    }
    base[static_cast<size_t>(s) + 1] = base[static_cast<size_t>(s)] + static_cast<int64_t>(b.out.vertices.size()) - skip;
    edgeBase[static_cast<size_t>(s) + 1] = edgeBase[static_cast<size_t>(s)] + static_cast<int64_t>(b.out.edges.size());
  }
  if (base.back() > kMax || edgeBase.back() > kMax) return false;
  ReserveLargeVector(out.vertices, static_cast<size_t>(base.back()));
  ReserveLargeVector(out.edges, static_cast<size_t>(edgeBase.back()));
  out.vertices.resize(static_cast<size_t>(base.back()));
  out.edges.resize(static_cast<size_t>(edgeBase.back()));
  sweeps.clear();
  auto join = [&](int32_t, int32_t s) {
    TSlab& b = slab[static_cast<size_t>(s)];
    const int32_t skip = s == 0 ? 0 : b.firstSliceEnd;
    std::copy(b.out.vertices.begin() + skip, b.out.vertices.end(),
              out.vertices.begin() + base[static_cast<size_t>(s)]);
    const int64_t shift = base[static_cast<size_t>(s)] - skip, shared = sharedStart[static_cast<size_t>(s)];
    TMeshEdge* e = out.edges.data() + edgeBase[static_cast<size_t>(s)];
    for (const TMeshEdge& h : b.out.edges) {
      *e = h;
      e->v = static_cast<int32_t>(h.v < skip ? shared + h.v : shift + h.v);
      ++e;
    }
    b.out = {};
    return true;
  };
  std::atomic<bool> joinStop{false};
  ShareItems(slabs, threads, nullptr, joinStop, join, [] { return 0; });
  return true;
}

}  // namespace iso_detail

// Runs the sweep into out, stepping gauge once a slice. False when a count leaves 32 bits or
// the run is stopped (LongProcessStep); out is then incomplete. A policy with
// kSlabsInParallel is swept in slabs of z on every core, with the same result.
template <class Policy>
bool RunMarchingCubesSweep(Policy& policy, int32_t nx, int32_t ny, int32_t nz,
                           TProgressGauge* gauge, TIsoOutput& out)
{
  if constexpr (requires { Policy::kSlabsInParallel; }) {
    const int32_t threads = iso_detail::SweepThreads(nz);
    if (threads > 1) return iso_detail::RunSlabsInParallel(policy, nx, ny, nz, gauge, out, threads);
  }
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(nz);
  }
  iso_detail::TSlabSweep<Policy> sweep(policy, nx, ny);
  auto step = [gauge](int32_t z) { return LongProcessStep(gauge, z); };
  if constexpr (Policy::kCountFirst) {
    int64_t triangles = 0, vertexCount = 0;
    if (!sweep.Count(0, nz - 1, vertexCount, triangles, step)) return false;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (vertexCount > kMax || 3 * triangles > kMax) return false;
    out.vertices.reserve(static_cast<size_t>(vertexCount));
    out.edges.reserve(static_cast<size_t>(3 * triangles));
    if (gauge) gauge->SetPosition(0);
  }
  int32_t firstSliceEnd = 0, lastSliceStart = 0;
  return sweep.Make(0, nz - 1, out, firstSliceEnd, lastSliceStart, step);
}
