#pragma once

#include <memory>

#include "document/elements/element_types.h"

class QWidget;
class TTemplateEditor;
class TXRayType;

// Makes the editor window of an element kind for a template, owned by `owner` (the main
// window): it stays above it. Returns the template's link to the window (destroying it
// closes the window); null for a kind without an editor.
std::unique_ptr<TTemplateEditor> NewTemplateEditorWindow(TXRayType& aType, TElementType aKind,
                                                         QWidget* owner);
