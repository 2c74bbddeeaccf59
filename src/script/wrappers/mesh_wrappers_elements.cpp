// A mesh's vertices and half-edges for scripts: the arrays over them, the vertex wrapper
// (local and world coordinates in millimetres, normals, selection, attribute) and the
// half-edge wrapper (start vertex, twin, triangle group, face normal).

#include <algorithm>
#include <string>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "script/script_error.h"
#include "script/wrappers/mesh_wrapper_members.h"

using namespace mesh_members;

namespace {

// The chain is checked before the parent is looked up in it. The result can still be null, so the
// members below test it before they use it.
TMeshSurface* MeshOf(const TQXmObject& wrapper)
{
  wrapper.CheckRecordsPresent();
  return wrapper.GetParent<TMeshSurface>();
}

// The vertex at index of the wrapper's mesh; raises when the mesh no longer has it.
TMeshVertex& LiveVertex(TMeshSurface& mesh, int32_t index)
{
  // MeshElementItem stores an index without a range check and nothing here updates it when the
  // mesh changes, so it is tested at each use. With 10 vertices, 0 to 9 pass and 10 raises.
  if (index < 0 || size_t(index) >= mesh.vertices.size())
    throw EScriptError("Vertex index out of range: " + std::to_string(index));
  return mesh.vertices[size_t(index)];
}

// The half-edge counterpart of LiveVertex. It has to run before edges[index] is read, for the same
// reason.
void CheckEdge(const TMeshSurface& mesh, int32_t index)
{
  if (index < 0 || size_t(index) >= mesh.edges.size())
    throw EScriptError("Edge index out of range: " + std::to_string(index));
}

vectord3 Position(const TMeshVertex& v) { return {v.x, v.y, v.z}; }

// Takes stored units, not millimetres, so callers convert first. Only x, y and z are written here,
// narrowed to float, and the full render update is asked for as part of the store.
void StorePosition(TMeshSurface& mesh, TMeshVertex& v, const vectord3& stored)
{
  v.x = float(stored[0]);
  v.y = float(stored[1]);
  v.z = float(stored[2]);
  mesh.SetRenderUpdate(nruFull);
}

// The world position (stored units) taken back into the mesh's own frame.
vectord3 FromWorld(const TMeshSurface& mesh, const vectord3& world)
{
  // Undoes the transform that "wcoords" applies, so a world position read and then set again lands
  // on the same vertex position, apart from rounding.
  return MatrixTransformPoint3D(world, MatrixInverse4x4D(mesh.theMatrix));
}

// "setxyz", "setcoords", "setwxyz", "setwcoords": the position from three numbers or a
// vector, in millimetres; false for other arguments.
bool ReadPosition(const TQXmParams& params, vectord3& position)
{
  // The position is written only when the arguments fit, and it comes out in stored units, ready
  // for StorePosition or FromWorld.
  if (params.size() == 3 && AllOf<TQXmNumber>(params, 0, 3)) {
    position = ToStored({params[0]->num, params[1]->num, params[2]->num});
    return true;
  }
  if (params.size() == 1 && ArgumentOf<TQXmVector>(params, 0)) {
    position = ToStored(params[0]->vect);
    return true;
  }
  return false;
}

}  // namespace

int32_t MeshElementCount(const TQXmObjectArray& array)
{
  // A wrapper without a mesh counts as empty rather than failing. Any array type other than the
  // vertex one is counted in half-edges, three to a triangle.
  const TMeshSurface* mesh = MeshOf(array);
  if (!mesh) return 0;
  return int32_t(array.arrayType == qxmaTMeshVertexArray ? mesh->vertices.size() : mesh->edges.size());
}

TQXmObjectPtr MeshElementItem(const TQXmObjectArray& array, int32_t index)
{
  std::unique_ptr<TQXmObject> item;
  if (array.arrayType == qxmaTMeshVertexArray) {
    auto vertex = std::make_unique<TQXmMeshVertex>();
    vertex->index = index;
    item = std::move(vertex);
  } else {
    auto edge = std::make_unique<TQXmMeshEdge>();
    edge->index = index;
    item = std::move(edge);
  }
  // The item shares the array's chain, which is how MeshOf later finds the same mesh. The index is
  // not checked here but when a property of the item is used.
  item->tree = array.tree;
  return item;
}

