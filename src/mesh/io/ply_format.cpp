/*
 * Turns the text header of a PLY file into a TPlyHeader and reads single typed values from a
 * binary body. ParsePlyHeader walks the lines up to end_header, attaching each property to the
 * element declared last, and translates names through two tables. It then weighs the element
 * counts against the body's length with MinItemBytes, so that callers can size arrays from them.
 * Names missing from the tables become plyNo or plyUnknown, which is not an error in itself; what
 * cannot be accepted throws EMeshFileFormat.
 */
#include "mesh/io/ply_format.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"

namespace {

// Either spelling of a type leads to the same code and width; plyNo has no row, so its size comes
// out as 0.
struct TPlyTypeEntry {
  const char* name;
  const char* altName;
  TplyPropType type;
  int32_t size;
};
const std::array<TPlyTypeEntry, 8> PlyTypes{{{"int8", "char", plyInt8, 1},
                                              {"uint8", "uchar", plyUint8, 1},
                                              {"int16", "short", plyInt16, 2},
                                              {"uint16", "ushort", plyUint16, 2},
                                              {"int32", "int", plyInt32, 4},
                                              {"uint32", "uint", plyUint32, 4},
                                              {"float32", "float", plyFloat32, 4},
                                              {"float64", "double", plyFloat64, 8}}};

// Several names may share a code. The list flag is part of the key: a scalar called vertex_indices
// is not recognised, nor is a list called x, so a known code also tells whether a count comes
// first.
struct TPlyNameEntry {
  const char* name;
  TplyPropName code;
  bool list;
};
// "vertex_index" is the name most other programs write for the face corners.
const std::array<TPlyNameEntry, 21> PlyPropNames{{{"x", plyX, false},
                                                  {"y", plyY, false},
                                                  {"z", plyZ, false},
                                                  {"nx", plyNX, false},
                                                  {"ny", plyNY, false},
                                                  {"nz", plyNZ, false},
                                                  {"u", plyU, false},
                                                  {"v", plyV, false},
                                                  {"red", plyR, false},
                                                  {"green", plyG, false},
                                                  {"blue", plyB, false},
                                                  {"diffuse_red", plyR, false},
                                                  {"diffuse_green", plyG, false},
                                                  {"diffuse_blue", plyB, false},
                                                  {"quality", plyQ, false},
                                                  {"attr", plyQ, false},
                                                  {"vertex_indices", plyVIdx, true},
                                                  {"vertex_index", plyVIdx, true},
                                                  {"group", plyFaceGroup, false},
                                                  {"texcoord", plyTexCoord, true},
                                                  {"ao", plyAO, false}}};

// Changes A to Z and leaves other bytes alone, whatever the locale, so that the comment key
// TextureFile matches texturefile.
std::string AsciiLower(std::string_view s)
{
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The fewest body bytes one item of the element can take.
uint64_t MinItemBytes(const TPlyElement& el, bool binary)
{
  // A binary face with a uchar count and int corners needs 1 + 3 * 4 = 13 bytes; in text it needs
  // 2 * (1 + 3) = 8, as in "3 0 1 2" and its line end.
  uint64_t n = 0;
  for (const TPlyProperty& p : el.properties) {
    // A list may be empty but still has its count, so the count's type is what must be known here.
    const TplyPropType first = p.listFlag ? p.listType : p.propType;
    if (binary && PlyTypeSize(first) == 0)
      throw EMeshFileFormat("a property of unknown type in a binary body");
    // Corner and texture lists hold at least three corners, or six values.
    const uint64_t items = p.name == plyVIdx ? 3 : p.name == plyTexCoord ? 6 : 0;
    if (binary) n += PlyTypeSize(first) + items * PlyTypeSize(p.propType);
    else n += 2 * (1 + items);  // each token and its separator
  }
  // The lower bound also keeps the result from being 0 for an element without properties, since
  // ParsePlyHeader divides by it.
  return std::max<uint64_t>(n, binary ? 1 : 2);
}

}  // namespace

bool TPlyElement::Has(TplyPropName n) const
{
  return std::any_of(properties.begin(), properties.end(),
                     [n](const TPlyProperty& p) { return p.name == n; });
}

TplyPropType PlyTypeFromName(std::string_view name)
{
  for (const TPlyTypeEntry& e : PlyTypes)
    if (name == e.name) return e.type;
  for (const TPlyTypeEntry& e : PlyTypes)
    if (name == e.altName) return e.type;
  return plyNo;
}

TplyPropName PlyPropNameFrom(std::string_view name, bool listFlag)
{
  for (const TPlyNameEntry& e : PlyPropNames)
    if (e.list == listFlag && name == e.name) return e.code;
  return plyUnknown;
}

int32_t PlyTypeSize(TplyPropType t)
{
  for (const TPlyTypeEntry& e : PlyTypes)
    if (e.type == t) return e.size;
  return 0;
}

bool PlyTypeIsFloat(TplyPropType t)
{
  return t == plyFloat32 || t == plyFloat64;
}

TPlyHeader ParsePlyHeader(std::string_view bytes)
{
  if (bytes.substr(0, 3) != "ply") throw EMeshFileFormat("not a PLY file");
  TPlyHeader h;
  size_t pos = bytes.find('\n');
  bool ended = false;
  while (pos != std::string_view::npos && pos < bytes.size()) {
    const size_t start = pos + 1;
    size_t end = bytes.find('\n', start);
    const std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
    pos = end;
    const std::vector<std::string_view> tok = SplitMeshTokens(TrimMeshLine(line));
    if (tok.empty()) continue;
    if (tok[0] == "end_header") {
      if (tok.size() != 1) throw EMeshFileFormat("malformed end_header line");
      // Without a newline after end_header the body is empty, and a bodyStart equal to the size is
      // still a valid start for substr.
      h.bodyStart = end == std::string_view::npos ? bytes.size() : end + 1;
      ended = true;
      break;
    }
    if (tok[0] == "comment" && tok.size() >= 3) {
      const std::string key = AsciiLower(tok[1]);
      double v;
      if (key == "texturefile") h.textureFile = std::string(tok[2]);
      else if (key == "scaling" && TryStrToFloat(tok[2], v, FileFormatSettings) && std::isfinite(v) && v > 0) {
        h.scalingMm = v;
        h.hasScaling = true;
      }
    } else if (tok[0] == "format" && tok.size() >= 2) {
      // An unknown format gives -1, the same as a header with no format line; the check after the
      // loop refuses both.
      h.encoding = tok[1] == "ascii" ? 0 : tok[1] == "binary_little_endian" ? 1
                 : tok[1] == "binary_big_endian" ? 2 : -1;
    } else if (tok[0] == "element") {
      if (tok.size() < 3) throw EMeshFileFormat("malformed element line");
      const int64_t count = MeshTokenToInt(tok[2]);
      if (count < 0) throw EMeshFileFormat("negative element count");
      h.elements.push_back({std::string(tok[1]), count, {}});
      h.totalCount += static_cast<uint64_t>(count);
    } else if (tok[0] == "property") {
      if (h.elements.empty()) throw EMeshFileFormat("property before any element");
      TPlyProperty p;
      // A list needs its count type, item type and name; with fewer tokens it ends in the
      // malformed branch, as the next test shuts out the word list.
      if (tok.size() >= 5 && tok[1] == "list") {
        p.listFlag = true;
        p.listType = PlyTypeFromName(tok[2]);
        p.propType = PlyTypeFromName(tok[3]);
        p.name = PlyPropNameFrom(tok[4], true);
      } else if (tok.size() >= 3 && tok[1] != "list") {
        p.propType = PlyTypeFromName(tok[1]);
        p.name = PlyPropNameFrom(tok[2], false);
      } else {
        throw EMeshFileFormat("malformed property line");
      }
      h.elements.back().properties.push_back(p);
    }
  }
  if (!ended || h.encoding < 0 || h.elements.empty() || h.totalCount == 0)
    throw EMeshFileFormat("incomplete PLY header");

  // Every item takes at least a few bytes, so the counts cannot exceed what the body holds.
  const uint64_t bodySize = bytes.size() - h.bodyStart;
  uint64_t least = 0;
  for (const TPlyElement& el : h.elements) {
    const uint64_t item = MinItemBytes(el, h.encoding != 0);
    // Dividing avoids the overflow that a huge count times item could cause. The + 1 allows for a
    // last text line without its newline: two faces of 8 bytes fit a body of 15, as (15 + 1) / 8 =
    // 2.
    if (static_cast<uint64_t>(el.count) > (bodySize + 1) / item)
      throw EMeshFileFormat("element counts beyond the file's length");
    least += static_cast<uint64_t>(el.count) * item;
  }
  // Elements that fit one by one may still not fit together.
  if (least > bodySize + 1) throw EMeshFileFormat("element counts beyond the file's length");
  return h;
}

// A double holds each of these integer and float types exactly, so callers can take one return
// type without loss.
double ReadPlyValue(TMeshByteReader& reader, TplyPropType t)
{
  switch (t) {
    case plyInt8: return reader.Read<int8_t>();
    case plyUint8: return reader.Read<uint8_t>();
    case plyInt16: return reader.Read<int16_t>();
    case plyUint16: return reader.Read<uint16_t>();
    case plyInt32: return reader.Read<int32_t>();
    case plyUint32: return reader.Read<uint32_t>();
    case plyFloat32: return reader.Read<float>();
    case plyFloat64: return reader.Read<double>();
    case plyNo: break;
  }
  throw EMeshFileFormat("a value of unknown type");
}
