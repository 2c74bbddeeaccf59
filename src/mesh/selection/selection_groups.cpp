// The plain operations on the selection groups of the triangles and the selection bits
// of the vertices.

#include "mesh/selection/selection_groups.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "mesh/model/mesh_settings.h"
#include "mesh/query/mesh_frames.h"

using namespace mesh_query;

namespace {

// Callers convert once, ahead of their loops. A plain cast would wrap 256 to 0, which reads as no
// group; here it throws instead.
uint8_t GroupByte(int32_t value)
{
  if (value < 0 || value > 255)
    throw std::out_of_range("selection group " + std::to_string(value) + " does not fit a group byte");
  return static_cast<uint8_t>(value);
}

// Bits outside s are ignored: byte 163 (128 + 32 + 3) passes for s = 32 and s = 160 but not for
// 64. With s = 0 any byte passes.
bool HasAllBits(uint8_t byte, int32_t s)
{
  return (byte & s) == s;
}

}  // namespace

// Swaps only the bytes 0 and ActiveSelection. With group 1 active, 0 becomes 1 and 1 becomes 0,
// while 3 (another group) and 33 (group 1 with a mark) stay as they are.
void InvertSelection(TMeshSurface& mesh)
{
  const uint8_t active = GroupByte(ActiveSelection);
  for (uint8_t& g : mesh.groupingTris) {
    // The two tests must exclude each other; as separate ifs, the second would turn a freshly
    // selected triangle straight back to 0.
    if (g == 0)
      g = active;
    else if (g == active)
      g = 0;
  }
  mesh.SetRenderUpdate(nruSelection);
}

void ChangeSelection(TMeshSurface& mesh, int32_t oldSel, int32_t newSel)
{
  const uint8_t value = GroupByte(newSel);
  for (uint8_t& g : mesh.groupingTris)
    if (g == oldSel) g = value;
  mesh.SetRenderUpdate(nruSelection);
}

// Swaps bits and leaves the rest of the byte alone: 163 with oldSel 32 and newSel 64 gives 131,
// then 195, still group 3. An oldSel of 0 matches every byte, so newSel is simply added; a newSel
// of 0 only strips oldSel.
void ChangeSelectionExt(TMeshSurface& mesh, uint8_t oldSel, uint8_t newSel)
{
  for (uint8_t& g : mesh.groupingTris)
    if (HasAllBits(g, oldSel)) g = static_cast<uint8_t>((g & ~oldSel) | newSel);
  mesh.SetRenderUpdate(nruSelection);
}

// A triangle of the active group that also carries an extended mark has a different byte and keeps
// it.
void ClearSelection(TMeshSurface& mesh)
{
  for (uint8_t& g : mesh.groupingTris)
    if (g == ActiveSelection) g = 0;
  mesh.SetRenderUpdate(nruSelection);
}

void ClearAllSelections(TMeshSurface& mesh)
{
  std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), uint8_t(0));
  mesh.SetRenderUpdate(nruSelection);
}

void ClearExtSelections(TMeshSurface& mesh)
{
  // 31 is the mask of the five group bits, so 163 becomes 3 and a byte holding only marks becomes
  // 0.
  for (uint8_t& g : mesh.groupingTris) g &= 31;
  mesh.SetRenderUpdate(nruSelection);
}

// Below 32, s only chooses the mode: the search is for a byte of 0, whatever s is. From 32 on it
// finds the first triangle lacking at least one bit of s. Returns -1 when no triangle qualifies,
// also on an empty mesh.
int32_t FirstNonSelectedTri(const TMeshSurface& mesh, int32_t s)
{
  for (size_t t = 0; t < mesh.groupingTris.size(); ++t)
    if (s < 32 ? mesh.groupingTris[t] == 0 : !HasAllBits(mesh.groupingTris[t], s))
      return static_cast<int32_t>(t);
  return -1;
}

int32_t SelectionTriCount(const TMeshSurface& mesh, int32_t s)
{
  int32_t n = 0;
  // Each comparison adds 0 or 1. Below 32 the count is of bytes equal to ActiveSelection, not to
  // s.
  for (uint8_t g : mesh.groupingTris) n += s < 32 ? g == ActiveSelection : HasAllBits(g, s);
  return n;
}

