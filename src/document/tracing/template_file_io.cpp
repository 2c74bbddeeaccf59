#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/elements/element_io.h"
#include "document/elements/reference_cycles.h"
#include "document/measure/shape_model.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/element_factory.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray_type.h"
#include "framework/files/base64.h"
#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "framework/program/services.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void PostLoadError(const std::string& text)
{
  MainServices().PostToConsole(text, 2, -1);
}

const ResourceString SCannotKeepElements{
    "template_file_io.SCannotKeepElements",
    "The template [%s] holds %d elements of kinds this version cannot keep; it is not saved, so "
    "that they are not lost."};

const ResourceString SLineBreakInText{"template_file_io.SLineBreakInText",
                                      "The template [%s] cannot be saved as a text template: a "
                                      "text of element %d \"%s\" holds a line break, "
                                      "which that format cannot keep. Save it as an XML template "
                                      "(\".qxrx\") or remove the line break."};

const ResourceString SLineBreakInName{"template_file_io.SLineBreakInName",
                                      "The template [%s] cannot be saved as a text template: its "
                                      "name holds a line break, which that format cannot keep. "
                                      "Save it as an XML template (\".qxrx\") or remove the line "
                                      "break."};

// Whether a quoted field (as the reader splits fields at blanks, a doubled quote inside
// standing for one) runs past the end of a line.
bool QuotedFieldCrossesLine(const std::string& text)
{
  bool quoted = false, fieldStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\r' || c == '\n') return true;
      if (c != '"') continue;
      if (i + 1 < text.size() && text[i + 1] == '"') {
        ++i;
      } else {
        quoted = false;
        fieldStart = true;
      }
      continue;
    }
    if (c == ' ' || c == '\r' || c == '\n') {
      fieldStart = true;
      continue;
    }
    quoted = fieldStart && c == '"';
    fieldStart = false;
  }
  return false;
}

// Whether an element's text lines read back as written: the header line, then only
// continuation lines that begin with a TAB, each ended by CR LF, and no quoted text
// running over a line end. A line break inside a text field breaks this, and the reader
// would take the rest as other data or other elements.
bool ReadsBackAsLines(const std::string& element)
{
  if (QuotedFieldCrossesLine(element)) return false;
  size_t start = 0;
  for (size_t line = 0; start < element.size(); ++line) {
    const size_t end = element.find("\r\n", start);
    if (end == std::string::npos) return false;
    const std::string_view text(element.data() + start, end - start);
    if (text.find_first_of("\r\n") != std::string_view::npos) return false;
    if (line > 0 && (text.empty() || text[0] != '\t')) return false;
    start = end + 2;
  }
  return true;
}

// An element block opened inside another block of the template (an end tag lost or
// moved): read on, it would be taken into the outer element or passed over, and the next
// save would lose it.
bool ElementBlockMisnested(const std::string& path, const TqxSAXTag& tag)
{
  if (tag.Name != "element") return false;
  const std::string inTemplate = "patientTemplate template ";
  if (tag.TagType == tagStart)
    return path.starts_with(inTemplate) && path != inTemplate + "element";
  return tag.TagType == tagFull && path.starts_with(inTemplate);
}

}  // namespace

// The reason a template read failed, with the byte position the parser had reached.
std::string TemplateReadError(const TqxSAX& sax, const std::exception& e)
{
  return "near byte " + std::to_string(sax.StreamPosition(qxsCurrent)) + ": " + e.what();
}

void TXRayType::RefuseLossyWrite() const
{
  if (skippedElementBlocks > 0)
    throw EElementRead(Format(SCannotKeepElements.str(), {name, skippedElementBlocks}));
}

bool TXRayType::ReadFromFile(const std::string& aFileName)
{
  return AsciiLower(std::filesystem::path(aFileName).extension().string()) == ".qxrx"
             ? ReadFromQXRXFile(aFileName)
             : ReadFromQXRFile(aFileName);
}

