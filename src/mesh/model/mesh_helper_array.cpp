/*
 * Buckets half-edges by smaller vertex, counting in a first pass and placing in a second, then
 * orders each bucket by larger vertex.
 */
#include "mesh/model/mesh_helper_array.h"

#include <algorithm>
#include <vector>

#include "framework/files/large_buffer.h"

TMeshHelperArray BuildSortedHelperArray(const TMeshEdgeArray& edges, int32_t vertexCount)
{
  const int32_t n = static_cast<int32_t>(edges.size() / 3 * 3);
  TMeshHelperArray A;
  ReserveLargeVector(A, static_cast<size_t>(n));
  A.resize(static_cast<size_t>(n));
  std::vector<int32_t> start(static_cast<size_t>(std::max(vertexCount, 0)) + 1, 0);
  for (int32_t h = 0; h < n; ++h) {
    const TMeshHelper m = MakeMeshHelper(edges, h);
    if (m.va < 0 || m.vb >= vertexCount) {
      // Indices outside the vertices: a plain sort, which needs no bound.
      for (int32_t k = 0; k < n; ++k) A[static_cast<size_t>(k)] = MakeMeshHelper(edges, k);
      std::sort(A.begin(), A.end(), HelperLess);
      return A;
    }
    // Counting one slot up makes the running sum below turn start[v] into the first index of run
    // v: counts 2, 0, 3 give 0, 2, 2, 5.
    ++start[static_cast<size_t>(m.va) + 1];
  }
  for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  // A moving copy, since start must keep the run bounds for the sort.
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (int32_t h = 0; h < n; ++h) {
    const TMeshHelper m = MakeMeshHelper(edges, h);
    A[static_cast<size_t>(fill[static_cast<size_t>(m.va)]++)] = m;
  }
  for (size_t v = 0; v + 1 < start.size(); ++v)
    if (start[v + 1] - start[v] > 1)
      SortRunByLargerVertex(A.data() + start[v], A.data() + start[v + 1]);
  return A;
}
