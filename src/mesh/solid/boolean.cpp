// Mesh booleans: this mesh A combined with a copy of B by union, difference or
// intersection. The copy is appended and both surfaces are cut along the exact curves where
// they meet (boolean_arrangement.h); each piece is kept or dropped by the side of the other
// surface it lies on, and the kept pieces are joined along the curves. With the
// select-only setting the band of crossing triangles is refined to the seam width and
// selected instead. A run that is refused, stopped or runs out of memory puts A back as it
// was.

#include "mesh/solid/boolean.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <optional>

#include "framework/program/long_process.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/boolean_arrangement.h"
#include "mesh/solid/boolean_stages.h"
#include "mesh/solid/saved_geometry.h"
#include "mesh/solid/seam_band.h"

using namespace boolean_stages;

namespace {

constexpr const char* BooleanTitle = "Mesh Boolean";
constexpr const char* DoNotCross = "The two meshes do not cross; nothing was changed.";

void ClearLabels(TMeshSurface& m)
{
  for (uint8_t& g : m.groupingTris) g &= uint8_t(~LabelMask);
}

// Whether every half-edge has a twin that points back across the same two vertices.
bool Closed(const TMeshSurface& m)
{
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const int32_t g = m.edges[size_t(h)].e;
    if (g < 0 || m.edges[size_t(g)].e != h ||
        m.edges[size_t(g)].v != m.edges[size_t(MeshPrev(h))].v ||
        m.edges[size_t(h)].v != m.edges[size_t(MeshPrev(g))].v)
      return false;
  }
  return true;
}

double SignedTetraVolume(const std::array<vectord3, 3>& c)
{
  return VectorDot3D(c[0], VectorCross3D(c[1], c[2])) / 6.0;
}

TReturnStruct Failure(TErrorCode code, const std::string& why)
{
  return {rtFatal, code, BooleanTitle, why};
}

// The band put into the active selection group, both inputs kept in A.
void SelectBand(TMeshSurface& m)
{
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    const uint8_t l = Label(m, t);
    m.groupingTris[size_t(t)] = l == LabelABand || l == LabelBBand
                                    ? uint8_t(ActiveSelection)
                                    : uint8_t(m.groupingTris[size_t(t)] & ~LabelMask);
  }
  m.CalculateBoundingCoords();
  m.ClipReset(0);
  m.ClearMeshHolesInfo();
  m.SetRenderUpdate(nruFull);
}

const char* const NoMemory =
    "There is not enough memory for the boolean; the meshes are left as they were.";

const char* const Stopped = "The boolean was stopped; the meshes are left as they were.";
const char* const CannotJoin =
    "The two meshes could not be joined into one closed surface where they meet; the meshes are "
    "left as they were.";

// Appends B's copy to A with its label; false when memory runs out.
bool AppendSource(TMeshSurface& m, const TMeshSurface& source, int32_t& firstB)
{
  ClearLabels(m);
  firstB = m.TriangleCount();
  if (!m.UnionMesh(source)) return false;
  for (int32_t t = firstB; t < m.TriangleCount(); ++t) SetLabel(m, t, LabelB);
  return true;
}

// Select-only: both surfaces stay in A, the crossing band refined to the seam width in the
// active group (B's copy turned inside out for a difference).
TReturnStruct SelectCrossing(TMeshSurface& m, const TMeshSurface& source, int32_t mode,
                             TProgressGauge* gauge, TSavedGeometry& saved)
{
  TBooleanWork w(m, mode, gauge);
  const double seamLen = LocalSeamWidth(m, IntersectSeamWidth);
  int32_t firstB = 0;
  w.Step();
  if (!AppendSource(m, source, firstB)) {
    saved.PutBack(m);
    return Failure(EC_NoMemory, NoMemory);
  }
  w.Step();
  if (mode == 1) {
    m.FlipTriangles(-1, -1, LabelB);
    m.FlipNormals(LabelB);
  }
  w.Step();
  const bool crossed = MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand);
  if (!w.stopped && !crossed) {
    saved.PutBack(m);
    return {rtWarning, EC_NoError, BooleanTitle, DoNotCross};
  }
  if (!w.stopped && w.Step() && RefineBands(w, seamLen) && w.Step()) {
    SelectBand(m);
    return {};
  }
  saved.PutBack(m);
  return Failure(EC_UserCancelled, Stopped);
}

