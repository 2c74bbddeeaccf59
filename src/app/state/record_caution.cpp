/*
 * Compares the first two scale factors decomposed from an image record's matrix; a difference
 * above 0.0001 yields the caution, anything else an empty string.
 */
#include "app/state/record_caution.h"

#include <cmath>

#include "document/patient/rad_child.h"
#include "math/geometry/matrix_decompose.h"

std::string RecordCaution(const TRadChild& aRecord)
{
  if (aRecord.IsImageRecord()) {
    const TMatrixComponents parts = MatrixDecompose4x4D(aRecord.theMatrix);
    if (std::fabs(parts.scale[0] - parts.scale[1]) > 0.0001)
      return "Caution: image has non-uniform scaling";
  }
  return {};
}
