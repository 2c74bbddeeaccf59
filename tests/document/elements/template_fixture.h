#pragma once

#include <memory>
#include <string>

#include "element_container.h"

// A small template file container for the element tests: frames the elements of a
// container in the XML and text template formats, numbers them in file order and drives
// their readers and writers the way template files are read and written.
std::string WriteTemplateXml(TElementContainer& c);
// Reads a template written by WriteTemplateXml; raises EElementRead (or a conversion or
// range error) on a malformed block, a wrong reference or a reference cycle.
void ReadTemplateXml(const std::string& xml, TElementContainer& c);
std::string WriteTemplateText(TElementContainer& c);
void ReadTemplateText(const std::string& text, TElementContainer& c);

// One line per element (number, XML type, name) and per reference (the referenced
// element's number, type and name), as tests/tools/document_elements_references.py lists
// a stored template.
std::string ReferenceListing(const TElementList& all);

// Fills the container with a template that uses every element kind this program
// builds, with references between them, special characters in texts and a shape model.
void BuildEveryKindTemplate(TElementContainer& c);

// Adds a new element of kind T with the given name to the container and returns it.
template <class T>
T* Add(TElementContainer& c, const std::string& name)
{
  auto e = std::make_unique<T>();
  e->name = name;
  return static_cast<T*>(c.Add(std::move(e)));
}
