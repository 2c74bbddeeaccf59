#include "document/patient/patient.h"
#include "math/geometry/matrix_decompose.h"

// A whole-record movement of the selected record, applied to every record of its lock
// group; it is not recorded for movement undo.
void TQXPatient::ApplyToSelectedGroup(const TMatrix4d& delta, bool asScale)
{
  TRadChild* selected = SelectedChild;
  for (auto& c : Children) {
    const bool inGroup =
        c.get() == selected || (selected->lockGroup != 0 && c->lockGroup == selected->lockGroup);
    if (!inGroup) continue;
    if (asScale)
      c->Resize(delta);
    else
      c->Transform(delta, true);
  }
}

void TQXPatient::SetChildPosition(double x, double y, double z)
{
  ApplyToSelectedGroup(MatrixSetPositionDelta4x4D(SelectedChild->theMatrix, static_cast<float>(x),
                                                  static_cast<float>(y), static_cast<float>(z)),
                       false);
}

// The rotation is given about the record's own origin: the centre arguments are kept for
// callers and do not change the delta.
void TQXPatient::SetChildRotation(float rx, float ry, float rz, float, float, float)
{
  ApplyToSelectedGroup(MatrixSetRotationDelta4x4D(SelectedChild->theMatrix, rx, ry, rz), false);
}

void TQXPatient::SetChildScaling(double x, double y, double z)
{
  ApplyToSelectedGroup(MatrixSetScaleDelta4x4D(SelectedChild->theMatrix, x, y, z), true);
}
