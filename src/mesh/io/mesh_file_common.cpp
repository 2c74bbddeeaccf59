/*
 * Turns a mesh file into bytes, tokens and numbers for the code that loads meshes, and turns what
 * goes wrong into results a user can read. Failures travel in two ways: reading the bytes gives a
 * TStatus, while the parsing and checking helpers throw EMeshFileFormat, and a stopped load throws
 * EAbort. Nothing here catches those two, so the calling loader has to. The ReadFailure and
 * AccessFailure members build the user's message and also leave the cause in lastReadStatus.
 * Missing units or an unreadable texture only make the result a warning.
 */
#include "mesh/io/mesh_file_common.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "framework/files/streams.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/silent_abort.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "mesh/model/mesh_surface.h"

// Index into MeshUnitScales and MeshUnitNames, 0 to 4. Use it through ValidUnitIndex, which reads
// a value outside that range as 1, mm.
int32_t MeshDefaultUnits = 1;
// Tenths of a millimetre in one unit, in the order of MeshUnitNames: an inch is 25.4 mm, hence
// 254. A new unit needs an entry in both arrays and a wider bound in ValidUnitIndex.
const std::array<float, 5> MeshUnitScales{1, 10, 100, 10000, 254};
namespace {

const ResourceString SUnitTenthsOfMm{"mesh_file_common.SUnitTenthsOfMm", "tenths of mm"};
const ResourceString SUnitMm{"mesh_file_common.SUnitMm", "mm"};
const ResourceString SUnitCm{"mesh_file_common.SUnitCm", "cm"};
const ResourceString SUnitM{"mesh_file_common.SUnitM", "m"};
const ResourceString SUnitInches{"mesh_file_common.SUnitInches", "inches"};

}  // namespace

const std::array<const ResourceString*, 5> MeshUnitNames{&SUnitTenthsOfMm, &SUnitMm, &SUnitCm,
                                                         &SUnitM, &SUnitInches};
// Empty until some code assigns it; calling an empty std::function throws, so test it first.
std::function<void(TMeshSurface&)> MeshBakeAmbientOcclusion;

namespace {

const char* const ReadReasons =
    "Possible reasons for this error:\r\n- Data are not of the expected format\r\n"
    "- Data are corrupt";
const char* const AccessReasons =
    "Possible reasons for this error:\r\n- File was renamed or deleted\r\n"
    "- You do not have access permission to this file\r\n- Another programme is using the "
    "file\r\n- File name is invalid";

int32_t ValidUnitIndex()
{
  return MeshDefaultUnits >= 0 && MeshDefaultUnits < 5 ? MeshDefaultUnits : 1;
}

}  // namespace

TReturnStruct MeshFileAccessFailure(const std::string& fileName, const TStatus& why)
{
  // A status that is Ok carries no cause, so the general list of reasons stands in for its
  // message.
  return {rtFatal, EC_FileLoadError, Format("Could not access file:\r\n%s", {fileName}),
          why.Ok() ? std::string(AccessReasons) : why.Message()};
}

TStatus ReadMeshFileBytes(const std::string& fileName, std::string& bytes)
{
  // Only stream errors become a status; other exceptions pass through. When the read throws, bytes
  // keeps what it held before.
  try {
    bytes = ReadWholeFile(fileName);
  } catch (const EStreamError& e) {
    return TStatus::FromException(e);
  }
  return {};
}

TReturnStruct MeshFileReadFailure(const std::string& fileName, const TStatus& why)
{
  // The system failed to give the bytes: the file, not its data, is at fault.
  if (why.SystemCause()) return MeshFileAccessFailure(fileName, why);
  return {rtFatal, EC_FileLoadError, Format("Could not read data from file:\r\n%s", {fileName}),
          why.Ok() ? std::string(ReadReasons) : why.Message()};
}

TStatus MeshLoadStatus(const TReturnStruct& result)
{
  // A title wins over the error code, so the codes below only matter for results that were given
  // no text.
  if (!result.title.empty())
    return TStatus::Invalid(result.subtitle.empty() ? result.title
                                                    : result.title + "\r\n" + result.subtitle);
  switch (result.errorCode) {
    case EC_NoMemory: return TStatus::Failure("Not enough memory to load the mesh.");
    case EC_UserCancelled: return TStatus::Failure("The load was stopped.");
    case EC_UnrecognizedFormat: return TStatus::Invalid("The file is of no mesh format.");
    default: return TStatus::Invalid("The file holds no mesh.");
  }
}

