/*
 * Reads patients from a patients XML file, either one by its number or several in a single pass.
 * Both ways send the parser's tags through TPatientReader, which fills a TQXPatient, and then call
 * FinishXMLRead to check paths, clear changed flags and connect the records. The encoding is
 * detected first, after which the stream is rewound and parsed from its start. Misplaced elements
 * throw out of the tag callback and end the whole parse as an error text. Patients are numbered
 * from 1 in file order.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/patient/byte_parse.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "document/patient/record_types.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// A text shorter than the prefix compares unequal, since substr cuts at the end of the text.
bool StartsWith(std::string_view s, std::string_view prefix)
{
  return s.substr(0, prefix.size()) == prefix;
}

// The text children every record element may hold (read by the record base).
bool IsRecordTextChild(std::string_view name)
{
  return name == "link" || name == "name" || name == "visible" || name == "date" ||
         name == "opacity" || name == "grouping" || name == "transformMatrix";
}

// Refuses an element where the patients file holds none: a patient inside a patient,
// an element inside a text of the patient or of a record, an unknown element in a
// patient. Reading on would drop it without a word, and the next save would delete it.
void RefuseMisnested(const std::string& path, const TqxSAXTag& tag)
{
  if (tag.TagType != tagStart && tag.TagType != tagFull) return;
  // The path already includes an element that has just been opened, but not an empty element,
  // whose name is added here.
  const std::string element = tag.TagType == tagStart ? path : path + " " + tag.Name;
  // The blank at the end of the prefix keeps the patient's own start tag out of the checks.
  if (!StartsWith(element, "patients patient ")) return;
  std::vector<std::string> names;
  // 17 is the length of "patients patient ", so names[0] is the patient's direct child. For
  // "patients patient linkedObject name b" the list is linkedObject, name, b: three names with a
  // text child in second place, which is refused below.
  for (size_t from = 17, blank; from <= element.size(); from = blank + 1) {
    blank = std::min(element.find(' ', from), element.size());
    names.push_back(element.substr(from, blank - from));
  }
  const std::string& child = names[0];
  const bool record = child == "linkedObject" || child == "internalObject";
  const bool field = child == "ID" || child == "name" || child == "birthDate" || child == "sex" ||
                     child == "objectsFolder";
  if (tag.Name == "patient") throw std::runtime_error("a patient element inside a patient");
  if (field && names.size() > 1)
    throw std::runtime_error("an element <" + tag.Name + "> inside the patient's <" + child + ">");
  if (record && names.size() > 2 && IsRecordTextChild(names[1]))
    throw std::runtime_error("an element <" + tag.Name + "> inside the <" + names[1] +
                             "> of a record");
  // A dataset's inner elements pass, apart from a nested patient; they are left to the dataset's
  // own reader.
  if (!record && !field && child != "dataset")
    throw std::runtime_error("an unknown element <" + tag.Name + "> in a patient");
}

// Reading one patient: the state of the tag callback.
struct TPatientReader {
  TQXPatient& patient;
  // The number of the wanted patient, compared with count, which rises at each patient's start.
  // VisitXMLFilePatients makes a new reader for each wanted patient and sets 1.
  int32_t target;
  int32_t count = 0;
  // The end tags of the wanted patient and of the root element were read.
  bool finished = false;
  bool closed = false;
  // Skipping a linked object (with IncludeLinkedObjects off): its raw XML is kept.
  bool skipping = false;

  void OnTag(TqxSAX& sax, const TqxSAXTag& tag);
  void ReadRecordTag(TqxSAX& sax, const TqxSAXTag& tag, const std::string& path, size_t prefix);
};

void TPatientReader::OnTag(TqxSAX& sax, const TqxSAXTag& tag)
{
  RefuseForeignRoot(sax, tag);
  const std::string& path = sax.XMLStack.DelimitedText();
  // An end tag arrives after its element has left the stack, so an empty path here means that the
  // root was closed.
  if (tag.TagType == tagEnd && path.empty()) closed = true;
  if (BeginsPatient(path, tag)) ++count;
  // Tags of other patients end here, after they were counted and the root was checked.
  if (count != target) return;
  RefuseMisnested(path, tag);
  if (tag.TagType == tagFull && path == "patients patient" &&
      (tag.Name == "dataset" || tag.Name == "linkedObject" || tag.Name == "internalObject")) {
    // An empty record element is read as its start and end tags, so that it is kept.
    TqxSAXTag start = tag, end = tag;
    start.TagType = tagStart;
    end.TagType = tagEnd;
    // The start tag carries the raw text of the whole empty element. Without this, a skipped
    // linked object would get that text twice.
    end.XML.clear();
    // The name is pushed so that the start tag is seen with the path of an ordinary element, and
    // popped before the end tag for the same reason.
    sax.XMLStack.Push(tag.Name);
    OnTag(sax, start);
    sax.XMLStack.Pop();
    OnTag(sax, end);
    return;
  }
  // The rest of the file is neither read nor checked once the wanted patient is complete.
  if (EndsPatient(path, tag)) {
    finished = true;
    sax.StopParsing = true;
    return;
  }
  if (tag.TagType == tagText) {
    if (path == "patients patient ID") {
      patient.SetID(Trim(XMLUnescape(tag.Name)));
      return;
    }
    if (path == "patients patient name") {
      patient.SetName(Trim(XMLUnescape(tag.Name)));
      return;
    }
    if (path == "patients patient sex") {
      // Any text other than "female", an unknown word included, is read as male.
      patient.Sex = Trim(tag.Name) == "female";
      return;
    }
    if (path == "patients patient birthDate") {
      // A date that cannot be read leaves DateOfBirth as it was and does not fail the load.
      TDateTime d;
      if (TryStrToDate(Trim(tag.Name), d, FileFormatSettings)) patient.DateOfBirth = d;
      return;
    }
    if (path == "patients patient objectsFolder") {
      patient.ObjectsFolder = Trim(XMLUnescape(tag.Name));
      return;
    }
  }
  if (StartsWith(path, "patients patient dataset")) {
    if (tag.TagType == tagStart && path == "patients patient dataset") {
      // Without a registered dataset class a generic record takes the element. The new record
      // becomes the selected one, and the tags that follow go to it.
      patient.SelectedChild =
          patient.AddChild(PatientDatasetClass ? PatientDatasetClass : &NewRecord<TGenericRecord>);
    }
    if (patient.SelectedChild) patient.SelectedChild->XMLElement_ReadRadiograph(sax, tag);
    return;
  }
  // The dataset's end tag comes with the patient's path, so the branch above misses it; it is
  // passed on here to let the record see its own end.
  if (path == "patients patient" && tag.TagType == tagEnd && tag.Name == "dataset") {
    if (patient.SelectedChild) patient.SelectedChild->XMLElement_ReadRadiograph(sax, tag);
    return;
  }
  if (StartsWith(path, "patients patient internalObject")) {
    // 31 is the length of "patients patient internalObject", and the 29 below that of "patients
    // patient linkedObject". ReadRecordTag cuts the path there.
    ReadRecordTag(sax, tag, path, 31);
  } else if (StartsWith(path, "patients patient linkedObject")) {
    if (IncludeLinkedObjects) {
      ReadRecordTag(sax, tag, path, 29);
    } else {
      if (tag.TagType == tagStart && path == "patients patient linkedObject")
        patient.SkippedLinkedObjects.push_back({"", patient.Children.size()});
      if (!patient.SkippedLinkedObjects.empty()) patient.SkippedLinkedObjects.back().xml += tag.XML;
      skipping = true;
    }
  } else if (skipping && path == "patients patient" && tag.TagType == tagEnd &&
             tag.Name == "linkedObject") {
    // The closing tag has the patient's path and so is missed by the branch that collects the
    // inner tags. Without it the kept XML would lack its end.
    patient.SkippedLinkedObjects.back().xml += tag.XML;
    skipping = false;
  }
}

// Hands a record its tags with the leading path replaced by "object", so linked and internal
// records read the same paths. With prefix 29, "patients patient linkedObject name" becomes
// "object name".
void TPatientReader::ReadRecordTag(TqxSAX&, const TqxSAXTag& tag, const std::string& path,
                                   size_t prefix)
{
  if (tag.TagType == tagStart && path.size() == prefix) {
    const std::string type = tag.Attributes ? tag.Attributes->Values("type") : std::string();
    TRadChildClass kind = FindPatientRecordType(type);
    TRadChild* record = patient.AddChild(kind ? kind : &NewRecord<TGenericRecord>);
    // A record of an unknown type keeps its element name and type text. The cast holds because
    // AddChild was given the generic factory in exactly this case.
    if (!kind) {
      auto* generic = static_cast<TGenericRecord*>(record);
      generic->elementName = tag.Name;
      generic->typeName = XMLUnescape(type);
    }
    patient.SelectedChild = record;
  }
  if (patient.SelectedChild)
    patient.SelectedChild->ReadXMLStream("object" + path.substr(prefix), tag);
}

}  // namespace

// Checks the objects folder and makes the records' links safe to use: they decide where
// object files are read and written, so they must stay inside the patients file's folder.
// The objects folder keeps its text as read (a save writes it back); GetObjectFolderName
// resolves it the same way whenever it is used.
bool TQXPatient::ResolveReadPaths(std::string& error)
{
  // Relies on FileName already naming the file being read; FinishXMLRead sets it before the call.
  const std::string base =
      fs::absolute(fs::path(FileName)).parent_path().lexically_normal().string();
  // A plain folder name cannot lead out of the base folder, so just names with a separator, a
  // colon or ".." are examined.
  if (ObjectsFolder.find_first_of("\\/:") != std::string::npos || ObjectsFolder == "..") {
    const std::string resolved = ResolveInsideFolder(ObjectsFolder, base, base);
    if (resolved.empty()) {
      error = "The objects folder \"" + ObjectsFolder + "\" leads outside the folder of the file.";
      return false;
    }
    // Compares the folder as written with the resolved one, to tell the user when objects come
    // from another place. The text is not empty here, since an empty name fails the condition
    // above, so meant[0] exists.
    std::string meant = ObjectsFolder;
    std::replace(meant.begin(), meant.end(), '\\', '/');
    const fs::path asWritten = meant[0] == '/' ? fs::path(meant) : fs::path(base) / meant;
    if (asWritten.lexically_normal().string() != resolved)
      MainServices().PostToConsole("The objects folder \"" + ObjectsFolder + "\" of patient \"" +
                                       FID + "\" lies outside the folder of its file \"" +
                                       FileName + "\": its objects are taken from \"" + resolved +
                                       "\" instead.",
                                   1, -1);
  }
  const std::string objects = ObjectsFolder.empty() ? base : GetObjectFolderName();
  for (auto& child : Children) {
    if (child->fileName.empty()) continue;
    const std::string resolved = ResolveInsideFolder(child->fileName, base, objects);
    if (resolved.empty()) {
      error = "The link \"" + child->fileName + "\" of \"" + child->name +
              "\" leads outside the folder of the file.";
      return false;
    }
    // Links are rewritten one by one, so after a false result the earlier children already hold
    // resolved names.
    child->fileName = resolved;
  }
  return true;
}

// Reads into this object as it stands: existing children are not cleared, and a failed parse can
// leave part of the patient behind. The result is 0 or -1, with the reason in LastReadError.
int32_t TQXPatient::LoadFromXMLFile(const std::string& aFileName, int32_t index)
{
  LastReadError.clear();
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) {
    LastReadError = "Could not open file \"" + aFileName + "\".";
    return -1;
  }
  TPatientReader reader{*this, index};
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr,
             [&reader](TqxSAX& s, const TqxSAXTag& t) { reader.OnTag(s, t); });
  int bomLength = 0;
  if (!TqxSAX::GetEncoding(sax.GetEncodingFromStream(in, bomLength))) {
    LastReadError =
        "File \"" + aFileName + "\" is empty or not a patients file in a supported encoding.";
    return -1;
  }
  // Detecting the encoding of a very short file can leave the stream in a failed state, in which
  // seekg does nothing, so the flags are cleared first.
  in.clear();
  in.seekg(0);
  try {
    sax.ParseStream(&in);
  } catch (const std::exception& e) {
    LastReadError = "Could not read patient " + std::to_string(index) + " of file \"" + aFileName +
                    "\" (near byte " + std::to_string(sax.StreamPosition(qxsCurrent)) +
                    "): " + e.what();
    return -1;
  }
  // Without the closing "patients" tag the file may have lost the wanted patient.
  if (!reader.finished && !reader.closed) {
    // With index 5, a count of 3 means the file ended before that patient, and a count of 5 that
    // it ended inside it.
    const char* where =
        reader.count < index ? "\" ends before patient " : "\" ends inside patient ";
    LastReadError = "File \"" + aFileName + where + std::to_string(index) + " (near byte " +
                    std::to_string(sax.StreamPosition(qxsCurrent)) +
                    "): the file is truncated or damaged.";
    return -1;
  }
  // The last argument just decides whether paths are checked. A complete file with fewer patients
  // than index still gives 0, with no patient data read.
  return FinishXMLRead(aFileName, index, reader.count >= index && index > 0) ? 0 : -1;
}

bool TQXPatient::FinishXMLRead(const std::string& aFileName, int32_t index, bool found)
{
  // Kept so that a refused patient does not stay tied to the file it was refused from.
  const std::string previousFileName = FileName;
  FileName = aFileName;
  if (found && !ResolveReadPaths(LastReadError)) {
    LastReadError =
        "File \"" + aFileName + "\", patient " + std::to_string(index) + ": " + LastReadError;
    FileName = previousFileName;
    return false;
  }
  SetDirty(false, d_ObjectLoaded, "");
  // What was just read matches the file, its links too: a kind that marks a new record's
  // link as unwritten (a slice) must not ask to be saved after a plain open.
  for (auto& child : Children) {
    child->SetDirty(false, d_ObjectLoaded, "");
    child->SetLinkDirty(false, d_ObjectLoaded, "");
  }
  // Runs when all records are in place, so a reference can reach one that stands later in the
  // file. Anything it marks as changed stays marked, since the flags were cleared before.
  for (auto& child : Children) child->ResolveObjectReferences();
  return true;
}

// Hands the wanted patients to visit in file order, whatever the order of indices. Repeated
// numbers count once, and numbers beyond the last patient are ignored. A stop requested by a
// callback still gives 0.
int32_t TQXPatient::VisitXMLFilePatients(const std::string& aFileName,
                                         const std::vector<int32_t>& indices,
                                         const TPatientVisitor& visit, std::string& error,
                                         const std::function<bool()>& atPatientStart)
{
  error.clear();
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) {
    error = "Could not open file \"" + aFileName + "\".";
    return -1;
  }
  const std::set<int32_t> wanted(indices.begin(), indices.end());
  int32_t count = 0;
  std::unique_ptr<TQXPatient> current;
  std::optional<TPatientReader> reader;
  bool stopped = false;
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&](TqxSAX& s, const TqxSAXTag& t) {
    RefuseForeignRoot(s, t);
    const std::string& path = s.XMLStack.DelimitedText();
    if (!reader && BeginsPatient(path, t)) {
      // The count rises for unwanted patients too, so it stays the patient's number in the file.
      if (wanted.count(++count)) {
        current = std::make_unique<TQXPatient>();
        reader.emplace(TPatientReader{*current, 1});
      }
      // Asked at every patient's start, wanted or not, which lets a caller cancel during long
      // stretches of unwanted ones. A patient just begun is dropped.
      if (atPatientStart && !atPatientStart()) {
        s.StopParsing = stopped = true;
        reader.reset();
        current.reset();
        return;
      }
    }
    if (!reader) return;
    if (!EndsPatient(path, t)) {
      reader->OnTag(s, t);
      return;
    }
    // The reader holds a reference to the patient, so it goes before the patient is moved to the
    // visitor.
    reader.reset();
    // A patient with refused paths is reported and left out; the pass goes on with the next one.
    if (!current->FinishXMLRead(aFileName, count, true))
      MainServices().PostToConsole(current->LastReadError, 2, -1);
    else if (!visit(std::move(current), count))
      s.StopParsing = stopped = true;
    current.reset();
  });
  int bomLength = 0;
  if (!TqxSAX::GetEncoding(sax.GetEncodingFromStream(in, bomLength))) {
    error = "File \"" + aFileName + "\" is empty or not a patients file in a supported encoding.";
    return -1;
  }
  in.clear();
  in.seekg(0);
  try {
    sax.ParseStream(&in);
  } catch (const std::exception& e) {
    error = "Could not read file \"" + aFileName + "\" (near byte " +
            std::to_string(sax.StreamPosition(qxsCurrent)) + "): " + e.what();
    return -1;
  }
  // A reader still present here means that the input ended before its patient's end tag.
  if (reader && !stopped) {
    error = "File \"" + aFileName + "\" ends inside patient " + std::to_string(count) +
            ": the file is truncated or damaged.";
    return -1;
  }
  return 0;
}
