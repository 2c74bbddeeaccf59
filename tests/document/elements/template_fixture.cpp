/*
 * Frames the elements of a container as an XML or text template and rebuilds a container from
 * either. An element may refer to one that comes later, so both readers first create and number
 * the elements and resolve references against the complete list. Cycles are checked next, and only
 * then does the container take ownership; until that point the elements belong to local lists, so
 * an error leaves the container unchanged.
 */
#include "template_fixture.h"

#include <sstream>

#include "document/elements/element_io.h"
#include "document/elements/reference_cycles.h"
#include "document/elements/xray_element.h"
#include "document/measure/shape_model.h"
#include "document/tracing/element_factory.h"
#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

std::string WriteTemplateXml(TElementContainer& c)
{
  MemoryStream stream;
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n";
  stream.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
  const TElementList all = c.AllElements();
  for (TXRayElement* e : all) e->WriteToStream(stream, all, 1);
  // 12 is the byte count of the closing tag with its line break.
  stream.WriteBuffer("</template>\n", 12);
  return stream.Bytes();
}

void ReadTemplateXml(const std::string& xml, TElementContainer& c)
{
  TElementReadArray readArray;
  // Owns the elements until the closing template tag; readArray and current are given plain
  // pointers to them.
  std::vector<std::unique_ptr<TXRayElement>> owned;
  TXRayElement* current = nullptr;
  auto onTag = [&](TqxSAX& sax, const TqxSAXTag& tag) {
    const std::string& path = sax.XMLStack.DelimitedText();
    if (tag.TagType == tagStart && tag.Name == "template") {
      readArray.Clear();
      return;
    }
    if (tag.TagType == tagStart && path == "template element") {
      current = nullptr;
      auto elem = CreateElement(TypeOfXmlName(tag.Attributes->Values("type")));
      // An unknown type leaves current null, so its inner tags are passed over, and its idx stays
      // unassigned.
      if (!elem) return;
      readArray.Store(StrToInt(tag.Attributes->Values("idx")), elem.get());
      current = elem.get();
      owned.push_back(std::move(elem));
    }
    // The element also receives its own start and end tag; after the end tag nothing is current
    // until the next element starts.
    if (current && (path.rfind("template element", 0) == 0 ||
                    (tag.TagType == tagEnd && tag.Name == "element"))) {
      current->ReadDataFromQXRX(path, tag);
      if (tag.TagType == tagEnd && tag.Name == "element") current = nullptr;
    }
    if (tag.TagType == tagEnd && tag.Name == "template") {
      for (size_t i = 0; i < readArray.Size(); ++i)
        if (TXRayElement* e = readArray.At(i)) e->UpdateXMLPointers(readArray);
      TElementList inOrder;
      for (size_t i = 0; i < readArray.Size(); ++i)
        if (readArray.At(i)) inOrder.push_back(readArray.At(i));
      // Has to precede the first Add, or a cycle would leave elements behind in the container.
      CheckReferenceCycles(inOrder);
      for (TXRayElement* e : inOrder) {
        // Elements go in by their order in readArray, not by their place in the file. A moved
        // entry is null and cannot match a later e.
        for (auto& o : owned)
          if (o.get() == e) c.Add(std::move(o));
        if (auto* pca = dynamic_cast<TXRPCA*>(e)) pca->SetDataValid(pca->CheckDataAreValid());
      }
      readArray.Clear();
    }
  };
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr, onTag);
  std::istringstream in(xml);
  sax.ParseStream(&in);
}

std::string WriteTemplateText(TElementContainer& c)
{
  std::string file = "TEMPLATE\r\n";
  const TElementList all = c.AllElements();
  for (size_t i = 0; i < all.size(); ++i) {
    file += " " + std::to_string(i + 1);
    all[i]->WriteToFile(file, all);
  }
  return file;
}

void ReadTemplateText(const std::string& text, TElementContainer& c)
{
  // First pass: every element line (not beginning with a tab) creates its element.
  TTextLineReader scan(text);
  scan.ReadLine();
  std::vector<std::unique_ptr<TXRayElement>> created;
  std::vector<std::string> lines;
  std::vector<size_t> lineNumbers;
  size_t lineNo = 1;
  while (!scan.Eof()) {
    const std::string line = scan.ReadLine();
    ++lineNo;
    if (line.empty() || line[0] == '\t') continue;
    const std::vector<std::string> f = SplitFields(line);
    // References are positions in the element list, so the numbers must run 1, 2, 3 without a gap.
    if (f.size() < 2 || StrToInt(f[0]) != static_cast<int>(created.size()) + 1)
      throw EElementRead("Element lines are not numbered in order.");
    auto elem = CreateElementForKeyword(f[1]);
    if (!elem) throw EElementRead("Unknown element keyword " + f[1]);
    created.push_back(std::move(elem));
    lines.push_back(line);
    lineNumbers.push_back(lineNo);
  }
  TElementList all;
  for (auto& e : created) all.push_back(e.get());
  // Second pass: each element reads its line and the lines after it.
  for (size_t i = 0; i < created.size(); ++i) {
    TTextLineReader file(text);
    // Skips up to and including the element's own line, already held in lines[i]. An element right
    // after the header has line number 2, so two lines are read away.
    for (size_t k = 0; k < lineNumbers[i]; ++k) file.ReadLine();
    all[i]->ReadFromFile(file, all, lines[i]);
  }
  CheckReferenceCycles(all);
  for (auto& e : created) c.Add(std::move(e));
}

std::string ReferenceListing(const TElementList& all)
{
  std::string s;
  for (size_t i = 0; i < all.size(); ++i) {
    s += "element " + std::to_string(i + 1) + " " + all[i]->xmlName() + " " + all[i]->name + "\n";
    // Children with number 0, those not in the list, get no line.
    for (TXRayElement* child : all[i]->ChildElements())
      if (const int32_t n = ElementNumber(all, child))
        s += "  ref " + std::to_string(n) + " " + child->xmlName() + " " + child->name + "\n";
  }
  return s;
}
