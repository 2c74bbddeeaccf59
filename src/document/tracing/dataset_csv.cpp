/*
 * Writes a dataset as one CSV line and reads it back. A line is a head of fixed width, a block
 * describing the image and then the coordinates of the points. The head doubles as the key by
 * which a dataset is found in a file, so writing, replacing and searching all build on HeadBytes.
 * Loading runs in line order, because the template named in the head decides how many numbers each
 * point takes. Text is ANSI in the file and UTF-8 in memory, and files are rewritten whole.
 */
#include "document/tracing/dataset_csv.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_decompose.h"
#include "math/text/text_helpers.h"

namespace {

// The sum of the seven columns and the six commas between them: 30+1+10+1+1+1+10+1+5+1+30+1+20.
// Changing a width in HeadBytes means changing this and the columns in SplitHead.
constexpr size_t kHeadLength = 112;
const ResourceString kNoFileName{"dataset_csv.SNoFileName", "No file name"};
const ResourceString kNoTempFile{"dataset_csv.SNoTempFile", "Unable to create temporary file"};
const ResourceString kSaveError{"dataset_csv.SSaveError", "Error saving Dataset."};

const TFormatSettings& CSVFormatSettings()
{
  // Built once, from a copy, so the shared file settings keep their own date format.
  static const TFormatSettings settings = [] {
    TFormatSettings s = FileFormatSettings;
    s.DateSeparator = '/';
    s.ShortDateFormat = "d/m/yyyy";
    return s;
  }();
  return settings;
}

// Left-justified, padded with blanks and cut to width bytes.
std::string Column(std::string_view ansi, size_t width)
{
  // The width counts bytes, so callers convert to ANSI first; cutting UTF-8 here could split a
  // character and shift the columns.
  std::string s(ansi.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string DateColumn(TDateTime date)
{
  return Column(FormatDateTime("d/m/yyyy", date, CSVFormatSettings()), 10);
}

// Makes sure the number shows a decimal point: 100 is formatted as "100  ", loses its blanks,
// gains the point and is padded again to "100. ". A value such as 9.5 already has one and is
// merely fitted to five bytes.
std::string MagnColumn(double magn)
{
  std::string t = Format("%-5.4g", {magn}, CSVFormatSettings());
  if (t.find('.') == std::string::npos) {
    t.erase(t.find_last_not_of(' ') + 1);
    t += '.';
  }
  return Column(t, 5);
}

// Builds exactly kHeadLength bytes. Data of the patient take precedence; a dataset without one
// uses its own name and OV_ fields. Since the result serves as a key, a change of name, date,
// magnification or comments makes the dataset a different one to the searches below.
std::string HeadBytes(TXRay& x)
{
  TQXPatient* patient = x.parent;
  const std::string name = patient ? patient->GetName() : x.name;
  const TDateTime birth = patient ? patient->DateOfBirth : x.OV_DateOfBirth;
  const bool female = patient ? patient->Sex : x.OV_Sex;
  std::string type = x.xRType ? x.xRType->name : std::string();
  // A leading comma of the template name is dropped, so it does not appear in the file.
  if (!type.empty() && type[0] == ',') type.erase(0, 1);
  return Column(Utf8ToAnsi(name), 30) + "," + DateColumn(birth) + "," + (female ? "F," : "M,") +
         DateColumn(x.DateTaken) + "," + MagnColumn(x.Magn) + "," +
         Column(Utf8ToAnsi(x.Comments), 30) + "," + Column(Utf8ToAnsi(type), 20);
}

std::string Num(double v)
{
  return FormatFloat("0.###", v);
}

// The image file relative to the images folder: the bare name for a file in it, a
// name beginning with a backslash (the old files' separator, which no full path here
// begins with) for a file in one of its sub-folders, else the full name.
std::string RelativeImageName(const std::string& file)
{
  std::string folder = ImagePath;
  if (folder.empty()) return file;
  // The closing slash keeps a folder such as /img from matching /img2.
  if (folder.back() != '/') folder += '/';
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  if (dir == folder) return file.substr(dir.size());
  if (dir.rfind(folder, 0) != 0) return file;
  // Starts one character early to keep the slash, which becomes the leading backslash. With the
  // folder /img/, the file /img/a/b.jpg gives \a\b.jpg, while /img/b.jpg was already returned as
  // b.jpg.
  std::string rest = file.substr(folder.size() - 1);
  for (char& c : rest)
    if (c == '/') c = '\\';
  return rest;
}

std::string AbsoluteImageName(const std::string& text)
{
  std::string folder = ImagePath;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string name = text;
  for (char& c : name)
    if (c == '\\') c = '/';
  // Tests the text as it was read, since the backslashes in name have been turned by now. A
  // leading backslash and a bare name are both placed in the images folder; other names are taken
  // as full.
  if (text[0] == '\\') return folder + name.substr(1);
  if (name.find('/') == std::string::npos) return folder + name;
  return name;
}

// The length of row r of the matrix (the image of one pixel step along x or y).
double AxisLength(const TMatrix4d& m, size_t r)
{
  return std::sqrt(m[4 * r] * m[4 * r] + m[4 * r + 1] * m[4 * r + 1] + m[4 * r + 2] * m[4 * r + 2]);
}

// Rotation, quoted file name, position and scaling, taken from the patient's selected image or
// else from the OV_ fields. The second form has an additional empty field before the name, which
// ReadImageBlock passes over because it takes the rotation up to the first comma and then looks
// for the quote.
std::string ImageBlock(TXRay& x)
{
  if (x.parent) {
    const TRadChild* image = x.parent->GetSelectedImage();
    // With no image selected the block is still written, with scale 1, so the point fields keep
    // their place.
    if (!image) return ",0,\"\",0,0,1,1";
    const TMatrix4d& m = image->theMatrix;
    return "," + FormatFloat("0.#####", MatrixDecompose4x4D(m).angles[2]) + ",\"" +
           Utf8ToAnsi(RelativeImageName(image->fileName)) + "\"," + Num(m[12]) + "," + Num(m[13]) +
           "," + Num(AxisLength(m, 0)) + "," + Num(AxisLength(m, 1));
  }
  return "," + FormatFloat("0.#####", x.OV_ImageRotation) + ",,\"" +
         Utf8ToAnsi(RelativeImageName(x.OV_ImageFileName)) + "\"," + Num(x.OV_ImagePos[0]) + "," +
         Num(x.OV_ImagePos[1]) + "," + Num(x.OV_ImageScaling[0]) + "," + Num(x.OV_ImageScaling[1]);
}

// The template, not the point itself, decides between two and three fields. Writing and reading
// both ask here, or the fields of later points would shift.
bool TemplatePointIs3D(TXRay& x, size_t i)
{
  return x.xRType && i < x.xRType->DigPoints.size() && x.xRType->DigPointAt(i)->is3D;
}

std::string PointBlock(TXRay& x)
{
  // Magn is a percentage on top of the true size: with 25 the factor is 1.25 and a coordinate of
  // 40 is written as 50.
  const double factor = x.lifeSize ? (x.Magn + 100) / 100 : 1.0;
  std::string t;
  for (size_t i = 0; i < x.Points.size(); ++i) {
    TDigPoint& p = *x.Points[i];
    const bool is3D = TemplatePointIs3D(x, i);
    if (!p.GetValid()) {
      // An invalid point still fills its fields, so the points after it are read at the right
      // index.
      t += is3D ? ",nil,nil,nil" : ",nil,nil";
      continue;
    }
    t += "," + Num(p.GetX() * factor) + "," + Num(p.GetY() * factor);
    if (is3D) t += "," + Num(p.GetZ() * factor);
  }
  return t;
}

// The lines of a file without their line ends; a final line end adds no line.
std::vector<std::string> SplitCsvLines(const std::string& bytes)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // Accepts both kinds of line end. Empty lines inside the file are kept, so positions in the
    // list match the lines of the file: "a\r\n\r\nb" gives three entries.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The head always has its full width, so a line shorter than that never matches.
bool HeadMatches(const std::string& line, const std::string& head)
{
  return line.substr(0, kHeadLength) == head;
}

TReturnStruct Fatal(const std::string& title, const std::string& subtitle = {})
{
  TReturnStruct r;
  r.returnType = rtFatal;
  r.title = title;
  r.subtitle = subtitle;
  return r;
}

TReturnStruct WriteWhole(const std::string& aFileName, const std::string& bytes)
{
  try {
    ReplaceFileAtomically(aFileName, bytes);
  } catch (const EFileReplace& e) {
    // A temporary file that could not be created is reported differently from a failure in a later
    // stage.
    return Fatal(e.stage == EFileReplace::TempCreate ? kNoTempFile.str() : kSaveError.str(),
                 e.what());
  }
  return {};
}

// The file with bytes added at its end, replaced whole; a missing file is created.
TReturnStruct AppendBytes(const std::string& aFileName, const std::string& bytes)
{
  std::string old;
  // A file that exists but cannot be read stops the append; going on with an empty old text would
  // replace its contents by the new bytes alone.
  if (std::filesystem::exists(aFileName) && !TryReadWholeFile(aFileName, old))
    return Fatal(kSaveError, "The file cannot be read.");
  return WriteWhole(aFileName, old + bytes);
}

// The head fields of a line. Lines written by this program have their commas at fixed
// columns, so a comma inside the name or the comments does not shift the fields; other
// lines are split at their commas.
struct THeadFields {
  std::string name, birth, sex, taken, magn, comments, type;
  std::string rest;  // after the comma that ends the template field
  bool complete = false;  // a comma followed the template field
};

THeadFields SplitHead(const std::string& line)
{
  THeadFields f;
  // The six commas at their columns, plus one after the head if the line goes on, identify the
  // fixed layout. The size is tested first, which keeps the indexes inside the line.
  const bool fixed = line.size() >= kHeadLength && line[30] == ',' && line[41] == ',' &&
                     line[43] == ',' && line[54] == ',' && line[60] == ',' && line[91] == ',' &&
                     (line.size() == kHeadLength || line[kHeadLength] == ',');
  f.name = line.substr(0, 30);
  if (fixed) {
    f.birth = line.substr(31, 10);
    f.sex = line.substr(42, 1);
    f.taken = line.substr(44, 10);
    f.magn = line.substr(55, 5);
    f.comments = line.substr(61, 30);
    f.type = line.substr(92, 20);
    f.complete = line.size() > kHeadLength;
    if (f.complete) f.rest = line.substr(kHeadLength + 1);
    return f;
  }
  size_t pos = line.find(',');
  std::string* fields[] = {&f.birth, &f.sex, &f.taken, &f.magn, &f.comments, &f.type};
  // Each round takes the text between two commas. When they run out early the remaining fields
  // stay empty and complete stays false, which the loader later answers with an error code.
  for (std::string* field : fields) {
    if (pos == std::string::npos) return f;
    const size_t next = line.find(',', pos + 1);
    *field = line.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
    pos = next;
  }
  f.complete = pos != std::string::npos;
  if (f.complete) f.rest = line.substr(pos + 1);
  return f;
}

// Empty fields are kept, and an empty text gives one empty field, not none.
std::vector<std::string> SplitFields(const std::string& text)
{
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    fields.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// The image block at the start of rest; rest is left at the first point field.
bool ReadImageBlock(TXRay& x, std::string& rest, bool includeImage)
{
  const size_t open = rest.find('"');
  // Without a quote the line has no image block, and rest is left whole for the points.
  if (open == std::string::npos) return true;
  const size_t close = rest.find('"', open + 1);
  if (close == std::string::npos) return false;
  // For 12,,"a.jpg" and for 12,"a.jpg" alike this yields 12. An empty rotation is accepted and
  // changes nothing.
  const std::string rotation = Trim(rest.substr(0, rest.substr(0, open).find(',')));
  double v = 0;
  if (!rotation.empty() && includeImage) {
    if (!TryStrToFloat(rotation, v)) return false;
    x.OV_ImageRotation = float(v);
  }
  const std::string file = Trim(AnsiToUtf8(rest.substr(open + 1, close - open - 1)));
  // A name that is empty or ends in a separator names no file, and the present image name stays.
  const bool hasName = !file.empty() && file.back() != '/' && file.back() != '\\';
  if (hasName && includeImage) x.OV_ImageFileName = AbsoluteImageName(file);
  std::vector<std::string> fields = SplitFields(rest.substr(close + 1));
  // The text after the closing quote begins with a comma, so the first field must be empty and the
  // four numbers follow it. This is checked even when the image is not wanted.
  if (fields.size() < 5 || !Trim(fields[0]).empty()) return false;
  float* targets[] = {&x.OV_ImagePos[0], &x.OV_ImagePos[1], &x.OV_ImageScaling[0],
                      &x.OV_ImageScaling[1]};
  if (includeImage)
    for (int k = 0; k < 4; ++k) {
      if (!TryStrToFloat(Trim(fields[size_t(k) + 1]), v)) return false;
      *targets[k] = float(v);
    }
  // Steps over the comma behind the quote and four more, one per number: from "",0,0,1,1,5,6 the
  // rest becomes 5,6. A block with no points after it leaves rest empty.
  size_t pos = rest.find(',', close + 1);
  for (int k = 0; k < 4 && pos != std::string::npos; ++k) pos = rest.find(',', pos + 1);
  rest = pos == std::string::npos ? std::string() : rest.substr(pos + 1);
  return true;
}

// The points in the fields of rest; the template's preset and random-on-object points
// after the last one read (all of them when rest holds none) take the template's places.
bool ReadPoints(TXRay& x, const std::string& rest)
{
  const std::vector<std::string> fields =
      rest.empty() ? std::vector<std::string>() : SplitFields(rest);
  size_t k = 0, i = 0;
  for (; k < fields.size(); ++i) {
    // More coordinates than the template has points is an error; fewer is not.
    if (i >= x.Points.size()) return false;
    TDigPoint& p = *x.Points[i];
    const bool is3D = TemplatePointIs3D(x, i);
    double c[3] = {0, 0, 0};
    bool readable = true;
    // The loop runs through all coordinates of the point even after one fails, so that k stands at
    // the next point. That is how nil,nil or nil,nil,nil makes a single invalid point.
    for (int j = 0; j < (is3D ? 3 : 2); ++j, ++k)
      readable = k < fields.size() && TryStrToFloat(Trim(fields[k]), c[j]) && readable;
    if (!readable) {
      p.SetValid(false);
      continue;
    }
    if (ShowLifeSize) {
      // The reverse of the factor in PointBlock: with Magn 25 a field of 50 becomes 40. Magn must
      // therefore be set before the points are read.
      const double f = 100 / (x.Magn + 100);
      for (double& v : c) v *= f;
      x.lifeSize = true;
    }
    p.SetXYZ(c[0], c[1], c[2]);
    p.MakeClean();
  }
  // Continues with i where the fields ended. Both sizes are tested because the dataset and its
  // template may differ in their number of points.
  for (; i < x.Points.size() && i < x.xRType->DigPoints.size(); ++i) {
    TDigPoint* t = x.xRType->DigPointAt(i);
    if (t->GetKind() == dk_Preset || t->GetKind() == dk_ObjRandom)
      x.Points[i]->SetXYZ(t->GetX(), t->GetY(), t->GetZ());
  }
  return true;
}

}  // namespace

std::string CsvDatasetLine(TXRay& aXRay)
{
  return HeadBytes(aXRay) + ImageBlock(aXRay) + PointBlock(aXRay) + "\r\n";
}

int32_t LoadDatasetFromCsvFile(TXRay& x, const std::string& aFileName, int32_t index,
                               bool includeImage)
{
  std::error_code ec;
  if (!std::filesystem::exists(aFileName, ec)) return 1;
  x.FileName = aFileName;
  std::vector<std::string> lines;
  if (!ReadCsvDatasetLines(aFileName, lines)) return 2;
  // The index counts from 1, and 0 or a negative one also means the first line; index 3 reads
  // lines[2].
  const size_t n = index < 2 ? 0 : size_t(index - 1);
  if (n >= lines.size()) return 2;
  return LoadDatasetFromCsvLine(x, lines[n], aFileName, includeImage);
}

bool ReadCsvDatasetLines(const std::string& aFileName, std::vector<std::string>& lines)
{
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return false;
  lines = SplitCsvLines(bytes);
  return true;
}

// Fills x field by field and returns 0, or a code for the part that failed: 5 sex, 7
// magnification, 9 template, 10 a line that is cut short or has a bad image block, 11 points.
// Nothing is rolled back, so after a failure x holds the fields read up to then. An unreadable
// date is no failure and leaves the date as it was.
int32_t LoadDatasetFromCsvLine(TXRay& x, const std::string& line, const std::string& aFileName,
                               bool includeImage)
{
  x.FileName = aFileName;
  const THeadFields f = SplitHead(line);
  x.name = Trim(AnsiToUtf8(f.name));
  TDateTime d = 0;
  if (TryStrToDate(Trim(f.birth), d, CSVFormatSettings())) x.OV_DateOfBirth = d;
  const std::string sex = Trim(f.sex);
  if (sex.empty()) return 5;
  // Any letter but a capital M is read as female.
  x.OV_Sex = sex[0] != 'M';
  if (TryStrToDate(Trim(f.taken), d, CSVFormatSettings())) x.DateTaken = d;
  double magn = 0;
  if (!TryStrToFloat(Trim(f.magn), magn, CSVFormatSettings())) return 7;
  x.Magn = magn;
  x.Comments = Trim(AnsiToUtf8(f.comments));
  TXRayType* type = GetOrLoadType(Trim(AnsiToUtf8(f.type)), "", true);
  if (!type || type->fileMissing) return 9;
  x.xRType = type;
  // Must come between setting the template and reading the points: ReadPoints fills the entries of
  // x.Points and adds none.
  x.InitializeType();
  if (!f.complete) return 10;
  std::string rest = f.rest;
  if (!ReadImageBlock(x, rest, includeImage)) return 10;
  if (!ReadPoints(x, rest)) return 11;
  x.Initialize();
  // Comes last, so that the changes made by loading do not leave the dataset marked as edited.
  x.SetDirty(false, d_XRay_XrayLoaded, "");
  return 0;
}

// Counts from 0 and returns the first match; -1 stands both for no match and for a file that
// cannot be read.
int32_t DatasetPositionInCsvFile(TXRay& aXRay, const std::string& aFileName)
{
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return -1;
  const std::string head = HeadBytes(aXRay);
  const std::vector<std::string> lines = SplitCsvLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i)
    if (HeadMatches(lines[i], head)) return int32_t(i);
  return -1;
}

TReturnStruct SaveDatasetToCsvFileReplace(TXRay& aXRay, const std::string& aFileName)
{
  std::error_code ec;
  if (aFileName.empty() || !std::filesystem::exists(aFileName, ec)) return Fatal(kNoFileName);
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return Fatal(kSaveError, "The file cannot be read.");
  const std::string head = HeadBytes(aXRay);
  std::vector<std::string> lines = SplitCsvLines(bytes);
  size_t matches = 0;
  std::string out;
  for (const std::string& line : lines) {
    if (HeadMatches(line, head)) {
      ++matches;
      out += CsvDatasetLine(aXRay);
    } else {
      // Other lines keep their text but all get the same line end, including a last line that had
      // none.
      out += line + "\r\n";
    }
  }
  // Checked before anything is written, so the file stays untouched unless exactly one line
  // matches. With two equal heads there is no telling which of them is this dataset.
  if (matches != 1)
    return Fatal(kSaveError, matches == 0 ? "No line of the file holds this dataset."
                                          : "More than one line of the file holds a dataset "
                                            "with this patient, date, comments and template.");
  TReturnStruct r = WriteWhole(aFileName, out);
  // The dataset counts as saved only once the file has been replaced; after an error it keeps its
  // changed mark.
  if (r.returnType == rtOK) aXRay.SetDirty(false, d_ObjectSaved, "");
  return r;
}

TReturnStruct SaveDatasetToCsvFileAppend(TXRay& aXRay, const std::string& aFileName)
{
  if (aFileName.empty()) return Fatal(kNoFileName);
  TReturnStruct r = AppendBytes(aFileName, CsvDatasetLine(aXRay));
  if (r.returnType == rtOK) aXRay.SetDirty(false, d_ObjectSaved, "");
  return r;
}

TReturnStruct SaveCsvBlockCreate(const std::string& aFileName, const std::string& lines)
{
  if (aFileName.empty()) return Fatal(kNoFileName);
  // The caller's block comes without its final line end, which is added here and in the append
  // below.
  return WriteWhole(aFileName, lines + "\r\n");
}

TReturnStruct SaveCsvBlockAppend(const std::string& aFileName, const std::string& lines)
{
  if (aFileName.empty()) return Fatal(kNoFileName);
  return AppendBytes(aFileName, lines + "\r\n");
}

bool ReadTextFileLine(const std::string& aFileName, int32_t n, std::string& s)
{
  std::vector<std::string> lines;
  const size_t index = n <= 1 ? 0 : size_t(n - 1);
  // On failure s keeps its value. A number below 2 means the first line, as in
  // LoadDatasetFromCsvFile.
  if (!ReadCsvDatasetLines(aFileName, lines) || index >= lines.size()) return false;
  s = lines[index];
  return true;
}

// Looks for a line whose head equals text and returns its number counted from 1. Unlike in
// DatasetPositionInCsvFile, 0 means not found, also for a missing file, and -1 a file that cannot
// be read.
int32_t FindLineInTextFile(const std::string& aFileName, const std::string& text)
{
  std::error_code ec;
  if (!std::filesystem::exists(aFileName, ec)) return 0;
  std::vector<std::string> lines;
  if (!ReadCsvDatasetLines(aFileName, lines)) return -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].substr(0, kHeadLength) == text) return int32_t(i + 1);
  return 0;
}
