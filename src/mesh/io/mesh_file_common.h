#pragma once
// What the mesh readers and writers share: the length units of files, the result texts,
// a bounds-checked reader of binary bodies, whitespace tokens of text lines, and the
// 64-step progress of a load.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/return_struct.h"
#include "framework/status.h"
#include "mesh/mesh_types.h"

class ResourceString;
class TProgressGauge;

// The unit of files that do not state theirs: an index into the two tables below
// ("Mesh Default Units" of the settings file).
extern int32_t MeshDefaultUnits;
// Model units (tenths of a millimetre) per file unit, and the user's names of the units
// (translated texts).
extern const std::array<float, 5> MeshUnitScales;
extern const std::array<const ResourceString*, 5> MeshUnitNames;

// Bakes new ambient occlusion for a mesh whose computed values a load replaced with other
// geometry; installed by the main window (nothing is baked without it).
extern std::function<void(class TMeshSurface&)> MeshBakeAmbientOcclusion;

// Raised by the readers for content that cannot be read; the reader turns it into the
// read failure.
class EMeshFileFormat : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// rtFatal, EC_FileLoadError, "Could not access file" with its possible reasons, or with the
// reason why gives (the file and the system's cause) when there is one.
TReturnStruct MeshFileAccessFailure(const std::string& fileName, const TStatus& why = {});
// Reads the whole file into bytes; the failure names the file and the system's cause
// (MeshFileAccessFailure then says so).
TStatus ReadMeshFileBytes(const std::string& fileName, std::string& bytes);
// rtFatal, EC_FileLoadError, "Could not read data from file" with its possible reasons, or
// with the reason why gives (what the reader found wrong) when there is one. A why with a
// system cause (the bytes could not be read) is an access failure (MeshFileAccessFailure).
TReturnStruct MeshFileReadFailure(const std::string& fileName, const TStatus& why = {});
// The status of a failed load's result, for a failure no reader explained: its texts, or
// what its error code says.
TStatus MeshLoadStatus(const TReturnStruct& result);
// rtWarning, ECW_NoMeshUnits with the default unit's name; the subtitle is kept.
void SetNoMeshUnitsWarning(TReturnStruct& result);
// The scale of coordinates in files without a unit.
float DefaultMeshUnitScale();

// The extension of a file name with its dot, in capitals (".PLY"); empty when the last
// part of the path has no dot.
std::string UpperExtension(const std::string& fileName);

// Reads little- or big-endian values from a byte range; reading past the end raises
// EMeshFileFormat, so a short body is an error and never repeats or invents values.
class TMeshByteReader {
public:
  TMeshByteReader(std::string_view bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
  size_t Position() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  void Seek(size_t pos);
  void Skip(size_t n);
  template <typename T> T Read()
  {
    Need(sizeof(T));
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, bytes_.data() + pos_, sizeof(T));
    if (big_)
      for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    pos_ += sizeof(T);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }

private:
  void Need(size_t n) const;
  std::string_view bytes_;
  size_t pos_ = 0;
  bool big_;
};

// Text read from a file as UTF-8: a UTF-16 byte-order mark (either order) converts the
// rest, a UTF-8 mark is dropped, text without a mark stays as it is.
void DecodeByteOrderMark(std::string& text);

// Blank- and tab-separated tokens of a line (further separators may be given).
std::vector<std::string_view> SplitMeshTokens(std::string_view line, std::string_view separators = " \t");
// The line without leading and trailing blanks and control characters.
std::string_view TrimMeshLine(std::string_view line);
// A number in the file number format; raises EMeshFileFormat otherwise.
double MeshTokenToFloat(std::string_view token);
// A decimal integer; raises EMeshFileFormat otherwise or when it does not fit.
int64_t MeshTokenToInt(std::string_view token);

// A companion file (texture, material) named inside a mesh file: the name joined to the
// folder of the mesh file. Empty (refused) for an absolute name or one with a ".." part, so
// that a file never leads outside its folder. Backslashes count as folder separators.
std::string CompanionFileInFolder(const std::string& meshFileName, std::string_view name);
// The companion's name for a written mesh: its file name with the extension replaced and
// every blank made "_", so that it stays one token.
std::string CompanionFileName(const std::string& meshFileName, const char* extension);
// Loads the texture a mesh file names; a refused name or a picture that does not load
// makes the result rtWarning, ECW_TexLoadError, "Could not read texture from file "%s"".
void LoadNamedTexture(class TMeshSurface& mesh, const std::string& meshFileName, std::string_view name,
                      TReturnStruct& result);

// A picture of srcWidth x srcHeight 32-bit pixels (0xAARRGGBB), given as its rows from the
// bottom up, as a mesh texture holds it: width x height pixels of four bytes (blue, green,
// red, alpha), the bottom row first, each the picture pixel under the target pixel's
// centre. Raises std::bad_alloc when memory runs out.
std::unique_ptr<class MemoryStream> StretchedTexturePixels(int srcWidth, int srcHeight,
                                                           const std::vector<const uint32_t*>& rowsFromBottom,
                                                           int width, int height);

// Steps a progress bar (may be null) through 64 positions as done/total grows and, at each,
// asks whether to go on: a stopped run ends the read there with EAbort, which the reader
// turns into a failed load.
class TMeshLoadProgress {
public:
  TMeshLoadProgress(TProgressGauge* gauge, uint64_t total);
  void Step(uint64_t done);

private:
  TProgressGauge* gauge_;
  uint64_t total_;
  int32_t shown_ = 0;
};

// The vertex range check every reader applies before it reports success: each half-edge
// names an existing vertex and each texture index an existing texture coordinate.
void CheckMeshIndices(const TMeshEdgeArray& edges, size_t vertexCount,
                      size_t texVertexCount);