// Why A (ofA) or B cannot take part, or empty when it can: an edge of more than two
// triangles, or a closed surface that faces inward.
std::string Unusable(const TMeshSurface& m, int32_t firstB)
{
  std::array<bool, 2> closed{true, true}, manifold{true, true};
  std::array<double, 2> volume{0, 0};
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const size_t input = h / 3 >= firstB ? 1 : 0;
    closed[input] = closed[input] && m.edges[size_t(h)].e >= 0;
    manifold[input] = manifold[input] && m.edges[size_t(h)].e >= TwinOpen;
  }
  for (int32_t t = 0; t < m.TriangleCount(); ++t)
    volume[t >= firstB ? 1 : 0] += SignedTetraVolume(Corners(m, t));
  for (size_t input = 0; input < 2; ++input) {
    const std::string which = input == 0 ? "The first" : "The second";
    if (!manifold[input])
      return which + " mesh has edges shared by more than two triangles, so its inside is not "
                     "defined; the meshes are left as they were. Repair that mesh first.";
    if (closed[input] && volume[input] < 0)
      return which + " mesh faces inward (its enclosed volume is negative), so its inside and "
                     "outside are swapped; the meshes are left as they were. Flip its normals "
                     "first.";
  }
  return {};
}

std::string EmptyResult(int32_t mode)
{
  return mode == 1 ? "The result is empty: no part of the first mesh lies outside the second."
                   : "The result is empty: the two meshes have no volume in common.";
}

// The cut along the exact curves where the surfaces meet (boolean_arrangement.h).
TReturnStruct Cut(TMeshSurface& m, const TMeshSurface& source, int32_t mode, TProgressGauge* gauge,
                  TSavedGeometry& saved)
{
  using namespace boolean_cut;
  int32_t position = 0;
  int32_t firstB = 0;
  if (!LongProcessStep(gauge, ++position)) return Failure(EC_UserCancelled, Stopped);
  if (!AppendSource(m, source, firstB)) {
    saved.PutBack(m);
    return Failure(EC_NoMemory, NoMemory);
  }
  if (const std::string why = Unusable(m, firstB); !why.empty()) {
    saved.PutBack(m);
    return Failure(EC_InvalidBoundary, why);
  }
  const bool inputsClosed = Closed(m);
  try {
    TArrangement arr(m, firstB);
    FindMeetings(arr, gauge, position);
    SplitTriangles(arr, gauge, position);
    const TPieces pieces = FindPieces(arr, gauge, position);
    if (!arr.touched &&
        std::all_of(pieces.side.begin(), pieces.side.end(), [](TSide s) { return s == TSide::Outside; })) {
      saved.PutBack(m);
      return {rtWarning, EC_NoError, BooleanTitle, DoNotCross};
    }
    const std::vector<int8_t> kept = KeptFaces(arr, pieces, mode);
    const int32_t open = BuildResult(m, arr, kept);
    if (inputsClosed && open > 0) {
      saved.PutBack(m);
      return Failure(EC_InvalidBoundary, CannotJoin);
    }
  } catch (const TCutRefused& why) {
    saved.PutBack(m);
    return Failure(EC_InvalidBoundary, why.what());
  } catch (const TCutStopped&) {
    saved.PutBack(m);
    return Failure(EC_UserCancelled, Stopped);
  } catch (const std::logic_error&) {
    // A cut that contradicts itself (which exact signs should never let happen).
    saved.PutBack(m);
    return Failure(EC_InvalidBoundary, CannotJoin);
  }
  if (m.TriangleCount() == 0) return {rtOK, EC_NoError, BooleanTitle, EmptyResult(mode)};
  return {};
}

}  // namespace

TReturnStruct BooleanMeshUnionTestNew(TMeshSurface& mesh, const TMeshSurface& sourceMesh,
                                      int32_t mode, TProgressGauge* aGauge)
{
  if (&sourceMesh == &mesh) return {};
  if (mode < 0 || mode > 2)
    return Failure(EC_Unknown, "There is no boolean operation of this kind.");
  std::optional<TSavedGeometry> saved;
  try {
    saved.emplace(mesh);
  } catch (const std::bad_alloc&) {
    return Failure(EC_NoMemory, NoMemory);
  }
  try {
    return IntersectSelectOnly ? SelectCrossing(mesh, sourceMesh, mode, aGauge, *saved)
                               : Cut(mesh, sourceMesh, mode, aGauge, *saved);
  } catch (const std::bad_alloc&) {
    if (saved) saved->PutBack(mesh);
    return Failure(EC_NoMemory, NoMemory);
  } catch (...) {
    if (saved) saved->PutBack(mesh);
    throw;
  }
}

TReturnStruct TMeshSurface::BooleanMeshUnionTestNew(const TMeshSurface& sourceMesh, int32_t mode,
                                                    TProgressGauge* aGauge)
{
  return ::BooleanMeshUnionTestNew(*this, sourceMesh, mode, aGauge);
}