TReturnStruct TMeshSurface::ReadFailure(const std::string& theFileName, const TStatus& why)
{
  const TReturnStruct result = MeshFileReadFailure(theFileName, why);
  // A real cause is kept as it is; otherwise the status is made from the message, so
  // lastReadStatus reports a failure either way.
  lastReadStatus = why.Ok() ? MeshLoadStatus(result) : why;
  return result;
}

TReturnStruct TMeshSurface::AccessFailure(const std::string& theFileName, const TStatus& why)
{
  const TReturnStruct result = MeshFileAccessFailure(theFileName, why);
  lastReadStatus = why.Ok() ? MeshLoadStatus(result) : why;
  return result;
}

void SetNoMeshUnitsWarning(TReturnStruct& result)
{
  // Replaces type, code and title, whatever they held; the subtitle stays.
  result.returnType = rtWarning;
  result.errorCode = ECW_NoMeshUnits;
  result.title = Format("Mesh file does not specify units of measurement. \"%s\" were assumed.",
                        {MeshUnitNames[ValidUnitIndex()]->str()});
}

float DefaultMeshUnitScale()
{
  return MeshUnitScales[ValidUnitIndex()];
}

void TMeshByteReader::Need(size_t n) const
{
  // Compares with the bytes left instead of adding n to pos_, a sum that could wrap for a huge n
  // read from a file. The subtraction relies on pos_ never passing the size, which Seek and Skip
  // keep. With 10 bytes and pos_ 8, n = 2 passes and n = 3 throws.
  if (n > bytes_.size() - pos_) throw EMeshFileFormat("the file ends early");
}

void TMeshByteReader::Seek(size_t pos)
{
  if (pos > bytes_.size()) throw EMeshFileFormat("the file ends early");
  pos_ = pos;
}

void TMeshByteReader::Skip(size_t n)
{
  Need(n);
  pos_ += n;
}

void DecodeByteOrderMark(std::string& text)
{
  if (text.starts_with("\xFF\xFE"))
    text = Utf16ToUtf8(std::string_view(text).substr(2), false);
  else if (text.starts_with("\xFE\xFF"))
    text = Utf16ToUtf8(std::string_view(text).substr(2), true);
  else if (text.starts_with("\xEF\xBB\xBF"))
    text.erase(0, 3);
}

std::vector<std::string_view> SplitMeshTokens(std::string_view line, std::string_view separators)
{
  // The tokens are views into the line's text, which must outlive them. Runs of separators count
  // as one, so "1,,2" split at commas gives two tokens and an empty field leaves no trace.
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    const size_t start = line.find_first_not_of(separators, i);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(separators, start);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back(line.substr(start, end - start));
    i = end;
  }
  return tokens;
}

