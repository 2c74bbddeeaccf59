/*
 * Checks a record for uneven image scaling, then for a non-manifold mesh, and returns the first
 * caution found.
 */
#include "app/panels/record_caution.h"

#include <cmath>

#include "document/patient/rad_child.h"
#include "math/geometry/matrix_decompose.h"
#include "mesh/model/mesh_surface.h"

std::string RecordCaution(const TRadChild& aRecord)
{
  if (aRecord.IsImageRecord()) {
    const TMatrixComponents parts = MatrixDecompose4x4D(aRecord.theMatrix);
    // Scales of 1 and 1.00005 still count as equal; z is not compared.
    if (std::fabs(parts.scale[0] - parts.scale[1]) > 0.0001)
      return "Caution: image has non-uniform scaling";
  }
  if (const auto* mesh = dynamic_cast<const TMeshSurface*>(&aRecord); mesh && mesh->isNonManifold)
    return "Caution: mesh is non-manifold";
  return {};
}
