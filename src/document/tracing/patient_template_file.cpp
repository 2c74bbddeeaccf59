/*
 * Writes a patient's current template together with its other records to an XML or a text file,
 * and reads them back through a SAX callback. Both writers collect the whole content in memory,
 * write it in one step and only then clear the changed flags. The XML reader picks the target of
 * each tag from the path of open elements, while aPat.SelectedChild carries the record being
 * filled from one callback to the next. The text reader takes the records only and shares the
 * record handling with the XML reader.
 */
#include "document/tracing/patient_template_file.h"

#include <sstream>

#include "document/elements/element_io.h"
#include "document/patient/file_encoding.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "framework/program/services.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/translation/translation.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/text_encoding.h"
#include "framework/xml/xml_escape.h"
#include "math/text/text_helpers.h"

namespace {

// Null both when no record is current and when the current one is not a tracing or has no
// template; the writers turn this into -1.
TXRayType* CurrentTemplate(TQXPatient& aPat)
{
  auto* rad = dynamic_cast<TRadiograph*>(aPat.CurrentRad);
  return rad ? rad->xRType : nullptr;
}

// The records that travel with the template, as XML element text in the encoding.
std::string RecordsXml(TQXPatient& aPat, const TTextEncoding& encoding, int32_t indent)
{
  std::string records;
  // Tracings are left out because the template section written by the callers stands in for them.
  for (auto& child : aPat.Children)
    if (!dynamic_cast<TRadiograph*>(child.get())) child->WriteXMLStream(records, encoding, indent);
  return records;
}

// Called only after the file has been written, so a failed save leaves the records marked as
// changed. Every record loses its link flag, but only tracings lose their own changed flag here.
void MarkSaved(TQXPatient& aPat)
{
  aPat.SetDirty(false, d_PatientSaved, "");
  for (auto& child : aPat.Children) {
    child->SetLinkDirty(false, d_ObjectSaved, "");
    if (dynamic_cast<TRadiograph*>(child.get())) child->SetDirty(false, d_ObjectSaved, "");
  }
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
  return s.compare(0, prefix.size(), prefix) == 0;
}

// A record element at the path (its prefix ends at the element's own name): the start
// tag makes the record of its type, and every tag inside goes to the selected record.
void ReadRecordTag(TQXPatient& aPat, const TqxSAXTag& Tag, const std::string& path, size_t prefix)
{
  // The path equals the element's own path only at its start tag; deeper tags have a longer path
  // and go to the record made here.
  if (Tag.TagType == tagStart && path.size() == prefix) {
    const std::string type = Tag.Attributes ? Tag.Attributes->Values("type") : std::string();
    TRadChildClass kind = FindPatientRecordType(type);
    // An unknown type still gets a record: the generic one remembers its element name and type
    // text, so the data is not dropped.
    TRadChild* record = aPat.AddChild(kind ? kind : &NewRecord<TGenericRecord>);
    if (!kind) {
      auto* generic = static_cast<TGenericRecord*>(record);
      generic->elementName = Tag.Name;
      generic->typeName = XMLUnescape(type);
    }
    aPat.SelectedChild = record;
  }
  // The outer path is replaced by "object", so a record reads the same paths wherever it stood.
  // For "patientTemplate internalObject name" the prefix is 16 + 14 = 30 characters, and the
  // record is given "object name".
  if (aPat.SelectedChild) aPat.SelectedChild->ReadXMLStream("object" + path.substr(prefix), Tag);
}

// Record elements under the path prefix root ("" at the top level, else "name ").
bool ReadRecordTags(TQXPatient& aPat, const TqxSAXTag& Tag, const std::string& path,
                    const std::string& root)
{
  for (const char* element : {"internalObject", "linkedObject"}) {
    const std::string at = root + element;
    if (StartsWith(path, at)) {
      ReadRecordTag(aPat, Tag, path, at.size());
      return true;
    }
  }
  return false;
}

// The path already contains an element at its start tag but no longer at its end tag. The branches
// depend on this: the end of the root element is seen with an empty path, and the end of the
// template with the path "patientTemplate".
void ReadTemplateTag(TQXPatient& aPat, TqxSAX& sax, const TqxSAXTag& Tag)
{
  const std::string& path = sax.XMLStack.DelimitedText();
  const bool text = Tag.TagType == tagText;
  if (path.empty() && Tag.TagType == tagEnd && Tag.Name == "patientTemplate") {
    sax.StopParsing = true;
  } else if (path == "patientTemplate" && Tag.TagType == tagStart) {
    aPat.SetName(Trim(XMLUnescape(Tag.Attributes ? Tag.Attributes->Values("name") : "")));
  } else if (text && path == "patientTemplate sex") {
    aPat.Sex = Trim(Tag.Name) == "female";
  } else if (text && path == "patientTemplate birthDate") {
    TDateTime d = 0;
    // Text that is not a date leaves DateOfBirth as it was and does not stop the reading.
    if (TryStrToDate(Trim(Tag.Name), d, FileFormatSettings)) aPat.DateOfBirth = d;
  } else if (text && path == "patientTemplate objectsFolder") {
    aPat.ObjectsFolder = Trim(XMLUnescape(Tag.Name));
  } else if (StartsWith(path, "patientTemplate template") ||
             (path == "patientTemplate" && Tag.TagType == tagEnd && Tag.Name == "template")) {
    // The record is made once, at the start tag of the template itself; that tag and the ones
    // inside it then go to the selected record. The cast skips them when the selection is not a
    // template.
    if (Tag.TagType == tagStart && path == "patientTemplate template")
      aPat.SelectedChild = aPat.AddChild(&NewRecord<TXRayType>);
    if (auto* type = dynamic_cast<TXRayType*>(aPat.SelectedChild)) type->XMLElement_Read(sax, Tag);
  } else {
    ReadRecordTags(aPat, Tag, path, "patientTemplate ");
  }
}

}  // namespace

