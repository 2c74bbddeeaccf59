#include "app/commands/patient_file_transfer.h"

#include <algorithm>
#include <filesystem>

#include "app/commands/file_questions.h"
#include "document/patient/file_encoding.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/text_encoding.h"
#include "math/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t HeaderLength = 112;
constexpr int32_t Append = -1, LeaveOut = -2;

std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

std::string Header(const std::string& line)
{
  return line.substr(0, std::min(line.size(), HeaderLength));
}

std::string LowerExtension(const std::string& file)
{
  std::string ext = fs::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

void CopyFailed(TFileQuestions& ask, const std::string& title)
{
  ask.Message(title, "", true);
  ask.Message("Error during copying. Original files have not been changed.", "", true);
}

}  // namespace

bool CopyRowsToFile(const std::string& listed, const std::string& dest,
                    const std::vector<int32_t>& rows, TFileQuestions& ask)
{
  if (dest == listed) {
    ask.Message("Cannot copy: Source and destination files are the same.", "", true);
    return false;
  }
  const std::string ext = LowerExtension(dest);
  if (ext != LowerExtension(listed)) {
    ask.Message(
        "Cannot copy: Source and destination files need to be of the same format:\r\nboth "
        "CSV, or both XML.",
        "", true);
    return false;
  }
  if (ext != ".xml") return CopyDatasetLines(listed, dest, rows, ask);
  const TReturnStruct result = TQXPatient::CopyFromToXMLFile(listed, dest, rows);
  if (result.returnType != rtOK) {
    ask.Message(result.title, "", true);
    return false;
  }
  return true;
}

bool CopyDatasetLines(const std::string& source, const std::string& dest,
                      const std::vector<int32_t>& lines, TFileQuestions& ask)
{
  if (TempFileNameInFolder(dest, ".bak").empty()) {
    ask.Message("Cannot copy: Cannot create temporary file name.", "", true);
    return false;
  }
  std::string sourceText, destText;
  if (!TryReadWholeFile(source, sourceText)) {
    CopyFailed(ask, "File error reading " + source);
    return false;
  }
  std::error_code ec;
  const bool destExists = fs::exists(dest, ec);
  if (destExists && !TryReadWholeFile(dest, destText)) {
    CopyFailed(ask, "File error reading " + dest);
    return false;
  }
  const std::vector<std::string> sourceLines = SplitLines(sourceText);
  const std::vector<std::string> destLines = SplitLines(destText);
  std::vector<int32_t> decisions(lines.size(), Append);
  int mode = 1;  // ask
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t n = lines[i];
    if (n < 1 || static_cast<size_t>(n) > sourceLines.size()) {
      CopyFailed(ask, "File error reading " + source);
      return false;
    }
    const std::string head = Header(sourceLines[n - 1]);
    const auto found = std::find_if(destLines.begin(), destLines.end(),
                                    [&](const std::string& l) { return Header(l) == head; });
    if (found == destLines.end()) continue;
    int answer = mode;
    if (mode == 1)
      answer = ask.AskReplace(Trim(sourceLines[n - 1].substr(0, 30)) +
                              ": Radiograph is already present in the destination file.\r\n\r\nDo "
                              "you want to replace it?");
    if (answer == rqYes || answer == rqYesToAll) {
      decisions[i] = static_cast<int32_t>(found - destLines.begin()) + 1;
      if (answer == rqYesToAll) mode = rqYesToAll;
    } else if (answer == rqNo || answer == rqNoToAll) {
      decisions[i] = LeaveOut;
      if (answer == rqNoToAll) mode = rqNoToAll;
    } else {
      ask.Message("Copying cancelled. Original files have not been changed.", "", false);
      return false;
    }
  }
  std::string out;
  for (size_t d = 0; d < destLines.size(); ++d)
    if (std::find(decisions.begin(), decisions.end(), static_cast<int32_t>(d + 1)) ==
        decisions.end())
      out += destLines[d] + "\r\n";
  for (size_t s = 0; s < sourceLines.size(); ++s)
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == static_cast<int32_t>(s + 1) && decisions[i] != LeaveOut) {
        out += sourceLines[s] + "\r\n";
        break;
      }
  try {
    ReplaceFileAtomically(dest, out);
  } catch (const EFileReplace& e) {
    CopyFailed(ask, e.stage == EFileReplace::Rename
                        ? "Error copying. Destination file may be Read-only."
                        : "File error writing to " + dest);
    return false;
  }
  return true;
}

std::string ConvertedToUTF8(const std::string& bytes, const TTextEncoding& encoding)
{
  std::string text = DecodeText(bytes, encoding);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  const std::vector<std::string> lines = SplitLines(text);
  const std::string declaration = TqxSAX::XMLDeclaration(TTextEncoding::UTF8());
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i == 0) {
      const size_t end = line.rfind("<?xml ", 0) == 0 ? line.find("?>") : std::string::npos;
      if (end != std::string::npos) {
        std::string rest = line.substr(end + 2);
        out += declaration + "\r\n";
        if (Trim(rest).empty()) continue;
        line = rest.substr(rest.find_first_not_of(" \t"));
      } else {
        out += declaration + "\r\n";
      }
    }
    out += line + "\r\n";
  }
  if (lines.empty()) out = declaration + "\r\n";
  return out;
}

std::string ConversionBackupName(const std::string& listed)
{
  std::error_code ec;
  for (int n = 1;; ++n) {
    const std::string name = fs::path(listed).replace_extension(".~" + std::to_string(n)).string();
    if (!fs::exists(name, ec)) return name;
  }
}

bool ConvertToUTF8(const std::string& listed, const TTextEncoding& encoding, TFileQuestions& ask)
{
  std::string bytes;
  if (!TryReadWholeFile(listed, bytes)) {
    ask.Message("Could not open file for reading", "", true);
    return false;
  }
  std::string converted;
  try {
    converted = ConvertedToUTF8(bytes, encoding);
  } catch (const std::exception&) {
    ask.Message("Could not open file for reading", "", true);
    return false;
  }
  const std::string backup = ConversionBackupName(listed);
  try {
    ReplaceFileAtomically(backup, bytes);
  } catch (const EFileReplace&) {
    ask.Message("Unable to create temporary file", "", true);
    return false;
  }
  try {
    ReplaceFileAtomically(listed, converted);
  } catch (const EFileReplace&) {
    std::error_code ec;
    fs::remove(backup, ec);
    ask.Message("Unable to rename converted file", "", true);
    return false;
  }
  return true;
}