bool TXRayType::ReadFromQXRXFile(const std::string& aFileName)
{
  TDateTime modified = 0;
  if (!TemplateFileDate(aFileName, modified)) {
    PostLoadError(Format("Could not load dataset template [%s]", {name}));
    return false;
  }
  fileDateModified = modified;
  skippedElementBlocks = 0;
  readOwned_.clear();
  readArray_->Clear();
  readCurrent_ = nullptr;
  readComplete_ = false;
  // The list lengths before the read: a failure after the template section has joined
  // its lists (damage further on in the file) takes the read elements out again.
  std::vector<size_t> lengths;
  for (TElementType t : kElementListOrder) lengths.push_back(ElementList(t).size());
  bool ok = true;
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr,
             [this](TqxSAX& s, const TqxSAXTag& t) { XMLElement_Read(s, t); });
  try {
    std::istringstream in(ReadWholeFile(aFileName));
    sax.ParseStream(&in);
    // A file cut off before the end of its template section is damaged, not empty.
    if (!readComplete_) throw EElementRead("the template section is incomplete");
  } catch (const std::exception& e) {
    ok = false;
    PostLoadError(Format("Could not load dataset template [%s]", {name}));
    PostLoadError(TemplateReadError(sax, e));
    if (readComplete_) {
      for (size_t k = 0; k < lengths.size(); ++k)
        ElementList(kElementListOrder[k]).resize(lengths[k]);
      Initialize();
      RebuildWorkingCopies();
    }
  }
  readOwned_.clear();
  readArray_->Clear();
  readCurrent_ = nullptr;
  return ok;
}

void TXRayType::XMLElement_Read(TqxSAX& theSAX, const TqxSAXTag& Tag)
{
  const std::string& path = theSAX.XMLStack.DelimitedText();
  if (ElementBlockMisnested(path, Tag))
    throw EElementRead("an element block inside the block of another element");
  if (path.empty() && Tag.TagType == tagEnd && Tag.Name == "patientTemplate") {
    theSAX.StopParsing = true;
  } else if (path.rfind("patientTemplate template", 0) == 0) {
    ReadQXRXTemplate(path.substr(16), Tag);
  } else if (path == "patientTemplate" && Tag.TagType == tagEnd && Tag.Name == "template") {
    ReadQXRXTemplate("", Tag);
  }
}

void TXRayType::ReadQXRXTemplate(const std::string& Path, const TqxSAXTag& Tag)
{
  auto attr = [&](const char* n) {
    return Tag.Attributes ? Tag.Attributes->Values(n) : std::string();
  };
  if (Path.empty()) {
    EndOfXMLTemplate();
  } else if (Path == "template" && Tag.TagType == tagStart) {
    name = XMLUnescape(attr("name"));
    readArray_->Clear();
    readCurrent_ = nullptr;
  } else if (Path == "template image" && Tag.TagType == tagStart) {
    ImageType = AsciiLower(attr("type")) == "icon";
  } else if (Path == "template image imageData" && Tag.TagType == tagStart) {
    ImageData.clear();
  } else if (Path == "template image imageData" && Tag.TagType == tagText) {
    const std::vector<uint8_t> bytes = Base64Decode(Tag.Name);
    ImageData.insert(ImageData.end(), bytes.begin(), bytes.end());
  } else if (Path == "template element" && Tag.TagType == tagStart && Tag.Name == "element") {
    readCurrent_ = nullptr;
    // A bad or duplicate idx fails the whole template: dropping the element would lose
    // it on the next save. A block of a type this build does not know is passed over
    // with its content and counted, so the template is not written back without it.
    const TElementType type = TypeOfXmlName(attr("type"));
    std::unique_ptr<TXRayElement> elem = type == xrNone ? nullptr : CreateElement(type);
    if (!elem) {
      ++skippedElementBlocks;
      return;
    }
    readArray_->Store(StrToInt(attr("idx")), elem.get());
    readCurrent_ = elem.get();
    readOwned_.push_back(std::move(elem));
    readCurrent_->ReadDataFromQXRX(Path, Tag);
  } else if (Path.rfind("template element", 0) == 0 ||
             (Path == "template" && Tag.TagType == tagEnd && Tag.Name == "element")) {
    if (readCurrent_) readCurrent_->ReadDataFromQXRX(Path, Tag);
    if (Path == "template") readCurrent_ = nullptr;
  }
}

