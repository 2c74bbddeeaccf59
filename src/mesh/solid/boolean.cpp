// Mesh booleans: this mesh A combined with a copy of B by union, difference or
// intersection. The copy is appended, the band where the surfaces cross is found and
// refined to the seam width, the pieces bordering it are kept or dropped, the band and
// the dropped pieces are deleted and the two cut edges are zipped and closed, and where the
// seam passes through itself it is untangled and mended. A run that cannot close its seam,
// leaves it passing through itself or ends with a volume the operation cannot give is tried
// once more with B moved by a hair; a run that still fails, is stopped or runs out of memory puts A
// back as it was.

#include "mesh/solid/boolean.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/repair/fan_counts.h"
#include "mesh/solid/boolean_stages.h"
#include "mesh/solid/saved_geometry.h"
#include "mesh/solid/seam_band.h"

using namespace boolean_stages;

namespace {

constexpr const char* BooleanTitle = "Mesh Boolean";

void ClearLabels(TMeshSurface& m)
{
  for (uint8_t& g : m.groupingTris) g &= uint8_t(~LabelMask);
}

// Whether every cut edge and every side of the triangles added from firstNew on has a twin.
bool SeamClosed(const TMeshSurface& m, const std::vector<int32_t>& cut, size_t firstNew)
{
  for (int32_t h : cut)
    if (m.edges[size_t(h)].e < 0) return false;
  for (size_t h = firstNew; h < m.edges.size(); ++h)
    if (m.edges[h].e < 0) return false;
  return true;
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

// Whether every vertex has one fan of triangles.
bool Manifold(const TMeshSurface& m)
{
  const std::vector<int32_t> corners = CornerCounts(m);
  for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
    if (IsNonManifoldVertex(m, corners, v)) return false;
  return true;
}

// The enclosed volumes of the two inputs by their labels, while both are in A and neither
// is turned, and whether together they are closed and manifold.
struct TInputVolumes {
  double a = 0, b = 0;
  bool closed = true, manifold = true;
};

double SignedTetraVolume(const std::array<vectord3, 3>& c)
{
  return VectorDot3D(c[0], VectorCross3D(c[1], c[2])) / 6.0;
}

TInputVolumes InputVolumes(const TMeshSurface& m)
{
  TInputVolumes in;
  for (int32_t t = 0; t < m.TriangleCount(); ++t)
    (Label(m, t) == LabelB ? in.b : in.a) += SignedTetraVolume(Corners(m, t));
  in.closed = Closed(m);
  in.manifold = Manifold(m);
  return in;
}

// Whether the result is a sound solid of the operation: from closed inputs a closed
// surface, manifold when they were, whose volume lies strictly where crossing inputs put
// it (a union above the larger input and below their sum, a difference above A less B and
// below A, an intersection above 0 and below the smaller). The bounds are the inputs' own
// volumes with no allowance taken from either, since a small mesh on a large one changes
// the volume by a tiny share of the large one; a band that leaked is caught by the
// classification itself (PiecesOnBothSides).
bool ResultSound(const TMeshSurface& m, const TInputVolumes& in, int32_t mode)
{
  if (m.TriangleCount() == 0) return false;
  if (!in.closed) return true;
  if (!Closed(m) || (in.manifold && !Manifold(m))) return false;
  double v = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) v += SignedTetraVolume(Corners(m, t));
  const auto within = [&](double lo, double hi) { return v > lo && v < hi; };
  switch (mode) {
    case 0: return within(std::max(in.a, in.b), in.a + in.b);
    case 1: return within(in.a - in.b, in.a);
    default: return within(0, std::min(in.a, in.b));
  }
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

// How the cutting stages ended.
enum class TJoin { Sound, Unsound, SelfCrossing, Stopped, NoMemory };

// The cutting stages: sound when the classification kept and dropped pieces of both inputs,
// the seam closed, no seam triangle crosses another and the result is a sound solid.
TJoin CutAndJoin(TBooleanWork& w, const TInputVolumes& inputs)
{
  if (!ClassifyPieces(w)) return w.stopped ? TJoin::Stopped : TJoin::Unsound;
  if (!PiecesOnBothSides(w)) return TJoin::Unsound;
  BuildSeamPairs(w);
  if (w.stopped) return TJoin::Stopped;
  bool ok = true;
  const std::vector<int32_t> cut = RemoveBandAndPieces(w, ok);
  if (!ok) return TJoin::NoMemory;
  const size_t firstNew = w.m.edges.size();
  ZipSeams(w);
  CloseSeamHoles(w, cut, firstNew);
  if (!SeamClosed(w.m, cut, firstNew)) return TJoin::Unsound;
  UntangleSeam(w, firstNew);
  if (w.stopped) return TJoin::Stopped;
  const bool clean = MendSeamCrossings(w);
  if (w.stopped) return TJoin::Stopped;
  if (!ResultSound(w.m, inputs, w.mode)) return TJoin::Unsound;
  return clean ? TJoin::Sound : TJoin::SelfCrossing;
}

// The code of a run whose seam did not close into a sound surface.
constexpr TErrorCode UnsoundSeam = EC_InvalidBoundary;

// B's copy is moved by this share of the seam width for the second try, or by this share
// of its extent where that is more: a few float steps at any size.
constexpr double NudgeOfSeam = 1e-2, NudgeOfExtent = 1e-6;

// A generic small move (no axis, no diagonal), long enough to shift every coordinate of
// source, in A's frame.
vectord3 Nudge(const TMeshSurface& m, const TMeshSurface& source)
{
  double extent = 0;
  for (const TMeshVertex& v : source.vertices)
    extent =
        std::max({extent, std::fabs(double(v.x)), std::fabs(double(v.y)), std::fabs(double(v.z))});
  const TMatrix4d toHere = MatrixMultiply4x4D(source.theMatrix, MatrixInverse4x4D(m.theMatrix));
  extent = VectorLength3D(MatrixTransformDirection3D({extent, 0, 0}, toHere));
  const double length = std::max(NudgeOfSeam * LocalSeamWidth(m, IntersectSeamWidth), NudgeOfExtent * extent);
  return {0.6 * length, 0.48 * length, 0.64 * length};
}

const char* const NoMemory =
    "There is not enough memory for the boolean; the meshes are left as they were.";

// B's copy moved by nudge (A's coordinates) once appended: see BooleanMeshUnionTestNew.
TReturnStruct Combine(TMeshSurface& m, const TMeshSurface& source, int32_t mode,
                      TProgressGauge* gauge, TSavedGeometry& saved, const vectord3& nudge)
{
  TBooleanWork w(m, mode, gauge);
  const double seamLen = LocalSeamWidth(m, IntersectSeamWidth);
  ClearLabels(m);
  const int32_t firstB = m.TriangleCount();
  const size_t firstBVertex = m.vertices.size();
  w.Step();
  if (!m.UnionMesh(source)) {
    saved.PutBack(m);
    return Failure(EC_NoMemory, NoMemory);
  }
  for (size_t v = firstBVertex; v < m.vertices.size(); ++v) {
    TMeshVertex& p = m.vertices[v];
    p.x = float(p.x + nudge[0]), p.y = float(p.y + nudge[1]), p.z = float(p.z + nudge[2]);
  }
  w.Step();
  for (int32_t t = firstB; t < m.TriangleCount(); ++t) SetLabel(m, t, LabelB);
  const TInputVolumes inputs = InputVolumes(m);
  if (mode == 1) {
    m.FlipTriangles(-1, -1, LabelB);
    m.FlipNormals(LabelB);
  }
  w.Step();
  const bool crossed = MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand);
  if (!w.stopped && !crossed) {
    saved.PutBack(m);
    return {rtWarning, EC_NoError, BooleanTitle,
            "The two meshes do not cross; nothing was changed."};
  }
  if (!w.stopped && w.Step() && RefineBands(w, seamLen) && w.Step()) {
    if (IntersectSelectOnly) {
      SelectBand(m);
      return {};
    }
    const TJoin joined = CutAndJoin(w, inputs);
    if (joined == TJoin::Sound) {
      ClearLabels(m);
      m.SurfaceHasChangedSoUpdateDependents({tcAll});
      return {};
    }
    saved.PutBack(m);
    if (joined == TJoin::NoMemory) return Failure(EC_NoMemory, NoMemory);
    if (joined == TJoin::Unsound)
      return Failure(
          UnsoundSeam,
          "The seam between the two meshes could not be closed into one sound surface, so the "
          "meshes are left as they were. Try a smaller seam width in the settings, or move "
          "one mesh slightly where the two only touch.");
    if (joined == TJoin::SelfCrossing)
      return Failure(UnsoundSeam,
                     "The seam between the two meshes could not be joined without passing "
                     "through itself, so the meshes are left as they were. Try a smaller seam "
                     "width in the settings, or move one mesh slightly.");
  } else {
    saved.PutBack(m);
  }
  return Failure(EC_UserCancelled, "The boolean was stopped; the meshes are left as they were.");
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
    // The crossing is found by exact signs, so surfaces that meet exactly (a corner of one
    // lying on the other, as when B mirrors A across a plane) touch there without crossing,
    // and the band leaks. Such a run is tried once more with B's copy moved by a hair in
    // no special direction, far less than the seam the result has anyway.
    const TReturnStruct first = Combine(mesh, sourceMesh, mode, aGauge, *saved, {0, 0, 0});
    if (first.returnType != rtFatal || first.errorCode != UnsoundSeam) return first;
    saved.emplace(mesh);
    return Combine(mesh, sourceMesh, mode, aGauge, *saved, Nudge(mesh, sourceMesh));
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
