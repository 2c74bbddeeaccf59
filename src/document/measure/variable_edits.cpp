/*
 * Applies single edits to a variable and records each one on its template. Changing the kind or a
 * reference resets the template's computed values, while changing the parameter only calls
 * MakeDirty on the variable. The remaining setters store their field and leave computed values
 * alone.
 */
#include "document/measure/variable_edits.h"

#include "document/elements/edited_template.h"

namespace {

// The mark carries the variable's name as it is at the time of the call.
void VariableChanged(TEditedTemplate& t, const TXRVariable& v)
{
  t.MarkEdited(d_ChangedVar, v.name);
}

}  // namespace

void SetVariableKind(TEditedTemplate& t, TXRVariable& v, int kind)
{
  v.SetKind(kind);
  t.ResetComputedValues();
  VariableChanged(t, v);
}

bool SetVariableReference(TEditedTemplate& t, TXRVariable& v, int slot, TXRayElement* ref,
                          bool asReference)
{
  // The flag and link are stored first because the circularity check follows the links already in
  // place. A refused link leaves the slot empty; the earlier reference is not brought back.
  v.pointFlags[size_t(slot)] = asReference ? 1 : 0;
  v.SetRef(slot, ref);
  const bool circular = v.CheckSelfReference(&v);
  if (circular) {
    v.SetRefNil(slot);
    v.pointFlags[size_t(slot)] = 0;
  }
  // Needed after a refusal too, since the slot has changed either way.
  t.ResetComputedValues();
  VariableChanged(t, v);
  return !circular;
}

void SetVariableParameter(TEditedTemplate& t, TXRVariable& v, double value)
{
  v.aux1 = value;
  v.MakeDirty();
  VariableChanged(t, v);
}

void SetVariableAnchor(TEditedTemplate& t, TXRVariable& v, TXRPoint* anchor)
{
  v.anchor = anchor;
  VariableChanged(t, v);
}

void SetVariableAnchorOffset(TEditedTemplate& t, TXRVariable& v, int axis, int32_t offset)
{
  // Axis 0 is x, 1 is y and 2 is z; the index is not checked, so the caller must keep to this
  // range.
  int32_t* axes[3] = {&v.anchorOffset.x, &v.anchorOffset.y, &v.anchorOffset.z};
  *axes[axis] = offset;
  VariableChanged(t, v);
}

void SetVariableAlignment(TEditedTemplate& t, TXRVariable& v, int align)
{
  v.align = align;
  VariableChanged(t, v);
}

void SetVariableShowName(TEditedTemplate& t, TXRVariable& v, bool showName)
{
  v.showName = showName;
  VariableChanged(t, v);
}

void SetVariableDisplay(TEditedTemplate& t, TXRVariable& v, int32_t displayMode)
{
  v.displayMode = displayMode;
  VariableChanged(t, v);
}

void SetVariableFormat(TEditedTemplate& t, TXRVariable& v, const std::string& format)
{
  v.numFormat = format;
  VariableChanged(t, v);
}

void SetVariableTexts(TEditedTemplate& t, TXRVariable& v, const std::string& before,
                      const std::string& after)
{
  v.textBefore = before;
  v.textAfter = after;
  VariableChanged(t, v);
}

void SetVariableTextStyle(TEditedTemplate& t, TXRVariable& v, int32_t style)
{
  v.textStyle = style;
  VariableChanged(t, v);
}

// Takes ownership of the given norms and destroys the old list; an empty vector clears it.
void SetVariableNorms(TEditedTemplate& t, TXRVariable& v, bool male,
                      std::vector<std::unique_ptr<TNormalValue>> norms)
{
  (male ? v.maleNormals : v.femaleNormals) = std::move(norms);
  VariableChanged(t, v);
}