void TXRayType::EndOfXMLTemplate()
{
  const TElementReadArray& array = *readArray_;
  TElementList read;
  for (size_t i = 0; i < array.Size(); ++i)
    if (TXRayElement* e = array.At(i)) {
      e->UpdateXMLPointers(array);
      read.push_back(e);
    }
  CheckReferenceCycles(read);
  for (size_t i = 0; i < array.Size(); ++i) {
    TXRayElement* e = array.At(i);
    if (!e) continue;
    auto it = std::find_if(readOwned_.begin(), readOwned_.end(),
                           [&](const auto& o) { return o.get() == e; });
    if (it == readOwned_.end()) continue;
    if (TElementOwnList* list = ElementListByClass(e)) list->push_back(std::move(*it));
    readOwned_.erase(it);
  }
  readOwned_.clear();
  readArray_->Clear();
  readCurrent_ = nullptr;
  Initialize();
  RebuildWorkingCopies();
  for (auto& e : PCAs)
    if (auto* shape = dynamic_cast<TXRPCA*>(e.get()))
      shape->SetDataValid(shape->CheckDataAreValid());
  readComplete_ = true;
}

void TXRayType::SaveToQXRXFile(Stream& aStream, int32_t indent)
{
  RefuseLossyWrite();
  const std::string I = Tabs(indent);
  std::string head = I + "<template name=\"" + XMLEscapeAttribute(name) + "\">\n";
  head += I + (ImageType ? "\t<image type=\"icon\">\n" : "\t<image type=\"bitmap\">\n");
  head += I + "\t\t<imageData>\n";
  head += WrapTextIndented(Base64Encode(ImageData), 80, indent + 2);
  head += I + "\t\t</imageData>\n" + I + "\t</image>\n";
  WriteText(aStream, head);
  const TElementList all = AllElements();
  for (TXRayElement* e : all) e->WriteToStream(aStream, all, indent + 1);
  WriteText(aStream, I + "</template>\n");
  SetDirty(false, d_XRay_TypeSaved, "");
}

std::string TXRayType::TextTemplateSection()
{
  RefuseLossyWrite();
  // The name is the file's first line.
  if (name.find_first_of("\r\n") != std::string::npos)
    throw EElementRead(Format(SLineBreakInName.str(), {name}));
  static const char* const hex = "0123456789ABCDEF";
  std::string s = "Image\r\n";
  s += ImageType ? "Icon\r\n" : "Bitmap\r\n";
  if (ImageData.empty()) s += "\r\n";
  for (size_t i = 0; i < ImageData.size(); i += 32) {
    for (size_t k = i; k < std::min(i + 32, ImageData.size()); ++k) {
      s += hex[ImageData[k] >> 4];
      s += hex[ImageData[k] & 15];
    }
    s += "\r\n";
  }
  s += "Image end\r\n";
  const TElementList all = AllElements();
  for (size_t i = 0; i < all.size(); ++i) {
    std::string element;
    all[i]->WriteToFile(element, all);
    if (!ReadsBackAsLines(element))
      throw EElementRead(Format(SLineBreakInText.str(), {name, int32_t(i + 1), all[i]->name}));
    s += " " + std::to_string(i + 1) + element;
  }
  return s;
}

void TXRayType::SaveToFileAppend(const std::string& aFileName)
{
  std::string content = ReadWholeFile(aFileName);
  content += TextTemplateSection();
  WriteFileAtomically(aFileName, content);
  SetDirty(false, d_XRay_TypeSaved, "");
}

void TXRayType::ReadOverlayFields(const std::vector<std::string>& f)
{
  // A missing or bad field ends the line's reading where it stands; what came before it
  // is kept.
  const auto number = [&f](size_t k, double& v) { return k < f.size() && TryStrToFloat(f[k], v); };
  double x = 0, y = 0;
  if (f.size() > 1 && !f[1].empty()) {
    OV_ImageFileName = f[1];
    if (!number(4, x) || !number(5, y)) return;
    OV_ImageScaling = {float(x), float(y)};
    double rotation = 0;
    if (number(9, rotation)) OV_ImageRotation = float(rotation);
    if (!number(2, x) || !number(3, y)) return;
    OV_ImagePos = {float(x), float(y)};
  }
  if (!number(4, x)) return;
  imScaleX = x;
  if (number(5, y)) imScaleY = y;
}

