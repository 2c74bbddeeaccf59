// The mesh members that make new records or cut the mesh: separate parts, the selection as
// a mesh, offset surfaces, the slice at the plane of symmetry and the cut by a slice.

#include "document/patient/patient.h"
#include "script/wrappers/mesh_wrapper_members.h"
#include "script/wrappers/script_program.h"
#include "volume/slices/vol_slice.h"

namespace mesh_members {

namespace {

// "createoffsetsurface": dir (0 inset, 1 offset), thickness (mm), coarseness.
TQXmObjectPtr OffsetSurface(TMeshSurface& mesh, const TQXmMesh& wrapper, const TQXmParams& params)
{
  if (params.size() != 3 || !AllOf<TQXmNumber>(params, 0, 3)) return nullptr;
  TMeshSurface* made = ScriptProgram().MeshOffsetSurface(&mesh, RoundIndex(params[0]->num),
                                                         params[1]->num * kScriptUnitsPerMM,
                                                         RoundIndex(params[2]->num));
  TQXmMesh chain;
  chain.tree = wrapper.tree;
  chain.AddToTree(&mesh);
  return WrapRecord(made, chain.tree);
}

// "createsliceatsymmetry": the slice made at the symmetry plane of this mesh and another;
// its wrapper's chain holds only the slice's patient.
TQXmObjectPtr SliceAtSymmetry(TMeshSurface& mesh, const TQXmParams& params)
{
  TMeshSurface* other = nullptr;
  if (params.size() != 1 || !MeshArgument(params, 0, other) || !other) return nullptr;
  TVolSlice* made = ScriptProgram().MeshSliceAtSymmetry(&mesh, other);
  TQXmSlice chain;
  if (made && made->parent) chain.AddToTree(made->parent);
  return WrapRecord(made, chain.tree);
}

// "slicecut": the mesh cut by the plane of a slice.
TQXmObjectPtr SliceCut(TMeshSurface& mesh, const TQXmParams& params)
{
  const auto* wrapper = ArgumentOf<TQXmSlice>(params, 0);
  if (params.size() != 1 || !wrapper) return nullptr;
  wrapper->CheckRecordsPresent();
  auto* slice = dynamic_cast<TVolSlice*>(wrapper->Record());
  if (!slice) return nullptr;
  ScriptProgram().MeshSliceCut(&mesh, slice);
  return Bool(true);
}

}  // namespace

TQXmObjectPtr CreateMember(TMeshSurface& mesh, const TQXmMesh& wrapper, const std::string& name,
                           const TQXmParams& params)
{
  if (name == "separate") {
    ScriptProgram().MeshSeparate(&mesh);
    return Bool(true);
  }
  if (name == "createfromselection") {
    ScriptProgram().MeshFromSelection(&mesh);
    return Bool(true);
  }
  if (name == "createoffsetsurface") return OffsetSurface(mesh, wrapper, params);
  if (name == "createsliceatsymmetry") return SliceAtSymmetry(mesh, params);
  if (name == "slicecut") return SliceCut(mesh, params);
  return nullptr;
}

}  // namespace mesh_members
