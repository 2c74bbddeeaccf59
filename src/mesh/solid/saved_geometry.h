#pragma once
// A mesh's geometry as it was before a solid operation, put back when the operation does
// not finish (a stop, no memory, a seam that stays open).

#include <utility>
#include <vector>

#include "mesh/model/mesh_surface.h"

struct TSavedGeometry {
  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
  T1DByteVector groups;
  std::vector<TMeshTexVertex> texVertices;
  bool givenBack = false;

  explicit TSavedGeometry(const TMeshSurface& m)
      : vertices(m.vertices), edges(m.edges), groups(m.groupingTris), texVertices(m.texVertices)
  {}
  // Gives the saved arrays back to m and refreshes everything that depends on them; a
  // second call (an error after the first) leaves m as the first made it.
  void PutBack(TMeshSurface& m)
  {
    if (givenBack) return;
    givenBack = true;
    m.vertices = std::move(vertices);
    m.edges = std::move(edges);
    m.groupingTris = std::move(groups);
    m.texVertices = std::move(texVertices);
    m.SurfaceHasChangedSoUpdateDependents({tcAll});
  }
};
