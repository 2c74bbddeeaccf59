#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/measure/variable.h"

class TEditedTemplate;

// The edits a user makes on the variables (measurements) of a template. Each writes the
// fields and marks the template d_ChangedVar with the variable's name.

// The kind (row of the kinds table); the values computed from the template are renewed.
void SetVariableKind(TEditedTemplate& t, TXRVariable& v, int kind);
// Sets reference `slot` (0..5), `asReference` taking the element's value in the reference
// dataset. False, with the slot emptied, when the variable would then be measured from
// itself. The values computed from the template are renewed.
bool SetVariableReference(TEditedTemplate& t, TXRVariable& v, int slot, TXRayElement* ref,
                          bool asReference);
// The kind's parameter; the variable is measured again when read.
void SetVariableParameter(TEditedTemplate& t, TXRVariable& v, double value);
// The point its text is shown at (null: none) and the text's offset on one axis (0..2).
void SetVariableAnchor(TEditedTemplate& t, TXRVariable& v, TXRPoint* anchor);
void SetVariableAnchorOffset(TEditedTemplate& t, TXRVariable& v, int axis, int32_t offset);
// How the text is shown: alignment (0 left, 1 centre, 2 right), the name before the
// value, where it is shown (bits 1 2D, 2 3D, 4 text), the number format, the texts around
// the value and the text style (1..).
void SetVariableAlignment(TEditedTemplate& t, TXRVariable& v, int align);
void SetVariableShowName(TEditedTemplate& t, TXRVariable& v, bool showName);
void SetVariableDisplay(TEditedTemplate& t, TXRVariable& v, int32_t displayMode);
void SetVariableFormat(TEditedTemplate& t, TXRVariable& v, const std::string& format);
void SetVariableTexts(TEditedTemplate& t, TXRVariable& v, const std::string& before,
                      const std::string& after);
void SetVariableTextStyle(TEditedTemplate& t, TXRVariable& v, int32_t style);
// Replaces the norms of one sex.
void SetVariableNorms(TEditedTemplate& t, TXRVariable& v, bool male,
                      std::vector<std::unique_ptr<TNormalValue>> norms);
