/*
 * Deals vertices out to threads in fixed blocks and uses that to flatten the mesh's one-rings into
 * one array. The gathering makes two runs over the same blocks: the first walks the rings into a
 * list per block and notes their sizes, the second copies each list to the offset that the summed
 * sizes give.
 */
#include "mesh/smoothing/vertex_rings.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "framework/files/large_buffer.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Vertices per block: small enough that the calling thread asks to go on every few
// milliseconds, large enough that taking a block costs nothing.
constexpr int32_t kBlock = 4096;

}  // namespace

bool ShareVertexBlocks(int32_t count, const std::function<void(int32_t, int32_t)>& work,
                       const TGoOn& goOn)
{
  const int32_t blocks = (count + kBlock - 1) / kBlock;
  const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
  // The calling thread takes blocks too, so 10000 vertices, which make 3 blocks, start at most 2
  // helpers; a count of 0 starts none.
  const int32_t helpers = std::clamp(blocks - 1, 0, cores - 1);
  std::atomic<int32_t> next{0};
  std::atomic<int64_t> done{0};
  std::atomic<bool> stop{false};
  bool stopped = false;
  std::exception_ptr error;
  std::mutex errorLock;
  // Only the first exception is kept; the stop flag lets the other threads finish the block they
  // are in and take no more.
  const auto fail = [&] {
    std::lock_guard lock(errorLock);
    if (!error) error = std::current_exception();
    stop = true;
  };
  // One block: false when there was none left.
  const auto take = [&] {
    // The atomic counter gives each block to exactly one thread, so work needs no lock for data it
    // writes per vertex.
    const int32_t b = next.fetch_add(1);
    if (b >= blocks) return false;
    const int32_t begin = b * kBlock, end = std::min(count, begin + kBlock);
    work(begin, end);
    done += end - begin;
    return true;
  };
  {
    // The jthreads join at the end of this scope, so error is read below only after every helper
    // has ended.
    std::vector<std::jthread> crew;
    crew.reserve(size_t(helpers));
    for (int32_t t = 0; t < helpers; ++t)
      crew.emplace_back([&] {
        try {
          while (!stop && take()) {}
        } catch (...) {
          fail();
        }
      });
    try {
      while (!stop && take())
        if (!goOn(done)) stopped = stop = true;
    } catch (...) {
      fail();
    }
  }
  if (error) std::rethrow_exception(error);
  return !stopped;
}

bool GatherVertexRings(const TMeshSurface& mesh, int32_t selection, TVertexRings& rings,
                       const TGoOn& goOn)
{
  const int32_t n = int32_t(mesh.vertices.size());
  ReserveLargeVector(rings.start, size_t(n) + 1);
  rings.start.assign(size_t(n) + 1, 0);
  rings.flags.assign(size_t(n), 0);
  const auto selected = [&](int32_t h) { return mesh.groupingTris[size_t(h / 3)] == selection; };
  // Each block's rings one after another, walked once; then each block's list is moved to
  // the place the sizes before it give.
  std::vector<std::vector<int32_t>> found(size_t((n + kBlock - 1) / kBlock));
  const bool walked = ShareVertexBlocks(
      n,
      [&](int32_t begin, int32_t end) {
        std::vector<int32_t>& list = found[size_t(begin / kBlock)];
        T1DIntegerArray ring, leaving;
        for (int32_t v = begin; v < end; ++v) {
          bool onBoundary = false;
          mesh.GetRingNeighbourhood(v, ring, onBoundary);
          // Sizes are stored one slot ahead, so the running sum turns them into offsets: sizes 3,
          // 5, 4 become starts 0, 3, 8, 12.
          rings.start[size_t(v) + 1] = int32_t(ring.size());
          list.insert(list.end(), ring.begin(), ring.end());
          uint8_t flags = onBoundary ? RingOnBoundary : 0;
          if (selection != 0) {
            leaving.clear();
            mesh.GetEmanatingEdges(v, leaving);
            if (std::any_of(leaving.begin(), leaving.end(), selected)) flags |= RingAnySelected;
            // With no leaving half-edges all_of is true, so such a vertex counts as all selected
            // but not as any selected.
            if (std::all_of(leaving.begin(), leaving.end(), selected)) flags |= RingAllSelected;
          }
          rings.flags[size_t(v)] = flags;
        }
      },
      goOn);
  if (!walked) return false;
  for (int32_t v = 0; v < n; ++v) rings.start[size_t(v) + 1] += rings.start[size_t(v)];
  ReserveLargeVector(rings.neighbours, size_t(rings.start[size_t(n)]));
  rings.neighbours.resize(size_t(rings.start[size_t(n)]));
  return ShareVertexBlocks(
      n,
      [&](int32_t begin, int32_t) {
        std::vector<int32_t>& list = found[size_t(begin / kBlock)];
        std::copy(list.begin(), list.end(), rings.neighbours.begin() + rings.start[size_t(begin)]);
        // The swap frees the block's list at once, where clear would keep its memory.
        std::vector<int32_t>().swap(list);
      },
      [&](int64_t done) { return goOn(n + done); });
}

bool HasNonManifoldEdges(const TMeshSurface& mesh)
{
  // This reads the mark -2 in the stored edge links and counts no triangles itself.
  return std::any_of(mesh.edges.begin(), mesh.edges.end(),
                     [](const TMeshEdge& h) { return h.e == -2; });
}
