#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/elements/element_links.h"
#include "document/elements/element_types.h"
#include "framework/vector_types.h"

class Stream;
class TElementHost;
class TElementReadArray;
class TTextLineReader;
class TXRPoint;
struct TElementPoints;
struct TShapeCanvas;
struct TqxSAXTag;

using TPointList = std::vector<std::unique_ptr<TXRPoint>>;

// Root of the tracing element family: every definition of a template and every
// coordinate record of a dataset. References between elements never own.
class TXRayElement {
public:
  TXRayElement() = default;
  TXRayElement(const TXRayElement&) = delete;
  TXRayElement& operator=(const TXRayElement&) = delete;
  virtual ~TXRayElement() = default;

  // The kind of the element's class (xrNone for the bases and stand-alone points).
  virtual TElementType ElementType() const { return xrNone; }
  // The XML type name of the class; empty for a class of no element list.
  std::string xmlName() const { return XmlTypeName(ElementType()); }

  // Draws the element emphasised (selected or pointed at) on aCanvas, or in the current
  // OpenGL context when aCanvas is null. aXR is the record drawn, deep asks for what the
  // element is built from to be highlighted too, eye is the viewer position in 3D.
  virtual void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                             const vector3& eye);

  // Appends the rest of the element's line of the text format and any further lines
  // (each beginning with a tab, ending with CR LF). `all` is the list of all elements.
  virtual void WriteToFile(std::string& file, const TElementList& all);
  // Writes the element's XML block, indented by `indent` tabs, as UTF-8 in one piece.
  virtual void WriteToStream(Stream& aStream, const TElementList& readList, int indent);
  // Takes one parsed tag of the element's XML block; references are kept as raw numbers
  // until UpdateXMLPointers.
  virtual void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag);
  // Replaces the raw numbers read from XML by elements of the read array, each checked
  // against its reference's declaration. Raises EElementRead for a number beyond the
  // array (unless the reference is tolerant) or an element of the wrong kind.
  virtual void UpdateXMLPointers(const TElementReadArray& readArray);
  // Reads the element from its text-format line and the lines after it; references are
  // resolved at once against `all`. Raises on malformed blocks and at end of file.
  virtual void ReadFromFile(TTextLineReader& file, const TElementList& all,
                            const std::string& line);
  // Reads a text coordinate block (pairs x y up to "end") into new 2D points.
  virtual void ReadCoordsFromFile(TTextLineReader& file, TPointList& aList);
  // Parses triples x y z into new valid 3D points appended to aList.
  virtual void ReadCoordsFromString(const std::string& coordStr, TPointList& aList);
  // Copies the definition of an element of the same class; other classes are ignored.
  virtual void CopyFrom(TXRayElement* aElem);

  // The outline the element traces, for the constructions on curves and drawings:
  // fills points (empty on entry) and answers whether it holds any. A drawing made of
  // several curves puts a null entry between them unless noSeparators. False for
  // elements that trace no outline.
  virtual bool TracedOutline(TElementPoints& /*points*/, bool /*noSeparators*/) { return false; }
  // The outline's coordinates on its own terms, for the area and best-fit constructions
  // (a drawing needs at least minDrawingPoints valid points); false when it has none.
  virtual bool TracedOutlineCoords(size_t /*minDrawingPoints*/, TVd3Array& /*coords*/)
  {
    return false;
  }

  // True when aElem is reached by following the reference slots that computations
  // follow. Each element is visited once, so cycles not through aElem end too.
  // The bookkeeping of references, all from the kind's declared links:
  // true when a contained reference holds aElem;
  bool ContainsElem(const TXRayElement* aElem) const;
  // the child references in declaration order (single ones only when set, lists entry
  // by entry), and the inverse rewiring; the array must have the shape ChildElements
  // gave: a short one raises std::out_of_range before anything changes.
  TXRayElemArray ChildElements() const;
  void ToChildElements(const TXRayElemArray& theChildren);
  // True when aElem is reached by following the followed references. Each element is
  // visited once, so cycles not through aElem end too.
  bool CheckSelfReference(const TXRayElement* aElem) const;

  std::string name;

