/*
 * Writes a patient as a block of the patients file and turns folder texts read from such a file
 * into usable paths. Each piece of output is built as text and converted by EncodeText before it
 * is appended, so the stream holds bytes of a single encoding. Both path functions split their
 * text with PathParts and then check the result against a base folder, one re-basing what falls
 * outside, the other refusing it.
 */
#include "document/patient/patient_file.h"

#include <cstdint>
#include <filesystem>

#include "document/patient/patient.h"
#include "framework/program/version.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"

bool IncludeLinkedObjects = true;

namespace fs = std::filesystem;

namespace {

// The parts of a path written on either system ("\" and "/" both separate).
std::vector<std::string> PathParts(const std::string& value, bool& absolute)
{
  absolute = !value.empty() &&
             (value[0] == '/' || value[0] == '\\' || (value.size() > 1 && value[1] == ':'));
  std::vector<std::string> parts;
  std::string part;
  // The added separator flushes the last part. "C:\data\x" yields absolute with the parts "data"
  // and "x", as the drive is dropped below.
  for (char c : value + "/") {
    if (c == '/' || c == '\\') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!parts.empty() && parts[0].size() == 2 && parts[0][1] == ':') parts.erase(parts.begin());
  return parts;
}

}  // namespace

std::string PatientsFileComment()
{
  return "<!-- File produced by Morvane " + ProgramFileVersion() + ", Zelk Software -->";
}

std::string KeptXMLLines(const std::string& xml)
{
  // Spaces and tabs are not skipped here because they are the first line's indentation:
  // "\r\n\t\t<a/>\r\n\t" becomes "\t\t<a/>\n".
  const size_t b = xml.find_first_not_of("\r\n");
  if (b == std::string::npos) return {};
  const size_t e = xml.find_last_not_of(" \t\r\n");
  return xml.substr(b, e + 1 - b) + "\n";
}

std::string ResolveInsideFolder(const std::string& value, const std::string& baseFolder,
                                const std::string& fallbackFolder)
{
  bool absolute = false;
  const std::vector<std::string> parts = PathParts(value, absolute);
  if (parts.empty()) return {};
  bool climbs = false;
  // One ".." is enough to refuse the path as written, even where it would cancel out: "a/../b"
  // ends up as "b" in the fallback folder.
  for (const std::string& p : parts) climbs = climbs || p == "..";
  const fs::path base = fs::path(baseFolder).lexically_normal();
  if (!climbs) {
    fs::path joined = absolute ? fs::path("/") : base;
    if (absolute && value[0] != '/') joined = fs::path();  // another system's drive
    for (const std::string& p : parts) joined /= p;
    if (!joined.empty()) {
      // With base /data/p, "/data/p/x" gives "x" and is kept, while "/data/q/x" gives "../q/x" and
      // is re-based by its last name.
      const fs::path rel = joined.lexically_normal().lexically_relative(base);
      if (!rel.empty() && *rel.begin() != "..") return (base / rel).string();
    }
  }
  const std::string& last = parts.back();
  if (last == "..") return {};
  return (fs::path(fallbackFolder) / last).lexically_normal().string();
}

std::string ObjectsFolderToDelete(const std::string& value, const std::string& baseFolder)
{
  bool absolute = false;
  const std::vector<std::string> parts = PathParts(value, absolute);
  if (absolute || parts.empty()) return {};
  fs::path joined = fs::path(baseFolder).lexically_normal();
  for (const std::string& p : parts) {
    if (p == "..") return {};
    joined /= p;
  }
  std::error_code ec;
  // Symbolic links are resolved on both sides before comparing, since a purely textual check would
  // miss a link leading outside. A folder that does not exist yet can still be resolved this way.
  const fs::path realBase = fs::weakly_canonical(baseFolder, ec);
  if (ec) return {};
  const fs::path real = fs::weakly_canonical(joined, ec);
  if (ec) return {};
  const fs::path rel = real.lexically_relative(realBase);
  // A result of "." would be the base folder itself, which must not be named for deletion.
  if (rel.empty() || rel == "." || *rel.begin() == "..") return {};
  return joined.string();
}

void TQXPatient::WriteXMLFileHead(std::string& aStream, const TTextEncoding& theEncoding)
{
  aStream += EncodeText(
      TqxSAX::XMLDeclaration(theEncoding) + "\n" + PatientsFileComment() + "\n<patients>\n",
      theEncoding);
}

void TQXPatient::WriteXMLFileTail(std::string& aStream, const TTextEncoding& theEncoding)
{
  aStream += EncodeText("</patients>\n", theEncoding);
}

void TQXPatient::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding)
{
  std::string head = "\t<patient>\n";
  head += "\t\t<ID>" + XMLEscape(FID) + "</ID>\n";
  head += "\t\t<name>" + XMLEscape(FName) + "</name>\n";
  head += "\t\t<birthDate>" + FormatDateTime(FileFormatSettings.ShortDateFormat, DateOfBirth) +
          "</birthDate>\n";
  head += std::string("\t\t<sex>") + (Sex ? "female" : "male") + "</sex>\n";
  head += "\t\t<objectsFolder>" + XMLEscape(ObjectsFolder) + "</objectsFolder>\n";
  aStream += EncodeText(head, theEncoding);
  size_t next = 0;
  // Relies on SkippedLinkedObjects being in ascending recordsBefore order, as it stops at the
  // first later entry. With values 0 and 2 and three records, the output is skipped, record,
  // record, skipped, record.
  auto writeSkippedUpTo = [&](size_t records) {
    for (;
         next < SkippedLinkedObjects.size() && SkippedLinkedObjects[next].recordsBefore <= records;
         ++next)
      aStream += EncodeText(KeptXMLLines(SkippedLinkedObjects[next].xml), theEncoding);
  };
  for (size_t i = 0; i < Children.size(); ++i) {
    writeSkippedUpTo(i);
    Children[i]->WriteXMLStream(aStream, theEncoding, 2);
  }
  // Flushes what followed the last record, including entries whose count exceeds the present
  // number of records.
  writeSkippedUpTo(SIZE_MAX);
  aStream += EncodeText("\t</patient>\n", theEncoding);
}
