#include "document/measure/shape_model_edits.h"

#include "document/elements/edited_template.h"

void SetShapePoints(TEditedTemplate& t, TXRPCA& s, const std::vector<TXRayElement*>& points)
{
  s.SetDataValid(false);
  s.points = points;
  t.MarkEdited(d_ChangedPCA, s.name);
}

bool SetShapeDimensions(TEditedTemplate& t, TXRPCA& s, bool data3D)
{
  if (s.data3D == data3D) return false;
  s.data3D = data3D;
  t.MarkEdited(d_ChangedPCA, s.name);
  return true;
}

void NoteShapeDataRead(TEditedTemplate& t, const TXRPCA& s)
{
  t.MarkEdited(d_ChangedPCA, s.name);
}