protected:
  // The kind's references in the order of ChildElements. Asked afresh each time, so a
  // kind whose slots depend on its current kind declares the slots of that kind.
  virtual TElementLinks Links() { return {}; }
  // The same for the const queries, which only read through the links.
  TElementLinks DeclaredLinks() const { return const_cast<TXRayElement*>(this)->Links(); }
  // Called after the references changed by ToChildElements, CopyLinksFrom or
  // UpdateXMLPointers (a kind with computed values marks them stale).
  virtual void LinksChanged() {}
  // Takes over the copied references of aSrc, an element of the same class whose kind
  // equals this one's.
  void CopyLinksFrom(TXRayElement& aSrc);

  // XML: keeps the raw numbers of the references whose key the tag matches: the text of
  // a child "template element <key>" or an integer attribute of an empty-element child
  // "<tag> <attribute>". Numbers not above 0 and lists that do not parse are ignored.
  void ReadXmlLinks(const std::string& Path, const TqxSAXTag& Tag);
  // Keeps numbers for the reference with the key until UpdateXMLPointers, replacing any
  // kept before; a number not above 0 resolves to an empty reference.
  void KeepLinkNumbers(const char* key, std::vector<int32_t> numbers);
  // The numbers kept for the key; null when none were.
  const std::vector<int32_t>* KeptLinkNumbers(const char* key) const;
  // The XML child of a list reference: its key as the header, the entries' numbers.
  std::string XmlLinkList(const char* key, const TElementList& readList, int indent) const;
  // The attributes of the single references keyed "<tag> <attribute>" that hold an
  // element of readList, in declaration order, each as ` attribute="n"`.
  std::string XmlLinkAttributes(std::string_view tag, const TElementList& readList) const;

  // Text format: sets the single reference with the key to element n of `all`; raises
  // EElementRead for a number beyond the list or an element the reference cannot hold.
  void ReadTextLink(const char* key, const TElementList& all, int32_t n);
  // Text format: the block of a list reference, written and read (replacing the list).
  void WriteTextLinkList(const char* key, std::string& file, const TElementList& all) const;
  void ReadTextLinkList(const char* key, TTextLineReader& file, const TElementList& all);

  // The first line of an XML block: indent tabs and <element type=".." idx="..">.
  std::string XmlBlockStart(const TElementList& readList, int indent) const;

private:
  // The declared link with the key; raises std::logic_error when the kind has none.
  TElementLink LinkOfKey(const char* key) const;

  // Raw numbers read from XML, by link key, until UpdateXMLPointers.
  std::vector<std::pair<std::string, std::vector<int32_t>>> rawLinks_;
};

// An element whose references are the list `points`.
class TXRPointElement : public TXRayElement {
public:
  // Highlights every non-empty entry of points, not deep.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  void SetRef(int i, TXRayElement* aXRElem) { points.at(static_cast<size_t>(i)) = aXRElem; }
  void SetRefNil(int i) { points.at(static_cast<size_t>(i)) = nullptr; }

  std::vector<TXRayElement*> points;
};

// An element with a kind index and reference slots (variables, superimpositions,
// orientations). Its `points` list starts with four empty slots.
class TXRPointKindElement : public TXRPointElement {
public:
  TXRPointKindElement() { points.resize(4); }
  // Transfers aR into its template, then true when the first NumberOfPoints slots all
  // hold points that read valid.
  virtual bool ValidPoints(TElementHost* aR);
  virtual int NumberOfPoints() const = 0;

protected:
  // One single link per entry of `points`, of the given slot types (xrNone past them):
  // the first NumberOfPoints are contained, have extraRoles and are read from XML as
  // "typeParams refN"; the others are only listed, rewired and copied.
  void AppendSlotLinks(TElementLinks& links, std::span<const TElementType> slotTypes,
                       uint8_t extraRoles);

  int32_t FKind = 0;
};

// The record whose coordinates the template's elements hold while they compute. Elements
// reach their record and its template only through this interface, which the tracing
// record implements; the defaults answer as a record without template or selection.
class TElementHost {
public:
  virtual ~TElementHost() = default;
  // Copies the record's coordinates into its template and marks derived values dirty.
  virtual void TransferTo() = 0;
  // Copies the template's coordinates back into the record (a template: nothing).
  virtual void TransferFrom() {}
  // The element of the record's template with that name in the list of aElemType
  // (xrAllPoints: any point); null when there is none.
  virtual TXRayElement* FindElement(const std::string& /*aName*/, TElementType /*aElemType*/)
  {
    return nullptr;
  }
  // The elements of one list of the record's template, in list order.
  virtual std::vector<TXRayElement*> TemplateElements(TElementType /*aElemType*/) { return {}; }
  // The view element the record is shown through; null for none.
  virtual TXRayElement* CurrentView() { return nullptr; }
  // The selected elements that area movements act on; null for a record without a selection.
  virtual std::vector<TXRayElement*>* SelectedArea() { return nullptr; }
  // Puts a snapshot's coordinates back into the record.
  virtual void LoadTransformCoords(const std::vector<std::unique_ptr<TXRPoint>>& /*aList*/) {}
  // The value text of a variable kind on patient and record data (aKind a plain TVarKind
  // such as vk_Date_Taken); nothing when the record or its patient lacks it.
  virtual std::optional<std::string> RecordKindValue(int32_t /*aKind*/) { return std::nullopt; }
  // The reference dataset when one is set and its template has this record's template's
  // name; null otherwise.
  virtual TElementHost* ReferenceHost() { return nullptr; }
  // Copies this record's coordinates into the template of aRecord (a reference dataset
  // lent to a record), leaving this record's own template as it was.
  virtual void TransferToTemplateOf(TElementHost& /*aRecord*/) {}
};
