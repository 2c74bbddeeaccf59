// The plane of mirror symmetry between a mesh and its mirrored copy.

#include "mesh/compare/symmetry_plane.h"

#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/pca_nipals.h"
#include "mesh/model/mesh_surface.h"

namespace {

const ResourceString SSymmetryTitle{"symmetry_plane.SSymmetryTitle",
                                    "Cannot create symmetry plane"};
const ResourceString SSymmetryTwoMeshes{
    "symmetry_plane.SSymmetryTwoMeshes",
    "Two meshes are required. Set another mesh as the Reference object."};
const ResourceString SSymmetryVertexCount{"symmetry_plane.SSymmetryVertexCount",
                                          "The meshes do not have the same number of vertices. The "
                                          "meshes must be identical but mirrored."};
const ResourceString SSymmetryFewVertices{"symmetry_plane.SSymmetryFewVertices",
                                          "The mesh has fewer than 4 vertices."};

// Vertex pairs the plane is fitted to: the first ones by index.
constexpr size_t SymmetryPairs = 100;

TReturnStruct Refused(const ResourceString& why)
{
  TReturnStruct r;
  r.returnType = rtFatal;
  r.title = SSymmetryTitle.str();
  r.subtitle = why.str();
  return r;
}

}  // namespace

TReturnStruct SymmetryPlane(const TMeshSurface& mesh, const TMeshSurface* sourceMesh,
                            vectord4& planeEquation, vectord3& origin)
{
  if (!sourceMesh || sourceMesh == &mesh) return Refused(SSymmetryTwoMeshes);
  if (sourceMesh->vertices.size() != mesh.vertices.size()) return Refused(SSymmetryVertexCount);
  origin = {0, 0, 0};
  const size_t n = std::min(mesh.vertices.size(), SymmetryPairs);
  if (n < 4) return Refused(SSymmetryFewVertices);
  T2DRealArray midpoints(n, std::vector<double>(3));
  for (size_t i = 0; i < n; ++i) {
    const TMeshVertex& a = mesh.vertices[i];
    const TMeshVertex& b = sourceMesh->vertices[i];
    const vectord3 p = MatrixTransformPoint3D({a.x, a.y, a.z}, mesh.theMatrix);
    const vectord3 q = MatrixTransformPoint3D({b.x, b.y, b.z}, sourceMesh->theMatrix);
    for (size_t k = 0; k < 3; ++k) midpoints[i][k] = (p[k] + q[k]) / 2;
  }
  // The direction of least spread of the midpoints is the normal of their plane. It is
  // taken square to the two directions of most spread: for an exact mirror image the
  // midpoints have no spread left along it, where the third component is not defined.
  T2DRealArray scores(n, std::vector<double>(3)), loadings(3, std::vector<double>(3));
  PCANipals(0, midpoints, scores, loadings);
  const vectord3 normal =
      VectorNormalize3D(VectorCross3D({loadings[0][0], loadings[1][0], loadings[2][0]},
                                      {loadings[0][1], loadings[1][1], loadings[2][1]}));
  const TVector4f c1 = mesh.ObjectClipCenter(true), c2 = sourceMesh->ObjectClipCenter(true);
  for (size_t k = 0; k < 3; ++k) origin[k] = (double(c1[k]) + c2[k]) / 2;
  planeEquation = {normal[0], normal[1], normal[2],
                   -(normal[0] * origin[0] + normal[1] * origin[1] + normal[2] * origin[2])};
  return {};
}

TReturnStruct TMeshSurface::SymmetryPlane(const TMeshSurface* sourceMesh, vectord4& planeEquation,
                                          vectord3& origin) const
{
  return ::SymmetryPlane(*this, sourceMesh, planeEquation, origin);
}
