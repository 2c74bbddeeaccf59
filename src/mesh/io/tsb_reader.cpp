#include <limits>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "math/geometry/angles.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A count of the file that must lie in 1..max and fit in what is left, items bytes each.
uint32_t ReadCount(TMeshByteReader& r, uint64_t itemBytes, uint64_t max)
{
  const uint32_t n = r.Read<uint32_t>();
  if (n == 0 || n > max || uint64_t(n) * itemBytes > r.Remaining())
    throw EMeshFileFormat("a count out of range");
  return n;
}

// Reads T records of a corner count byte (3) and three indices into the field of each corner.
template <class Field>
void ReadCornerRecords(TMeshByteReader& r, TMeshEdgeArray& edges, bool wide, Field field)
{
  for (size_t k = 0; k < edges.size() / 3; ++k) {
    if (r.Read<uint8_t>() != 3) throw EMeshFileFormat("a record of another corner count");
    for (size_t c = 0; c < 3; ++c) {
      const uint32_t i = wide ? r.Read<uint32_t>() : r.Read<uint16_t>();
      if (i > uint32_t(std::numeric_limits<int32_t>::max())) throw EMeshFileFormat("an index out of range");
      edges[3 * k + c].*field = static_cast<int32_t>(i);
    }
  }
}

}  // namespace

// Triangles, their texture corners, texture coordinates, vertices, then the texture image,
// which becomes the mesh's texture (its file name and mapping style are left as they were).
TReturnStruct TMeshSurface::LoadFromTSBFile(const std::string& theFileName, TProgressGauge*,
                                            bool& readNormals, bool)
{
  readNormals = false;
  std::string bytes;
  if (TStatus read = ReadMeshFileBytes(theFileName, bytes); !read)
    return AccessFailure(theFileName, read);
  try {
    TMeshByteReader r(bytes, false);
    r.Skip(2);
    const int32_t skipped = r.Read<int32_t>();
    if (skipped < 0) throw EMeshFileFormat("a negative block length");
    r.Skip(static_cast<size_t>(skipped));
    const uint32_t t = ReadCount(r, 7, std::numeric_limits<int32_t>::max() / 3);
    const size_t first = r.Position();
    bool wide = true;
    if (uint64_t(t) * 7 + 4 <= r.Remaining()) {
      r.Skip(size_t(t) * 7);
      wide = r.Read<uint32_t>() != t;
      r.Seek(first);
    }
    TMeshEdgeArray corners(size_t(t) * 3, TMeshEdge{0, TwinOpen, 0});
    ReadCornerRecords(r, corners, wide, &TMeshEdge::v);
    if (r.Read<uint32_t>() != t) throw EMeshFileFormat("the second triangle count differs");
    ReadCornerRecords(r, corners, wide, &TMeshEdge::t);
    const uint32_t c = ReadCount(r, 8, std::numeric_limits<int32_t>::max());
    std::vector<TMeshTexVertex> tex(c);
    for (TMeshTexVertex& tv : tex) {
      tv.tx = r.Read<float>();
      tv.ty = r.Read<float>();
    }
    const uint32_t nv = ReadCount(r, 12, std::numeric_limits<int32_t>::max());
    TMeshVertex fresh{};
    fresh.attr = std::numeric_limits<float>::quiet_NaN();
    TMeshVertexArray verts(nv, fresh);
    const float scale = DefaultMeshUnitScale();
    for (TMeshVertex& v : verts) {
      v.x = r.Read<float>() * scale;
      v.y = r.Read<float>() * scale;
      v.z = r.Read<float>() * scale;
    }
    r.Skip(1);
    const uint32_t h = r.Read<uint32_t>(), w = r.Read<uint32_t>();
    if (h == 0 || w == 0 || uint64_t(h) * w * 3 > r.Remaining()) throw EMeshFileFormat("the image is incomplete");
    // A side beyond half the largest int has no power of two to round up to.
    if (h > (1u << 30) || w > (1u << 30)) throw EMeshFileFormat("an image too large");
    for (const TMeshEdge& e : corners)
      if (uint32_t(e.v) >= nv || uint32_t(e.t) >= c) throw EMeshFileFormat("an index outside the file's lists");
    // The rows run from the bottom of the picture up, three bytes per pixel (red, green,
    // blue); the texture keeps them stretched to powers of two, opaque.
    std::vector<uint32_t> picture(size_t(h) * w);
    for (uint32_t& px : picture) {
      const uint32_t red = r.Read<uint8_t>(), green = r.Read<uint8_t>(), blue = r.Read<uint8_t>();
      px = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    std::vector<const uint32_t*> rows(h);
    for (uint32_t row = 0; row < h; ++row) rows[row] = picture.data() + size_t(row) * w;
    const int texW = NextPowerOfTwo(static_cast<int>(w)), texH = NextPowerOfTwo(static_cast<int>(h));
    std::unique_ptr<MemoryStream> pixels = StretchedTexturePixels(static_cast<int>(w), static_cast<int>(h), rows, texW, texH);
    vertices = std::move(verts);
    edges = std::move(corners);
    texVertices = std::move(tex);
    groupingTris.assign(edges.size() / 3, 0);
    texPixelsMS = std::move(pixels);
    texWidth = texW;
    texHeight = texH;
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return {};
}
