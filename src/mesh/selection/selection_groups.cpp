// The plain operations on the selection groups of the triangles and the selection bits
// of the vertices.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "mesh/model/mesh_settings.h"
#include "mesh/query/mesh_frames.h"

using namespace mesh_query;

namespace {

uint8_t GroupByte(int32_t value)
{
  if (value < 0 || value > 255)
    throw std::out_of_range("selection group " + std::to_string(value) + " does not fit a group byte");
  return static_cast<uint8_t>(value);
}

bool HasAllBits(uint8_t byte, int32_t s)
{
  return (byte & s) == s;
}

}  // namespace

void TMeshSurface::InvertSelection()
{
  const uint8_t active = GroupByte(ActiveSelection);
  for (uint8_t& g : groupingTris) {
    if (g == 0)
      g = active;
    else if (g == active)
      g = 0;
  }
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::ChangeSelection(int32_t oldSel, int32_t newSel)
{
  const uint8_t value = GroupByte(newSel);
  for (uint8_t& g : groupingTris)
    if (g == oldSel) g = value;
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::ChangeSelectionExt(uint8_t oldSel, uint8_t newSel)
{
  for (uint8_t& g : groupingTris)
    if (HasAllBits(g, oldSel)) g = static_cast<uint8_t>((g & ~oldSel) | newSel);
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::ClearSelection()
{
  for (uint8_t& g : groupingTris)
    if (g == ActiveSelection) g = 0;
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::ClearAllSelections()
{
  std::fill(groupingTris.begin(), groupingTris.end(), uint8_t(0));
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::ClearExtSelections()
{
  for (uint8_t& g : groupingTris) g &= 31;
  SetRenderUpdate(nruSelection);
}

int32_t TMeshSurface::FirstNonSelectedTri(int32_t s) const
{
  for (size_t t = 0; t < groupingTris.size(); ++t)
    if (s < 32 ? groupingTris[t] == 0 : !HasAllBits(groupingTris[t], s)) return static_cast<int32_t>(t);
  return -1;
}

int32_t TMeshSurface::SelectionTriCount(int32_t s) const
{
  int32_t n = 0;
  for (uint8_t g : groupingTris) n += s < 32 ? g == ActiveSelection : HasAllBits(g, s);
  return n;
}

T1DIntegerArray TMeshSurface::SelectionsCount() const
{
  T1DIntegerArray counts(MaxSelections + 1, 0);
  for (uint8_t g : groupingTris)
    if (g <= MaxSelections) ++counts[g];
  return counts;
}

void TMeshSurface::SelectionsCountArea(T1DIntegerArray& counts, T1DDoubleVector& areas) const
{
  counts.assign(MaxSelections, 0);
  areas.assign(MaxSelections, 0.0);
  for (int32_t t = 0; t < TriangleCount(); ++t) {
    const int32_t b = groupingTris[t];
    if (b < 1 || b > MaxSelections) continue;
    const vector3 p0 = ProjectS(PosD(*this, 3 * t), theMatrix), p1 = ProjectS(PosD(*this, 3 * t + 1), theMatrix),
                  p2 = ProjectS(PosD(*this, 3 * t + 2), theMatrix);
    const vector3 u{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]}, v{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const vector3 c{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    areas[b - 1] += 0.5 * std::sqrt(double(c[0]) * c[0] + double(c[1]) * c[1] + double(c[2]) * c[2]);
    ++counts[b - 1];
  }
  for (double& a : areas) a /= 100;
}

void TMeshSurface::SelectNonVisible(int32_t visibility)
{
  const double t = std::clamp(std::nearbyint(visibility / 100.0 * 255), 0.0, 255.0);
  const uint8_t active = GroupByte(ActiveSelection);
  for (int32_t k = 0; k < TriangleCount(); ++k) {
    bool hidden = true;
    for (int c = 0; c < 3; ++c) hidden &= vertices[edges[3 * k + c].v].ao <= t;
    if (hidden) groupingTris[k] = active;
  }
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::DeleteSelection()
{
  std::vector<bool> drop(groupingTris.size());
  for (size_t t = 0; t < drop.size(); ++t) drop[t] = groupingTris[t] == ActiveSelection;
  DeleteTriangles(drop);
  SetRenderUpdate(nruFull);
}

void TMeshSurface::DeleteInvertedSelection()
{
  std::vector<bool> drop(groupingTris.size());
  for (size_t t = 0; t < drop.size(); ++t) drop[t] = groupingTris[t] != ActiveSelection;
  DeleteTriangles(drop);
  SetRenderUpdate(nruFull);
}

void TMeshSurface::DeleteInvertedExtSelection(int32_t s)
{
  std::vector<bool> drop(groupingTris.size());
  for (size_t t = 0; t < drop.size(); ++t) drop[t] = !HasAllBits(groupingTris[t], s);
  DeleteTriangles(drop);
  SetRenderUpdate(nruFull);
}

int32_t TMeshSurface::SelectedVerticesCount() const
{
  int32_t n = 0;
  for (const TMeshVertex& v : vertices) n += v.bitFlag & 1;
  return n;
}

void TMeshSurface::ClearAllVertexSelections()
{
  for (TMeshVertex& v : vertices) v.bitFlag &= ~1;
}

void TMeshSurface::SetAllVertexSelections()
{
  for (TMeshVertex& v : vertices) v.bitFlag |= 1;
}

void TMeshSurface::InvertVertexSelections()
{
  for (TMeshVertex& v : vertices) v.bitFlag ^= 1;
}

bool TMeshSurface::IsVertexSelected(int32_t i) const
{
  if (i < 0 || i >= static_cast<int32_t>(vertices.size()))
    throw std::out_of_range("vertex " + std::to_string(i) + " is outside the mesh");
  return vertices[i].bitFlag & 1;
}

void TMeshSurface::VertexSelectionsFromTris()
{
  for (int32_t t = 0; t < TriangleCount(); ++t)
    if (groupingTris[t] == ActiveSelection)
      for (int c = 0; c < 3; ++c) vertices[edges[3 * t + c].v].bitFlag |= 1;
}

void TMeshSurface::SelectTrisFromSelectedVertices()
{
  const uint8_t active = GroupByte(ActiveSelection);
  for (int32_t t = 0; t < TriangleCount(); ++t)
    for (int c = 0; c < 3; ++c)
      if (vertices[edges[3 * t + c].v].bitFlag & 1) {
        groupingTris[t] = active;
        break;
      }
  SetRenderUpdate(nruSelection);
}
