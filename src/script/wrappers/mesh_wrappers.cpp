// The members of meshes: measures, the mesh page's commands, remeshing, box selections, closest points, extremes and
// rays, curvature, walks along plane sections, steps and walks along crests and the
// alignment by spin images; the other families in mesh_wrappers_*.cpp. Positions and
// lengths cross in millimetres; the mesh stores tenths. Output arguments are written after
// the mesh operation returns, so a script passes variables there and reads them after the
// call.

#include <stdexcept>

#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "mesh/cutting/farthest_point.h"
#include "script/script_error.h"
#include "script/wrappers/mesh_wrapper_members.h"
#include "script/wrappers/script_program.h"

namespace {

using namespace mesh_members;

// The oriented box of the box selections: three axes, a corner and three sides, the
// corner and sides in stored units.
struct TScriptBox {
  vectord3 xdir, ydir, zdir, origin;
  double dx, dy, dz;
};

// The box from the arguments starting at `first`: four vector-valued objects then three
// numbers.
bool ReadBox(const TQXmParams& params, size_t first, TScriptBox& box)
{
  if (!AllOf<TQXmNumber>(params, first + 4, 3)) return false;
  box.xdir = params[first]->GetVector();
  box.ydir = params[first + 1]->GetVector();
  box.zdir = params[first + 2]->GetVector();
  box.origin = ToStored(params[first + 3]->GetVector());
  box.dx = params[first + 4]->num * kScriptUnitsPerMM;
  box.dy = params[first + 5]->num * kScriptUnitsPerMM;
  box.dz = params[first + 6]->num * kScriptUnitsPerMM;
  return true;
}

// The optional Boolean at k: its value, the default when absent; false when present but
// not a Boolean.
bool OptionalFlag(const TQXmParams& params, size_t k, bool absent, bool& flag)
{
  if (params.size() <= k) {
    flag = absent;
    return true;
  }
  const auto* given = ArgumentOf<TQXmBool>(params, k);
  if (!given) return false;
  flag = given->boolean;
  return true;
}

TQXmObjectPtr Remesh(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() != 5) return nullptr;
  TScriptRemesh options;
  auto given = [&](size_t k) { return !IsNilArgument(*params[k]); };
  if (given(0)) options.selectedOnly = params[0]->boolean;
  if (given(1)) options.keepBorders = params[1]->boolean;
  if (given(2)) options.iterations = RoundIndex(params[2]->num);
  if (given(3)) options.edgeLength = static_cast<float>(params[3]->num);
  if (given(4)) options.absolute = params[4]->boolean;
  ScriptProgram().RemeshMesh(&mesh, options);
  return Bool(true);
}

// "selectinbox", "selectverticesinbox", "trimselectinbox"; null for another name.
TQXmObjectPtr BoxMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params)
{
  TScriptBox box;
  if (name == "selectinbox") {
    if (params.size() != 8 || !ArgumentOf<TQXmNumber>(params, 0) || !ReadBox(params, 1, box)) return nullptr;
    const int32_t count = mesh.SelectInBox(RoundIndex(params[0]->num), box.xdir, box.ydir, box.zdir, box.origin,
                                           box.dx, box.dy, box.dz);
    ScriptProgram().Refresh();
    return Number(count);
  }
  if (name == "selectverticesinbox") {
    if (params.size() != 7 || !ReadBox(params, 0, box)) return nullptr;
    const int32_t count = mesh.SelectVerticesInBox(box.xdir, box.ydir, box.zdir, box.origin, box.dx, box.dy,
                                                   box.dz, vectord3{0, 0, 0});
    ScriptProgram().Refresh();
    return Number(count);
  }
  if (name == "trimselectinbox") {
    if (params.size() != 7 || !ReadBox(params, 0, box) || !OutputOf<TQXmVector>(params, 3)) return nullptr;
    for (size_t k = 4; k < 7; ++k)
      if (!OutputOf<TQXmNumber>(params, k)) return nullptr;
    const int32_t count =
        mesh.TrimSelectInBox(box.xdir, box.ydir, box.zdir, box.origin, box.dx, box.dy, box.dz);
    params[3]->SetAsVector(ToMillimetres(box.origin));
    params[4]->SetAsNumber(box.dx / kScriptUnitsPerMM);
    params[5]->SetAsNumber(box.dy / kScriptUnitsPerMM);
    params[6]->SetAsNumber(box.dz / kScriptUnitsPerMM);
    return Number(count);
  }
  return nullptr;
}

