#include "mesh/holes/stitch_apart.h"

#include <algorithm>
#include <limits>

#include "mesh/holes/hole_stitch.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/model/normals_around.h"

// The copy's numbers of the mesh's triangles or vertices, found by open addressing in a
// table kept from one loop to the next.
class TCopyNumbers {
public:
  // Empties the table for up to `count` numbers.
  void Reset(size_t count)
  {
    size_t size = 16;
    shift_ = 28;
    while (size < 2 * count) size *= 2, --shift_;
    keys_.assign(size, -1);
    values_.resize(size);
    mask_ = size - 1;
  }
  // The copy's number of x; `fresh` for an x not seen before, which then takes it.
  int32_t Take(int32_t x, int32_t fresh)
  {
    size_t at = Slot(x);
    while (keys_[at] >= 0 && keys_[at] != x) at = (at + 1) & mask_;
    if (keys_[at] < 0) {
      keys_[at] = x;
      values_[at] = fresh;
    }
    return values_[at];
  }
  // The copy's number of x, -1 when it has none.
  int32_t Find(int32_t x) const
  {
    for (size_t at = Slot(x);; at = (at + 1) & mask_) {
      if (keys_[at] == x) return values_[at];
      if (keys_[at] < 0) return -1;
    }
  }

private:
  // Fibonacci hashing: the top bits of the product.
  size_t Slot(int32_t x) const { return (uint32_t(x) * 2654435769u) >> shift_; }
  std::vector<int32_t> keys_, values_;
  size_t mask_ = 0;
  int32_t shift_ = 28;
};

// The copied triangles as a mesh of their own, the numbers of their triangles (ascending)
// and vertices in the mesh they were copied from, and the copy's numbers of both.
struct TStitchCopy {
  TMeshSurface mesh;
  std::vector<int32_t> triangles, vertices;
  TCopyNumbers triangleNumbers, vertexNumbers;
  T1DIntegerArray walk;
  std::vector<bool> onLoop, corner;
};

TStitchWorkspace::TStitchWorkspace() : copy_(std::make_unique<TStitchCopy>()) {}

TStitchWorkspace::~TStitchWorkspace() = default;

namespace {

// A twin that points past the half-edges: the walks take it as open, the linking as taken,
// in the copy as in the mesh.
constexpr int32_t TwinBeyond = std::numeric_limits<int32_t>::max();

// The copy's half-edges and twins, false when a half-edge at a loop vertex has its twin in
// a triangle that was not copied. c.walk holds the loop's vertices in the copy.
bool CopyTriangles(const TMeshSurface& mesh, TStitchCopy& c)
{
  TMeshSurface& local = c.mesh;
  const auto halfEdges = int64_t(mesh.edges.size());
  local.edges.resize(3 * c.triangles.size());
  local.groupingTris.assign(c.triangles.size(), 0);
  for (size_t t = 0; t < c.triangles.size(); ++t)
    for (size_t k = 0; k < 3; ++k)
      local.edges[3 * t + k] = {c.vertexNumbers.Find(mesh.edges[3 * size_t(c.triangles[t]) + k].v),
                                0, 0};
  c.onLoop.assign(c.vertices.size(), false);
  for (const int32_t v : c.walk) c.onLoop[size_t(v)] = true;
  for (size_t t = 0; t < c.triangles.size(); ++t)
    for (int32_t k = 0; k < 3; ++k) {
      const auto h = int32_t(3 * t) + k;
      const TMeshEdge& e = mesh.edges[3 * size_t(c.triangles[t]) + size_t(k)];
      const bool atLoop = c.onLoop[size_t(local.edges[size_t(h)].v)] ||
                          c.onLoop[size_t(local.edges[size_t(MeshPrev(h))].v)];
      int32_t twin = e.e;
      if (twin >= halfEdges) {
        twin = TwinBeyond;
      } else if (twin >= 0) {
        const int32_t t2 = c.triangleNumbers.Find(twin / 3);
        if (t2 < 0 && atLoop) return false;
        twin = t2 < 0 ? TwinBeyond : 3 * t2 + twin % 3;
      }
      local.edges[size_t(h)].e = twin;
      local.edges[size_t(h)].t = e.t;
    }
  return true;
}

}  // namespace

