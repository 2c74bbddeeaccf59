// The PLY reader of clouds: the points of the "vertex" element with their normals,
// colours and quality; every other element is read over. The header bounds every count by
// the file's length before the points are allocated, and a body that ends early or holds
// a malformed value fails the read.

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/io/ply_format.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

// Turns the header's list of elements into a walk over the body, one record at a time and in
// header order, since nothing in the body itself says where an element begins. The ASCII walk goes
// by lines and tokens, the binary one by property sizes, and both hand coordinates, normals and
// colours to StoreValue. Malformed data is reported by exceptions, which LoadFromPLYFile catches
// to empty the cloud and return a failure. The points must have their full length before a body
// reader runs, because the readers index into them.
uint8_t ColourValue(double value, TplyPropType t)
{
  // Floating types hold fractions and integer types hold byte values: a float 0.5 becomes 128, and
  // an integer 128 stays 128.
  const double v = std::nearbyint(PlyTypeIsFloat(t) ? value * 255.0 : value);
  if (!(v > 0)) return 0;
  return static_cast<uint8_t>(std::min(v, 255.0));
}

// Stores one value of a vertex record into the point by the property's name.
void StoreValue(TPtCloudVertex& v, const TPlyProperty& p, double value, double factor)
{
  const auto coordinate = [&](float& field) {
    // Narrowed to float before scaling, so an ASCII value goes through the same rounding as a
    // binary one.
    const double c = static_cast<float>(value) * factor;
    if (!std::isfinite(c) || std::fabs(c) > std::numeric_limits<float>::max())
      throw EMeshFileFormat("a coordinate that is not a finite number");
    field = static_cast<float>(c);
  };
  switch (p.name) {
    case plyX: coordinate(v.x); break;
    case plyY: coordinate(v.y); break;
    case plyZ: coordinate(v.z); break;
    case plyNX: v.nx = static_cast<float>(value); break;
    case plyNY: v.ny = static_cast<float>(value); break;
    case plyNZ: v.nz = static_cast<float>(value); break;
    case plyR: v.r = ColourValue(value, p.propType); break;
    case plyG: v.g = ColourValue(value, p.propType); break;
    case plyB: v.b = ColourValue(value, p.propType); break;
    case plyQ: v.attr = static_cast<float>(value); break;
    default: break;
  }
}

// Lets the ASCII reader step over a token without parsing it, so odd text in a property nobody
// uses does not fail the load.
bool IsUsed(TplyPropName n)
{
  return n == plyX || n == plyY || n == plyZ || n == plyNX || n == plyNY || n == plyNZ ||
         n == plyR || n == plyG || n == plyB || n == plyQ;
}

// One ASCII token of a property: integer types as integers, the others as numbers.
double AsciiValue(std::string_view token, TplyPropType t)
{
  if (PlyTypeIsFloat(t) || t == plyNo) return MeshTokenToFloat(token);
  return static_cast<double>(MeshTokenToInt(token));
}

void ReadAsciiBody(std::string_view body, const TPlyHeader& h, size_t vertexElement,
                   TPtCloudVertexArray& points, double factor, TMeshLoadProgress& progress)
{
  size_t el = 0;
  int64_t inElement = 0;
  uint64_t done = 0;
  for (std::string_view line : SplitLineViews(body)) {
    const std::vector<std::string_view> tok = SplitMeshTokens(TrimMeshLine(line));
    if (tok.empty()) continue;
    // A loop and not a single step, because elements may have a count of 0. With counts 2, 0 and 3
    // the third record line moves from element 0 straight to element 2. It also keeps inElement
    // below the count, which the index into points needs.
    while (el < h.elements.size() && inElement == h.elements[el].count) {
      ++el;
      inElement = 0;
    }
    if (el == h.elements.size()) throw EMeshFileFormat("a line after the last record");
    // Lines of other elements are only counted; their values are not looked at.
    if (el == vertexElement) {
      TPtCloudVertex& v = points[static_cast<size_t>(inElement)];
      size_t t = 0;
      for (const TPlyProperty& p : h.elements[el].properties) {
        if (t >= tok.size()) throw EMeshFileFormat("a record with too few values");
        if (p.listFlag) {
          const int64_t n = MeshTokenToInt(tok[t]);
          // The subtraction cannot wrap, as t is below the token count here. With 5 tokens and the
          // list count at index 1, three tokens are left, so a count of 3 passes and 4 throws.
          if (n < 0 || static_cast<uint64_t>(n) > tok.size() - t - 1)
            throw EMeshFileFormat("a list beyond its line");
          t += 1 + static_cast<size_t>(n);
          continue;
        }
        const std::string_view token = tok[t++];
        if (!IsUsed(p.name)) continue;
        // Quality is optional: a token that does not read as a number, or reads as NaN, leaves
        // attr as it was and does not fail the load.
        if (p.name == plyQ) {
          double q;
          if (TryStrToFloat(token, q, FileFormatSettings) && !std::isnan(q))
            v.attr = static_cast<float>(q);
          continue;
        }
        StoreValue(v, p, AsciiValue(token, p.propType), factor);
      }
    }
    ++inElement;
    progress.Step(++done);
  }
  // The loop above moves on only when another line arrives, so the last finished element and any
  // empty ones behind it are closed here.
  while (el < h.elements.size() && inElement == h.elements[el].count) {
    ++el;
    inElement = 0;
  }
  if (el != h.elements.size()) throw EMeshFileFormat("the file ends before its last record");
}