// "walkonmesh", "walkonmeshpathend", "steponcrest"; null for another name.
TQXmObjectPtr WalkMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params)
{
  if (name == "walkonmesh") {
    bool saveToFile = false;
    if (params.size() < 5 || !AllOf<TQXmVector>(params, 0, 3) || !ArgumentOf<TQXmNumber>(params, 3) ||
        !ArgumentOf<TQXmBool>(params, 4) || !OptionalFlag(params, 5, false, saveToFile))
      return nullptr;
    TVd3Array path;
    try {
      path = mesh.WalkOnMesh(ToStored(params[0]->vect), params[1]->vect, params[2]->vect,
                             params[3]->num * kScriptUnitsPerMM, params[4]->boolean, saveToFile);
    } catch (const std::runtime_error& e) {
      throw EScriptError(e.what());
    }
    // Lengths come back in millimetres; a flattened point's third coordinate is tanh of
    // the outline's curvature, no length, and stays as the mesh gives it.
    const bool flattened = params[4]->boolean;
    auto array = std::make_unique<TQXmObjectArray>();
    array->arrayType = qxmaTVd3Array;
    array->aTVd3Array.reserve(path.size());
    for (const vectord3& p : path) {
      const vectord3 mm = ToMillimetres(p);
      array->aTVd3Array.push_back(flattened ? vectord3{mm[0], mm[1], p[2]} : mm);
    }
    ScriptProgram().Refresh();
    return array;
  }
  if (name == "walkonmeshpathend") {
    bool worldCoords = true;
    if (params.size() < 4 || !AllOf<TQXmVector>(params, 0, 3) || !ArgumentOf<TQXmNumber>(params, 3) ||
        !OptionalFlag(params, 4, true, worldCoords))
      return nullptr;
    vectord3 end{0, 0, 0};
    if (!mesh.WalkOnMeshPathEnd(ToStored(params[0]->vect), params[1]->vect, params[2]->vect,
                                params[3]->num * kScriptUnitsPerMM, worldCoords, end))
      return nullptr;
    return Vector(ToMillimetres(end));
  }
  if (name == "steponcrest") {
    if (params.size() != 9 || !AllOf<TQXmVector>(params, 0, 2) || !AllOf<TQXmNumber>(params, 2, 2) ||
        !OutputOf<TQXmVector>(params, 4) || !OutputOf<TQXmVector>(params, 5) || !OutputOf<TQXmVector>(params, 6) ||
        !OutputOf<TQXmNumber>(params, 7) || !OutputOf<TQXmNumber>(params, 8))
      return nullptr;
    vectord3 newPos{}, pDir1{}, pDir2{};
    double curvMin = 0, curvMax = 0;
    if (!mesh.StepAlongCrest(ToStored(params[0]->vect), params[1]->vect, params[2]->num * kScriptUnitsPerMM,
                             params[3]->num * kScriptUnitsPerMM, newPos, pDir1, pDir2, curvMin, curvMax))
      return nullptr;
    params[4]->SetAsVector(ToMillimetres(newPos));
    params[5]->SetAsVector(pDir1);
    params[6]->SetAsVector(pDir2);
    params[7]->SetAsNumber(curvMin);
    params[8]->SetAsNumber(curvMax);
    ScriptProgram().Refresh();
    return Bool(true);
  }
  return nullptr;
}

// The point of the closest-point members: x, y, z in millimetres and an optional flag.
bool ReadQueryPoint(const TQXmParams& params, vectord3& point, bool& selectedOnly)
{
  if ((params.size() != 3 && params.size() != 4) || !AllOf<TQXmNumber>(params, 0, 3) ||
      !OptionalFlag(params, 3, false, selectedOnly))
    return false;
  point = ToStored({params[0]->num, params[1]->num, params[2]->num});
  return true;
}

