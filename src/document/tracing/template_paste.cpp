#include <algorithm>

#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"

namespace {

// Numbered names tried for a copy before giving up ("S - 1" ... "S - 999").
constexpr int kMaxCopyNumber = 999;

}  // namespace

std::vector<std::string> TXRayType::PasteElementFromTemplate(TXRayElement* theElem,
                                                             TXRayType* aTemplate,
                                                             const TPasteChooser& chooser)
{
  if (!theElem || !aTemplate || aTemplate == this) return {};
  std::vector<TXRayElement*> sources{theElem};
  for (size_t i = 0; i < sources.size(); ++i)
    for (TXRayElement* child : sources[i]->ChildElements())
      if (child && std::find(sources.begin(), sources.end(), child) == sources.end())
        sources.push_back(child);
  std::vector<TXRayElement*> targets;
  for (TXRayElement* s : sources) targets.push_back(FindElement(s->name, s->ElementType()));
  if (chooser && !chooser(sources, targets, *aTemplate, *this)) return {};

  std::vector<std::string> unpasted;
  std::vector<TXRayElement*> made;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (targets[i]) continue;
    TXRayElement* s = sources[i];
    const TElementType kind = s->ElementType();
    // The copy's name must be free in every list that shares the kind's name space.
    std::string newName = s->name;
    for (int n = 1; NameExists(newName, kind).returnType != rtOK && n <= kMaxCopyNumber; ++n)
      newName = Format("%s - %d", {s->name, n});
    TElementOwnList* list = HasList(kind) ? &ElementList(kind) : nullptr;
    const size_t before = list ? list->size() : 0;
    if (list) AddElement(newName, kind);
    if (!list || list->size() == before) {
      unpasted.push_back(Format("%s \"%s\"", {ElementListName(kind), s->name}));
      continue;
    }
    TXRayElement* e = list->back().get();
    e->CopyFrom(s);
    e->name = newName;
    targets[i] = e;
    made.push_back(e);
  }
  // New elements refer to this template's elements only: a reference to a source that
  // could not be pasted is emptied (and was reported above).
  for (TXRayElement* e : made) {
    TXRayElemArray refs = e->ChildElements();
    for (TXRayElement*& r : refs) {
      auto it = std::find(sources.begin(), sources.end(), r);
      r = it != sources.end() ? targets[size_t(it - sources.begin())] : nullptr;
    }
    e->ToChildElements(refs);
  }
  return unpasted;
}