void TQXmMeshVertex::CopyFrom(const TQXmObject& other)
{
  TQXmObject::CopyFrom(other);
  // The base part is copied in any case; the index is taken over only from another vertex wrapper
  // and otherwise stays as it was.
  if (const auto* vertex = dynamic_cast<const TQXmMeshVertex*>(&other)) index = vertex->index;
}

TQXmObjectPtr TQXmMeshVertex::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  TMeshSurface* mesh = MeshOf(*this);
  if (!mesh || name.empty()) return nullptr;
  // The vertex is looked up before the name is compared, so a lost vertex raises even for a name
  // that is not known here.
  TMeshVertex& v = LiveVertex(*mesh, index);
  const vectord3 local = Position(v);
  const vectord3 normal{v.nx, v.ny, v.nz};
  // The letter gives the component: 'y' - 'x' is 1, so "y" reads local[1].
  if (name == "x" || name == "y" || name == "z") return Number(local[size_t(name[0] - 'x')] / kScriptUnitsPerMM);
  if (name == "coords") return Vector(ToMillimetres(local));
  // Worked out after the local names have returned, so that reading x, y, z or coords does not pay
  // for the matrix.
  const vectord3 world = MatrixTransformPoint3D(local, mesh->theMatrix);
  // The axis is the second letter here: "wz" gives 'z' - 'x' = 2.
  if (name == "wx" || name == "wy" || name == "wz") return Number(world[size_t(name[1] - 'x')] / kScriptUnitsPerMM);
  if (name == "wcoords") return Vector(ToMillimetres(world));
  // Normals are directions without a unit, so they are not divided by kScriptUnitsPerMM as
  // positions are.
  if (name == "nx" || name == "ny" || name == "nz") return Number(normal[size_t(name[1] - 'x')]);
  if (name == "normal") return Vector(normal);
  if (name == "wnormal")  // the inverse transpose keeps the normal upright on a stretched mesh
    return Vector(
        MatrixTransformNormal3D(normal, MatrixTranspose4x4D(MatrixInverse4x4D(mesh->theMatrix))));
  if (name == "selected") return Bool((v.bitFlag & 1) != 0);
  if (name == "attr") return Number(v.attr);
  vectord3 position{};
  if (name == "setxyz" || name == "setcoords") {
    // Ties each name to its form. "setxyz" needs exactly three arguments; "setcoords" with three
    // is refused because false != true, and ReadPosition then leaves it only the single vector.
    if ((name == "setxyz") != (params.size() == 3) || !ReadPosition(params, position)) return nullptr;
    StorePosition(*mesh, v, position);
    return std::make_unique<TQXmNil>();
  }
  if (name == "setwxyz" || name == "setwcoords") {
    if ((name == "setwxyz") != (params.size() == 3) || !ReadPosition(params, position)) return nullptr;
    // ReadPosition has already turned millimetres into stored units, the unit in which the mesh's
    // matrix is applied, so the conversion must come before the inverse.
    StorePosition(*mesh, v, FromWorld(*mesh, position));
    return std::make_unique<TQXmNil>();
  }
  return nullptr;
}

bool TQXmMeshVertex::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  TMeshSurface* mesh = MeshOf(*this);
  if (!mesh || name.empty()) return false;
  TMeshVertex& v = LiveVertex(*mesh, index);
  if (name == "x" || name == "y" || name == "z") {
    if (!dynamic_cast<const TQXmNumber*>(&value)) return false;
    vectord3 local = Position(v);
    // One component is replaced and the other two are written back with the values just read.
    local[size_t(name[0] - 'x')] = value.num * kScriptUnitsPerMM;
    StorePosition(*mesh, v, local);
    return true;
  }
  if (name == "selected") {
    if (!dynamic_cast<const TQXmBool*>(&value)) return false;
    // Only bit 0 is the selection and the other bits must survive: deselecting turns 5 into 4,
    // selecting turns 4 into 5.
    v.bitFlag = value.boolean ? uint8_t(v.bitFlag | 1) : uint8_t(v.bitFlag & ~1);
  } else if (name == "attr") {
    if (!dynamic_cast<const TQXmNumber*>(&value)) return false;
    v.attr = float(value.num);
  } else {
    return false;
  }
  // Serves "selected" and "attr"; the coordinates returned earlier because StorePosition asks for
  // the update itself.
  mesh->SetRenderUpdate(nruFull);
  return true;
}

