#pragma once

#include <span>

#include "app/state/action_catalogue.h"
#include "document/elements/element_types.h"

// The template's element editors as actions: the element kind each edits, and whether it
// digitizes (it starts digitizing the template and is locked while the template is being
// aligned).
struct TTemplateEditorAction {
  ActionId action;
  TElementType kind;
  bool digitizes;
};
std::span<const TTemplateEditorAction> TemplateEditorActions();
// The entry of an editor action; std::out_of_range for any other action.
const TTemplateEditorAction& TemplateEditorAction(ActionId action);
