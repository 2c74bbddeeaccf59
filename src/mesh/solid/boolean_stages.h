#pragma once
// The band stages of the mesh boolean and the state they share: the band of crossing
// triangles, found and refined to the seam width (what the boolean's select-only setting
// selects, boolean.cpp), and the band-based cut that used to follow it (classification, seam
// pairs, zipping): no longer called, since the boolean now cuts along the exact crossing
// curves (boolean_arrangement.h), and kept built and tested. While they run, the top three bits
// of each triangle's group byte carry its label: bit 7 the input (0 this mesh A, 1 the
// appended copy of B), bits 6 and 5 the state (0 untouched, 1 retained or former band,
// 2 removed, 3 band). The low five bits, the selection group, are kept.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/bounding_volume.h"

class TProgressGauge;

namespace boolean_stages {

constexpr uint8_t LabelMask = 224;
constexpr uint8_t LabelA = 0, LabelAKept = 32, LabelAGone = 64, LabelABand = 96;
constexpr uint8_t LabelB = 128, LabelBKept = 160, LabelBGone = 192, LabelBBand = 224;

inline uint8_t Label(const TMeshSurface& m, int32_t t)
{
  return m.groupingTris[size_t(t)] & LabelMask;
}
inline void SetLabel(TMeshSurface& m, int32_t t, uint8_t label)
{
  uint8_t& g = m.groupingTris[size_t(t)];
  g = uint8_t((g & ~LabelMask) | label);
}
inline vectord3 Corner(const TMeshSurface& m, int32_t h)
{
  const TMeshVertex& v = m.vertices[size_t(m.edges[size_t(h)].v)];
  return {v.x, v.y, v.z};
}
inline std::array<vectord3, 3> Corners(const TMeshSurface& m, int32_t t)
{
  return {Corner(m, 3 * t), Corner(m, 3 * t + 1), Corner(m, 3 * t + 2)};
}
bool TrianglesCross(const std::array<vectord3, 3>& g, const std::array<vectord3, 3>& f);

// A key for the directed side from vertex `from` to vertex `to`.
inline uint64_t DirectedEdgeKey(int32_t from, int32_t to)
{
  return (uint64_t(uint32_t(from)) << 32) | uint32_t(to);
}

// Exact positions as keys (a negative zero counts as zero).
struct TPositionKey {
  uint32_t x, y, z;
  bool operator==(const TPositionKey&) const = default;
};
struct TPositionHash {
  size_t operator()(const TPositionKey& k) const
  {
    return (size_t(k.x) * 73856093u) ^ (size_t(k.y) * 19349663u) ^ (size_t(k.z) * 83492791u);
  }
};
inline TPositionKey KeyOf(const vector3& p)
{
  TPositionKey k{};
  const float x = p[0] + 0.0f, y = p[1] + 0.0f, z = p[2] + 0.0f;
  std::memcpy(&k.x, &x, 4);
  std::memcpy(&k.y, &y, 4);
  std::memcpy(&k.z, &z, 4);
  return k;
}

// Offers to visit(triangle) every triangle of the hierarchy's leaves whose box meets the
// box of corners c (closed intervals, so touching boxes count), breadth first.
template <class Visit>
void ForEachBoxCandidate(const TBoundingVolume& bv, const std::array<vectord3, 3>& c, Visit visit)
{
  const TBVH_NodeArray& nodes = bv.Nodes();
  if (nodes.empty()) return;
  vectord3 lo = c[0], hi = c[0];
  for (size_t k = 1; k < 3; ++k)
    for (size_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], c[k][a]);
      hi[a] = std::max(hi[a], c[k][a]);
    }
  std::vector<int32_t> queue{0};
  for (size_t next = 0; next < queue.size(); ++next) {
    const TBVH_Node& node = nodes[size_t(queue[next])];
    bool meets = true;
    for (size_t a = 0; a < 3; ++a) meets = meets && node.max[a] >= lo[a] && node.min[a] <= hi[a];
    if (!meets) continue;
    if (!node.isLeaf) {
      queue.push_back(node.nodeLeft);
      queue.push_back(node.nodeRight);
      continue;
    }
    for (int32_t i = node.binIdx; i < node.binIdx + node.binLen; ++i)
      visit(bv.TriIndexArray[size_t(i)]);
  }
}

