// Booleans by segment classification (see segment_boolean.h).

#include "mesh/solid/segment_boolean.h"

#include <algorithm>
#include <new>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/sphere_directions.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/sqrt3_subdivision.h"
#include "mesh/solid/saved_geometry.h"
#include "mesh/solid/seam_band.h"

namespace {

constexpr uint8_t PartA = 128;
constexpr uint8_t PartB = 64;
constexpr uint8_t SegmentMark = 32;
constexpr uint8_t GroupBits = 31;
constexpr int32_t MaxSegmentRefinements = 20;
constexpr int32_t MaxZips = 20;
constexpr int32_t MaxHoleSamples = 50;

struct TSegmentBooleanKind {
  int32_t rays;
  // Select-only mode of a difference turns the appended part first.
  bool turnWhenSelecting;
  // The result refreshes every dependent (mass properties included).
  bool refreshAll;
};

// Steps the gauge by one; false once a stop was asked.
bool SegmentStep(TProgressGauge* gauge)
{
  return gauge ? LongProcessStep(gauge, gauge->Position() + 1) : LongProcessGoOn();
}

void ClearSegmentMark(TMeshSurface& m, uint8_t part)
{
  for (uint8_t& g : m.groupingTris)
    if (g & part) g &= uint8_t(~SegmentMark);
}

// Marks the triangles of part that cross the other part and splits the marked ones with
// a side longer than seam, keeping creases so that the surface does not move, until
// nothing splits or after MaxSegmentRefinements splits; the marks of the last marking stay.
bool RefineAlongCrossing(TMeshSurface& m, uint8_t part, uint8_t other, double seam,
                         TProgressGauge* gauge)
{
  for (int32_t round = 0;;) {
    m.IntersectMeshTriBoolean(part, other, SegmentMark);
    if (!SegmentStep(gauge)) return false;
    if (++round > MaxSegmentRefinements) return true;
    if (m.SubdivideMeshSqrt3(subdivideSelection | subdivideSwap | subdivideKeepCreases,
                             part | SegmentMark, seam, true) == 0)
      return true;
    ClearSegmentMark(m, part);
  }
}

// Marks the whole fan of every vertex where the band and the rest of the surface meet
// along more than two edges, until there is none: removing the band would leave there a
// border that touches itself, which the hole list leaves out and so no zip closes.
void WidenBandAtPinches(TMeshSurface& m)
{
  const auto marked = [&m](int32_t h) { return (m.groupingTris[size_t(h / 3)] & SegmentMark) != 0; };
  const int32_t halves = int32_t(m.edges.size());
  for (bool widened = true; widened;) {
    widened = false;
    std::vector<int32_t> meetings(m.vertices.size());
    for (int32_t h = 0; h < halves; ++h) {
      const int32_t g = m.edges[size_t(h)].e;
      if (g <= h || marked(h) == marked(g)) continue;
      ++meetings[size_t(m.edges[size_t(h)].v)];
      ++meetings[size_t(m.edges[size_t(g)].v)];
    }
    for (int32_t h = 0; h < halves; ++h) {
      if (marked(h) || meetings[size_t(m.edges[size_t(MeshPrev(h))].v)] <= 2) continue;
      m.groupingTris[size_t(h / 3)] |= SegmentMark;
      widened = true;
    }
  }
}

bool DeleteSegmentMarked(TMeshSurface& m)
{
  std::vector<bool> marked(m.groupingTris.size());
  for (size_t t = 0; t < marked.size(); ++t) marked[t] = (m.groupingTris[t] & SegmentMark) != 0;
  return m.DeleteTriangles(marked);
}

void TurnAppendedPart(TMeshSurface& m)
{
  m.FlipTriangles(-1, -1, PartB);
  m.FlipNormals(PartB);
}

// Whether the piece seeded by triangle seed goes: its samples vote, by rays, on whether
// they lie inside the other part; ties keep it.
bool PieceGoes(const TMeshSurface& m, int32_t seed, const T1DIntegerArray& samples,
               const TV3Array& rays, int32_t mode)
{
  const bool ofA = (m.groupingTris[size_t(seed)] & PartA) != 0;
  const int32_t other = ofA ? PartB : PartA;
  int32_t inside = 0, outside = 0;
  for (const int32_t v : samples) {
    if (v < 0) continue;
    const TMeshVertex& p = m.vertices[size_t(v)];
    (m.IsInside({p.x, p.y, p.z}, other, rays) ? inside : outside) += 1;
  }
  switch (mode) {
    case 0: return inside > outside;
    case 1: return ofA ? inside > outside : outside > inside;
    case 2: return outside > inside;
    default: return false;
  }
}

// The hole each hole's samples find nearest (within sqrt(3) seam), by votes; a hole that
// finds none is its own partner.
std::vector<int32_t> HolePartners(const TMeshSurface& m, double seam)
{
  const auto& holes = m.meshHoles;
  std::vector<int32_t> partner(holes.size());
  std::vector<int32_t> votes(holes.size());
  for (size_t h = 0; h < holes.size(); ++h) {
    std::fill(votes.begin(), votes.end(), 0);
    const auto& loop = holes[h];
    const size_t count = std::min(loop.size(), size_t(MaxHoleSamples));
    for (size_t s = 0; s < count; ++s) {
      const int32_t vi = loop.size() <= size_t(MaxHoleSamples)
                             ? loop[s]
                             : loop[size_t(MeshRandom(int32_t(loop.size())))];
      const TMeshVertex& v = m.vertices[size_t(vi)];
      size_t best = h;
      double bestD = 3 * seam * seam;
      for (size_t g = 0; g < holes.size(); ++g) {
        if (g == h) continue;
        for (const int32_t ui : holes[g]) {
          const TMeshVertex& u = m.vertices[size_t(ui)];
          const double dx = double(v.x) - u.x, dy = double(v.y) - u.y, dz = double(v.z) - u.z;
          const double d = dx * dx + dy * dy + dz * dz;
          if (d < bestD) {
            bestD = d;
            best = g;
          }
        }
      }
      ++votes[best];
    }
    size_t most = 0;
    for (size_t g = 1; g < holes.size(); ++g)
      if (votes[g] > votes[most]) most = g;
    partner[h] = votes[most] > 0 ? int32_t(most) : int32_t(h);
  }
  return partner;
}

// Zips, one pair at a time, holes that choose each other as partners.
bool ZipFacingHoles(TMeshSurface& m, double seam, TProgressGauge* gauge)
{
  for (int32_t zip = 0; zip < MaxZips; ++zip) {
    m.DetectHoles(0);
    const std::vector<int32_t> partner = HolePartners(m, seam);
    int32_t h = 0;
    const int32_t n = int32_t(partner.size());
    while (h < n && (partner[size_t(h)] == h || partner[size_t(partner[size_t(h)])] != h)) ++h;
    if (h == n) return true;
    m.ZipNarrowGap(h, partner[size_t(h)], IntersectSelectSeams);
    if (!SegmentStep(gauge)) return false;
  }
  return true;
}

void RefreshAfterSegments(TMeshSurface& m, bool all)
{
  if (all) return m.SurfaceHasChangedSoUpdateDependents({tcAll});
  m.CalculateBoundingCoords();
  m.ClipReset(0);
  m.ClearMeshHolesInfo();
  m.SetRenderUpdate(nruFull);
}

// The operation up to its end; false when stopped (the caller puts the mesh back).
bool CombineBySegments(TMeshSurface& m, const TMeshSurface& source, int32_t mode,
                       TProgressGauge* gauge, const TSegmentBooleanKind& kind)
{
  const double seam = LocalSeamWidth(m, IntersectSeamWidth);
  for (uint8_t& g : m.groupingTris) g = uint8_t((g & GroupBits) | PartA);
  const size_t firstB = m.edges.size() / 3;
  if (!SegmentStep(gauge)) return false;
  if (!m.UnionMesh(source)) throw std::bad_alloc();
  if (!SegmentStep(gauge)) return false;
  for (size_t t = firstB; t < m.groupingTris.size(); ++t)
    m.groupingTris[t] = uint8_t((m.groupingTris[t] & GroupBits) | PartB);
  if (!SegmentStep(gauge)) return false;
  if (!RefineAlongCrossing(m, PartA, PartB, seam, gauge)) return false;
  if (!RefineAlongCrossing(m, PartB, PartA, seam, gauge)) return false;
  CloseEnclosedBandGaps(m, SegmentMark);
  if (!SegmentStep(gauge)) return false;

  if (IntersectSelectOnly) {
    if (mode == 1 && kind.turnWhenSelecting) TurnAppendedPart(m);
    for (uint8_t& g : m.groupingTris)
      g = (g & SegmentMark) ? uint8_t(ActiveSelection) : uint8_t(g & GroupBits);
    RefreshAfterSegments(m, false);
    return true;
  }

  WidenBandAtPinches(m);
  if (!DeleteSegmentMarked(m)) throw std::bad_alloc();
  if (!SegmentStep(gauge)) return false;
  TV3Array rays;
  SphereDirections(kind.rays, rays);
  OrderDirectionsMaxSpread(rays);
  T1DIntegerArray samples, doomed;
  for (int32_t last = -1;;) {
    int32_t seed = last + 1;
    while (seed < m.TriangleCount() && (m.groupingTris[size_t(seed)] & SegmentMark)) ++seed;
    if (seed >= m.TriangleCount()) break;
    last = seed;
    m.SelectContinuousSegment(seed, SegmentMark, samples);
    if (PieceGoes(m, seed, samples, rays, mode)) doomed.push_back(seed);
    if (!SegmentStep(gauge)) return false;
  }
  if (!SegmentStep(gauge)) return false;
  for (uint8_t& g : m.groupingTris) g &= uint8_t(~SegmentMark);
  for (const int32_t seed : doomed) m.SelectContinuousSegment(seed, SegmentMark, samples);
  if (!DeleteSegmentMarked(m)) throw std::bad_alloc();
  if (!SegmentStep(gauge)) return false;
  if (mode == 1) TurnAppendedPart(m);
  if (!ZipFacingHoles(m, seam, gauge)) return false;
  for (uint8_t& g : m.groupingTris) g &= GroupBits;
  RefreshAfterSegments(m, kind.refreshAll);
  return true;
}

bool RunSegmentBoolean(TMeshSurface& m, const TMeshSurface& source, int32_t mode,
                       TProgressGauge* gauge, const TSegmentBooleanKind& kind)
{
  if (&source == &m) return true;
  try {
    TSavedGeometry backup(m);
    StartGauge(gauge, 100);
    try {
      if (CombineBySegments(m, source, mode, gauge, kind)) return true;
    } catch (const std::bad_alloc&) {}
    backup.PutBack(m);
  } catch (const std::bad_alloc&) {}
  return false;
}

}  // namespace

bool BooleanMeshUnion(TMeshSurface& mesh, const TMeshSurface& sourceMesh, int32_t mode,
                      TProgressGauge* aGauge)
{
  return RunSegmentBoolean(mesh, sourceMesh, mode, aGauge, {15, true, true});
}

bool SDFBooleanMesh(TMeshSurface& mesh, const TMeshSurface& sourceMesh, int32_t mode)
{
  return RunSegmentBoolean(mesh, sourceMesh, mode, nullptr, {25, false, false});
}

bool TMeshSurface::BooleanMeshUnion(const TMeshSurface& sourceMesh, int32_t mode,
                                    TProgressGauge* aGauge)
{
  return ::BooleanMeshUnion(*this, sourceMesh, mode, aGauge);
}

bool TMeshSurface::SDFBooleanMesh(const TMeshSurface& sourceMesh, int32_t mode)
{
  return ::SDFBooleanMesh(*this, sourceMesh, mode);
}
