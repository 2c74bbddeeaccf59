// Cutting a mesh along its crossing with another: the triangles that cross the other
// mesh (exact orientation signs) are refined by square-root-of-3 subdivision until no
// wider than the seam width, then removed (the band's enclosed single triangles with
// them) or put into the active selection group.

#include "mesh/solid/intersect_mesh.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/work_crew.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/sqrt3_subdivision.h"
#include "mesh/solid/seam_band.h"
#include "mesh/solid/tri_tri_intersect.h"
#include "mesh/spatial/bounding_volume.h"

namespace {

constexpr uint8_t CrossMark = 0x80;
constexpr uint8_t LabelBits = 0xE0;
constexpr int32_t MaxSubdivisions = 20;
constexpr int32_t TrisInLeaf = 10;
// Pairs of boxes visited between two questions whether to go on.
constexpr size_t PairsPerAsk = 1 << 14;

// The arrays the refinement changes (with the group bytes as they were before the call),
// kept to put the mesh back after a stop or a failure.
struct TMeshArrays {
  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
  T1DByteVector groups;
  std::vector<TMeshTexVertex> tex;
  TMeshArrays(const TMeshSurface& m, const T1DByteVector& groupBytes)
      : vertices(m.vertices), edges(m.edges), groups(groupBytes), tex(m.texVertices)
  {}
  void PutBack(TMeshSurface& m)
  {
    m.vertices = std::move(vertices);
    m.edges = std::move(edges);
    m.groupingTris = std::move(groups);
    m.texVertices = std::move(tex);
  }
};

bool Overlap(const TBVH_Node& a, const TBVH_Node& b)
{
  for (size_t k = 0; k < 3; ++k)
    if (!(double(a.max[k]) > double(b.min[k]) && double(b.max[k]) > double(a.min[k]))) return false;
  return true;
}

double Diagonal2(const TBVH_Node& n)
{
  double d = 0;
  for (size_t k = 0; k < 3; ++k) d += (double(n.max[k]) - n.min[k]) * (double(n.max[k]) - n.min[k]);
  return d;
}

// The corners of triangle t of mesh, through toHere unless it is the identity.
void TransformedCorners(const TMeshSurface& mesh, size_t t, const TMatrix4d* toHere, vectord3 c[3])
{
  for (size_t k = 0; k < 3; ++k) {
    const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
    c[k] = {v.x, v.y, v.z};
    if (toHere) c[k] = MatrixTransformPoint3D(c[k], *toHere);
  }
}

// Marks every triangle of mesh (hierarchy mine, its own coordinates) that crosses a
// triangle of other (hierarchy theirs, built through toHere into mesh's coordinates; null
// for the identity) by the triangle test crosses. The two hierarchies are walked
// together, the larger box split first. False when stopped.
using TTriangleTest = bool (*)(const vectord3&, const vectord3&, const vectord3&, const vectord3&,
                               const vectord3&, const vectord3&);
bool MarkCrossings(TMeshSurface& mesh, const TBoundingVolume& mine, const TMeshSurface& other,
                   const TBoundingVolume& theirs, const TMatrix4d* toHere, TTriangleTest crosses)
{
  const TBVH_NodeArray &a = mine.Nodes(), &b = theirs.Nodes();
  if (a.empty() || b.empty()) return true;
  std::vector<std::pair<int32_t, int32_t>> pending{{0, 0}};
  size_t visited = 0;
  while (!pending.empty()) {
    if (++visited % PairsPerAsk == 0 && !LongProcessGoOn()) return false;
    const auto [i, j] = pending.back();
    pending.pop_back();
    const TBVH_Node &na = a[size_t(i)], &nb = b[size_t(j)];
    if (!Overlap(na, nb)) continue;
    if (na.isLeaf && nb.isLeaf) {
      for (int32_t p = na.binIdx; p < na.binIdx + na.binLen; ++p) {
        const auto t = size_t(mine.TriIndexArray[size_t(p)]);
        if (mesh.groupingTris[t] & CrossMark) continue;
        vectord3 c[3], u[3];
        TransformedCorners(mesh, t, nullptr, c);
        for (int32_t q = nb.binIdx; q < nb.binIdx + nb.binLen; ++q) {
          TransformedCorners(other, size_t(theirs.TriIndexArray[size_t(q)]), toHere, u);
          if (crosses(c[0], c[1], c[2], u[0], u[1], u[2])) {
            mesh.groupingTris[t] |= CrossMark;
            break;
          }
        }
      }
      continue;
    }
    const bool splitB = na.isLeaf || (!nb.isLeaf && Diagonal2(na) <= Diagonal2(nb));
    if (splitB) {
      pending.emplace_back(i, nb.nodeRight);
      pending.emplace_back(i, nb.nodeLeft);
    } else {
      pending.emplace_back(na.nodeRight, j);
      pending.emplace_back(na.nodeLeft, j);
    }
  }
  return true;
}

// Whether a marked triangle has a side longer than seam: only then can the subdivision
// split one.
bool MarkedSideLongerThan(const TMeshSurface& mesh, double seam)
{
  for (size_t t = 0; t < mesh.groupingTris.size(); ++t) {
    if (!(mesh.groupingTris[t] & CrossMark)) continue;
    vectord3 c[3];
    TransformedCorners(mesh, t, nullptr, c);
    for (size_t k = 0; k < 3; ++k)
      if (VectorDistance3D(c[k], c[(k + 1) % 3]) > seam) return true;
  }
  return false;
}

}  // namespace