void ReadBinaryBody(std::string_view bytes, const TPlyHeader& h, size_t vertexElement,
                    TPtCloudVertexArray& points, double factor, TMeshLoadProgress& progress)
{
  TMeshByteReader r(bytes, h.encoding == 2);
  r.Seek(h.bodyStart);
  uint64_t done = 0;
  for (size_t el = 0; el < h.elements.size(); ++el) {
    const TPlyElement& e = h.elements[el];
    for (int64_t k = 0; k < e.count; ++k) {
      for (const TPlyProperty& p : e.properties) {
        if (p.listFlag) {
          const double n = std::nearbyint(ReadPlyValue(r, p.listType));
          const uint64_t itemBytes = static_cast<uint64_t>(PlyTypeSize(p.propType));
          // The order of the tests matters: the item size is known to be nonzero before it
          // divides. The negated comparison also rejects NaN. With 10 bytes left and items of 4
          // bytes, at most 2 items are accepted.
          if (!(n >= 0) || itemBytes == 0 || n > static_cast<double>(r.Remaining() / itemBytes))
            throw EMeshFileFormat("a list beyond the file");
          r.Skip(static_cast<size_t>(n) * itemBytes);
          continue;
        }
        // Read for every element, wanted or not, because reading is what moves on to the next
        // value.
        const double value = ReadPlyValue(r, p.propType);
        if (el == vertexElement)
          StoreValue(points[static_cast<size_t>(k)], p, static_cast<float>(value), factor);
      }
      progress.Step(++done);
    }
  }
}

}  // namespace

TReturnStruct TPointCloud::LoadFromPLYFile(const std::string& theFileName, TProgressGauge* aGauge,
                                           bool& readNormals)
{
  readNormals = false;
  std::string bytes;
  if (const TStatus read = ReadMeshFileBytes(theFileName, bytes); !read) {
    lastFileStatus = read;
    return MeshFileAccessFailure(theFileName, read);
  }
  try {
    const TPlyHeader h = ParsePlyHeader(bytes);
    // The element count stands for "not found". The loop stops at the first element named
    // "vertex".
    size_t vertexElement = h.elements.size();
    for (size_t i = 0; i < h.elements.size() && vertexElement == h.elements.size(); ++i)
      if (h.elements[i].name == "vertex") vertexElement = i;
    vertices.clear();
    // A file without that element is no error; it loads as an empty cloud.
    if (vertexElement < h.elements.size()) {
      const int64_t count = h.elements[vertexElement].count;
      // SetVerticesLength takes a 32-bit count, so a larger one must be refused before the cast.
      if (count > std::numeric_limits<int32_t>::max()) throw EMeshFileFormat("too many points");
      SetVerticesLength(static_cast<int32_t>(count));
    }
    TMeshLoadProgress progress(aGauge, h.totalCount);
    const double factor = DefaultMeshUnitScale();
    if (h.encoding == 0)
      ReadAsciiBody(std::string_view(bytes).substr(h.bodyStart), h, vertexElement, vertices, factor,
                    progress);
    else
      ReadBinaryBody(bytes, h, vertexElement, vertices, factor, progress);
    // LoadFromFile normalises the normals only when this is set, and the x component alone decides
    // it.
    readNormals = vertexElement < h.elements.size() && h.elements[vertexElement].Has(plyNX);
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    vertices.clear();
    return MeshFileReadFailure(theFileName, lastFileStatus);
  }
  return {};
}