// "closesttopoint", "triangleclosesttopoint", "vertexclosesttopoint", "extremevertex",
// "extremevertexidx", "farthestfrompoint", "rayintersection"; null for another name. World
// coordinates, but for "farthestfrompoint", which works in the mesh's own frame.
TQXmObjectPtr QueryMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params)
{
  vectord3 point{};
  bool selectedOnly = false;
  if (name == "closesttopoint" || name == "triangleclosesttopoint") {
    if (!ReadQueryPoint(params, point, selectedOnly)) return nullptr;
    vectord3 found = point;
    const int32_t tri = mesh.ClosestToPt(point[0], point[1], point[2], found, selectedOnly, false, true);
    if (name == "triangleclosesttopoint") return Number(tri);
    return Vector(ToMillimetres(found));
  }
  if (name == "vertexclosesttopoint") {
    if (!ReadQueryPoint(params, point, selectedOnly)) return nullptr;
    int32_t vertex = mesh.VertexIdxClosestToPt(point[0], point[1], point[2], selectedOnly, true);
    if (vertex < 0 && selectedOnly) vertex = mesh.VertexIdxClosestToPt(point[0], point[1], point[2], false, true);
    return Number(vertex);
  }
  if (name == "extremevertex" || name == "extremevertexidx") {
    if (params.empty() || params.size() > 2 || !ArgumentOf<TQXmVector>(params, 0)) return nullptr;
    if (params.size() == 2 && !ArgumentOf<TQXmNumber>(params, 1)) return nullptr;
    const int32_t group = params.size() == 2 ? RoundIndex(params[1]->num) : 0;
    vectord3 found{};
    int32_t vertex = -1;
    if (!mesh.ExtremeAlongDir(params[0]->vect, group, found, vertex)) return nullptr;
    if (name == "extremevertexidx") return Number(vertex);
    return Vector(ToMillimetres(found));
  }
  if (name == "farthestfrompoint") {
    if (params.size() != 2 || !ArgumentOf<TQXmNumber>(params, 1)) return nullptr;
    const vectord3 origin = ToStored(params[0]->GetVector());
    vectord3 found = origin;
    if (!FarthestFromPoint(mesh, origin, RoundIndex(params[1]->num), found)) return nullptr;
    return Vector(ToMillimetres(found));
  }
  if (name == "rayintersection") {
    if (params.size() != 3 || !OutputOf<TQXmVector>(params, 2)) return nullptr;
    vectord3 hit{};
    if (mesh.TriRayIntersection(ToStored(params[0]->GetVector()), params[1]->GetVector(), hit, false) < 0)
      return Bool(false);
    params[2]->SetAsVector(ToMillimetres(hit));
    return Bool(true);
  }
  return nullptr;
}

// "computecurvature" (mode, transformFunc, transformParam) and "computecurvaturedir"
// (mode, direction, transformFunc, transformParam): the curvature into the attributes.
TQXmObjectPtr CurvatureMember(TMeshSurface& mesh, const TQXmParams& params, bool withDirection)
{
  const size_t first = withDirection ? 2 : 1;
  if (params.size() != first + 2 || !ArgumentOf<TQXmNumber>(params, 0) || !AllOf<TQXmNumber>(params, first, 2))
    return nullptr;
  const vectord3 direction = withDirection ? params[1]->GetVector() : vectord3{0, 0, 0};
  ScriptProgram().ComputeMeshCurvature(&mesh, RoundIndex(params[0]->num), direction, RoundIndex(params[first]->num),
                                       params[first + 1]->num);
  return std::make_unique<TQXmNil>();
}

// "aligntomeshbyviewpoints": a target mesh (nil: the reference object), then at least
// three vector-valued view directions.
TQXmObjectPtr AlignByViewpoints(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() < 4) return nullptr;
  TMeshSurface* const target = MeshOrNone(params, 0);
  TVd3Array directions;
  for (size_t k = 1; k < params.size(); ++k) directions.push_back(params[k]->GetVector());
  ScriptProgram().AlignMeshBySpinImages(&mesh, target, directions);
  return Bool(true);
}

// "attachcurveonmeshedge": the curve of a dataset redrawn from its first point along the
// crest, with the walk's points after it.
TQXmObjectPtr AttachCurveOnCrest(TMeshSurface& mesh, const TQXmParams& params)
{
  const auto* curve = ArgumentOf<TQXmElement>(params, 0);
  if (params.size() != 7 || !curve || !curve->Has(qxmoCurve) || !ArgumentOf<TQXmVector>(params, 1) ||
      !AllOf<TQXmNumber>(params, 2, 5))
    return nullptr;
  curve->CheckRecordsPresent();
  auto* snake = static_cast<TDigSnake*>(curve->Element());
  auto* dataset = curve->GetParent<TRadiograph>();
  if (!dataset) return nullptr;
  dataset->TransferTo();
  if (snake->activePoints.empty()) return nullptr;
  TXROwnedPoint& first = *snake->activePoints.front();
  TVd3Array walk;
  mesh.WalkUntilCurvature({first.GetX(), first.GetY(), first.GetZ()}, params[1]->vect,
                          params[2]->num * kScriptUnitsPerMM, params[3]->num * kScriptUnitsPerMM, params[4]->num,
                          params[5]->num, params[6]->num * kScriptUnitsPerMM, walk);
  snake->SetNumberOfPoints(1);
  for (size_t k = 1; k < walk.size(); ++k) snake->AddPoint(walk[k][0], walk[k][1], walk[k][2], -1);
  dataset->TransferFrom();
  return Bool(true);
}

