#pragma once
// The sorted helper array of a set of half-edges: one entry per half-edge, ordered by
// va, then vb, then half-edge, so that the half-edges of one edge lie side by side.

#include <algorithm>
#include <cstdint>

#include "mesh/mesh_types.h"

// All half-edges of edges, sorted in linear time (a counting sort by va, then by vb
// within each va). vertexCount bounds the vertex indices. Raises std::bad_alloc when
// memory runs out.
TMeshHelperArray BuildSortedHelperArray(const TMeshEdgeArray& edges, int32_t vertexCount);

// The entry of half-edge h.
inline TMeshHelper MakeMeshHelper(const TMeshEdgeArray& edges, int32_t h)
{
  const int32_t a = edges[static_cast<size_t>(h % 3 == 0 ? h + 2 : h - 1)].v;
  const int32_t b = edges[static_cast<size_t>(h)].v;
  return a < b ? TMeshHelper{h, a, b} : TMeshHelper{h, b, a};
}

inline bool HelperLess(const TMeshHelper& p, const TMeshHelper& q)
{
  if (p.va != q.va) return p.va < q.va;
  if (p.vb != q.vb) return p.vb < q.vb;
  return p.e < q.e;
}

// Sorts entries of one smaller vertex (any type with vb and e) by (vb, e); such runs are
// mostly a few entries long, so short ones are sorted by insertion.
template <class Entry>
void SortRunByLargerVertex(Entry* first, Entry* last)
{
  const auto before = [](const Entry& p, const Entry& q) {
    return p.vb != q.vb ? p.vb < q.vb : p.e < q.e;
  };
  if (last - first > 24) {
    std::sort(first, last, before);
    return;
  }
  for (Entry* i = first + 1; i < last; ++i) {
    const Entry x = *i;
    Entry* j = i;
    for (; j > first && before(x, *(j - 1)); --j) *j = *(j - 1);
    *j = x;
  }
}

// Calls run(first, count) for every run of entries with equal (va, vb).
template <class Run>
void ForEachHelperRun(const TMeshHelperArray& A, Run&& run)
{
  size_t i = 0;
  while (i < A.size()) {
    size_t j = i + 1;
    while (j < A.size() && A[j].va == A[i].va && A[j].vb == A[i].vb) ++j;
    run(i, j - i);
    i = j;
  }
}

// Pairs the listed half-edges among themselves by their two vertices: two become twins,
// one stays open, three or more are all marked non-manifold. Only the listed half-edges
// are sorted. Returns the number of non-manifold groups.
int32_t PairHalfEdgesAmongThemselves(TMeshEdgeArray& edges, const std::vector<int32_t>& halfEdges);
