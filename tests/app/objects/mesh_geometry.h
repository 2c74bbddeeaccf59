/*
 * Snapshots a mesh's vertices, edges and triangle groups, so that a later snapshot can show
 * whether an operation or its undo changed anything.
 */
#pragma once

#include <cstring>
#include <vector>

#include "mesh/model/mesh_surface.h"

// The mesh's whole geometry, to compare exactly.
struct TGeometry {
  std::vector<TMeshVertex> vertices;
  TMeshEdgeArray edges;
  T1DByteVector groups;
  explicit TGeometry(const TMeshSurface& m)
      : vertices(m.vertices), edges(m.edges), groups(m.groupingTris)
  {}
  bool operator==(const TGeometry& o) const
  {
    // Sizes go first, as memcmp would otherwise read past a shorter array; comparing bytes, it
    // tells 0.0f from -0.0f.
    return vertices.size() == o.vertices.size() && edges.size() == o.edges.size() &&
           groups == o.groups &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(TMeshVertex)) ==
               0 &&
           std::memcmp(edges.data(), o.edges.data(), edges.size() * sizeof(TMeshEdge)) == 0;
  }
};