// The mesh page's commands: "calculateboundingbox", "flipnormals" (of a selection group,
// 0 without argument), "repair", "calculatenormals", "smoothnormals", "optimizeedges"
// and "redraw"; null for another name.
TQXmObjectPtr CommandMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params)
{
  TScriptProgram& program = ScriptProgram();
  if (name == "calculateboundingbox") {
    mesh.CalculateBoundingCoords();
  } else if (name == "flipnormals") {
    if (params.size() > 1 || (params.size() == 1 && !ArgumentOf<TQXmNumber>(params, 0))) return nullptr;
    program.MeshCommand(&mesh, TScriptMeshCommand::FlipNormals, params.empty() ? 0 : RoundIndex(params[0]->num));
  } else if (name == "repair") {
    program.MeshCommand(&mesh, TScriptMeshCommand::Repair, 0);
  } else if (name == "calculatenormals") {
    program.MeshCommand(&mesh, TScriptMeshCommand::CalculateNormals, 0);
  } else if (name == "smoothnormals") {
    program.MeshCommand(&mesh, TScriptMeshCommand::SmoothNormals, 0);
  } else if (name == "optimizeedges") {
    program.MeshCommand(&mesh, TScriptMeshCommand::OptimizeEdges, 0);
  } else if (name == "redraw") {
    mesh.SetRenderUpdate(nruFull);
    program.Refresh();
  } else {
    return nullptr;
  }
  return Bool(true);
}

}  // namespace

TQXmObjectPtr TQXmMesh::OwnMember(const std::string& name, const TQXmParams& params)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(Record());
  if (!mesh) return nullptr;
  if (name == "normalsvisible") return Bool(mesh->showNormals);
  if (name == "fillmode") return Number(mesh->fillMode());
  if (name == "shademode") return Number(mesh->shadingMode());
  if (name == "transparent") return Bool(mesh->opacity() != 1);
  if (name == "tricount") return Number(static_cast<double>(mesh->edges.size() / 3));
  if (name == "averageedgelength") return Number(mesh->AverageEdgeLength() / kScriptUnitsPerMM);
  if (name == "mesharea") return Number(mesh->MeshArea());
  if (name == "meshvolume") return Number(mesh->MeshVolume());
  if (name == "centroidsize") return Number(mesh->CentroidSize(true));
  if (name == "remesh") return Remesh(*mesh, params);
  if (name == "computecurvature") return CurvatureMember(*mesh, params, false);
  if (name == "computecurvaturedir") return CurvatureMember(*mesh, params, true);
  if (name == "aligntomeshbyviewpoints") return AlignByViewpoints(*mesh, params);
  if (name == "attachcurveonmeshedge") return AttachCurveOnCrest(*mesh, params);
  if (TQXmObjectPtr result = CommandMember(*mesh, name, params)) return result;
  if (TQXmObjectPtr result = BoxMember(*mesh, name, params)) return result;
  if (TQXmObjectPtr result = QueryMember(*mesh, name, params)) return result;
  if (TQXmObjectPtr result = CompareMember(*mesh, name, params)) return result;
  if (TQXmObjectPtr result = ElementsMember(*mesh, *this, name)) return result;
  if (TQXmObjectPtr result = SelectionMember(*mesh, name, params)) return result;
  if (TQXmObjectPtr result = CreateMember(*mesh, *this, name, params)) return result;
  return WalkMember(*mesh, name, params);
}

// The display switches (through the mesh page's) and the centroid size (millimetres,
// reached by scaling the mesh about its centre as one undoable movement): a value of the
// wrong class is taken (true) and changes nothing.
bool TQXmMesh::SetOwnProperty(const std::string& name, const TQXmObject& value)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(Record());
  if (!mesh) return false;
  const bool flag = dynamic_cast<const TQXmBool*>(&value) != nullptr;
  const bool number = dynamic_cast<const TQXmNumber*>(&value) != nullptr;
  const auto display = [&](TScriptMeshDisplay which, bool taken, int32_t setting) {
    if (taken) ScriptProgram().MeshDisplay(mesh, which, setting);
    return true;
  };
  if (name == "isolinesvisible") return display(TScriptMeshDisplay::IsolinesVisible, flag, value.boolean);
  if (name == "normalsvisible") return display(TScriptMeshDisplay::NormalsVisible, flag, value.boolean);
  if (name == "transparent") return display(TScriptMeshDisplay::Transparent, flag, value.boolean);
  if (name == "fillmode") return display(TScriptMeshDisplay::FillMode, number, number ? RoundIndex(value.num) : 0);
  if (name == "shademode")
    return display(TScriptMeshDisplay::ShadeMode, number, number ? RoundIndex(value.num) : 0);
  if (name != "centroidsize") return false;
  const double size = mesh->CentroidSize(true);
  if (number && size != 0) ScriptProgram().ScaleRecord(mesh, value.num / size);
  return true;
}
