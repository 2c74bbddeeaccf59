#pragma once
// The OFF meshes of tests/data/mesh as plain vertex and half-edge arrays (triangle k is
// face k of the file), and the reference answers of tests/data/mesh/*.queries.txt
// (written by tests/tools/mesh_query_references.py: nearest vertices by cKDTree, closest
// points by RaycastingScene, first ray hits by numpy).

#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

class TMeshSurface;

struct OffMesh {
  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
  TV3Array points;  // the vertex positions
  double size = 0;  // the diagonal of the bounding box
};
OffMesh ReadOffMesh(const std::string& name);
// A connected mesh record of the file, with face normals averaged at the vertices.
void BuildReferenceMesh(TMeshSurface& m, const OffMesh& off);

struct NearestReference {
  vectord3 query;
  double distance;
};
struct ClosestReference {
  vectord3 query, point;
  double distance;
  int32_t triangle;
};
struct RayReference {
  vectord3 origin, direction;
  double t;  // inf for a miss
  int32_t triangle;  // -1 for a miss
};
struct QueryReferences {
  std::vector<NearestReference> nearest;
  std::vector<ClosestReference> closest;
  std::vector<RayReference> rays;
};
QueryReferences ReadQueryReferences(const std::string& meshName);

// The meshes the references cover.
inline const std::vector<std::string> QueryReferenceMeshes{"torus", "cube_with_cavity", "mobius"};
