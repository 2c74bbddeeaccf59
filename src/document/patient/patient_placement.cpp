/*
 * Turns a wanted position, rotation or scale of the selected record into a relative matrix and
 * applies it to the record's whole lock group, so the group moves as one. Rows 0 to 2 of a matrix
 * hold the axes and elements 12 to 14 the position; the relative matrix is multiplied on the
 * right. The setters need a selected record.
 */
#include <cmath>

#include "document/patient/matrix_helpers.h"
#include "document/patient/patient.h"

using namespace patient_matrix;

namespace {

double RowLength(const TMatrix4d& m, int row)
{
  return std::sqrt(m[4 * row] * m[4 * row] + m[4 * row + 1] * m[4 * row + 1] +
                   m[4 * row + 2] * m[4 * row + 2]);
}

}  // namespace

// A whole-record movement of the selected record, applied to every record of its lock
// group; it is not recorded for movement undo.
void TQXPatient::ApplyToSelectedGroup(const TMatrix4d& delta, bool asScale)
{
  TRadChild* selected = SelectedChild;
  for (auto& c : Children) {
    // Lock group 0 means no group, so such a record moves alone.
    const bool inGroup = c.get() == selected || (selected->lockGroup != 0 && c->lockGroup == selected->lockGroup);
    if (!inGroup) continue;
    if (asScale)
      c->Resize(delta);
    else
      c->Transform(delta, true);
  }
}

void TQXPatient::SetChildPosition(double x, double y, double z)
{
  const TMatrix4d& m = SelectedChild->theMatrix;
  TMatrix4d d = Identity();
  // With the record at x 10 and 25 wanted, the group shifts by 15.
  d[12] = static_cast<float>(x) - m[12];
  d[13] = static_cast<float>(y) - m[13];
  d[14] = static_cast<float>(z) - m[14];
  ApplyToSelectedGroup(d, false);
}

void TQXPatient::SetChildRotation(float rx, float ry, float rz, float rotx, float roty, float rotz)
{
  const TMatrix4d& m = SelectedChild->theMatrix;
  const TMatrix4d r = RotationEulerAbout(rx, ry, rz, rotx, roty, rotz);
  TMatrix4d target = m;
  for (int row = 0; row < 3; ++row) {
    // The row's length is the current scale, which the new rotation must keep.
    const double s = RowLength(m, row);
    for (int col = 0; col < 3; ++col) target[4 * row + col] = s * r[4 * row + col];
  }
  ApplyToSelectedGroup(Multiply(Inverse(m), target), false);
}

void TQXPatient::SetChildScaling(double x, double y, double z)
{
  const TMatrix4d& m = SelectedChild->theMatrix;
  const double wanted[3] = {x, y, z};
  // A zero scale would make the matrix impossible to invert later, so the size is left unchanged.
  if (x == 0 || y == 0 || z == 0) {
    ApplyToSelectedGroup(Identity(), true);
    return;
  }
  TMatrix4d target = m;
  for (int row = 0; row < 3; ++row) {
    const double len = RowLength(m, row);
    if (len == 0) continue;
    for (int col = 0; col < 3; ++col) target[4 * row + col] = m[4 * row + col] / len * wanted[row];
  }
  ApplyToSelectedGroup(Multiply(Inverse(m), target), true);
}
