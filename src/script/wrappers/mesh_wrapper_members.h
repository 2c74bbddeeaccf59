#pragma once
// What the mesh wrapper's member files share: the value makers, the unit conversions and
// the argument checks, and the member families each file answers (null for a name that
// is not theirs).

#include <string>

#include "mesh/model/mesh_surface.h"
#include "script/wrappers/wrappers.h"

namespace mesh_members {

inline TQXmObjectPtr Bool(bool v) { return std::make_unique<TQXmBool>(v); }
inline TQXmObjectPtr Number(double v) { return std::make_unique<TQXmNumber>(v); }
inline TQXmObjectPtr Vector(const vectord3& v) { return std::make_unique<TQXmVector>(v); }

inline vectord3 Scaled(const vectord3& v, double factor) { return {v[0] * factor, v[1] * factor, v[2] * factor}; }
inline vectord3 ToStored(const vectord3& v) { return Scaled(v, kScriptUnitsPerMM); }
inline vectord3 ToMillimetres(const vectord3& v) { return Scaled(v, 1 / kScriptUnitsPerMM); }

// Every argument from `first` on for `count` is of class T.
template <class T>
bool AllOf(const TQXmParams& params, size_t first, size_t count)
{
  for (size_t k = first; k < first + count; ++k)
    if (!ArgumentOf<T>(params, k)) return false;
  return true;
}

// An output argument of class T that may be written (a variable, not a literal).
template <class T>
T* OutputOf(const TQXmParams& params, size_t k)
{
  T* out = k < params.size() ? dynamic_cast<T*>(params[k]) : nullptr;
  return out && !out->readOnly ? out : nullptr;
}

// The mesh of argument k: false when it is neither a mesh nor nil; mesh stays null for
// nil (the member's default). A mesh whose record went stops the script.
bool MeshArgument(const TQXmParams& params, size_t k, TMeshSurface*& mesh);
// The mesh of argument k, or none (null) when the argument is no mesh: the aligners then
// take the reference object.
TMeshSurface* MeshOrNone(const TQXmParams& params, size_t k);

// "vertices", "edges" and "holes": arrays over the mesh (mesh_wrappers_elements.cpp).
TQXmObjectPtr ElementsMember(TMeshSurface& mesh, const TQXmMesh& wrapper, const std::string& name);

// Selections, attribute statistics, isolines and holes (mesh_wrappers_selection.cpp).
TQXmObjectPtr SelectionMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params);

// New records from the mesh and cuts (mesh_wrappers_create.cpp).
TQXmObjectPtr CreateMember(TMeshSurface& mesh, const TQXmMesh& wrapper, const std::string& name,
                           const TQXmParams& params);

// Alignment to another mesh and distances (mesh_wrappers_compare.cpp).
TQXmObjectPtr CompareMember(TMeshSurface& mesh, const std::string& name, const TQXmParams& params);

}  // namespace mesh_members
