/*
 * Writes and reads analyses and views in two formats, an XML element and lines of text. Both hold
 * a name and two lists of links to other elements, so the element list must be at hand when
 * writing either format and when reading text. An analysis puts its variables first and a view its
 * graphics; the text reader depends on that order, while the XML reader handles one tag per call.
 */
#include "document/analysis/xr_analysis.h"
#include "document/elements/element_io.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

std::string NameOfLine(const std::string& line, const char* what)
{
  const std::vector<std::string> f = SplitFields(line);
  // The name is the third field, so a shorter line is refused before it is indexed; `what` only
  // words the error.
  if (f.size() < 3)
    throw EElementRead(Format("%s line \"%s\" lacks its name.", {std::string(what), line}));
  return f[2];
}

}  // namespace

void TXRAnalysis::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  // Escaping keeps a name with & or < from breaking the XML; ReadDataFromQXRX reverses it.
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += XmlLinkList("variables", readList, indent + 1);
  s += XmlLinkList("graphics", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRAnalysis::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  // The path must match exactly, so text elsewhere in the element does not overwrite the name.
  if (Tag.TagType == tagText && Path == "template element name") name = XMLUnescape(Tag.Name);
}

void TXRAnalysis::WriteToFile(std::string& file, const TElementList& all)
{
  // Quoting keeps a name with spaces in one field, as NameOfLine expects.
  file += " Analysis " + QuoteField(name) + "\r\n";
  // The keys are the link names given in Links() and must stay equal to them.
  for (const char* key : {"variables", "graphics"}) {
    file += std::string("\t") + key + "\r\n";
    WriteTextLinkList(key, file, all);
  }
}

void TXRAnalysis::ReadFromFile(TTextLineReader& file, const TElementList& all,
                               const std::string& line)
{
  name = NameOfLine(line, "Analysis");
  // The reader skips the header lines, so the order of the lists is fixed.
  for (const char* key : {"variables", "graphics"}) {
    // Drops the key line that WriteToFile puts before each list, so that ReadTextLinkList starts
    // at the list itself.
    file.ReadLine();
    ReadTextLinkList(key, file, all);
  }
}

void TXRView::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += XmlLinkList("graphics", readList, indent + 1);
  s += XmlLinkList("variables", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRView::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText && Path == "template element name") name = XMLUnescape(Tag.Name);
}

void TXRView::WriteToFile(std::string& file, const TElementList& all)
{
  file += " View " + QuoteField(name) + "\r\n";
  // The graphics come first here, unlike in an analysis; a change of order must be made in View's
  // ReadFromFile as well.
  for (const char* key : {"graphics", "variables"}) {
    file += std::string("\t") + key + "\r\n";
    WriteTextLinkList(key, file, all);
  }
}

void TXRView::ReadFromFile(TTextLineReader& file, const TElementList& all, const std::string& line)
{
  name = NameOfLine(line, "View");
  for (const char* key : {"graphics", "variables"}) {
    file.ReadLine();
    ReadTextLinkList(key, file, all);
  }
}
