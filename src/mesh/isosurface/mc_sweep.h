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
//   void ClassifyRow(int32_t y, int32_t z, uint8_t* row);   // optional: row y of Classify;
//                                               // the making pass then reads only the rows
//                                               // the counting pass found mixed
//   int32_t CubeTriangles(int32_t caseIndex) / CubeExtraVertices(int32_t caseIndex);
//   void PlaceVertex(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v);
//   void EmitCube(int32_t caseIndex, const int32_t (&edgeVertex)[12], TIsoOutput& out);
//   static constexpr bool kShowsFinishedLayers;   // optional: the bar shows layer z done
//                                               // as z + 1 (ending at nz - 1), not as z
// An edge is crossed when neither end has no data and exactly one end is above; a cube
// with a corner without data, or with case index 0 or 255, has no triangles.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/work_crew.h"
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
  // Appends a fresh vertex and sets index to it; null when the count would leave 32 bits.
  TMeshVertex* NewVertex(int32_t& index)
  {
    if (vertices.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
    vertices.push_back(FreshVertex());
    index = static_cast<int32_t>(vertices.size() - 1);
    return &vertices.back();
  }
  const TMeshVertex& Vertex(int32_t index) const { return vertices[static_cast<size_t>(index)]; }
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

// A row's flags when all are one value; kMixedRow when they differ. Rows of one value
// have no crossed edge between them when their values agree, so whole rows are skipped.
constexpr uint8_t kMixedRow = 0xFF;

inline uint8_t RowValue(const uint8_t* row, size_t n)
{
  const uint8_t v = row[0];
  const uint64_t all = v * 0x0101010101010101ull;
  size_t x = 0;
  for (; x + 8 <= n; x += 8)
    if (Load8(row + x) != all) return kMixedRow;
  for (; x < n; ++x)
    if (row[x] != v) return kMixedRow;
  return v;
}

// Rows of one agreeing value.
inline bool Quiet(uint8_t a, uint8_t b)
{
  return a == b && a != kMixedRow;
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

// What a sweep over layers z0..z1-1 makes: vertices (slice z0's first, slice z1's from
// lastSliceStart on) and triangles.
struct TSlabCount {
  int64_t vertices = 0, triangles = 0;
  int64_t firstSliceEnd = 0, lastSliceStart = 0;
  // RowValue of every row of slices z0..z1, slice by slice: the making pass classifies
  // only the mixed ones again.
  std::vector<uint8_t> rows;
};

// A slab's part of arrays sized for the whole sweep. Its vertices go to their places from
// index base on and its half-edges from edges on, up to the counts; the vertices of its
// first slice are the slab's before, from index shared on, of which it keeps its own copy
// to read.
class TSlabOutput {
public:
  TSlabOutput(TMeshVertex* vertices, TMeshEdge* edges, int64_t shared, int64_t sharedCount,
              int64_t base, int64_t ownCount, int64_t halfEdges)
      : vertices_(vertices),
        edges_(edges),
        shared_(static_cast<int32_t>(shared)),
        sharedCount_(static_cast<int32_t>(sharedCount)),
        base_(static_cast<int32_t>(base)),
        ownCount_(static_cast<int32_t>(ownCount)),
        halfEdges_(static_cast<int32_t>(halfEdges))
  {
    sharedCopy_.reserve(static_cast<size_t>(sharedCount_));
  }

  TMeshVertex* NewVertex(int32_t& index)
  {
    TMeshVertex* v = nullptr;
    if (made_ < sharedCount_) {
      index = shared_ + made_;
      v = &sharedCopy_.emplace_back();
    } else if (made_ - sharedCount_ < ownCount_) {
      index = base_ + made_ - sharedCount_;
      v = vertices_ + index;
    } else {
      return nullptr;
    }
    ++made_;
    *v = TIsoOutput::FreshVertex();
    return v;
  }
  const TMeshVertex& Vertex(int32_t index) const
  {
    const uint32_t k = static_cast<uint32_t>(index - shared_);
    return k < static_cast<uint32_t>(sharedCount_) ? sharedCopy_[k] : vertices_[index];
  }
  bool AddTriangle(int32_t a, int32_t b, int32_t c)
  {
    if (halfEdges_ - written_ < 3) return false;
    TMeshEdge* e = edges_ + written_;
    e[0] = {a, TwinOpen, 0};
    e[1] = {b, TwinOpen, 0};
    e[2] = {c, TwinOpen, 0};
    written_ += 3;
    return true;
  }
  // Every place counted for the slab was filled.
  bool Filled() const { return made_ == sharedCount_ + ownCount_ && written_ == halfEdges_; }

private:
  TMeshVertex* vertices_;
  TMeshEdge* edges_;
  int32_t shared_, sharedCount_, base_, ownCount_, halfEdges_;
  int32_t made_ = 0, written_ = 0;
  std::vector<TMeshVertex> sharedCopy_;
};

// One sweep over the layers z0..z1-1 (the cubes between slices z and z+1), slice z0's
// vertices made first, so that a slab of layers gives the vertices and triangles the whole
// sweep gives for those layers, preceded by slice z0's vertices. The working rows are kept
// between slabs.
template <class Policy>
class TSlabSweep {
public:
  TSlabSweep(Policy& policy, int32_t nx, int32_t ny)
      : policy_(policy),
        nx_(nx),
        ny_(ny),
        plane_(static_cast<size_t>(nx) * static_cast<size_t>(ny)),
        lowerFlags_(plane_),
        upperFlags_(plane_),
        lowerRows_(static_cast<size_t>(ny)),
        upperRows_(static_cast<size_t>(ny))
  {}

  // Counts the vertices and triangles Make gives for the same layers and where slice z1's
  // vertices begin among them; step(z) after each slice z0..z1 answers whether to go on.
  template <class Step>
  bool Count(int32_t z0, int32_t z1, TSlabCount& count, Step&& step)
  {
    const int32_t nx = nx_, ny = ny_;
    count.rows.resize(static_cast<size_t>(z1 - z0 + 1) * static_cast<size_t>(ny));
    for (int32_t z = z0; z <= z1; ++z) {
      lowerFlags_.swap(upperFlags_);
      lowerRows_.swap(upperRows_);
      policy_.Classify(z, upperFlags_.data());
      FindRowValues();
      std::copy(upperRows_.begin(), upperRows_.end(),
                count.rows.begin() + static_cast<ptrdiff_t>(z - z0) * ny);
      const uint8_t* up = upperFlags_.data();
      const uint8_t* lo = lowerFlags_.data();
      const uint8_t* ru = upperRows_.data();
      const uint8_t* rl = lowerRows_.data();
      // Make creates a layer's z-edge vertices, then the upper slice's, then the cubes'.
      int64_t sliceVertices = 0, zVertices = 0, cubeVertices = 0, triangles = 0;
      for (int32_t y = 0; y < ny; ++y) {
        // Every row this row's edges and cubes reach holds one agreeing value: nothing here.
        const uint8_t r = ru[y];
        if (r != kMixedRow && (y + 1 == ny || ru[y + 1] == r) &&
            (z == z0 || (rl[y] == r && (y + 1 == ny || rl[y + 1] == r))))
          continue;
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (z > z0 && y + 1 < ny && x + 8 < nx && Uniform8(lo, up, i, nx)) {
            x += 7;
            continue;
          }
          if (x + 1 < nx && Crossed(up[i], up[i + 1])) ++sliceVertices;
          if (y + 1 < ny && Crossed(up[i], up[i + nx])) ++sliceVertices;
          if (z > z0 && Crossed(lo[i], up[i])) ++zVertices;
          if (z > z0 && x + 1 < nx && y + 1 < ny) {
            bool noData = false;
            const int32_t c = CaseOf(lo, up, i, noData);
            if (noData || c == 0 || c == 255) continue;
            triangles += policy_.CubeTriangles(c);
            cubeVertices += policy_.CubeExtraVertices(c);
          }
        }
      }
      if (z == z1) count.lastSliceStart = count.vertices + zVertices;
      count.vertices += sliceVertices + zVertices + cubeVertices;
      count.triangles += triangles;
      if (z == z0) count.firstSliceEnd = count.vertices;
      if (!step(z)) return false;
    }
    return true;
  }

  // Adds the vertices and triangles of the layers to out (TIsoOutput or TSlabOutput);
  // step(z) after each layer. counted, Count's result for the same layers, spares
  // classifying again the rows it found of one value.
  template <class Out, class Step>
  bool Make(int32_t z0, int32_t z1, Out& out, Step&& step, const TSlabCount* counted = nullptr)
  {
    if (!edgeIndex_) {
      // Planes of several megabytes take whole huge pages.
      const size_t bytes = 5 * plane_ * sizeof(int32_t);
      const size_t align = bytes < 2 * kHugePage ? alignof(int32_t) : kHugePage;
      const size_t length = (bytes + align - 1) / align * align / sizeof(int32_t);
      edgeIndex_ = {new (std::align_val_t{align}) int32_t[length], TAlignedDelete{align}};
      AdviseHugePages(edgeIndex_.get(), length * sizeof(int32_t));
      int32_t* plane = edgeIndex_.get();
      for (int32_t k = 0; k < 2; ++k) {
        xEdge_[k] = plane + (2 * k) * plane_;
        yEdge_[k] = plane + (2 * k + 1) * plane_;
      }
      zEdge_ = plane + 4 * plane_;
    }
    const int32_t nx = nx_, ny = ny_;
    int32_t lower = 0, upper = 1;
    overflow_ = false;
    auto makeVertex = [&](int32_t x, int32_t y, int32_t z, int32_t axis) {
      int32_t index = 0;
      TMeshVertex* v = out.NewVertex(index);
      if (!v) {
        overflow_ = true;
        return 0;
      }
      policy_.PlaceVertex(x, y, z, axis, *v);
      return index;
    };
    auto classify = [&](int32_t z) {
      if constexpr (requires { policy_.ClassifyRow(0, 0, nullptr); }) {
        if (counted) {
          const uint8_t* known = counted->rows.data() + static_cast<size_t>(z - z0) * ny;
          for (int32_t y = 0; y < ny; ++y) {
            uint8_t* row = upperFlags_.data() + static_cast<size_t>(y) * nx;
            if (known[y] == kMixedRow)
              policy_.ClassifyRow(y, z, row);
            else
              std::memset(row, known[y], static_cast<size_t>(nx));
          }
          std::copy(known, known + ny, upperRows_.begin());
          return;
        }
      }
      policy_.Classify(z, upperFlags_.data());
      FindRowValues();
    };
    auto sliceVertices = [&](int32_t z) {
      const uint8_t* up = upperFlags_.data();
      const uint8_t* ru = upperRows_.data();
      for (int32_t y = 0; y < ny; ++y) {
        if (ru[y] != kMixedRow) continue;
        for (int32_t x = 0; x + 1 < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 < nx && Same8(up + i, up + i + 1)) {
            x += 7;
            continue;
          }
          if (Crossed(up[i], up[i + 1])) xEdge_[upper][i] = makeVertex(x, y, z, 0);
        }
      }
      for (int32_t y = 0; y + 1 < ny; ++y) {
        if (Quiet(ru[y], ru[y + 1])) continue;
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 <= nx && Same8(up + i, up + i + nx)) {
            x += 7;
            continue;
          }
          if (Crossed(up[i], up[i + nx])) yEdge_[upper][i] = makeVertex(x, y, z, 1);
        }
      }
    };
    classify(z0);
    sliceVertices(z0);
    for (int32_t z = z0; z < z1 && !overflow_; ++z) {
      std::swap(lower, upper);
      lowerFlags_.swap(upperFlags_);
      lowerRows_.swap(upperRows_);
      classify(z + 1);
      const uint8_t* lo = lowerFlags_.data();
      const uint8_t* up = upperFlags_.data();
      const uint8_t* rl = lowerRows_.data();
      const uint8_t* ru = upperRows_.data();
      for (int32_t y = 0; y < ny; ++y) {
        if (Quiet(rl[y], ru[y])) continue;
        for (int32_t x = 0; x < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 <= nx && Same8(lo + i, up + i)) {
            x += 7;
            continue;
          }
          if (Crossed(lo[i], up[i])) zEdge_[i] = makeVertex(x, y, z, 2);
        }
      }
      sliceVertices(z + 1);
      const int32_t* xl = xEdge_[lower];
      const int32_t* xu = xEdge_[upper];
      const int32_t* yl = yEdge_[lower];
      const int32_t* yu = yEdge_[upper];
      const int32_t* ze = zEdge_;
      for (int32_t y = 0; y + 1 < ny; ++y) {
        if (Quiet(rl[y], ru[y]) && Quiet(rl[y], rl[y + 1]) && Quiet(rl[y], ru[y + 1])) continue;
        for (int32_t x = 0; x + 1 < nx; ++x) {
          const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * nx;
          if (x + 8 < nx && Uniform8(lo, up, i, nx)) {
            x += 7;
            continue;
          }
          bool noData = false;
          const int32_t c = CaseOf(lo, up, i, noData);
          if (noData || c == 0 || c == 255) continue;
          // Entries of uncrossed edges are stale or unset; the case's triangles never name them.
          const int32_t ev[12] = {xl[i], yl[i + 1], xl[i + nx],     yl[i],
                                  xu[i], yu[i + 1], xu[i + nx],     yu[i],
                                  ze[i], ze[i + 1], ze[i + 1 + nx], ze[i + nx]};
          if (!policy_.EmitCube(c, ev, out)) return false;
        }
      }
      if (!step(z)) return false;
    }
    return !overflow_;
  }

