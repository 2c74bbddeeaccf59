// Uniform Laplacian smoothing of positions, free or along the vertex normals. Every pass
// reads the positions the previous pass left (all vertices move at once), so the
// vertices of a pass are shared over the cores with the same result as in order.

#include "mesh/smoothing/laplacian_smoothing.h"

#include <algorithm>
#include <new>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/smoothing/vertex_rings.h"

namespace {

// The free step: the Laplacian scaled by t.
struct TFreeStep {
  // Neighbours are summed in Single.
  using TSum = float;
  static vectord3 Next(const TMeshVertex&, const vector3& p, const vectord3& toMean, double t)
  {
    return {p[0] + toMean[0] * t, p[1] + toMean[1] * t, p[2] + toMean[2] * t};
  }
};

// Only the Laplacian's component along the vertex's stored normal; a zero normal stays.
struct TNormalStep {
  // Neighbours are summed in Double.
  using TSum = double;
  static vectord3 Next(const TMeshVertex& vertex, const vector3& p, const vectord3& toMean, double t)
  {
    const double m[3] = {vertex.nx, vertex.ny, vertex.nz};
    const double mm = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    if (mm == 0) return {p[0], p[1], p[2]};
    const double along = (toMean[0] * m[0] + toMean[1] * m[1] + toMean[2] * m[2]) / mm;
    return {p[0] + m[0] * along * t, p[1] + m[1] * along * t, p[2] + m[2] * along * t};
  }
};

// One pass over the vertices begin..end-1 from the positions `current` into `next`.
template <class Step>
void MovePart(const TMeshSurface& mesh, const TVertexRings& rings, const vector3* current, vector3* next,
              int32_t begin, int32_t end, double t, bool keepBorder, bool restricted)
{
  const int32_t* start = rings.start.data();
  const int32_t* neighbours = rings.neighbours.data();
  const uint8_t* flagsOf = rings.flags.data();
  for (int32_t v = begin; v < end; ++v) {
    const vector3& p = current[v];
    next[v] = p;
    const uint8_t flags = flagsOf[v];
    const int32_t count = start[v + 1] - start[v];
    if ((restricted && !(flags & RingAnySelected)) || count == 0 || (keepBorder && (flags & RingOnBoundary)))
      continue;
    const int32_t* ring = neighbours + start[v];
    typename Step::TSum s[3] = {0, 0, 0};
    for (int32_t k = 0; k < count; ++k) {
      const vector3& q = current[ring[k]];
      for (int c = 0; c < 3; ++c) s[c] += q[c];
    }
    const double inverse = float(1.0 / count);
    const vectord3 toMean{double(s[0]) * inverse - p[0], double(s[1]) * inverse - p[1],
                          double(s[2]) * inverse - p[2]};
    const vectord3 q = Step::Next(mesh.vertices[size_t(v)], p, toMean, t);
    next[v] = {float(q[0]), float(q[1]), float(q[2])};
  }
}

// The passes of both kinds: stepOf(pass) gives the pass's factor.
template <class Step>
void RunSmoothing(TMeshSurface& mesh, TLongProcessStruct& aStruct,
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
    std::vector<vector3> current, next;
    ReserveLargeVector(current, size_t(n));
    ReserveLargeVector(next, size_t(n));
    current.resize(size_t(n));
    next.resize(size_t(n));
    for (int32_t v = 0; v < n; ++v) {
      const TMeshVertex& vertex = mesh.vertices[size_t(v)];
      current[size_t(v)] = {vertex.x, vertex.y, vertex.z};
    }
    for (int32_t pass = 0; pass < passes; ++pass) {
      const double t = stepOf(aStruct, pass);
      const auto move = [&](int32_t begin, int32_t end) {
        MovePart<Step>(mesh, rings, current.data(), next.data(), begin, end, t, keepBorder, restricted);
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
  RunSmoothing<TFreeStep>(mesh, aStruct, [](const TLongProcessStruct& s, int32_t pass) {
    return pass % 2 == 0 || s.bool2 ? float(0.9 * double(s.single1)) : -s.single1;
  });
}

void SmoothMeshAlongNormals(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  RunSmoothing<TNormalStep>(mesh, aStruct, [](const TLongProcessStruct& s, int32_t) { return s.single1; });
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
