// The hole list: detection of the closed loops of open half-edges, their selection flags,
// edit mode, and the check that a listed loop still fits the mesh.

#include "mesh/holes/hole_list.h"

#include <algorithm>
#include <unordered_set>

#include "mesh/flattening/boundary_loops.h"
#include "mesh/model/mesh_surface.h"

// Rebuilds the mesh's hole list and answers questions about its entries by index. Detection gives
// meshHoles and meshHolesInfo one entry per loop in the same order, so one index serves both. Edit
// mode lives in a flag and the two slots of meshHolesDividingInfo, which ProcessHoleClick also
// uses for its pending pick. HoleFault only reads; the fills call it before writing, as a listed
// loop can go stale.
int32_t DetectHoles(TMeshSurface& mesh, float /*dThreshold*/)
{
  // The sizes below are appended, so old entries left here would shift them against meshHoles.
  mesh.ForgetHoleList();
  mesh.meshHoles = ClosedBoundaryLoops(mesh);
  for (const T1DIntegerArray& loop : mesh.meshHoles)
    mesh.meshHolesInfo.push_back({int32_t(loop.size()), true});
  return int32_t(mesh.meshHoles.size());
}

void ToggleSelectHole(TMeshSurface& mesh, int32_t idx)
{
  if (idx >= 0 && size_t(idx) < mesh.meshHolesInfo.size())
    mesh.meshHolesInfo[size_t(idx)].visible = !mesh.meshHolesInfo[size_t(idx)].visible;
}

bool IsHoleSelected(const TMeshSurface& mesh, int32_t idx)
{
  return idx >= 0 && size_t(idx) < mesh.meshHolesInfo.size() &&
         mesh.meshHolesInfo[size_t(idx)].visible;
}

void SetHolesEditMode(TMeshSurface& mesh, bool aFlag, int32_t idx)
{
  mesh.meshHolesEditMode = aFlag;
  mesh.meshHolesDividingInfo[0] = aFlag ? idx : -1;
  mesh.meshHolesDividingInfo[1] = -1;
}

// True for one index at a time, the one in the first slot; a second pick in ProcessHoleClick puts
// that slot back to -1.
bool ReadHolesEditMode(const TMeshSurface& mesh, int32_t idx)
{
  return mesh.meshHolesEditMode && mesh.meshHolesDividingInfo[0] == idx;
}

std::string HoleFault(const TMeshSurface& mesh, int32_t idx, THoleCheck check)
{
  if (idx < 0 || size_t(idx) >= mesh.meshHoles.size())
    return "The hole list does not hold this hole; detect the holes again.";
  const T1DIntegerArray& loop = mesh.meshHoles[size_t(idx)];
  std::unordered_set<int32_t> seen;
  for (int32_t v : loop) {
    if (v < 0 || size_t(v) >= mesh.vertices.size() || mesh.vertices[size_t(v)].e < 0)
      return "The hole list no longer fits the mesh; detect the holes again.";
    // Loop 4, 7, 9, 7 is refused at its second 7.
    if (!seen.insert(v).second)
      return "A hole passes through one vertex twice and cannot be closed this way.";
  }
  if (check == THoleCheck::Vertices) return {};
  // Either order matches, since the two parts of a divided loop run along the chord in opposite
  // directions: 1, 2, 3, 4, 5 divided at 2 and 5 gives 1, 2, 5 and 2, 3, 4, 5, which closes from 5
  // to 2.
  const auto chord = [&mesh](int32_t a, int32_t b) {
    return std::any_of(mesh.meshHoleChords.begin(), mesh.meshHoleChords.end(), [&](const auto& c) {
      return (c[0] == a && c[1] == b) || (c[0] == b && c[1] == a);
    });
  };
  for (size_t i = 0; i < loop.size(); ++i) {
    // The remainder adds the closing side, from the last vertex to the first.
    const int32_t a = loop[i], b = loop[(i + 1) % loop.size()];
    const int32_t h = mesh.GetConnectingEdge(a, b, false);
    if (h >= 0 && mesh.edges[size_t(h)].e < 0) continue;
    // A chord from DivideHole has no half-edge until one part is filled; after that the other part
    // must find an open one.
    if (check == THoleCheck::Fill && h < 0 && mesh.GetConnectingEdge(b, a, false) < 0 &&
        chord(a, b))
      continue;
    return "The hole list no longer fits the mesh; detect the holes again.";
  }
  return {};
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::DetectHoles(float dThreshold)
{
  return ::DetectHoles(*this, dThreshold);
}

void TMeshSurface::ToggleSelectHole(int32_t idx)
{
  ::ToggleSelectHole(*this, idx);
}

bool TMeshSurface::IsHoleSelected(int32_t idx) const
{
  return ::IsHoleSelected(*this, idx);
}

void TMeshSurface::SetHolesEditMode(bool aFlag, int32_t idx)
{
  ::SetHolesEditMode(*this, aFlag, idx);
}

bool TMeshSurface::ReadHolesEditMode(int32_t idx) const
{
  return ::ReadHolesEditMode(*this, idx);
}

std::string TMeshSurface::HoleFault(int32_t idx, THoleCheck check) const
{
  return ::HoleFault(*this, idx, check);
}
