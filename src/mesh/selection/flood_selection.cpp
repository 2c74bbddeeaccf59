// Breadth-first floods across shared edges, the fold angle of an edge, and growing or
// shrinking a selection by rings of triangles.

#include "mesh/selection/flood_selection.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/query/mesh_frames.h"
#include "mesh/selection/flood_reach.h"

using namespace mesh_query;

namespace {

// Throws instead of letting the cast wrap, which would turn 256 into 0, the value of an unselected
// triangle.
uint8_t SelectionValueByte(int32_t value)
{
  if (value < 0 || value > 255)
    throw std::out_of_range("selection value " + std::to_string(value) + " does not fit a group byte");
  return static_cast<uint8_t>(value);
}

// A first-in first-out queue of triangles.
class TriQueue {
public:
  void Push(int32_t t) { items_.push_back(t); }
  bool Empty() const { return head_ == items_.size(); }
  // Moves the head on without erasing, so popping is cheap and the storage lives as long as the
  // queue. The caller must check Empty first.
  int32_t Pop() { return items_[head_++]; }

private:
  std::vector<int32_t> items_;
  size_t head_ = 0;
};

// The reach is complete before the first byte is written, so the changes made here cannot steer
// the flood. Without walls it also passes through other groups: their triangles use up count but
// keep their bytes, so fewer than count may change.
void Flood(TMeshSurface& m, int32_t aTri, double count, bool selectFlag, bool useArea, bool walls, bool flat)
{
  if (aTri < 0 || count == 0) return;
  const uint8_t active = SelectionValueByte(ActiveSelection);
  // With walls, a start inside another group does nothing at all.
  if (walls && m.groupingTris[aTri] != 0 && m.groupingTris[aTri] != active) return;
  const std::vector<bool> reached = FloodReach(m, aTri, count, useArea, walls, flat);
  for (size_t t = 0; t < reached.size(); ++t) {
    if (!reached[t]) continue;
    uint8_t& g = m.groupingTris[t];
    if (selectFlag && g == 0) g = active;
    else if (!selectFlag && g == active) g = 0;
  }
  m.SetRenderUpdate(nruSelection);
}

}  // namespace

std::vector<bool> FloodReach(const TMeshSurface& m, int32_t aTri, double count, bool useArea, bool walls, bool flat)
{
  const int32_t active = ActiveSelection;
  auto open = [&](int32_t t) { return m.groupingTris[t] == 0 || m.groupingTris[t] == active; };
  std::vector<bool> reached(m.groupingTris.size(), false);
  // The start is reached whatever its own area or count, so aTri must be a valid triangle index.
  reached[aTri] = true;
  if (count <= 1) return reached;
  const double flatLimit = MeshFlatBrushThreshold * M_PI / 180;
  double n = 1, area = m.GetTriArea(3 * aTri);
  TriQueue queue;
  queue.Push(aTri);
  while (!queue.Empty()) {
    const int32_t t = queue.Pop();
    for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
      const int32_t twin = m.edges[h].e;
      if (twin < 0) continue;
      const int32_t u = twin / 3;
      // The absolute value makes convex and concave folds stop the flood alike. Open edges were
      // skipped above, so the FLT_MAX they would give does not get here.
      if (flat && std::fabs(m.CalcAngleCriterion(twin, true)) > flatLimit) continue;
      if (reached[u] || (walls && !open(u))) continue;
      if (useArea) {
        const double a = area + m.GetTriArea(3 * u);
        // The first triangle that would exceed the budget ends the whole flood, even if a smaller
        // one in the queue would still fit: with count 10 and an area of 8, a triangle of 3 stops
        // it.
        if (a > count) return reached;
        area = a;
      } else {
        if (n + 1 > count) return reached;
        n += 1;
      }
      // Marked when queued, not when popped, so a triangle reachable over several edges is queued
      // and counted once.
      reached[u] = true;
      queue.Push(u);
    }
  }
  return reached;
}

void SelectAdjacentTriangles(TMeshSurface& mesh, int32_t aTri, double count, bool selectFlag,
                             bool useArea, bool walls)
{
  Flood(mesh, aTri, count, selectFlag, useArea, walls, false);
}

void SelectAdjacentTrianglesFlat(TMeshSurface& mesh, int32_t aTri, double count, bool selectFlag,
                                 bool useArea, bool walls)
{
  Flood(mesh, aTri, count, selectFlag, useArea, walls, true);
}

void SelectAdjacentTrianglesExtendedSel(TMeshSurface& mesh, int32_t aTri, int32_t count,
                                        int32_t sel)
{
  if (aTri < 0 || count == 0) return;
  // Marks are added by OR, so the group in the low bits survives: byte 3 with sel 96 becomes 99.
  // The start counts as the first triangle even if it had the marks already.
  mesh.groupingTris[aTri] = SelectionValueByte(mesh.groupingTris[aTri] | sel);
  int32_t n = 1;
  if (count > 1) {
    TriQueue queue;
    queue.Push(aTri);
    while (!queue.Empty()) {
      const int32_t t = queue.Pop();
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
        const int32_t twin = mesh.edges[h].e;
        if (twin < 0) continue;
        const int32_t u = twin / 3;
        // The group byte itself is the visited mark. Triangles that had all bits of sel beforehand
        // are neither counted nor passed through; one with just some of them, such as 32 for sel
        // 96, is completed and counted.
        if ((mesh.groupingTris[u] & sel) == sel) continue;
        mesh.groupingTris[u] = SelectionValueByte(mesh.groupingTris[u] | sel);
        if (++n >= count) {
          mesh.SetRenderUpdate(nruSelection);
          return;
        }
        queue.Push(u);
      }
    }
  }
  mesh.SetRenderUpdate(nruSelection);
}

