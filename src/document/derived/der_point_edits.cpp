/*
 * Applies one user edit at a time to a derived point, leaving it to be recomputed on its next
 * read, and then reports the change to the template.
 */
#include "document/derived/der_point_edits.h"

#include "document/elements/edited_template.h"

void SetDerPointKind(TEditedTemplate& t, TDerPoint& d, TDerPointKind kind)
{
  d.SetKind(kind);
  t.MarkEdited(d_ChangedPoint, d.name);
}

bool SetDerPointReference(TEditedTemplate& t, TDerPoint& d, int slot, TXRayElement* ref)
{
  d.SetRef(slot, ref);
  // Checked after the assignment because the test follows the point's actual links. A refused
  // reference leaves the slot empty; the previous one is not restored.
  const bool circular = d.CheckSelfReference(&d);
  if (circular) d.SetRefNil(slot);
  t.MarkEdited(d_ChangedPoint, d.name);
  return !circular;
}

void SetDerPointAux(TEditedTemplate& t, TDerPoint& d, int index, double value)
{
  // index selects the field unchecked, so it must be 0, 1 or 2.
  double* fields[3] = {&d.aux1, &d.aux2, &d.aux3};
  *fields[index] = value;
  d.MakeDirty();
  t.MarkEdited(d_ChangedPoint, d.name);
}