std::string_view TrimMeshLine(std::string_view line)
{
  // Compared as unsigned bytes: where char is signed, the bytes of UTF-8 letters above 127 would
  // be negative and be trimmed like blanks.
  size_t a = 0, b = line.size();
  while (a < b && static_cast<unsigned char>(line[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(line[b - 1]) <= ' ') --b;
  return line.substr(a, b - a);
}

double MeshTokenToFloat(std::string_view token)
{
  double value;
  if (!TryStrToFloat(token, value, FileFormatSettings))
    throw EMeshFileFormat("not a number: " + std::string(token));
  return value;
}

int64_t MeshTokenToInt(std::string_view token)
{
  int64_t value;
  if (!TryStrToInt64(token, value)) throw EMeshFileFormat("not an integer: " + std::string(token));
  return value;
}

TMeshLoadProgress::TMeshLoadProgress(TProgressGauge* gauge, uint64_t total)
    : gauge_(gauge), total_(total)
{
  if (!gauge_) return;
  gauge_->SetMax(64);
  gauge_->SetPosition(0);
}

void TMeshLoadProgress::Step(uint64_t done)
{
  // A total of zero would divide by zero below. Otherwise done maps to 0 to 64: 500 of 1000 gives
  // 32.
  if (total_ == 0) return;
  const auto pos = static_cast<int32_t>(std::min<uint64_t>(64, 64 * done / total_));
  // Calls that do not advance the position end here, which keeps Step cheap inside a tight reading
  // loop.
  if (pos <= shown_) return;
  shown_ = pos;
  // Runs without a gauge too, so a load that shows no progress can still be stopped.
  if (!LongProcessStep(gauge_, pos)) throw EAbort();
}

void CheckMeshIndices(const TMeshEdgeArray& edges, size_t vertexCount,
                      size_t texVertexCount)
{
  for (const TMeshEdge& e : edges) {
    if (e.v < 0 || static_cast<size_t>(e.v) >= vertexCount)
      throw EMeshFileFormat("a corner names a vertex the file does not hold");
    // With no texture coordinates index 0 still passes, so t = 0 does not prove that an entry
    // exists.
    if (e.t < 0 || static_cast<size_t>(e.t) >= std::max<size_t>(texVertexCount, 1))
      throw EMeshFileFormat("a corner names a texture coordinate the file does not hold");
  }
}

std::string CompanionFileInFolder(const std::string& meshFileName, std::string_view name)
{
  std::string relative(name);
  // Backslashes become slashes first, so that "tex\wood.png" splits into folder and file on
  // systems where a backslash is an ordinary character.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name() || relative.find(':') != std::string::npos)
    return {};
  // Compares whole path components: "../wood.png" is refused, "wood..png" is not. A refused name
  // gives an empty string, which LoadNamedTexture reports as a warning.
  for (const auto& part : rel)
    if (part == "..") return {};
  return (std::filesystem::path(meshFileName).parent_path() / rel).lexically_normal().string();
}

std::string CompanionFileName(const std::string& meshFileName, const char* extension)
{
  // Gives a bare name without folder, and only the last extension is replaced: "my part.v2.obj"
  // with "mtl" becomes "my_part.v2.mtl".
  std::string name = std::filesystem::path(meshFileName).filename().replace_extension(extension).string();
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void LoadNamedTexture(TMeshSurface& mesh, const std::string& meshFileName, std::string_view name,
                      TReturnStruct& result)
{
  const std::string file = CompanionFileInFolder(meshFileName, name);
  if (!file.empty() && mesh.LoadTexture(file) == 0) return;
  result.returnType = rtWarning;
  result.errorCode = ECW_TexLoadError;
  result.title = Format("Could not read texture from file \"%s\"", {file.empty() ? std::string(name) : file});
}

std::unique_ptr<MemoryStream> StretchedTexturePixels(int srcWidth, int srcHeight,
                                                     const std::vector<const uint32_t*>& rowsFromBottom,
                                                     int width, int height)
{
  auto pixels = std::make_unique<MemoryStream>();
  // Widened before multiplying, so large sizes do not overflow int. The size must be set before
  // Memory is taken, since the loop writes straight through that pointer.
  pixels->SetSize(int64_t(width) * height * 4);
  uint8_t* out = pixels->Memory();
  for (int row = 0; row < height; ++row) {
    // Takes the source row under the centre of the target row, without blending: from 4 rows to 2,
    // rows 0 and 1 read 1 and 3. The minimum keeps a rounded result inside the source.
    const int srcRow = std::min(srcHeight - 1, int((row + 0.5) * srcHeight / height));
    const uint32_t* line = rowsFromBottom[static_cast<size_t>(srcRow)];
    for (int col = 0; col < width; ++col) {
      // Written low byte first by shifts, so the byte order does not depend on the processor.
      const uint32_t argb = line[std::min(srcWidth - 1, int((col + 0.5) * srcWidth / width))];
      *out++ = uint8_t(argb);
      *out++ = uint8_t(argb >> 8);
      *out++ = uint8_t(argb >> 16);
      *out++ = uint8_t(argb >> 24);
    }
  }
  pixels->Seek(0, SeekOrigin::Beginning);
  return pixels;
}

std::string UpperExtension(const std::string& fileName)
{
  const size_t slash = fileName.find_last_of("/\\:");
  const size_t dot = fileName.rfind('.');
  // A dot before the last separator belongs to a folder: "scans.v2/part" has no extension.
  // Otherwise the dot is kept, "a.obj" giving ".OBJ".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = fileName.substr(dot);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext;
}