int32_t SavePatientTemplateXml(TQXPatient& aPat, const std::string& aFileName)
{
  TXRayType* type = CurrentTemplate(aPat);
  if (!type) return -1;
  const TTextEncoding& utf8 = TTextEncoding::UTF8();
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patientTemplate name=\"" +
                     XMLEscapeAttribute(aPat.GetName()) + "\">\n";
  head += "\t<version>" + GetModuleVersionText("") + "</version>\n";
  head += aPat.Sex ? "\t<sex>female</sex>\n" : "\t<sex>male</sex>\n";
  head += "\t<birthDate>" + FormatDateTime("yyyy-mm-dd", aPat.DateOfBirth) + "</birthDate>\n";
  head += "\t<objectsFolder>" + XMLEscape(aPat.ObjectsFolder) + "</objectsFolder>\n";
  MemoryStream out;
  // The records go before the template section, so on reading, the template is the last one added
  // and ends up as SelectedChild.
  WriteText(out, EncodeText(head, utf8) + RecordsXml(aPat, utf8, 1));
  // An exception raised here leaves before SaveToFile, with nothing but the memory stream written.
  type->SaveToQXRXFile(out, 1);
  WriteText(out, "</patientTemplate>\n");
  out.SaveToFile(aFileName);
  MarkSaved(aPat);
  return 0;
}

int32_t SavePatientTemplateText(TQXPatient& aPat, const std::string& aFileName)
{
  TXRayType* type = CurrentTemplate(aPat);
  if (!type) return -1;
  std::string head;
  // Only the conversion to the code page is turned into -1; errors from TextTemplateSection or
  // from the write below lie outside this block and reach the caller.
  try {
    head =
        Utf8ToAnsi(type->name) + "\r\nVersion 4.0\r\n" + RecordsXml(aPat, TTextEncoding::Ansi(), 2);
  } catch (const std::exception&) {
    return -1;
  }
  WriteFileAtomically(aFileName, head + type->TextTemplateSection());
  type->SetDirty(false, d_XRay_TypeSaved, "");
  MarkSaved(aPat);
  return 0;
}

int32_t LoadPatientTemplateXml(TQXPatient& aPat, const std::string& aFileName)
{
  aPat.FileName = aFileName;
  // Declared outside the try block because the handler still needs the parser to describe where
  // the reading failed.
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr,
             [&aPat](TqxSAX& s, const TqxSAXTag& t) { ReadTemplateTag(aPat, s, t); });
  try {
    std::istringstream in(ReadWholeFile(aFileName));
    sax.ParseStream(&in);
  } catch (const std::exception& e) {
    MainServices().PostToConsole(
        "Could not read the template file \"" + aFileName + "\", " + TemplateReadError(sax, e),
        2, -1);
    return -1;
  }
  // Filling the records may have marked them as changed; a patient just loaded starts without
  // changes.
  aPat.SetDirty(false, d_ObjectLoaded, "");
  for (auto& child : aPat.Children) child->SetDirty(false, d_ObjectLoaded, "");
  return 0;
}

void ReadPatientTemplateTextRecords(TQXPatient& aPat, const std::string& aFileName)
{
  try {
    std::istringstream file(ReadWholeFile(aFileName));
    std::string line, records;
    std::vector<std::string> lines;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    // The first two lines are the template name and the version; the records start at the third,
    // index 2.
    size_t i = 2;
    // The lines are joined without a separator, and the "Image" line, which opens the next
    // section, is not taken.
    for (; i < lines.size() && lines[i] != "Image"; ++i) records += lines[i];
    // A file that ends before the "Image" line has its last line left out.
    if (i == lines.size() && i > 2) records.resize(records.size() - lines.back().size());
    // The records are stored in the ANSI code page, so they are converted to match the encoding
    // declared in this header.
    std::istringstream in("<?xml version=\"1.0\" encoding=\"utf-8\" ?>" + AnsiToUtf8(records));
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&aPat](TqxSAX& s, const TqxSAXTag& t) {
      // The records stand at the top level here, without an element around them, hence the empty
      // root.
      ReadRecordTags(aPat, t, s.XMLStack.DelimitedText(), "");
    });
    sax.ParseStream(&in);
  } catch (const std::exception&) {}
}
