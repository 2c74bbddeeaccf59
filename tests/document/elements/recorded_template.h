#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/elements/edited_template.h"
#include "document/elements/xray_element.h"

// A template for the element edits that keeps its elements in plain lists and records
// what the edits ask of it: the change marks in order, and how often the computed values
// and the point markers were renewed.
class TRecordedTemplate : public TEditedTemplate {
public:
  struct TMark {
    TRadDirty reason;
    std::string name;
    bool operator==(const TMark&) const = default;
  };

  void MarkEdited(TRadDirty reason, const std::string& name) override
  {
    marks.push_back({reason, name});
  }
  void ResetComputedValues() override { ++resets; }
  void RefreshPointMarkers() override { ++refreshes; }
  std::vector<TXRayElement*> EditedElements(TElementType kind) override { return lists[kind]; }

  // A new element of class T named `name` at the end of the list of `kind`.
  template <class T>
  T& Add(TElementType kind, const std::string& name)
  {
    auto e = std::make_unique<T>();
    e->name = name;
    T& added = *e;
    lists[kind].push_back(e.get());
    owned_.push_back(std::move(e));
    return added;
  }

  std::vector<TMark> marks;
  int resets = 0;
  int refreshes = 0;
  std::map<TElementType, std::vector<TXRayElement*>> lists;

private:
  std::vector<std::unique_ptr<TXRayElement>> owned_;
};