// Bytes above MaxSelections, such as those with a high mark, are not counted, so the sum can be
// less than the number of triangles.
T1DIntegerArray SelectionsCount(const TMeshSurface& mesh)
{
  T1DIntegerArray counts(MaxSelections + 1, 0);
  for (uint8_t g : mesh.groupingTris)
    if (g <= MaxSelections) ++counts[g];
  return counts;
}

void SelectionsCountArea(const TMeshSurface& mesh, T1DIntegerArray& counts, T1DDoubleVector& areas)
{
  counts.assign(MaxSelections, 0);
  areas.assign(MaxSelections, 0.0);
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    const int32_t b = mesh.groupingTris[t];
    // Group 0 would index element -1 and a byte above MaxSelections would run past the end of both
    // arrays.
    if (b < 1 || b > MaxSelections) continue;
    // The corners go through theMatrix before measuring, so its scaling enters the area.
    const vector3 p0 = ProjectS(PosD(mesh, 3 * t), mesh.theMatrix),
                  p1 = ProjectS(PosD(mesh, 3 * t + 1), mesh.theMatrix),
                  p2 = ProjectS(PosD(mesh, 3 * t + 2), mesh.theMatrix);
    const vector3 u{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]}, v{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const vector3 c{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // Half the length of the cross product is the triangle's area: perpendicular sides of 3 and 4
    // give 12, hence 6, which the final division stores as 0.06.
    areas[b - 1] += 0.5 * std::sqrt(double(c[0]) * c[0] + double(c[1]) * c[1] + double(c[2]) * c[2]);
    ++counts[b - 1];
  }
  for (double& a : areas) a /= 100;
}

// Adds to the selection without clearing it first, and overwrites the group and marks of the
// triangles it takes.
void SelectNonVisible(TMeshSurface& mesh, int32_t visibility)
{
  // Turns a percentage into the 0..255 scale that ao is compared on: 50 gives 127.5, rounded to
  // 128, and 200 is held at 255.
  const double t = std::clamp(std::nearbyint(visibility / 100.0 * 255), 0.0, 255.0);
  const uint8_t active = GroupByte(ActiveSelection);
  for (int32_t k = 0; k < mesh.TriangleCount(); ++k) {
    bool hidden = true;
    // One corner above the threshold is enough to keep the triangle out.
    for (int c = 0; c < 3; ++c) hidden &= mesh.vertices[mesh.edges[3 * k + c].v].ao <= t;
    if (hidden) mesh.groupingTris[k] = active;
  }
  mesh.SetRenderUpdate(nruSelection);
}

void DeleteSelection(TMeshSurface& mesh)
{
  std::vector<bool> drop(mesh.groupingTris.size());
  // The flags are complete before DeleteTriangles runs, so no group byte is read while triangles
  // are being removed.
  for (size_t t = 0; t < drop.size(); ++t) drop[t] = mesh.groupingTris[t] == ActiveSelection;
  mesh.DeleteTriangles(drop);
  mesh.SetRenderUpdate(nruFull);
}

// Everything but the exact active byte goes, including other groups and active triangles carrying
// marks. With nothing selected, every triangle is flagged.
void DeleteInvertedSelection(TMeshSurface& mesh)
{
  std::vector<bool> drop(mesh.groupingTris.size());
  for (size_t t = 0; t < drop.size(); ++t) drop[t] = mesh.groupingTris[t] != ActiveSelection;
  mesh.DeleteTriangles(drop);
  mesh.SetRenderUpdate(nruFull);
}

// A triangle stays only if it has all bits of s; its group does not matter for a pure mark. With s
// = 0 nothing is flagged.
void DeleteInvertedExtSelection(TMeshSurface& mesh, int32_t s)
{
  std::vector<bool> drop(mesh.groupingTris.size());
  for (size_t t = 0; t < drop.size(); ++t) drop[t] = !HasAllBits(mesh.groupingTris[t], s);
  mesh.DeleteTriangles(drop);
  mesh.SetRenderUpdate(nruFull);
}

int32_t SelectedVerticesCount(const TMeshSurface& mesh)
{
  int32_t n = 0;
  // Bit 0 of bitFlag is the vertex selection, so the masked value adds 0 or 1. The vertex
  // functions below touch this bit alone and keep the others.
  for (const TMeshVertex& v : mesh.vertices) n += v.bitFlag & 1;
  return n;
}

void ClearAllVertexSelections(TMeshSurface& mesh)
{
  for (TMeshVertex& v : mesh.vertices) v.bitFlag &= ~1;
}

