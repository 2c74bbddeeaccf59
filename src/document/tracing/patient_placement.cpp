#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "math/geometry/matrix_decompose.h"

namespace {

// Applies delta to the selected record as a whole-record movement: the other records of
// its lock group follow as the movement code moves them (tracings only their selection
// while LockedDatasetSelectedArea is on). Not recorded for movement undo.
void ApplyToSelected(TRadChild& selected, TMovementType type, const TMatrix4d& delta)
{
  const std::unique_ptr<TMovement> movement = TMovement::BuildGeneric(type, nullptr);
  movement->theMatrix = delta;
  movement->Redo(selected);
}

}  // namespace

void TQXPatient::SetChildPosition(double x, double y, double z)
{
  ApplyToSelected(*SelectedChild, mTransAll,
                  MatrixSetPositionDelta4x4D(SelectedChild->theMatrix, static_cast<float>(x),
                                             static_cast<float>(y), static_cast<float>(z)));
}

// The rotation is given about the record's own origin: the centre arguments are kept for
// callers and do not change the delta.
void TQXPatient::SetChildRotation(float rx, float ry, float rz, float, float, float)
{
  ApplyToSelected(*SelectedChild, mRotAll,
                  MatrixSetRotationDelta4x4D(SelectedChild->theMatrix, rx, ry, rz));
}

void TQXPatient::SetChildScaling(double x, double y, double z)
{
  ApplyToSelected(*SelectedChild, mScale,
                  MatrixSetScaleDelta4x4D(SelectedChild->theMatrix, x, y, z));
}
