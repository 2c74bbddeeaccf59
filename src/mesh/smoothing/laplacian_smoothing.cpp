// Uniform Laplacian smoothing of positions, free or along the vertex normals. Every pass
// reads the positions the previous pass left (all vertices move at once), so the
// vertices of a pass are shared over the cores with the same result as in order.

#include "mesh/smoothing/laplacian_smoothing.h"

#include <algorithm>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/smoothing/vertex_rings.h"

namespace {

// A vertex's next position from its one-ring mean, given the positions at the start of
// the pass.
using TStep = vectord3 (*)(const TMeshVertex& vertex, const vector3& p, const vectord3& toMean,
                           double t);

// The free step: the Laplacian scaled by t.
vectord3 FreeStep(const TMeshVertex&, const vector3& p, const vectord3& toMean, double t)
{
  return {p[0] + toMean[0] * t, p[1] + toMean[1] * t, p[2] + toMean[2] * t};
}

// Only the Laplacian's component along the vertex's stored normal; a zero normal stays.
vectord3 NormalStep(const TMeshVertex& vertex, const vector3& p, const vectord3& toMean, double t)
{
  const double m[3] = {vertex.nx, vertex.ny, vertex.nz};
  const double mm = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
  if (mm == 0) return {p[0], p[1], p[2]};
  const double along = (toMean[0] * m[0] + toMean[1] * m[1] + toMean[2] * m[2]) / mm;
  return {p[0] + m[0] * along * t, p[1] + m[1] * along * t, p[2] + m[2] * along * t};
}

// The passes of both kinds: stepOf(pass) gives the pass's factor; sumInSingle sums the
// neighbours in Single (free smoothing) rather than in Double (along the normals).
void RunSmoothing(TMeshSurface& mesh, TLongProcessStruct& aStruct, TStep step, bool sumInSingle,
                  float (*stepOf)(const TLongProcessStruct&, int32_t pass))
{
  if (HasNonManifoldEdges(mesh)) return RefuseLongProcess(aStruct, EC_InvalidBoundary);
  const int32_t n = int32_t(mesh.vertices.size());
  const int32_t passes = std::max(0, aStruct.int1);
  const bool keepBorder = aStruct.bool1;
  const bool restricted = aStruct.bool3 && mesh.ContainsSelection(ActiveSelection);
  TProgressGauge* gauge = aStruct.gauge;
  if (gauge) {
    gauge->SetMax(100);
    gauge->SetPosition(0);
  }
  const int64_t total = int64_t(n) * passes;
  int64_t finished = 0;  // vertices of the passes already done
  const auto goOn = [&](int64_t done) {
    return LongProcessStep(gauge, total > 0 ? int32_t(100 * (finished + done) / total) : 0);
  };
  try {
    TVertexRings rings;
    if (!GatherVertexRings(mesh, restricted ? ActiveSelection : 0, rings,
                           [](int64_t) { return LongProcessGoOn(); }))
      return RefuseLongProcess(aStruct, EC_UserCancelled);
    std::vector<vector3> current(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    for (int32_t v = 0; v < n; ++v) {
      const TMeshVertex& vertex = mesh.vertices[size_t(v)];
      current[size_t(v)] = {vertex.x, vertex.y, vertex.z};
    }
    for (int32_t pass = 0; pass < passes; ++pass) {
      const double t = stepOf(aStruct, pass);
      const auto move = [&](int32_t begin, int32_t end) {
        for (int32_t v = begin; v < end; ++v) {
          const vector3& p = current[size_t(v)];
          next[size_t(v)] = p;
          const uint8_t flags = rings.flags[size_t(v)];
          const int32_t count = rings.Count(v);
          if ((restricted && !(flags & RingAnySelected)) || count == 0 ||
              (keepBorder && (flags & RingOnBoundary)))
            continue;
          const int32_t* ring = rings.Ring(v);
          double sum[3] = {0, 0, 0};
          if (sumInSingle) {
            float s[3] = {0, 0, 0};
            for (int32_t k = 0; k < count; ++k)
              for (int c = 0; c < 3; ++c) s[c] += current[size_t(ring[k])][c];
            std::copy(s, s + 3, sum);
          } else {
            for (int32_t k = 0; k < count; ++k)
              for (int c = 0; c < 3; ++c) sum[c] += current[size_t(ring[k])][c];
          }
          const double inverse = float(1.0 / count);
          const vectord3 toMean{sum[0] * inverse - p[0], sum[1] * inverse - p[1],
                                sum[2] * inverse - p[2]};
          const vectord3 q = step(mesh.vertices[size_t(v)], p, toMean, t);
          next[size_t(v)] = {float(q[0]), float(q[1]), float(q[2])};
        }
      };
      if (!ShareVertexBlocks(n, move, goOn)) return RefuseLongProcess(aStruct, EC_UserCancelled);
      current.swap(next);
      finished += n;
    }
    for (int32_t v = 0; v < n; ++v) {
      TMeshVertex& vertex = mesh.vertices[size_t(v)];
      vertex.x = current[size_t(v)][0];
      vertex.y = current[size_t(v)][1];
      vertex.z = current[size_t(v)][2];
    }
  } catch (const std::bad_alloc&) {
    return RefuseLongProcess(aStruct, EC_NoMemory);
  }
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
}

}  // namespace

void SmoothMesh(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  // Shrinking steps of 0.9 f, and in every second pass an inflating step of -f unless
  // aggressive.
  RunSmoothing(mesh, aStruct, FreeStep, true, [](const TLongProcessStruct& s, int32_t pass) {
    return pass % 2 == 0 || s.bool2 ? float(0.9 * double(s.single1)) : -s.single1;
  });
}

void SmoothMeshAlongNormals(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  RunSmoothing(mesh, aStruct, NormalStep, false,
               [](const TLongProcessStruct& s, int32_t) { return s.single1; });
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::SmoothMesh(TLongProcessStruct& aStruct)
{
  ::SmoothMesh(*this, aStruct);
}

void TMeshSurface::SmoothMeshAlongNormals(TLongProcessStruct& aStruct)
{
  ::SmoothMeshAlongNormals(*this, aStruct);
}