void SetAllVertexSelections(TMeshSurface& mesh)
{
  for (TMeshVertex& v : mesh.vertices) v.bitFlag |= 1;
}

void InvertVertexSelections(TMeshSurface& mesh)
{
  for (TMeshVertex& v : mesh.vertices) v.bitFlag ^= 1;
}

bool IsVertexSelected(const TMeshSurface& mesh, int32_t i)
{
  if (i < 0 || i >= static_cast<int32_t>(mesh.vertices.size()))
    throw std::out_of_range("vertex " + std::to_string(i) + " is outside the mesh");
  return mesh.vertices[i].bitFlag & 1;
}

// Only sets bits, so vertices selected earlier stay selected; call ClearAllVertexSelections first
// to get just the corners of the active group.
void VertexSelectionsFromTris(TMeshSurface& mesh)
{
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t)
    if (mesh.groupingTris[t] == ActiveSelection)
      for (int c = 0; c < 3; ++c) mesh.vertices[mesh.edges[3 * t + c].v].bitFlag |= 1;
}

// One selected corner suffices. Running this after VertexSelectionsFromTris therefore grows the
// active group by the triangles that share a vertex with it.
void SelectTrisFromSelectedVertices(TMeshSurface& mesh)
{
  const uint8_t active = GroupByte(ActiveSelection);
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t)
    for (int c = 0; c < 3; ++c)
      if (mesh.vertices[mesh.edges[3 * t + c].v].bitFlag & 1) {
        // The whole byte is replaced, so an earlier group and its marks are lost.
        mesh.groupingTris[t] = active;
        break;
      }
  mesh.SetRenderUpdate(nruSelection);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::InvertSelection()
{
  ::InvertSelection(*this);
}

// Inside a member the bare name finds the member itself, so the leading :: is needed to reach the
// free function.
void TMeshSurface::ChangeSelection(int32_t oldSel, int32_t newSel)
{
  ::ChangeSelection(*this, oldSel, newSel);
}

void TMeshSurface::ChangeSelectionExt(uint8_t oldSel, uint8_t newSel)
{
  ::ChangeSelectionExt(*this, oldSel, newSel);
}

void TMeshSurface::ClearSelection()
{
  ::ClearSelection(*this);
}

void TMeshSurface::ClearAllSelections()
{
  ::ClearAllSelections(*this);
}

void TMeshSurface::ClearExtSelections()
{
  ::ClearExtSelections(*this);
}

int32_t TMeshSurface::FirstNonSelectedTri(int32_t s) const
{
  return ::FirstNonSelectedTri(*this, s);
}

int32_t TMeshSurface::SelectionTriCount(int32_t s) const
{
  return ::SelectionTriCount(*this, s);
}

T1DIntegerArray TMeshSurface::SelectionsCount() const
{
  return ::SelectionsCount(*this);
}

void TMeshSurface::SelectionsCountArea(T1DIntegerArray& counts, T1DDoubleVector& areas) const
{
  ::SelectionsCountArea(*this, counts, areas);
}

void TMeshSurface::SelectNonVisible(int32_t visibility)
{
  ::SelectNonVisible(*this, visibility);
}

void TMeshSurface::DeleteSelection()
{
  ::DeleteSelection(*this);
}

void TMeshSurface::DeleteInvertedSelection()
{
  ::DeleteInvertedSelection(*this);
}

void TMeshSurface::DeleteInvertedExtSelection(int32_t s)
{
  ::DeleteInvertedExtSelection(*this, s);
}

int32_t TMeshSurface::SelectedVerticesCount() const
{
  return ::SelectedVerticesCount(*this);
}

void TMeshSurface::ClearAllVertexSelections()
{
  ::ClearAllVertexSelections(*this);
}

void TMeshSurface::SetAllVertexSelections()
{
  ::SetAllVertexSelections(*this);
}

void TMeshSurface::InvertVertexSelections()
{
  ::InvertVertexSelections(*this);
}

bool TMeshSurface::IsVertexSelected(int32_t i) const
{
  return ::IsVertexSelected(*this, i);
}

void TMeshSurface::VertexSelectionsFromTris()
{
  ::VertexSelectionsFromTris(*this);
}

void TMeshSurface::SelectTrisFromSelectedVertices()
{
  ::SelectTrisFromSelectedVertices(*this);
}