// One rung between the two cut edges: [0] a vertex of A's cut edge, [1] one of B's, the
// positions they had when the pair was made, and the rung half-edges of the strips that
// start (e0to1, vidx[0] to vidx[1]) and end (e1to0) at it; -1 while unknown.
struct TPair {
  std::array<int32_t, 2> vidx{-1, -1};
  std::array<vector3, 2> coord{};
  int32_t e0to1 = -1;
  int32_t e1to0 = -1;
};

struct TBooleanWork {
  TBooleanWork(TMeshSurface& mesh, int32_t aMode, TProgressGauge* aGauge)
      : m(mesh), mode(aMode), gauge(aGauge)
  {}
  TMeshSurface& m;
  int32_t mode;
  TProgressGauge* gauge;
  int32_t position = 0;
  TBoundingVolume bv;
  std::vector<TPair> pairs;
  // Whether the classification retained ([0]) and removed ([1]) some piece of A and of B.
  std::array<bool, 2> piecesOfA{}, piecesOfB{};
  bool stopped = false;
  // Moves the bar one step on; false, and stopped set, once the run is to stop.
  bool Step();
};

// Every triangle labelled a that crosses one labelled b or d gets label c, each such
// partner d. True when a pair crossed. The hierarchy over label b is emptied after.
bool MarkIntersectingTriangles(TBooleanWork& w, uint8_t a, uint8_t b, uint8_t c, uint8_t d);
// Root mean square edge length of the triangles labelled `label`; 0 without any.
double RmsEdgeLengthOfLabel(const TMeshSurface& m, uint8_t label);
// Remeshes both bands toward the smallest of their edge lengths and seamLen and detects
// them again, until neither band gains a triangle (at most 51 rounds). False on Stop.
bool RefineBands(TBooleanWork& w, double seamLen);

// Labels every piece bordering the band retained or removed by the mode and an
// orientation vote, the pieces of B first, and notes in w which kinds each input got.
// False on Stop.
bool ClassifyPieces(TBooleanWork& w);
// Whether each input kept a piece and lost a piece: surfaces that cross have parts on
// both sides of each other, so an input kept or dropped whole had its band leak.
bool PiecesOnBothSides(const TBooleanWork& w);
// Labels the piece of `seed` up to its band; answers the triangles labelled.
int32_t FloodLabel(TMeshSurface& m, int32_t seed, uint8_t label);

// For each band triangle of A, the nearest vertex pair of the two future cut edges.
void BuildSeamPairs(TBooleanWork& w);
// The candidate B vertices of A band triangle t: three entries per crossing B band
// triangle, a corner next to a retained B triangle or -1. Needs w.bv over label 224.
std::vector<int32_t> OtherSideSeamVertices(TBooleanWork& w, int32_t t);
// Deletes the band and the removed pieces and finds the pairs' vertices again. Answers
// the half-edges (numbered after the deletion) that the deletion left open: the cut edges.
// Empty with the mesh unchanged, and false in ok, when memory runs out.
std::vector<int32_t> RemoveBandAndPieces(TBooleanWork& w, bool& ok);

// Joins the two cut edges by strips of triangles between neighbouring pairs.
void ZipSeams(TBooleanWork& w);
// Closes the openings at pairs where no strip starts, then any boundary loop left along
// the cut edges or the triangles added from half-edge firstNew on.
void CloseSeamHoles(TBooleanWork& w, const std::vector<int32_t>& cut, size_t firstNew);

}  // namespace boolean_stages