bool StitchLoopApart(const TMeshSurface& mesh, const T1DIntegerArray& loop, int32_t costFunction,
                     TStitchWorkspace& workspace, TLoopStitch& stitch)
{
  stitch.added.clear();
  stitch.normals.clear();
  stitch.normalsRenewed = false;
  TStitchCopy& c = workspace.Copy();
  // The triangles every walk around a loop vertex passes through: those of the half-edges
  // listed by the walk from its stored half-edge. A listed half-edge that does not leave the
  // vertex tells of twins that lead elsewhere, which the copy would not follow alike.
  c.triangles.clear();
  const auto halfEdges = int32_t(mesh.edges.size());
  for (const int32_t v : loop) {
    c.walk.clear();
    mesh.GetEmanatingEdges(v, c.walk);
    if (c.walk.size() >= size_t(MeshWalkLimit / 2)) return false;
    for (const int32_t h : c.walk) {
      if (h < 0 || h >= halfEdges || mesh.edges[size_t(MeshPrev(h))].v != v) return false;
      c.triangles.push_back(h / 3);
    }
  }
  std::sort(c.triangles.begin(), c.triangles.end());
  c.triangles.erase(std::unique(c.triangles.begin(), c.triangles.end()), c.triangles.end());
  c.triangleNumbers.Reset(c.triangles.size());
  for (size_t t = 0; t < c.triangles.size(); ++t)
    c.triangleNumbers.Take(c.triangles[t], int32_t(t));
  // The vertices numbered in the order met, the loop's first.
  c.vertices.clear();
  c.vertexNumbers.Reset(loop.size() + 3 * c.triangles.size());
  const auto number = [&c](int32_t v) {
    const int32_t x = c.vertexNumbers.Take(v, int32_t(c.vertices.size()));
    if (x == int32_t(c.vertices.size())) c.vertices.push_back(v);
    return x;
  };
  c.walk.resize(loop.size());
  for (size_t x = 0; x < loop.size(); ++x) c.walk[x] = number(loop[x]);
  const auto V = int32_t(mesh.vertices.size());
  for (const int32_t t : c.triangles)
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t v = mesh.edges[3 * size_t(t) + size_t(k)].v;
      if (v < 0 || v >= V) return false;
      number(v);
    }
  if (!CopyTriangles(mesh, c)) return false;

  TMeshSurface& local = c.mesh;
  local.vertices.resize(c.vertices.size());
  for (size_t x = 0; x < c.vertices.size(); ++x) {
    local.vertices[x] = mesh.vertices[size_t(c.vertices[x])];
    local.vertices[x].e = -1;
  }
  // The loop's stored half-edges, from which every walk around them starts.
  for (size_t x = 0; x < loop.size(); ++x) {
    const int32_t h = mesh.vertices[size_t(loop[x])].e;
    const int32_t t = c.triangleNumbers.Find(h / 3);
    if (t < 0) return false;
    local.vertices[size_t(c.walk[x])].e = 3 * t + h % 3;
  }

  const auto copied = int32_t(local.edges.size());
  StitchLoopCorners(local, c.walk, costFunction);
  stitch.added.resize(local.edges.size() - size_t(copied));
  for (size_t k = 0; k < stitch.added.size(); ++k) {
    const TMeshEdge& e = local.edges[size_t(copied) + k];
    int32_t twin = -1;
    if (e.e >= copied)
      twin = e.e - copied;
    else if (e.e >= 0)
      twin = -2 - (3 * c.triangles[size_t(e.e / 3)] + e.e % 3);
    stitch.added[k] = {c.vertices[size_t(e.v)], twin, e.t};
  }
  // The corners' fans are whole in the copy and their triangles in the mesh's order, so
  // the renewal there gives the mesh's normals bit for bit, or fails as it would.
  stitch.normalsRenewed = RenewNormalsOfAddedCorners(local, copied / 3);
  if (!stitch.normalsRenewed) return true;
  c.corner.assign(local.vertices.size(), false);
  for (size_t h = size_t(copied); h < local.edges.size(); ++h)
    c.corner[size_t(local.edges[h].v)] = true;
  for (size_t x = 0; x < c.vertices.size(); ++x)
    if (c.corner[x]) {
      const TMeshVertex& v = local.vertices[x];
      stitch.normals.push_back({c.vertices[x], v.nx, v.ny, v.nz});
    }
  return true;
}

void WriteLoopStitch(TMeshSurface& mesh, const TLoopStitch& stitch)
{
  const auto first = int32_t(mesh.edges.size());
  mesh.SetEdgesLength(first + int32_t(stitch.added.size()));
  for (size_t k = 0; k < stitch.added.size(); ++k) {
    const TMeshEdge& e = stitch.added[k];
    int32_t twin = e.e;
    if (twin >= 0) {
      twin += first;
    } else if (twin <= -2) {
      const int32_t h = -2 - twin;
      mesh.edges[size_t(h)].e = first + int32_t(k);
      twin = h;
    }
    mesh.edges[size_t(first) + k] = {e.v, twin, e.t};
  }
  if (!stitch.normalsRenewed) return RenewNormalsAroundAddedTriangles(mesh, first / 3);
  for (const TLoopStitch::TCornerNormal& n : stitch.normals) {
    TMeshVertex& v = mesh.vertices[size_t(n.vertex)];
    v.nx = n.nx;
    v.ny = n.ny;
    v.nz = n.nz;
  }
  mesh.SetRenderUpdate(nruNormals);
}
