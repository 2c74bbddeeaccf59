// Smoothing of the vertex normals over their one-rings; positions stay.

#include "mesh/smoothing/normal_smoothing.h"

#include <cmath>

#include "mesh/model/mesh_surface.h"
#include "mesh/smoothing/vertex_rings.h"

// The rings are gathered once, since no pass changes the connectivity. Each pass fills smoothed in
// parallel and then copies it into the mesh.
void SmoothNormals(TMeshSurface& mesh, int32_t iterNum)
{
  const int32_t n = int32_t(mesh.vertices.size());
  if (iterNum > 0 && n > 0) {
    TVertexRings rings;
    const auto always = [](int64_t) { return true; };
    // Selection 0 skips the group tests, and as the callback never asks to stop, the result needs
    // no check.
    GatherVertexRings(mesh, 0, rings, always);
    std::vector<vector3> smoothed(static_cast<size_t>(n));
    for (int32_t pass = 0; pass < iterNum; ++pass) {
      // Every vertex reads the normals as the pass found them.
      ShareVertexBlocks(
          n,
          [&](int32_t begin, int32_t end) {
            for (int32_t v = begin; v < end; ++v) {
              const TMeshVertex& own = mesh.vertices[size_t(v)];
              // The sum starts from the vertex's own normal, so the divisor is the ring size plus
              // one and is never zero; a vertex with an empty ring just gets its own normal
              // normalised.
              float s[3] = {own.nx, own.ny, own.nz};
              const int32_t* ring = rings.Ring(v);
              for (int32_t k = 0; k < rings.Count(v); ++k) {
                const TMeshVertex& w = mesh.vertices[size_t(ring[k])];
                s[0] = float(double(s[0]) + w.nx);
                s[1] = float(double(s[1]) + w.ny);
                s[2] = float(double(s[2]) + w.nz);
              }
              const float inverse = float(1.0 / (rings.Count(v) + 1));
              for (float& c : s) c *= inverse;
              const float length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
              // Normals that cancel, such as (0, 0, 1) and (0, 0, -1), have no direction to
              // normalise, so the old one is kept.
              if (length != 0) {
                const float unit = float(1.0 / length);
                smoothed[size_t(v)] = {s[0] * unit, s[1] * unit, s[2] * unit};
              } else {
                smoothed[size_t(v)] = {own.nx, own.ny, own.nz};
              }
            }
          },
          always);
      // The helper threads have been joined by now, so no block still reads the normals
      // overwritten here.
      for (int32_t v = 0; v < n; ++v) {
        TMeshVertex& vertex = mesh.vertices[size_t(v)];
        vertex.nx = smoothed[size_t(v)][0];
        vertex.ny = smoothed[size_t(v)][1];
        vertex.nz = smoothed[size_t(v)][2];
      }
    }
  }
  mesh.SetRenderUpdate(nruNormals);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::SmoothNormals(int32_t iterNum)
{
  ::SmoothNormals(*this, iterNum);
}
