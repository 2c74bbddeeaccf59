#pragma once
// The meeting of two closed surfaces A and B held in one mesh (A's triangles first), as the
// booleans cut them: the exact points where they meet, the segments along which they meet
// (inside a triangle or along an edge), each triangle split along its segments into faces,
// and the faces joined into pieces that no segment crosses. Every decision is an exact sign
// of the input positions (crossing_points.h), so the faces of the two surfaces meet along
// the same points and segments.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "mesh/model/mesh_surface.h"
#include "mesh/solid/crossing_points.h"
#include "mesh/spatial/bounding_volume.h"

namespace boolean_cut {

// The reason a boolean cannot be cut: said to the user as it stands.
class TCutRefused : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
// A stop asked for through the long-operation runner.
struct TCutStopped {};
// Why a mesh (A when ofA) cannot be cut: triangles of zero area, or a surface that passes
// through itself, where the two meet.
std::string ZeroAreaMessage(bool ofA);
std::string CrossingItselfMessage(bool ofA);

// A vertex (dim 0, its index), an edge (dim 1, one of its half-edges) or a triangle (dim 2) of
// the mesh.
struct TFeature {
  int32_t dim = 2;
  int32_t id = -1;
};

struct TSegment {
  int32_t p, q;  // point indices
  bool operator==(const TSegment&) const = default;
};

// The points inside one edge, in the direction of its lower half-edge, and which of the
// stretches between them (from the edge's start to its end) a segment runs along.
struct TEdgeSplit {
  std::vector<int32_t> points;
  std::vector<TSegment> segments;
  std::vector<bool> constrained;  // one per stretch: points.size() + 1
};

// One face of the split surface: a triangle of point indices inside mesh triangle `tri`,
// wound as it is; neighbour[k] is the face across side k (corner k to k + 1) inside the same
// triangle (-1 on the triangle's edge) and crossable[k] whether no segment runs along it.
struct TFace {
  int32_t tri = -1;
  std::array<int32_t, 3> p{};
  std::array<int32_t, 3> neighbour{-1, -1, -1};
  std::array<bool, 3> crossable{true, true, true};
};

struct TArrangement {
  TArrangement(const TMeshSurface& mesh, int32_t firstBTriangle);

  const TMeshSurface& m;
  int32_t firstB;  // the first triangle of B
  std::vector<vectord3> positions;
  TCrossGeometry geometry;

  // Points: input vertices at one position share one point.
  std::vector<TCrossPoint> points;
  std::vector<int32_t> pointOfVertex;
  // Per point, the input vertex it stands for, or -1 for a constructed point.
  std::vector<int32_t> vertexOfPoint;

  // What the meeting left on each simplex (keys: triangles and edge ids).
  std::unordered_map<int32_t, std::vector<int32_t>> facePoints;
  std::unordered_map<int32_t, std::vector<TSegment>> faceSegments;
  std::unordered_map<int32_t, TEdgeSplit> edgeSplits;
  // Per edge id, whether edgeSplits holds it (set once the meetings are found).
  std::vector<bool> edgeSplit;
  // The triangles of the other surface lying in the same plane and overlapping each triangle.
  std::unordered_map<int32_t, std::vector<int32_t>> coplanar;
  bool touched = false;  // the surfaces share at least one point
  // The box hierarchy over B's triangles, built by FindMeetings.
  TBoundingVolume overB;

  // The faces, triangle after triangle, and per triangle where its faces start (size
  // triangles + 1).
  std::vector<TFace> faces;
  std::vector<int32_t> firstFace;
  // The faces along each side of the split triangles, in the direction of the half-edge
  // (keys: half-edges); a triangle left whole is its own single face along every side.
  std::unordered_map<int32_t, std::vector<int32_t>> facesAlong;

