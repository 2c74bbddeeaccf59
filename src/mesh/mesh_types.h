#pragma once
// Records of the surface mesh: packed vertices, half-edges, texture coordinates and the
// work records of the connectivity builder, with the enumerations of the mesh unit.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

// One vertex, packed (37 bytes, no gaps) because undo snapshots store the array as it
// lies in memory. Take copies of the fields: a packed field cannot be bound to a reference.
#pragma pack(push, 1)
struct TMeshVertex {
  int32_t e;  // a half-edge leaving the vertex; -1 when no triangle uses it
  uint8_t ao;  // ambient occlusion, 0 hidden to 255 fully visible
  float attr;  // scalar attribute; NaN when the vertex has none
  uint8_t bitFlag;  // bit 0: the vertex is selected
  uint8_t r, g, b;
  float nx, ny, nz;
  float x, y, z;  // mesh coordinates
};

// Squared distance between two vertices' positions, in Double.
inline double SquaredDistance(const TMeshVertex& a, const TMeshVertex& b)
{
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Whether the vertex lies in the clipping box clip[0]..clip[1], bounds included.
inline bool InsideClip(const TMeshVertex& v, const std::array<std::array<double, 3>, 2>& clip)
{
  return v.x >= clip[0][0] && v.y >= clip[0][1] && v.z >= clip[0][2] && v.x <= clip[1][0] &&
         v.y <= clip[1][1] && v.z <= clip[1][2];
}
#pragma pack(pop)
static_assert(sizeof(TMeshVertex) == 37, "TMeshVertex must stay packed");

// One half-edge: the vertex it ends at, its twin (or a negative code) and the texture
// coordinate of that corner. Triangle k owns half-edges 3k, 3k+1 and 3k+2.
struct TMeshEdge {
  int32_t v;
  int32_t e;
  int32_t t;
};
static_assert(sizeof(TMeshEdge) == 12, "TMeshEdge is stored as three Int32");

// Twin codes of TMeshEdge::e besides a twin index.
constexpr int32_t TwinOpen = -1;  // a boundary edge
constexpr int32_t TwinNonManifold = -2;  // a third or further half-edge of one edge
constexpr int32_t TwinCollapsing = -3;  // its triangle is being removed by a collapse
constexpr int32_t TwinHoleFill = -4;  // left open by hole filling until paired

// A point of a plane walk on the surface: P(v1) * c + P(v2) * (1 - c), in the mesh's own
// frame; with c = 1 it is vertex v1 itself and v2 carries no weight.
struct TEdgeInterpolation {
  int32_t v1, v2;
  double c;
};
using TEdgeInterArray = std::vector<TEdgeInterpolation>;

struct TMeshTexVertex {
  float tx, ty;
};

// Normal and position of one vertex, as coordinate undo snapshots store them.
struct TMeshVertexCoordsNorms {
  float nx, ny, nz, x, y, z;
};

// A half-edge with the smaller (va) and larger (vb) index of its two vertices.
struct TMeshHelper {
  int32_t e, va, vb;
};
using TMeshHelperArray = std::vector<TMeshHelper>;

struct TMeshHole {
  int32_t size = 0;
  bool visible = false;
};

// What a hole's loop must still be to be worked on, beyond vertices of the mesh listed
// once: Vertices nothing more (projection); Fill every side an open half-edge in the
// loop's direction, or a chord of a division that no half-edge joins yet; Joined every side
// an open half-edge (zips).
enum class THoleCheck : uint8_t { Vertices, Fill, Joined };

struct TMeshCutLinePt {
  vectord3 coords{};
  vectord3 ray{};
};

// One polyline where a plane cuts a mesh: its points, the surface normal at each, and
// the measures its user fills (plane normal, perimeter in mm, signed area in mm², NaN for
// an open line).
struct TSliceLine {
  TV3Array ptCoords;
  TV3Array normCoords;
  vectord3 normal{0, 0, 0};
  double length = 0;
  double area = 0;
  bool closed = false;
};
using TSliceLines = std::vector<TSliceLine>;

struct TIsoLineSeg {
  int32_t sIdx = 0, eIdx = 0;
  bool loop = false;
  int32_t sign = 0;
};

enum TTexMapStyle : uint8_t { tmapDefault, tmapUV, tmapCube, tmapSphere, tmapReflect };

enum TThingChanged : uint8_t { tcAll, tcVertices, tcTris, tcClip, tcHoles, tcBounding, tcDynamics };

// A set of TThingChanged, one bit per value.
class TThingsChanged {
public:
  TThingsChanged(std::initializer_list<TThingChanged> things)
  {
    for (TThingChanged t : things) bits_ |= static_cast<uint8_t>(1u << t);
  }
  bool Contains(TThingChanged t) const { return (bits_ & (1u << t)) != 0; }

private:
  uint8_t bits_ = 0;
};

// A local threshold of the variable-threshold isosurface: a position in grid-index units
// and the threshold wanted there.
struct TIsoThresholdPt {
  double x = 0, y = 0, z = 0;
  float value = 0;
};
using TIsoThresholdPtArray = std::vector<TIsoThresholdPt>;

// Four bytes blue, green, red and alpha (the Windows RGBQUAD layout).
struct TMeshColor4 {
  uint8_t blue = 0, green = 0, red = 0, alpha = 0;
  bool operator==(const TMeshColor4&) const = default;
};

// Selection groups offered to the user (1 to MaxSelections).
constexpr int32_t MaxSelections = 20;

// One voxel of a signed distance map: the distance from its centre to the surface (positive
// inside, negative outside) and, in the narrow band next to the triangles, the nearest
// triangle (0 elsewhere). voxelType is carried for the map's readers; nothing sets it.
struct TStVoxel {
  int8_t voxelType = 0;
  float dist = 0;
  int32_t tri = 0;
};
// A signed distance map indexed [z][y][x]; voxel (i, j, k) is centred at origin + (i, j, k) * size.
using TStaticVoxels = std::vector<std::vector<std::vector<TStVoxel>>>;

// The contacts of a rigid-body step (TImpulse, framework/shared_records.h).
using TImpulses = std::vector<TImpulse>;

using TMeshVertexArray = std::vector<TMeshVertex>;
using TMeshEdgeArray = std::vector<TMeshEdge>;