double CalcAngleCriterion(const TMeshSurface& mesh, int32_t edgeIdx, bool pureAngle)
{
  const int32_t twin = mesh.edges[edgeIdx].e;
  if (twin < 0) return FLT_MAX;
  // A and B are the ends of the shared edge, C and D the third corners of the two triangles.
  const vectord3 A = PosD(mesh, edgeIdx), B = PosD(mesh, twin), C = PosD(mesh, MeshNext(edgeIdx)),
                 D = PosD(mesh, MeshNext(twin));
  const vectord3 ab = VectorSub3D(B, A);
  const vectord3 N1 = VectorCross3D(VectorSub3D(C, A), ab), N2 = VectorCross3D(ab, VectorSub3D(D, A));
  // Both arguments of atan2 carry the same factor, the product of the lengths of N1 and N2, so the
  // normals need no normalizing and the angle keeps its sign over the full range.
  const double val = -std::atan2(VectorLength3D(ab) * VectorDot3D(N1, VectorSub3D(D, A)), VectorDot3D(N1, N2));
  if (pureAngle) return val;
  // The cost rises from 0 at a flat edge; a concave right angle, val about -1.571, costs about
  // 7.8.
  return val >= 0 ? 0 : std::pow(4.0, std::fabs(val)) - 1;
}

void ExpandSelection(TMeshSurface& mesh, bool expandFlag, int32_t sel, bool overwriteFlag,
                     int32_t Repeats)
{
  if (sel < 0) sel = ActiveSelection;
  const uint8_t value = SelectionValueByte(sel);
  // A group byte has two parts, the low five bits (31) and the upper three (224). Only the part
  // sel belongs to is compared and changed; keep preserves the other. A sel above 31 must
  // therefore have its low five bits clear, or no triangle matches it.
  const int mask = sel > 31 ? 224 : 31, keep = 255 - mask;
  std::vector<bool> marked(mesh.groupingTris.size(), false);
  T1DIntegerArray ring;
  for (int32_t r = 0; r < Repeats; ++r) {
    for (int32_t j = 0; j < mesh.TriangleCount(); ++j) {
      const bool inSel = (mesh.groupingTris[j] & mask) == sel;
      // Growing scans the triangles inside the selection and marks their neighbours; shrinking
      // scans those outside and marks the selected neighbours. An open border of the mesh has no
      // triangle outside it, so shrinking does not eat in from there.
      if (expandFlag != inSel) continue;
      mesh.GetTriRingNeighbourhood(j, ring);
      if (expandFlag) {
        for (int32_t k : ring)
          if (overwriteFlag || (mesh.groupingTris[k] & mask) == 0) marked[k] = true;
      } else {
        for (int32_t k : ring)
          if ((mesh.groupingTris[k] & mask) == sel) marked[k] = true;
      }
    }
    // Written only after the full scan, or triangles just changed would spread the change further
    // within the same ring. Marks left from earlier passes do no harm, as writing them again gives
    // the same byte. For sel 3, growing turns 96 into 99 and shrinking turns 99 back into 96.
    for (size_t k = 0; k < marked.size(); ++k) {
      if (!marked[k]) continue;
      mesh.groupingTris[k] = expandFlag ? uint8_t(value | (mesh.groupingTris[k] & keep))
                                        : uint8_t(mesh.groupingTris[k] & keep);
    }
  }
  mesh.SetRenderUpdate(nruSelection);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::SelectAdjacentTriangles(int32_t aTri, double count, bool selectFlag,
                                           bool useArea, bool walls)
{
  ::SelectAdjacentTriangles(*this, aTri, count, selectFlag, useArea, walls);
}

void TMeshSurface::SelectAdjacentTrianglesFlat(int32_t aTri, double count, bool selectFlag,
                                               bool useArea, bool walls)
{
  ::SelectAdjacentTrianglesFlat(*this, aTri, count, selectFlag, useArea, walls);
}

void TMeshSurface::SelectAdjacentTrianglesExtendedSel(int32_t aTri, int32_t count, int32_t sel)
{
  ::SelectAdjacentTrianglesExtendedSel(*this, aTri, count, sel);
}

// FloodReach calls this member for its fold limit and the region growing for its edge costs, so a
// change to the angle or its sign affects both.
double TMeshSurface::CalcAngleCriterion(int32_t edgeIdx, bool pureAngle) const
{
  return ::CalcAngleCriterion(*this, edgeIdx, pureAngle);
}

void TMeshSurface::ExpandSelection(bool expandFlag, int32_t sel, bool overwriteFlag,
                                   int32_t Repeats)
{
  ::ExpandSelection(*this, expandFlag, sel, overwriteFlag, Repeats);
}