  bool IsB(int32_t tri) const { return tri >= firstB; }
  std::array<int32_t, 3> Corners(int32_t tri) const
  {
    return {m.edges[size_t(3 * tri)].v, m.edges[size_t(3 * tri + 1)].v, m.edges[size_t(3 * tri + 2)].v};
  }
  // The id of the edge of half-edge h: the lower of h and its twin.
  int32_t EdgeId(int32_t h) const
  {
    const int32_t g = m.edges[size_t(h)].e;
    return g >= 0 && g < h ? g : h;
  }
  int32_t From(int32_t h) const { return m.edges[size_t(MeshPrev(h))].v; }
  int32_t To(int32_t h) const { return m.edges[size_t(h)].v; }
  const TCrossPoint& Point(int32_t p) const { return points[size_t(p)]; }
  // What the meeting left inside the edge of half-edge h; null for nothing.
  const TEdgeSplit* SplitOf(int32_t h) const
  {
    const int32_t id = EdgeId(h);
    if (!edgeSplit[size_t(id)]) return nullptr;
    return &edgeSplits.at(id);
  }
  // The faces along half-edge h in its direction.
  std::vector<int32_t> FacesAlong(int32_t h) const;
};

// Offers to visit(triangle) every triangle of the hierarchy's leaves whose box meets the box
// [lo, hi] (closed, so touching boxes count), depth first without allocating.
template <class Visit>
void ForEachTriangleInBox(const TBoundingVolume& bv, const vectord3& lo, const vectord3& hi, Visit visit)
{
  const TBVH_NodeArray& nodes = bv.Nodes();
  if (nodes.empty()) return;
  int32_t stack[128];
  std::vector<int32_t> more;
  int32_t top = 0;
  stack[top++] = 0;
  while (top > 0 || !more.empty()) {
    int32_t n;
    if (!more.empty()) {
      n = more.back();
      more.pop_back();
    } else {
      n = stack[--top];
    }
    const TBVH_Node& node = nodes[size_t(n)];
    if (node.max[0] < lo[0] || node.min[0] > hi[0] || node.max[1] < lo[1] || node.min[1] > hi[1] ||
        node.max[2] < lo[2] || node.min[2] > hi[2])
      continue;
    if (node.isLeaf) {
      for (int32_t i = node.binIdx; i < node.binIdx + node.binLen; ++i) visit(bv.TriIndexArray[size_t(i)]);
      continue;
    }
    for (const int32_t child : {node.nodeRight, node.nodeLeft}) {
      if (top < 128)
        stack[top++] = child;
      else
        more.push_back(child);
    }
  }
}

// The coordinate axis along which the triangle's normal is largest.
int DominantAxis(const TArrangement& arr, int32_t tri);

// Every point and segment where a triangle of A meets one of B; TCutRefused where a triangle
// of zero area takes part; TCutStopped on Stop. The progress position moves on.
void FindMeetings(TArrangement& arr, TProgressGauge* gauge, int32_t& position);
// Splits every triangle along its points and segments into faces; TCutRefused where the
// segments of one triangle cross (a surface passing through itself); TCutStopped on Stop.
void SplitTriangles(TArrangement& arr, TProgressGauge* gauge, int32_t& position);

// Where a piece lies with respect to the other surface: outside or inside it, or on it,
// facing the same way or the opposite way.
enum class TSide : uint8_t { Outside, Inside, SameFacing, OppositeFacing };

struct TPieces {
  std::vector<int32_t> ofFace;  // the piece of each face
  std::vector<TSide> side;  // per piece
  std::vector<bool> ofB;  // per piece
};

// Joins the faces into pieces across the sides no segment runs along and finds the side of
// each piece: on the other surface where its faces lie in the plane of an overlapping
// triangle of it, otherwise inside or outside by the winding of the other surface around a
// point of the piece (signed crossings of exact rays where that surface is closed, its solid
// angle where it is open). TCutStopped on Stop.
TPieces FindPieces(const TArrangement& arr, TProgressGauge* gauge, int32_t& position);

// The faces the result keeps: 0 dropped, 1 kept, -1 kept turned (B's in a difference).
// mode 0 union, 1 difference A - B, 2 intersection; of faces lying on the other surface
// facing the same way only A's are kept, by the union and the intersection, and of those
// facing the opposite way only A's, by the difference.
std::vector<int8_t> KeptFaces(const TArrangement& arr, const TPieces& pieces, int32_t mode);

// The kept faces as the mesh's triangles, joined wherever they share a side: a side shared by
// more than two faces is joined around its line by the solid between them, and a vertex whose
// faces form more than one fan gets one vertex per fan. Faces keep the selection group of
// their triangle; vertices the attributes of the input vertex, or of the edge, they lie on, and
// built vertices a Float position next to their exact one that folds no face through another
// where one can (boolean_rounding.h). Answers the number of sides left open; TCutStopped on
// Stop, the mesh as it was.
int32_t BuildResult(TMeshSurface& m, const TArrangement& arr, const std::vector<int8_t>& kept);

}  // namespace boolean_cut
