#include "document/analysis/xr_analysis.h"
#include "document/elements/element_io.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

// The numbers of a list's XML text; nothing when the text is not a list of integers.
void ReadNumbers(const std::string& text, std::vector<int32_t>& raw)
{
  try {
    raw = ReadPointsFromString(text);
  } catch (const EConvertError&) {
  }
}

void ResolveList(const TElementReadArray& readArray, std::vector<int32_t>& raw,
                 std::vector<TXRayElement*>& list, TElementType kind)
{
  if (raw.empty())
    return;
  list.clear();
  for (int32_t n : raw)
    list.push_back(readArray.ResolveAs(n, kind));
  raw.clear();
}

std::string NameOfLine(const std::string& line, const char* what)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 3)
    throw EElementRead(Format("%s line \"%s\" lacks its name.", {std::string(what), line}));
  return f[2];
}

// The text format writes the two lists each after a header line; the reader skips the
// header lines, so the order of the lists is fixed by the element's kind.
void WriteListsText(std::string& file, const TElementList& all, const char* keyword,
                    const std::string& name, const char* firstHeader,
                    const std::vector<TXRayElement*>& first, const char* secondHeader,
                    const std::vector<TXRayElement*>& second)
{
  file += std::string(" ") + keyword + " " + QuoteField(name) + "\r\n";
  file += std::string("\t") + firstHeader + "\r\n";
  WritePointsToFile(file, all, first);
  file += std::string("\t") + secondHeader + "\r\n";
  WritePointsToFile(file, all, second);
}

void ReadListsText(TTextLineReader& file, const TElementList& all,
                   std::vector<TXRayElement*>& first, TElementType firstKind,
                   std::vector<TXRayElement*>& second, TElementType secondKind)
{
  first.clear();
  second.clear();
  file.ReadLine();
  ReadPointsFromFile(file, all, first, SlotFilter(firstKind));
  file.ReadLine();
  ReadPointsFromFile(file, all, second, SlotFilter(secondKind));
}

}  // namespace

void TXRAnalysis::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += FormatPointsForStreamWrite(readList, points, "variables", indent + 1);
  s += FormatPointsForStreamWrite(readList, anGraphics, "graphics", indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRAnalysis::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  if (Tag.TagType != tagText)
    return;
  if (Path == "template element name")
    name = XMLUnescape(Tag.Name);
  else if (Path == "template element variables")
    ReadNumbers(Tag.Name, rawPoints_);
  else if (Path == "template element graphics")
    ReadNumbers(Tag.Name, rawGraphics_);
}

void TXRAnalysis::UpdateXMLPointers(const TElementReadArray& readArray)
{
  ResolvePoints(readArray, SlotFilter(xrVariable));
  ResolveList(readArray, rawGraphics_, anGraphics, xrDrawing);
}

void TXRAnalysis::WriteToFile(std::string& file, const TElementList& all)
{
  WriteListsText(file, all, "Analysis", name, "variables", points, "graphics", anGraphics);
}

void TXRAnalysis::ReadFromFile(TTextLineReader& file, const TElementList& all,
                               const std::string& line)
{
  name = NameOfLine(line, "Analysis");
  ReadListsText(file, all, points, xrVariable, anGraphics, xrDrawing);
}

void TXRView::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += FormatPointsForStreamWrite(readList, points, "graphics", indent + 1);
  s += FormatPointsForStreamWrite(readList, viewVars, "variables", indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRView::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  if (Tag.TagType != tagText)
    return;
  if (Path == "template element name")
    name = XMLUnescape(Tag.Name);
  else if (Path == "template element variables")
    ReadNumbers(Tag.Name, rawVars_);
  else if (Path == "template element graphics")
    ReadNumbers(Tag.Name, rawPoints_);
}

void TXRView::UpdateXMLPointers(const TElementReadArray& readArray)
{
  ResolvePoints(readArray, SlotFilter(xrDrawing));
  ResolveList(readArray, rawVars_, viewVars, xrVariable);
}

void TXRView::WriteToFile(std::string& file, const TElementList& all)
{
  WriteListsText(file, all, "View", name, "graphics", points, "variables", viewVars);
}

void TXRView::ReadFromFile(TTextLineReader& file, const TElementList& all,
                           const std::string& line)
{
  name = NameOfLine(line, "View");
  ReadListsText(file, all, points, xrDrawing, viewVars, xrVariable);
}
