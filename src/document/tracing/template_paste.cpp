#include <algorithm>

#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"

int32_t TXRayType::PasteElementFromTemplate(TXRayElement* theElem, TXRayType* aTemplate,
                                            const TPasteChooser& chooser)
{
  if (!theElem || !aTemplate || aTemplate == this) return 0;
  std::vector<TXRayElement*> sources{theElem};
  for (size_t i = 0; i < sources.size(); ++i)
    for (TXRayElement* child : sources[i]->ChildElements())
      if (child && std::find(sources.begin(), sources.end(), child) == sources.end())
        sources.push_back(child);
  std::vector<TXRayElement*> targets;
  for (TXRayElement* s : sources) targets.push_back(FindElement(s->name, s->ElementType()));
  if (chooser && !chooser(sources, targets, *aTemplate, *this)) return 0;

  std::vector<TXRayElement*> made;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (targets[i]) continue;
    TXRayElement* s = sources[i];
    const TElementType kind = s->ElementType();
    if (!HasList(kind)) continue;
    std::string newName = s->name;
    for (int n = 1; FindElement(newName, kind); ++n) newName = Format("%s - %d", {s->name, n});
    TElementOwnList& list = ElementList(kind);
    const size_t before = list.size();
    AddElement(newName, kind);
    if (list.size() == before) continue;  // refused name: nothing is made for this source
    TXRayElement* e = list.back().get();
    e->CopyFrom(s);
    e->name = newName;
    targets[i] = e;
    made.push_back(e);
  }
  // New elements refer to this template's elements only: a source without a target
  // leaves an empty reference.
  for (TXRayElement* e : made) {
    TXRayElemArray refs = e->ChildElements();
    for (TXRayElement*& r : refs) {
      auto it = std::find(sources.begin(), sources.end(), r);
      if (it != sources.end()) r = targets[size_t(it - sources.begin())];
    }
    e->ToChildElements(refs);
  }
  return 0;
}
