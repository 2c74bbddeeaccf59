/*
 * Applies one user change to an orientation and only then marks the template as edited, so a
 * change that throws, such as a kind beyond the table, leaves the template unmarked. Setting an
 * unchanged value still marks it.
 */
#include "document/analysis/orient_edits.h"

#include "document/elements/edited_template.h"

namespace {

void Changed(TEditedTemplate& t, const TXROrient& o)
{
  t.MarkEdited(d_ChangedOrient, o.name);
}

}  // namespace

void SetOrientKind(TEditedTemplate& t, TXROrient& o, int kind)
{
  o.SetKind(kind);
  Changed(t, o);
}

void SetOrientReference(TEditedTemplate& t, TXROrient& o, int slot, TXRayElement* ref)
{
  o.SetRef(slot, ref);
  Changed(t, o);
}

void SetOrientParameter(TEditedTemplate& t, TXROrient& o, int which, double value)
{
  (which == 0 ? o.aux1 : o.aux2) = value;
  Changed(t, o);
}

void SetOrientAffects(TEditedTemplate& t, TXROrient& o, int32_t affects)
{
  o.affectFl = affects;
  Changed(t, o);
}

void SetOrientArea(TEditedTemplate& t, TXROrient& o, TArea* area)
{
  o.affectArea = area;
  Changed(t, o);
}
