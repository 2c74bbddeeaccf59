// The mesh members over the Align Meshes window: the rigid alignment onto another mesh,
// the distances to it and those distances as vertex attributes.

#include "script/wrappers/mesh_wrapper_members.h"
#include "script/wrappers/script_program.h"

namespace mesh_members {

bool MeshArgument(const TQXmParams& params, size_t k, TMeshSurface*& mesh)
{
  mesh = nullptr;
  if (k >= params.size()) return false;
  if (IsNilArgument(*params[k])) return true;
  const auto* wrapper = dynamic_cast<const TQXmMesh*>(params[k]);
  if (!wrapper) return false;
  wrapper->CheckRecordsPresent();
  mesh = dynamic_cast<TMeshSurface*>(wrapper->Record());
  return mesh != nullptr;
}

TMeshSurface* MeshOrNone(const TQXmParams& params, size_t k)
{
  TMeshSurface* mesh = nullptr;
  if (k < params.size() && dynamic_cast<const TQXmMesh*>(params[k])) MeshArgument(params, k, mesh);
  return mesh;
}

namespace {

// "aligntomesh": target (nil: the reference object), SelectionOnly, ExcludeOverhang,
// Overlap%, Threshold (mm), Matching, PointSampling, Search, Iterations.
TQXmObjectPtr AlignToMesh(TMeshSurface& mesh, const TQXmParams& params)
{
  if (params.size() != 9 || !AllOf<TQXmBool>(params, 1, 2) || !AllOf<TQXmNumber>(params, 3, 6))
    return nullptr;
  TMeshSurface* const target = MeshOrNone(params, 0);
  TScriptMeshAlign options;
  options.selectionOnly = params[1]->boolean;
  options.excludeOverhang = params[2]->boolean;
  options.overlap = RoundIndex(params[3]->num);
  options.threshold = params[4]->num;
  options.matching = RoundIndex(params[5]->num);
  options.pointSampling = RoundIndex(params[6]->num);
  options.search = RoundIndex(params[7]->num);
  options.iterations = RoundIndex(params[8]->num);
  ScriptProgram().AlignMeshToMesh(&mesh, target, options);
  return Bool(true);
}

}  // namespace

TQXmObjectPtr CompareMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params)
{
  if (name == "aligntomesh") return AlignToMesh(mesh, params);
  if (name == "distancetomesh") {
    // The distances need a mesh to measure to: nil is refused as any other non-mesh.
    TMeshSurface* target = nullptr;
    if (params.size() != 1 || !MeshArgument(params, 0, target) || !target) return nullptr;
    ScriptProgram().ComputeMeshDistances(&mesh, target);
    return Bool(true);
  }
  if (name == "setdistancetovertexattribute") {
    ScriptProgram().ApplyDistanceToAttributes(&mesh);
    return Bool(true);
  }
  return nullptr;
}

}  // namespace mesh_members
