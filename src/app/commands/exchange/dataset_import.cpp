/*
 * Turns lines of delimited text into patients holding one dataset each and adds them to a patients
 * file in a single write. ReadImportFile delivers UTF-8 text, SplitImportLines cuts it, and
 * ImportDatasets passes the lines one by one to PatientFromImportLine, collecting the XML in a
 * string until the loop ends. ImportHeaderLine and PatientFromImportLine share one column order by
 * convention only: seven fixed fields, then X, Y and, for a 3D point, Z. A change to one of them
 * needs the same change in the other.
 */
#include "app/commands/exchange/dataset_import.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/commands/exchange/export_options.h"
#include "app/commands/exchange/export_sources.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/date_text.h"
#include "math/text/text_helpers.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

std::string CommasToBlanks(std::string s)
{
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

// A number of the line in the chosen format; false for anything else (empty included).
bool ReadNumber(const std::string& field, const TImportOptions& options, double& value)
{
  return !field.empty() && TryStrToFloat(field, value, options.numbers);
}

// "Writing %d: %s" with the first 20 characters of the line, tabs as blanks.
std::string LineStatus(size_t k, const std::string& line)
{
  std::string head = line.substr(0, 20);
  std::replace(head.begin(), head.end(), '\t', ' ');
  return "Writing " + std::to_string(k) + ": " + head + "...";
}

}  // namespace

std::string ImportHeaderLine(TXRayType& aType, char delimiter)
{
  std::string text =
      "patientID#patientName#patientSex#patientDOB#datasetDate#datasetComments#"
      "datasetMagnification";
  // The '#' is a placeholder for the delimiter, so a fixed column name must not contain one.
  std::replace(text.begin(), text.end(), '#', delimiter);
  for (auto& e : aType.DigPoints) {
    const auto& p = static_cast<TDigPoint&>(*e);
    for (const char* axis : {"_X", "_Y", "_Z"}) {
      // Leaving the loop here relies on "_Z" being the last axis in the list.
      if (axis[1] == 'Z' && !p.is3D) break;
      text += delimiter + ("\"" + p.name + axis + "\"");
    }
  }
  return text;
}

std::vector<std::string> SplitImportLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    // Skips the LF of a CR LF pair, which would otherwise add an empty line. A blank line inside
    // the text is kept: "a\n\nb" gives "a", "" and "b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool ReadImportFile(const std::string& aFileName, std::string& text)
{
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  // For an empty file this marks the output stream as failed, not the input, so the result is
  // still true with an empty text.
  bytes << in.rdbuf();
  if (in.bad()) return false;
  const std::string b = bytes.str();
  if (b.rfind("\xEF\xBB\xBF", 0) == 0)
    text = b.substr(3);
  else if (b.rfind("\xFF\xFE", 0) == 0)
    text = Utf16ToUtf8(std::string_view(b).substr(2), false);
  else if (b.rfind("\xFE\xFF", 0) == 0)
    text = Utf16ToUtf8(std::string_view(b).substr(2), true);
  else
    text = AnsiToUtf8(b);
  return true;
}

std::unique_ptr<TQXPatient> PatientFromImportLine(const std::string& line, TXRayType& aType,
                                                  const TImportOptions& options)
{
  const std::vector<std::string> f = ParseDelimitedFields(line, options.delimiter);
  if (f.size() < 7) return nullptr;
  auto patient = std::make_unique<TQXPatient>();
  patient->SetID(CommasToBlanks(f[0]));
  patient->SetName(CommasToBlanks(f[1]));
  // Any other text, an empty field included, gives false.
  patient->Sex = f[2] == "F" || f[2] == "f" || f[2] == "1";
  auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
  x.xRType = &aType;
  x.InitializeType();
  x.Initialize();
  TDateTime date;
  if (TryParseDateText(f[3], date, options.dates)) patient->DateOfBirth = date;
  if (TryParseDateText(f[4], date, options.dates)) x.DateTaken = date;
  x.Comments = CommasToBlanks(f[5]);
  double value;
  if (ReadNumber(f[6], options, value)) x.Magn = value;
  // Coordinates start after the seven fixed fields. A 3D point followed by a 2D point takes fields
  // 7, 8, 9 and then 10, 11. An unreadable number leaves its coordinate alone but still uses up
  // its column, so later points stay aligned.
  size_t pos = 7;
  for (auto& point : x.Points) {
    if (pos >= f.size()) break;
    if (ReadNumber(f[pos], options, value)) point->SetX(value * UnitsPerMillimetre);
    // A line that ends early is accepted: the remaining points stay as Initialize left them.
    if (++pos >= f.size()) break;
    if (ReadNumber(f[pos], options, value)) point->SetY(value * UnitsPerMillimetre);
    ++pos;
    // Gives a 2D point its Z, and a 3D point the value it keeps when its Z field is missing or
    // unreadable.
    point->SetZ(0);
    if (!point->is3D) continue;
    if (pos >= f.size()) break;
    if (ReadNumber(f[pos], options, value)) point->SetZ(value * UnitsPerMillimetre);
    ++pos;
  }
  return patient;
}

TImportResult ImportDatasets(const std::vector<std::string>& lines, TXRayType& aType,
                             const TImportOptions& options, const std::string& aFileName,
                             const TRunFeedback& feedback)
{
  TImportResult result;
  const size_t first = options.headerRow ? 1 : 0;
  if (feedback.gauge) {
    feedback.gauge->SetPosition(0);
    feedback.gauge->SetMax(static_cast<int32_t>(lines.size()));
  }
  std::string blocks;
  int32_t read = 0;
  for (size_t k = first; k < lines.size(); ++k) {
    feedback.Status(LineStatus(k, lines[k]));
    if (auto patient = PatientFromImportLine(lines[k], aType, options)) {
      patient->FileName = aFileName;
      patient->WriteXMLStream(blocks, TTextEncoding::UTF8());
      ++read;
    }
    // Asked after the line was added to the blocks, so the line at which the user stops still
    // counts.
    if (!feedback.KeepGoing()) break;
    if (feedback.gauge) ProgressBarStep(feedback.gauge, feedback.gauge->Position() + 1);
  }
  // Without a single patient the file is not touched, and the result has neither a count nor an
  // error.
  if (read == 0) return result;
  const TReturnStruct saved = TQXPatient::SaveBlockToXMLFileAppend(aFileName, blocks);
  if (saved.returnType == rtOK)
    result.processed = read;
  else
    result.error = saved.title;
  return result;
}
