/*
 * Changes a superimposition and then marks the template as edited, so a change that throws leaves
 * it unmarked.
 */
#include "document/analysis/supimp_edits.h"

#include "document/elements/edited_template.h"

void SetSupimpKind(TEditedTemplate& t, TXRSupimp& s, int kind)
{
  s.SetKind(kind);
  t.MarkEdited(d_ChangedSupImp, s.name);
}

void SetSupimpReference(TEditedTemplate& t, TXRSupimp& s, int slot, TXRayElement* ref)
{
  s.SetRef(slot, ref);
  t.MarkEdited(d_ChangedSupImp, s.name);
}
