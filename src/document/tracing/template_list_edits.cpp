/*
 * Adds a template element as a copy of another and reorders the list of one kind by moving
 * ownership, so pointers to the elements stay valid.
 */
#include "document/tracing/template_list_edits.h"

TReturnStruct AddElementCopy(TXRayType& t, const std::string& name, TElementType kind,
                             TXRayElement* source)
{
  const TReturnStruct added = t.AddElement(name, kind);
  if (added.returnType != rtOK || !source) return added;
  if (TXRayElement* created = t.FindElement(name, kind)) {
    created->CopyFrom(source);
    // Set after the copy, so the element keeps the requested name whatever CopyFrom brings along.
    created->name = name;
  }
  return added;
}

void ReorderElements(TXRayType& t, TElementType kind, const std::vector<std::string>& names)
{
  TElementOwnList& list = t.ElementList(kind);
  TElementOwnList aside = std::move(list);
  list.clear();
  for (const std::string& name : names)
    for (auto& e : aside)
      if (e && e->name == name) {
        // The moved entry is left null, so a name given twice takes the next element of that name,
        // and the last loop skips it.
        list.push_back(std::move(e));
        break;
      }
  for (auto& e : aside)
    if (e) list.push_back(std::move(e));
  t.MarkEdited(d_ChangedType, t.name);
}
