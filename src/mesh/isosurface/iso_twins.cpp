// Consolidate's result without its serial counting sort: half-edges are counted and
// scattered into buckets by their smaller vertex with atomic counters, each bucket is then
// sorted by (larger vertex, half-edge), which fixes its order whatever order the scatter
// gave, and paired. Buckets and vertices are shared out in blocks.

#include "mesh/isosurface/iso_twins.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "framework/files/large_buffer.h"
#include "framework/program/work_crew.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A half-edge in the bucket of its smaller vertex: its larger vertex and its index.
struct TBucketEntry {
  int32_t vb, e;
};

constexpr size_t kHalfEdgeBlock = 1 << 16;
constexpr size_t kVertexBlock = 1 << 14;

// Pairs one run of half-edges with the same two vertices, as Consolidate does.
void PairRun(TMeshEdge* edges, const TBucketEntry* run, size_t count)
{
  if (count == 1) {
    edges[run[0].e].e = TwinOpen;
    return;
  }
  edges[run[0].e].e = run[1].e;
  edges[run[1].e].e = run[0].e;
  for (size_t k = 2; k < count; ++k) edges[run[k].e].e = TwinNonManifold;
}

}  // namespace

int32_t ConnectOnEveryCore(TMeshVertexArray& vertices, TMeshEdgeArray& edges)
{
  const size_t n = edges.size() / 3 * 3;
  const size_t vertexCount = vertices.size();
  if (n == 0 || vertexCount == 0) return 0;
  // Per vertex: where its bucket starts (one more at the end), where the scatter fills it
  // next, and its lowest leaving half-edge (vertices are packed, so not in place: atomics
  // need alignment). All are set, and the buckets written, on the helpers' cores.
  std::unique_ptr<int32_t[]> perVertex;
  std::unique_ptr<TBucketEntry[]> buckets;
  try {
    perVertex.reset(new int32_t[3 * vertexCount + 1]);
    buckets.reset(new TBucketEntry[n]);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  AdviseHugePages(buckets.get(), n * sizeof(TBucketEntry));
  int32_t* start = perVertex.get();
  int32_t* fill = start + vertexCount + 1;
  int32_t* firstOut = fill + vertexCount;
  const int32_t vmax = static_cast<int32_t>(vertexCount);
  const TMeshEdge* e = edges.data();
  auto helperOf = [e](int32_t h) {
    const int32_t a = e[MeshPrev(h)].v, b = e[h].v;
    return a < b ? TMeshHelper{h, a, b} : TMeshHelper{h, b, a};
  };
  const size_t halfEdgeBlocks = (n + kHalfEdgeBlock - 1) / kHalfEdgeBlock;
  auto halfEdgesOf = [n](size_t block, auto&& each) {
    const size_t end = std::min(n, (block + 1) * kHalfEdgeBlock);
    for (size_t h = block * kHalfEdgeBlock; h < end; ++h) each(static_cast<int32_t>(h));
  };
  const size_t vertexBlocks = (vertexCount + kVertexBlock - 1) / kVertexBlock;
  auto verticesOf = [vertexCount](size_t block, auto&& each) {
    const size_t end = std::min(vertexCount, (block + 1) * kVertexBlock);
    for (size_t v = block * kVertexBlock; v < end; ++v) each(v);
  };
  // The crew's own allocations come after the arrays': once connecting has begun, running
  // out leaves the twins partly set.
  try {
    TWorkCrew crew;
    const TShareWatch quiet;
    std::atomic<bool> outside{false};
    start[0] = 0;
    crew.Share(vertexBlocks, 1, quiet, [&](int32_t, size_t block) {
      verticesOf(block, [&](size_t v) {
        start[v + 1] = 0;
        firstOut[v] = -1;
      });
    });
    crew.Share(halfEdgeBlocks, 1, quiet, [&](int32_t, size_t block) {
      halfEdgesOf(block, [&](int32_t h) {
        const TMeshHelper m = helperOf(h);
        if (m.va < 0 || m.vb >= vmax) {
          outside = true;
          return;
        }
        std::atomic_ref<int32_t>(start[static_cast<size_t>(m.va) + 1])
            .fetch_add(1, std::memory_order_relaxed);
      });
    });
    if (outside) return -1;
    for (size_t v = 1; v <= vertexCount; ++v) start[v] += start[v - 1];
    crew.Share(vertexBlocks, 1, quiet, [&](int32_t, size_t block) {
      verticesOf(block, [&](size_t v) { fill[v] = start[v]; });
    });

    TBucketEntry* A = buckets.get();
    crew.Share(halfEdgeBlocks, 1, quiet, [&](int32_t, size_t block) {
      halfEdgesOf(block, [&](int32_t h) {
        const TMeshHelper m = helperOf(h);
        A[std::atomic_ref<int32_t>(fill[static_cast<size_t>(m.va)])
              .fetch_add(1, std::memory_order_relaxed)] = {m.vb, m.e};
        // The lowest half-edge leaving the vertex, whichever block saw it first.
        std::atomic_ref<int32_t> first(firstOut[static_cast<size_t>(e[MeshPrev(h)].v)]);
        int32_t seen = first.load(std::memory_order_relaxed);
        while ((seen < 0 || seen > h) &&
               !first.compare_exchange_weak(seen, h, std::memory_order_relaxed)) {}
      });
    });

    TMeshEdge* out = edges.data();
    std::atomic<int32_t> nonManifold{0};
    crew.Share(vertexBlocks, 1, quiet, [&](int32_t, size_t block) {
      int32_t found = 0;
      verticesOf(block, [&](size_t v) {
        vertices[v].e = firstOut[v];
        TBucketEntry* first = A + start[v];
        TBucketEntry* last = A + start[v + 1];
        SortRunByLargerVertex(first, last);
        for (TBucketEntry* run = first; run < last;) {
          TBucketEntry* runEnd = run + 1;
          while (runEnd < last && runEnd->vb == run->vb) ++runEnd;
          PairRun(out, run, static_cast<size_t>(runEnd - run));
          if (runEnd - run >= 3) ++found;
          run = runEnd;
        }
      });
      nonManifold += found;
    });
    return nonManifold;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
