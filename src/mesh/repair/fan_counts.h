#pragma once
// Corner counts of the vertices: how many half-edges end at each vertex (how many
// triangle corners it is). A vertex whose corners form more than one fan has a fan
// count (TMeshSurface::GetEmanatingEdgesCount) below its corner count.

#include <cstdint>
#include <vector>

class TMeshSurface;

// One count per vertex; raises std::bad_alloc when memory runs out.
std::vector<int32_t> CornerCounts(const TMeshSurface& mesh);

// True when vertex v has corners and more than one fan.
bool IsNonManifoldVertex(const TMeshSurface& mesh, const std::vector<int32_t>& corners, int32_t v);

// The fan of vertex v that holds triangle startTri: the triangles with a corner at v
// reached from startTri across the twins of the half-edges that touch v, whichever way
// each triangle is wound, so a fan with reversed triangles stays one fan. Empty when
// startTri has no corner at v. gone (optional) marks triangles to leave out.
void FanTriangles(const TMeshSurface& mesh, int32_t v, int32_t startTri, std::vector<int32_t>& fan,
                  const std::vector<bool>* gone = nullptr);
