// The two binary scan formats, in millimetres whatever the default unit: OPM (counts, then
// positions, then triangles) and TR0 (positions with normals, then triangles with a spare
// value each). Counts are checked against the file's length and indices against the
// vertex count; a file that ends early is an error.

#include <limits>
#include <new>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A count that must not be negative and whose records must fit in what is left.
int32_t ReadScanCount(TMeshByteReader& r, uint64_t recordBytes)
{
  const int32_t n = r.Read<int32_t>();
  if (n < 0 || uint64_t(n) * recordBytes > r.Remaining() || int64_t(n) * 3 > std::numeric_limits<int32_t>::max())
    throw EMeshFileFormat("a count beyond the file");
  return n;
}

void ReadScanTriangles(TMeshByteReader& r, TMeshSurface& m, int32_t nt, bool spare)
{
  m.SetEdgesLength(3 * nt);
  for (TMeshEdge& e : m.edges) {
    e.v = r.Read<int32_t>();
    if (e.v < 0 || size_t(e.v) >= m.vertices.size()) throw EMeshFileFormat("an index outside the vertices");
    if (spare && (&e - m.edges.data()) % 3 == 2) r.Skip(4);
  }
}

}  // namespace

TReturnStruct TMeshSurface::LoadFromOPMFile(const std::string& theFileName, TProgressGauge*,
                                            bool& readNormals)
{
  readNormals = false;
  std::string bytes;
  if (TStatus read = ReadMeshFileBytes(theFileName, bytes); !read)
    return AccessFailure(theFileName, read);
  try {
    TMeshByteReader r(bytes, false);
    const int32_t nv = r.Read<int32_t>();
    const int32_t nt = r.Read<int32_t>();
    r.Skip(4);
    if (nv < 0 || nt < 0 || uint64_t(nv) * 12 + uint64_t(nt) * 12 > r.Remaining() ||
        int64_t(nt) * 3 > std::numeric_limits<int32_t>::max())
      throw EMeshFileFormat("counts beyond the file");
    try {
      SetVerticesLength(nv);
      SetEdgesLength(3 * nt);
    } catch (const std::bad_alloc&) {
      return {rtFatal, EC_NoMemory,
              Format("Could not allocate memory for %d vertices and %d triangles", {nv, nt}), {}};
    }
    for (TMeshVertex& v : vertices) {
      v.x = static_cast<float>(r.Read<float>() * 10.0);
      v.y = static_cast<float>(r.Read<float>() * 10.0);
      v.z = static_cast<float>(r.Read<float>() * 10.0);
    }
    ReadScanTriangles(r, *this, nt, false);
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return {};
}

TReturnStruct TMeshSurface::LoadFromTR0File(const std::string& theFileName, TProgressGauge*,
                                            bool& readNormals)
{
  readNormals = false;
  try {
    const std::string bytes = ReadWholeFile(theFileName);
    TMeshByteReader r(bytes, false);
    r.Skip(4);
    SetVerticesLength(ReadScanCount(r, 24));
    for (TMeshVertex& v : vertices) {
      v.x = static_cast<float>(r.Read<float>() * 10.0);
      v.y = static_cast<float>(r.Read<float>() * 10.0);
      v.z = static_cast<float>(r.Read<float>() * 10.0);
      v.nx = r.Read<float>();
      v.ny = r.Read<float>();
      v.nz = r.Read<float>();
    }
    ReadScanTriangles(r, *this, ReadScanCount(r, 16), true);
  } catch (const EStreamError& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return {};
}
