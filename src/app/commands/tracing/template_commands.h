#pragma once

#include <vector>

#include "document/elements/element_types.h"

class TOpenPatients;
class TTracingQuestions;
class TXRayType;

// "New Template...": a template patient saved at once to the chosen file (XML for
// ".qxrx", the older text format otherwise), made current. Nothing without a free slot.
void ActionNewTypeExecute(TOpenPatients& open, TTracingQuestions& ask);
// "Open Template...": the chosen template file read into a template patient of its own,
// made current and, with "Auto Orientate", oriented. A file that cannot be read opens
// nothing and changes nothing.
void ActionOpenTypeExecute(TOpenPatients& open, TTracingQuestions& ask);
// The templates of the open records, each once, in slot and record order.
std::vector<TXRayType*> TemplatesInUse(const TOpenPatients& open);
// "Template Browser...": shown when a template is in use.
void ActionTypeBrowserExecute(TOpenPatients& open, TTracingQuestions& ask);
// Opens the editor window of an element kind for the current template; with
// startDigitizing the template is digitizing and made current first.
void OpenTemplateEditor(TOpenPatients& open, TElementType kind, bool startDigitizing);
// Pastes the element put aside in an editor window into the current template, with the
// elements it refers to mapped as the user chooses; elements that cannot be made are
// reported. Forgets the element when its template no longer exists.
void ActionTemplatePasteExecute(TOpenPatients& open, TTracingQuestions& ask);
