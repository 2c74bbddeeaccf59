// Joining a second mesh by bridging: the holes of the two meshes vote for their nearest
// hole of the other; a pair that chose each other is bridged after the second mesh was
// appended to this one.

#include "mesh/holes/zip_mesh_refine.h"

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr size_t VoteSamples = 50;

struct TPoint {
  double x, y, z;
};

double SquaredDistance(const TPoint& a, const TPoint& b)
{
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

using TLoopPoints = std::vector<std::vector<TPoint>>;

// The hole positions of a mesh, carried by `placement` when given.
TLoopPoints LoopPoints(const TMeshSurface& m, const TMatrix4d* placement)
{
  TLoopPoints loops;
  for (const T1DIntegerArray& hole : m.meshHoles) {
    std::vector<TPoint>& points = loops.emplace_back();
    for (int32_t v : hole) {
      const TMeshVertex& p = m.vertices[size_t(v)];
      if (placement) {
        const TVector4f q = MatrixProjectVector4S({p.x, p.y, p.z, 1}, *placement);
        points.push_back({q[0], q[1], q[2]});
      } else {
        points.push_back({p.x, p.y, p.z});
      }
    }
  }
  return loops;
}

// For each hole of `voters` the hole of `others` that most of its samples lie nearest to
// (the earlier of equal counts). A long hole votes with samples drawn from the program's
// generator, whose state is left as the draws leave it.
std::vector<int32_t> Vote(const TLoopPoints& voters, const TLoopPoints& others)
{
  std::vector<int32_t> best(voters.size(), 0);
  for (size_t j = 0; j < voters.size(); ++j) {
    const std::vector<TPoint>& hole = voters[j];
    std::vector<int32_t> votes(others.size(), 0);
    const size_t samples = std::min(hole.size(), VoteSamples);
    for (size_t s = 0; s < samples; ++s) {
      const TPoint& p =
          hole.size() <= VoteSamples ? hole[s] : hole[size_t(MeshRandom(int32_t(hole.size())))];
      int32_t nearest = 0;
      double nearestD = -1;
      for (size_t k = 0; k < others.size(); ++k)
        for (const TPoint& w : others[k]) {
          const double d = SquaredDistance(p, w);
          if (nearestD < 0 || d < nearestD) {
            nearestD = d;
            nearest = int32_t(k);
          }
        }
      ++votes[size_t(nearest)];
    }
    for (size_t k = 1; k < votes.size(); ++k)
      if (votes[k] > votes[size_t(best[j])]) best[j] = int32_t(k);
  }
  return best;
}

}  // namespace

bool ZipMeshRefine(TMeshSurface& mesh, TMeshSurface& aMesh)
{
  if (mesh.DetectHoles(0) == 0 || aMesh.DetectHoles(0) == 0) return false;
  const TMatrix4d toHere = MatrixMultiply4x4D(aMesh.theMatrix, MatrixInverse4x4D(mesh.theMatrix));
  const TLoopPoints mine = LoopPoints(mesh, nullptr), theirs = LoopPoints(aMesh, &toHere);
  const std::vector<int32_t> best1 = Vote(mine, theirs);
  const std::vector<int32_t> best2 = Vote(theirs, mine);
  int32_t sel = -1;
  for (size_t j = 0; j < best1.size(); ++j)
    if (best2[size_t(best1[j])] == int32_t(j) &&
        (sel < 0 || mine[j].size() > mine[size_t(sel)].size()))
      sel = int32_t(j);
  if (sel < 0 || &aMesh == &mesh) return false;
  const auto n = int32_t(mesh.meshHoles.size());
  if (!mesh.UnionMesh(aMesh)) return false;
  mesh.DetectHoles(0);
  mesh.BridgeHolesRefine(sel, n + best1[size_t(sel)], false);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.ClearMeshHolesInfo();
  mesh.SetRenderUpdate(nruFull);
  return true;
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::ZipMeshRefine(TMeshSurface& aMesh)
{
  return ::ZipMeshRefine(*this, aMesh);
}
