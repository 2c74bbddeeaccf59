#pragma once

#include <cstdint>
#include <vector>

#include "document/elements/element_types.h"

// How a reference takes part in its element's bookkeeping.
enum TLinkRole : uint8_t {
  lrContained = 1,  // ContainsElem answers true for what it holds
  lrChild = 2,  // listed by ChildElements and rewired by ToChildElements
  lrFollowed = 4,  // followed by CheckSelfReference
  lrCopied = 8,  // taken over by CopyFrom
  lrTolerant = 16,  // XML: a number beyond the elements read gives an empty reference
  lrRequired = 32,  // XML: a number whose entry holds no element fails the read
};
// The roles of most references: found, pasted and copied.
inline constexpr uint8_t lrUsual = lrContained | lrChild | lrCopied;

// One reference of an element: a single field (listed and rewired only when set) or a
// list (listed and rewired position by position, empty entries included), the elements
// it may hold, and its key in the XML format: "tag" for a child element whose text
// holds the number or the list, "tag attribute" for an attribute of an empty-element
// child, null when the kind reads it itself or not at all.
class TElementLink {
public:
  using TFits = bool (*)(const TXRayElement*);

  template <class T>
  TElementLink(T*& field, TElementType type, const char* xmlKey, uint8_t roles)
      : field_(&field), get_(&Get<T>), set_(&Set<T>), type_(type), xmlKey_(xmlKey), roles_(roles)
  {}
  template <class T>
  TElementLink(T*& field, TFits fits, const char* xmlKey, uint8_t roles)
      : TElementLink(field, xrNone, xmlKey, roles)
  {
    fits_ = fits;
  }
  TElementLink(std::vector<TXRayElement*>& list, TElementType type, const char* xmlKey,
               uint8_t roles)
      : list_(&list), type_(type), xmlKey_(xmlKey), roles_(roles)
  {}
  TElementLink(std::vector<TXRayElement*>& list, TFits fits, const char* xmlKey, uint8_t roles)
      : TElementLink(list, xrNone, xmlKey, roles)
  {
    fits_ = fits;
  }

  bool IsList() const { return list_ != nullptr; }
  bool Has(uint8_t role) const { return (roles_ & role) != 0; }
  const char* XmlKey() const { return xmlKey_; }
  // Whether the reference may hold elem (null always fits).
  bool Fits(const TXRayElement* elem) const;

  // A single field's element.
  TXRayElement* Element() const { return get_(field_); }
  // Sets a single field; an element of a class the field cannot hold empties it.
  void SetElement(TXRayElement* elem) const { set_(field_, elem); }
  std::vector<TXRayElement*>& List() const { return *list_; }

  // Appends what ChildElements lists of this reference.
  void AppendChildren(TXRayElemArray& children) const;
  // How many entries of a children array this reference takes.
  size_t ChildCount() const;
  // Takes this reference's entries of theChildren from position k on; returns the next.
  size_t TakeChildren(const TXRayElemArray& theChildren, size_t k) const;
  bool Holds(const TXRayElement* elem) const;
  void AppendTargets(std::vector<const TXRayElement*>& targets) const;
  // Takes over what the same reference of another element of the kind holds.
  void CopyFrom(const TElementLink& source) const;

private:
  template <class T>
  static TXRayElement* Get(void* field)
  {
    return *static_cast<T**>(field);
  }
  template <class T>
  static void Set(void* field, TXRayElement* elem)
  {
    *static_cast<T**>(field) = dynamic_cast<T*>(elem);
  }

  void* field_ = nullptr;
  TXRayElement* (*get_)(void*) = nullptr;
  void (*set_)(void*, TXRayElement*) = nullptr;
  std::vector<TXRayElement*>* list_ = nullptr;
  TElementType type_ = xrNone;
  TFits fits_ = nullptr;
  const char* xmlKey_ = nullptr;
  uint8_t roles_ = 0;
};

using TElementLinks = std::vector<TElementLink>;

// The XML keys of numbered reference slots: "typeParams ref1" ... "typeParams ref6".
extern const char* const kSlotLinkKeys[6];