bool TXRayType::ReadFromQXRFile(const std::string& aFileName)
{
  OV_ImageFileName.clear();
  TDateTime modified = 0;
  if (!TemplateFileDate(aFileName, modified)) {
    PostLoadError(Format("Could not load dataset template [%s]", {name}));
    return false;
  }
  fileDateModified = modified;
  skippedElementBlocks = 0;
  std::string part;
  std::vector<std::unique_ptr<TXRayElement>> made;
  try {
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(aFileName));
    if (lines.empty()) throw EElementRead("empty file");
    // The name line is in the Windows code page (the writer's and older files' form).
    name = AnsiToUtf8(lines[0]);
    // The overlay and image lines are looked for after the name line (with or without a
    // version line after it): a name such as "Image" is no image line.
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i].rfind("ImageFile", 0) != 0) continue;
      ReadOverlayFields(SplitFields(lines[i]));
      break;
    }
    part = "image data";
    size_t i = 1;
    while (i < lines.size() && lines[i] != "Image") ++i;
    if (i + 1 >= lines.size()) throw EElementRead("no image");
    ImageType = lines[i + 1] == "Icon";
    ImageData.clear();
    for (i += 2; i < lines.size() && lines[i] != "Image end"; ++i)
      for (size_t k = 0; k + 1 < lines[i].size(); k += 2) {
        const int hi = HexValue(lines[i][k]), lo = HexValue(lines[i][k + 1]);
        if (hi >= 0 && lo >= 0) ImageData.push_back(uint8_t(hi * 16 + lo));
      }
    if (i >= lines.size()) throw EElementRead("no image end");
    const size_t first = i + 1;
    TElementList all;
    for (size_t k = first; k < lines.size(); ++k) {
      if (lines[k].empty() || lines[k][0] == '\t') continue;
      const std::vector<std::string> f = SplitFields(lines[k]);
      part = f.empty() ? std::to_string(all.size() + 1) : f[0];
      int32_t n = 0;
      if (f.empty() || !TryStrToInt(f[0], n) || n != int32_t(all.size()) + 1)
        throw EElementRead("element numbers are not consecutive");
      // A header without a keyword is one of an unknown kind.
      std::unique_ptr<TXRayElement> e = CreateElementForKeyword(f.size() > 1 ? f[1] : "");
      if (!e) ++skippedElementBlocks;
      all.push_back(e.get());
      made.push_back(std::move(e));
    }
    std::string rest;
    for (size_t k = first; k < lines.size(); ++k) rest += lines[k] + "\n";
    TTextLineReader reader(rest);
    while (!reader.Eof()) {
      const std::string line = reader.ReadLine();
      if (line.empty() || line[0] == '\t') continue;
      const std::vector<std::string> f = SplitFields(line);
      int32_t n = 0;
      if (f.empty() || !TryStrToInt(f[0], n) || n < 1 || size_t(n) > all.size())
        throw EElementRead("an element line was read as data");
      part = f[0];
      if (TXRayElement* e = all[size_t(n - 1)]) e->ReadFromFile(reader, all, line);
    }
    // Blocks of unknown kinds left gaps in the numbering; only made elements are checked.
    TElementList madeOnly;
    for (TXRayElement* e : all)
      if (e) madeOnly.push_back(e);
    CheckReferenceCycles(madeOnly);
    for (auto& e : made)
      if (e) ElementList(e->ElementType()).push_back(std::move(e));
  } catch (const std::exception&) {
    if (part.empty())
      PostLoadError(Format("Could not load dataset template [%s]", {name}));
    else
      PostLoadError(
          Format("Could not load dataset template [%s]\r\n\r\nError reading %s", {name, part}));
    return false;
  }
  Initialize();
  RebuildWorkingCopies();
  return true;
}