TErrorCode IntersectMesh(TMeshSurface& mesh, const TMeshSurface& sourceMesh, TProgressGauge* gauge)
{
  if (&sourceMesh == &mesh) return EC_NoError;
  const double seam = LocalSeamWidth(mesh, IntersectSeamWidth);
  const TMatrix4d toHere = MatrixMultiply4x4D(sourceMesh.theMatrix, MatrixInverse4x4D(mesh.theMatrix));
  struct TDone {
    TMeshSurface& mesh;
    ~TDone()
    {
      mesh.SetRenderUpdate(nruFull);
      mesh.ClearMeshHolesInfo();
    }
  } done{mesh};
  // The group bytes are kept from the start, the other arrays only once the subdivision
  // is about to change them.
  T1DByteVector groups;
  std::unique_ptr<TMeshArrays> before;
  try {
    groups = mesh.groupingTris;
  } catch (const std::bad_alloc&) {
    return EC_NoMemory;
  }
  const auto giveUp = [&](TErrorCode code) {
    if (before)
      before->PutBack(mesh);
    else
      mesh.groupingTris = std::move(groups);
    return code;
  };
  try {
    for (uint8_t& g : mesh.groupingTris) g &= uint8_t(~LabelBits);
    const TMatrix4d* frame = MatrixIsIdentity4x4D(toHere) ? nullptr : &toHere;
    TBoundingVolume theirs;
    theirs.SetMaxTrisInLeaf(TrisInLeaf);
    if (gauge) {
      gauge->SetPosition(0);
      gauge->SetMax(MaxSubdivisions + 1);
    }
    for (int32_t cycle = 0;;) {
      TBoundingVolume mine;
      mine.SetMaxTrisInLeaf(TrisInLeaf);
      const auto buildMine = [&] {
        mine.BuildHierarchy(mesh.edges, mesh.vertices, MatrixIdentity4x4D());
      };
      // The other mesh's hierarchy is built once, beside this mesh's first.
      if (cycle == 0)
        ShareWork(2, 1, {}, [&](int32_t, size_t i) {
          if (i == 0)
            theirs.BuildHierarchy(sourceMesh.edges, sourceMesh.vertices, toHere);
          else
            buildMine();
        });
      else
        buildMine();
      if (!MarkCrossings(mesh, mine, sourceMesh, theirs, frame, TriTriIntersectRobust))
        return giveUp(EC_UserCancelled);
      if (!LongProcessStep(gauge, ++cycle)) return giveUp(EC_UserCancelled);
      if (cycle > MaxSubdivisions || !MarkedSideLongerThan(mesh, seam)) break;
      if (!before) before = std::make_unique<TMeshArrays>(mesh, groups);
      if (mesh.SubdivideMeshSqrt3(subdivideSelection | subdivideSwap, CrossMark, seam, true) == 0)
        break;
      for (uint8_t& g : mesh.groupingTris) g &= uint8_t(~CrossMark);
    }
    if (IntersectSelectOnly) {
      for (uint8_t& g : mesh.groupingTris)
        if (g & CrossMark) g = uint8_t(ActiveSelection);
      return EC_NoError;
    }
    CloseEnclosedBandGaps(mesh, CrossMark);
    std::vector<bool> band(mesh.groupingTris.size());
    for (size_t t = 0; t < band.size(); ++t) {
      band[t] = (mesh.groupingTris[t] & CrossMark) != 0;
      mesh.groupingTris[t] &= uint8_t(~CrossMark);
    }
    if (!mesh.DeleteTriangles(band)) return giveUp(EC_NoMemory);
    return EC_NoError;
  } catch (const std::bad_alloc&) {
    return giveUp(EC_NoMemory);
  }
}

TErrorCode TMeshSurface::IntersectMesh(const TMeshSurface& sourceMesh, TProgressGauge* gauge)
{
  return ::IntersectMesh(*this, sourceMesh, gauge);
}

void IntersectMeshSimple(TMeshSurface& mesh, const TMeshSurface& sourceMesh)
{
  if (&sourceMesh == &mesh) return;
  for (uint8_t& g : mesh.groupingTris) g &= uint8_t(~LabelBits);
  const TMatrix4d toHere =
      MatrixMultiply4x4D(sourceMesh.theMatrix, MatrixInverse4x4D(mesh.theMatrix));
  try {
    TBoundingVolume mine, theirs;
    mine.SetMaxTrisInLeaf(1);
    theirs.SetMaxTrisInLeaf(1);
    mine.BuildHierarchy(mesh.edges, mesh.vertices, MatrixIdentity4x4D());
    theirs.BuildHierarchy(sourceMesh.edges, sourceMesh.vertices, toHere);
    const TMatrix4d* frame = MatrixIsIdentity4x4D(toHere) ? nullptr : &toHere;
    // A stop leaves the marks found so far; they become the selection like the others.
    MarkCrossings(mesh, mine, sourceMesh, theirs, frame, TriTriIntersect);
    for (uint8_t& g : mesh.groupingTris)
      if (g & CrossMark) g = uint8_t(ActiveSelection);
  } catch (const std::bad_alloc&) {
    // Out of memory part-way: no mark is left behind and the groups stay as they were.
    for (uint8_t& g : mesh.groupingTris) g &= uint8_t(~CrossMark);
  }
  mesh.SetRenderUpdate(nruSelection);
  mesh.ClearMeshHolesInfo();
}

void TMeshSurface::IntersectMeshSimple(const TMeshSurface& sourceMesh)
{
  ::IntersectMeshSimple(*this, sourceMesh);
}
