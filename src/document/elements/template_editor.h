#pragma once

#include <cstdint>

#include "document/elements/element_types.h"

class TXRayElement;

// An open editor window of one element kind of a template, as the template sees it.
// The window layer makes it (TTemplateEditorFactory::NewTemplateEditor); destroying the
// object closes the window.
class TTemplateEditor {
public:
  virtual ~TTemplateEditor() = default;
  virtual TElementType Kind() const = 0;
  virtual void ShowEditor(bool visible) = 0;
  // The element being edited; null when none.
  virtual TXRayElement* CurrentElement() const = 0;
  // Shows the auxiliary coordinates of a preset or object landmark.
  virtual void ShowAuxCoordinates(double, double, double) {}
  // Curves window: appends a point to the current curve.
  virtual void AddCurvePoint(double, double, double) {}
  // Curves window: keeps a copy of the current curve for its Undo.
  virtual void SaveToUndo() {}
  // Variables window: the offset of the current variable's text from its anchor.
  virtual void SetAnchorPtOffset(int32_t, int32_t) {}
};
