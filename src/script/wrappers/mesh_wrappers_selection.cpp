// The mesh members over selections, isolines and holes: triangle groups and vertex bits,
// statistics of the attributes, isolines added by hand, and holes listed, filled, divided and bridged.

#include "document/patient/rad_dirty.h"
#include "mesh/holes/hole_editing.h"
#include "script/wrappers/mesh_wrapper_members.h"
#include "script/wrappers/script_program.h"

namespace mesh_members {

namespace {

// "selectadjacenttriangles": tri, count, select, countIsArea; the area in square
// millimetres (stored: hundredths).
TQXmObjectPtr SelectAdjacent(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() != 4 || !AllOf<TQXmNumber>(params, 0, 2) || !AllOf<TQXmBool>(params, 2, 2)) return nullptr;
  const int32_t tri = RoundIndex(params[0]->num);
  if (tri < 0 || size_t(tri) >= mesh.edges.size() / 3) return nullptr;
  const bool area = params[3]->boolean;
  mesh.SelectAdjacentTriangles(tri, params[1]->num * (area ? 100 : 1), params[2]->boolean, area, true);
  return Bool(true);
}

// "attributestatistics": selectedOnly, absoluteValue, applyTransform; then the mean,
// minimum, maximum and deviation written into the four outputs; the count of vertices.
TQXmObjectPtr AttributeStatistics(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() != 7 || !AllOf<TQXmBool>(params, 0, 3)) return nullptr;
  for (size_t k = 3; k < 7; ++k)
    if (!OutputOf<TQXmNumber>(params, k)) return nullptr;
  double ave = 0, minV = 0, maxV = 0, stdev = 0;
  const int32_t count =
      mesh.AttributeStatistics(params[0]->boolean, params[1]->boolean, params[2]->boolean, ave, minV, maxV, stdev);
  params[3]->SetAsNumber(ave);
  params[4]->SetAsNumber(minV);
  params[5]->SetAsNumber(maxV);
  params[6]->SetAsNumber(stdev);
  return Number(count);
}

// After the holes or triangles changed: the mesh marked changed when triangles were added,
// its page filled again and the display redrawn.
TQXmObjectPtr HolesChanged(TMeshSurface& mesh, size_t edgesBefore, bool result)
{
  if (mesh.edges.size() != edgesBefore) mesh.SetDirty(true, d_MeshHoleFilled, "");
  mesh.SetRenderUpdate(nruFull);
  ScriptProgram().UpdateRadAuxPages();
  ScriptProgram().Refresh();
  return Bool(result);
}

// "fillhole": the hole at index of the list (detected first when there is none), its new
// triangles into the active group when asked; the list is detected again.
TQXmObjectPtr FillHole(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() != 2 || !ArgumentOf<TQXmNumber>(params, 0) || !ArgumentOf<TQXmBool>(params, 1)) return nullptr;
  const int32_t hole = RoundIndex(params[0]->num);
  if (mesh.meshHoles.empty()) mesh.DetectHoles(0);
  const size_t edgesBefore = mesh.edges.size();
  mesh.CloseHolesMinimumArea(hole, params[1]->boolean);
  mesh.ClearMeshHolesInfo();
  mesh.DetectHoles(0);
  return HolesChanged(mesh, edgesBefore, true);
}

// "bridgehole": two vertices of one hole divide it, of two holes bridge them (see
// CreateNewHole); the holes are detected first.
TQXmObjectPtr BridgeHole(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() != 2 || !AllOf<TQXmNumber>(params, 0, 2)) return nullptr;
  mesh.DetectHoles(0);
  const size_t edgesBefore = mesh.edges.size();
  const bool done = CreateNewHole(mesh, RoundIndex(params[0]->num), RoundIndex(params[1]->num));
  return HolesChanged(mesh, edgesBefore, done);
}

}  // namespace

TQXmObjectPtr SelectionMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params)
{
  const auto redrawn = [&mesh] {
    mesh.SetRenderUpdate(nruFull);
    ScriptProgram().Refresh();
    return MakeNil();
  };
  if (name == "deselectall") {
    mesh.ClearAllSelections();
    return redrawn();
  }
  if (name == "selectinvert") {
    mesh.InvertSelection();
    return redrawn();
  }
  if (name == "selectregiongrow") {
    mesh.RegionGrow();
    return redrawn();
  }
  if (name == "selectdelete") {
    ScriptProgram().MeshSelectionDelete(&mesh);
    return MakeNil();
  }
  if (name == "clearvertexselection") {
    mesh.ClearAllVertexSelections();
    return MakeNil();
  }
  if (name == "selectadjacenttriangles") return SelectAdjacent(mesh, params);
  if (name == "attributestatistics") return AttributeStatistics(mesh, params);
  if (name == "copyborderangles") {
    ScriptProgram().CopyToClipboard(mesh.SelectionBorders(1, 0));
    return Bool(true);
  }
  if (name == "principaldirectionselectedvertices") {
    vectord3 direction{};
    if (!params.empty() || !mesh.BestFitLineSelectedVertices(direction)) return nullptr;
    return Vector(direction);
  }
  if (name == "addisoline") {
    if (params.size() != 2) return nullptr;
    mesh.AddIsoline(ToStored(params[0]->GetVector()), ToStored(params[1]->GetVector()));
    return MakeNil();
  }
  if (name == "deleteisolines") {
    mesh.isoLinePoints.clear();
    mesh.isoLineSegments.clear();
    return redrawn();
  }
  if (name == "fillhole") return FillHole(mesh, params);
  if (name == "bridgehole") return BridgeHole(mesh, params);
  return nullptr;
}

}  // namespace mesh_members