private:
  void FindRowValues()
  {
    for (int32_t y = 0; y < ny_; ++y)
      upperRows_[static_cast<size_t>(y)] =
          RowValue(upperFlags_.data() + static_cast<size_t>(y) * nx_, static_cast<size_t>(nx_));
  }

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
  std::vector<uint8_t> lowerRows_, upperRows_;  // RowValue of each row of the flag planes
  // Vertex indices of the crossed edges: the x- and y-edges of the lower and upper
  // slices and the layer's z-edges, planes of edgeIndex_.
  // Left unset: faulting five fresh planes in page by page, or zeroing them, cost more
  // than the sweep's own work on them.
  static constexpr size_t kHugePage = size_t{1} << 21;
  struct TAlignedDelete {
    size_t align = alignof(int32_t);
    void operator()(int32_t* p) const { ::operator delete[](p, std::align_val_t{align}); }
  };
  std::unique_ptr<int32_t[], TAlignedDelete> edgeIndex_;
  int32_t* xEdge_[2] = {nullptr, nullptr};
  int32_t* yEdge_[2] = {nullptr, nullptr};
  int32_t* zEdge_ = nullptr;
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

// Counts every slab, sizes out once, then has every slab write its vertices and triangles
// straight into their places, numbered as one sweep numbers them.
template <class Policy>
bool RunSlabsInParallel(const Policy& policy, int32_t nx, int32_t ny, int32_t nz,
                        TProgressGauge* gauge, TIsoOutput& out, int32_t threads)
{
  static_assert(Policy::kCountFirst, "slabs find their places by counting first");
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const int32_t layers = nz - 1;
  const size_t slabs = static_cast<size_t>(std::min(layers / kMinSlabLayers, 4 * threads));
  std::vector<int32_t> zs(slabs + 1);
  for (size_t s = 0; s <= slabs; ++s)
    zs[s] = static_cast<int32_t>(int64_t{layers} * static_cast<int64_t>(s) /
                                 static_cast<int64_t>(slabs));
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(nz);
  }
  std::atomic<int32_t> layersDone{0};
  TWorkCrew crew(threads);
  auto step = [&](int32_t) {
    ++layersDone;
    return !crew.Stopping();
  };
  const TShareWatch watch{.asks = true, .gauge = gauge, .progress = [&] { return layersDone / 2; }};
  // A policy copy and working rows per thread, kept across its slabs.
  std::vector<std::optional<Policy>> policies(static_cast<size_t>(threads));
  std::vector<std::optional<TSlabSweep<Policy>>> sweeps(static_cast<size_t>(threads));
  auto sweepOf = [&](int32_t t) -> TSlabSweep<Policy>& {
    auto& sweep = sweeps[static_cast<size_t>(t)];
    if (!sweep) sweep.emplace(policies[static_cast<size_t>(t)].emplace(policy), nx, ny);
    return *sweep;
  };
  std::vector<TSlabCount> count(slabs);
  if (!crew.Share(slabs, 1, watch, [&](int32_t t, size_t i) {
        return sweepOf(t).Count(zs[i], zs[i + 1], count[i], step);
      }))
    return false;

  // Slab s's first slice is slab s-1's last: its own vertices follow the slabs' before.
  std::vector<int64_t> base(slabs + 1, 0), edgeBase(slabs + 1, 0), shared(slabs, 0);
  for (size_t s = 0; s < slabs; ++s) {
    const int64_t skip = s == 0 ? 0 : count[s].firstSliceEnd;
    if (s > 0) {
      const int64_t before = s == 1 ? 0 : count[s - 1].firstSliceEnd;
      shared[s] = base[s - 1] + count[s - 1].lastSliceStart - before;
    }
    base[s + 1] = base[s] + count[s].vertices - skip;
    edgeBase[s + 1] = edgeBase[s] + 3 * count[s].triangles;
  }
  if (base.back() > kMax || edgeBase.back() > kMax) return false;
  ReserveLargeVector(out.vertices, static_cast<size_t>(base.back()));
  ReserveLargeVector(out.edges, static_cast<size_t>(edgeBase.back()));
  out.vertices.resize(static_cast<size_t>(base.back()));
  out.edges.resize(static_cast<size_t>(edgeBase.back()));
  // The slabs with the most vertices go first, so that no large one is left for the end.
  std::vector<size_t> order(slabs);
  for (size_t s = 0; s < slabs; ++s) order[s] = s;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return count[a].vertices > count[b].vertices; });
  return crew.Share(slabs, 1, watch, [&](int32_t t, size_t s) {
    const size_t i = order[s];
    const int64_t skip = i == 0 ? 0 : count[i].firstSliceEnd;
    TSlabOutput place(out.vertices.data(), out.edges.data() + edgeBase[i], shared[i], skip, base[i],
                      count[i].vertices - skip, 3 * count[i].triangles);
    return sweepOf(t).Make(zs[i], zs[i + 1], place, step, &count[i]) && place.Filled();
  });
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
  int32_t shown = 0;
  if constexpr (requires { Policy::kShowsFinishedLayers; }) shown = Policy::kShowsFinishedLayers;
  auto step = [gauge, shown](int32_t z) { return LongProcessStep(gauge, z + shown); };
  if constexpr (Policy::kCountFirst) {
    iso_detail::TSlabCount count;
    if (!sweep.Count(0, nz - 1, count, step)) return false;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (count.vertices > kMax || 3 * count.triangles > kMax) return false;
    out.vertices.reserve(static_cast<size_t>(count.vertices));
    out.edges.reserve(static_cast<size_t>(3 * count.triangles));
    if (gauge) gauge->SetPosition(0);
    return sweep.Make(0, nz - 1, out, step, &count);
  }
  return sweep.Make(0, nz - 1, out, step);
}
