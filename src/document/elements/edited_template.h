#pragma once

#include <string>
#include <vector>

#include "document/elements/element_types.h"
#include "document/patient/rad_dirty.h"

class TXRayElement;

// A template as the edits of its elements see it (the edit functions beside each element
// kind, `*_edits.h`): the kinds' folders sit below the template's, so they reach it
// through this interface, which the template implements.
class TEditedTemplate {
public:
  virtual ~TEditedTemplate() = default;
  // Marks the template changed for the reason, naming the element edited ("" when the
  // edit touched many).
  virtual void MarkEdited(TRadDirty reason, const std::string& name) = 0;
  // Derived points and variables compute their values afresh when next read.
  virtual void ResetComputedValues() = 0;
  // The markers and the bounding box follow the template's points again.
  virtual void RefreshPointMarkers() = 0;
  // The elements of one list of the template, in list order.
  virtual std::vector<TXRayElement*> EditedElements(TElementType kind) = 0;
};