void TQXmMeshEdge::CopyFrom(const TQXmObject& other)
{
  TQXmObject::CopyFrom(other);
  if (const auto* edge = dynamic_cast<const TQXmMeshEdge*>(&other)) index = edge->index;
}

TQXmObjectPtr TQXmMeshEdge::CallFunctionGetProperty(const std::string& name, const TQXmParams&)
{
  TMeshSurface* mesh = MeshOf(*this);
  if (!mesh || name.empty()) return nullptr;
  CheckEdge(*mesh, index);
  const TMeshEdge& e = mesh->edges[size_t(index)];
  // Half-edges lie in threes, so index 7 belongs to triangle 2, whose half-edges are 6, 7 and 8.
  const size_t k = size_t(index / 3);
  if (name == "v") return Number(e.v);
  if (name == "e") return Number(e.e);
  // A group number, not a yes or no. A triangle without an entry in groupingTris reads as 0.
  if (name == "selected") return Number(k < mesh->groupingTris.size() ? mesh->groupingTris[k] : 0);
  if (name == "facenormal") {
    const vectord3 p0 = Position(mesh->vertices[size_t(mesh->edges[3 * k].v)]);
    const vectord3 p1 = Position(mesh->vertices[size_t(mesh->edges[3 * k + 1].v)]);
    const vectord3 p2 = Position(mesh->vertices[size_t(mesh->edges[3 * k + 2].v)]);
    // The order of the three vertices decides which way the normal points: (0,0,0), (1,0,0),
    // (0,1,0) gives (0,0,1). A triangle without area gives length 0, and the zero vector is
    // returned undivided.
    const vectord3 n = VectorCross3D(VectorSub3D(p1, p0), VectorSub3D(p2, p0));
    const double length = VectorLength3D(n);
    return Vector(length > 0 ? Scaled(n, 1 / length) : n);
  }
  return nullptr;
}

bool TQXmMeshEdge::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  TMeshSurface* mesh = MeshOf(*this);
  if (!mesh || name != "selected" || !dynamic_cast<const TQXmNumber*>(&value)) return false;
  CheckEdge(*mesh, index);
  const size_t k = size_t(index / 3);
  if (k >= mesh->groupingTris.size()) return false;
  // Values outside 0 to 20 are pulled in, not refused: 25 is stored as 20 and -3 as 0. The group
  // belongs to the triangle, so all three of its half-edges read the new value.
  mesh->groupingTris[k] = uint8_t(std::clamp(RoundIndex(value.num), 0, 20));
  mesh->SetRenderUpdate(nruFull);
  return true;
}

namespace mesh_members {

TQXmObjectPtr ElementsMember(TMeshSurface& mesh, const TQXmMesh& wrapper, const std::string& name)
{
  const bool vertices = name == "vertices", edges = name == "edges";
  if (!vertices && !edges && name != "holes") return nullptr;
  auto array = std::make_unique<TQXmObjectArray>();
  array->tree = wrapper.tree;
  // The mesh joins a copy of the wrapper's chain, because the elements find it as their parent
  // through MeshOf.
  array->AddToTree(&mesh);
  if (vertices || edges) {
    array->arrayType = vertices ? qxmaTMeshVertexArray : qxmaTMeshEdgeArray;
    return array;
  }
  // Detected anew on each request, so the list matches the triangles as they are now.
  mesh.DetectHoles(0);
  array->arrayType = qxmaT2DIntegerArray;
  // The array points at the mesh's own list and does not own it, so later changes to meshHoles
  // show through it.
  array->objPointer = &mesh.meshHoles;
  return array;
}

}  // namespace mesh_members
