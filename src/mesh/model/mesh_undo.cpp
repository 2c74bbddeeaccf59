// Undo snapshots of a mesh: each named part is deflated (zlib, default level) from the
// array as it lies in memory; the layouts are the little-endian records of the types.

#include <cstring>
#include <new>
#include <stdexcept>

#include <zlib.h>

#include "framework/files/streams.h"
#include "mesh/model/mesh_surface.h"

namespace {

// These records are copied as raw bytes, so a size change that would alter the snapshot layout
// stops the build.
static_assert(sizeof(TMeshVertexCoordsNorms) == 24 && sizeof(TMeshTexVertex) == 8);

// A snapshot stream that zlib cannot inflate.
class ESnapshotCorrupt : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// compressBound gives the worst-case size, so the output buffer cannot be too small; it is then
// cut to the real length because the result stays in memory with the undo entry. An empty array
// still yields a valid stream, which lets undo tell "saved as empty" from "not saved".
std::unique_ptr<MemoryStream> Deflate(const void* data, size_t size)
{
  std::string out(compressBound(static_cast<uLong>(size)), '\0');
  uLongf outSize = static_cast<uLongf>(out.size());
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &outSize,
                           static_cast<const Bytef*>(data), static_cast<uLong>(size), Z_DEFAULT_COMPRESSION);
  if (rc == Z_MEM_ERROR) throw std::bad_alloc();
  if (rc != Z_OK) throw std::runtime_error("snapshot compression failed");
  out.resize(outSize);
  out.shrink_to_fit();
  return std::make_unique<MemoryStream>(std::move(out));
}

// The unpacked size is not stored, so output is collected in 64 KB chunks until zlib reports the
// end of the stream. A truncated stream makes inflate return an error once it can no longer
// progress, and that ends as ESnapshotCorrupt.
std::string Inflate(const MemoryStream& stream)
{
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw std::bad_alloc();
  std::string out;
  z.next_in = const_cast<Bytef*>(stream.Memory());
  z.avail_in = static_cast<uInt>(stream.Size());
  int rc = Z_OK;
  char chunk[65536];
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&z);
      if (rc == Z_MEM_ERROR) throw std::bad_alloc();
      throw ESnapshotCorrupt("undo snapshot does not inflate");
    }
    try {
      // append can run out of memory, and the zlib state must be released before the exception
      // goes on to ObjectUndo, which turns it into EC_NoMemory.
      out.append(chunk, sizeof chunk - z.avail_out);
    } catch (...) {
      inflateEnd(&z);
      throw;
    }
  }
  inflateEnd(&z);
  return out;
}

// Record must be trivially copyable, as it is filled by memcpy. A trailing partial record is
// dropped: 50 bytes of 24-byte records give 2.
template <class Record>
std::vector<Record> Records(const std::string& bytes)
{
  std::vector<Record> r(bytes.size() / sizeof(Record));
  if (!r.empty()) std::memcpy(r.data(), bytes.data(), r.size() * sizeof(Record));
  return r;
}

// uatMeshAll stands for any part asked about here. uatMeshCoordsNorms is tested directly instead,
// since a full vertex snapshot already covers it.
bool Has(TUndoActionTypes t, TUndoActionType a)
{
  return t.Contains(a) || t.Contains(uatMeshAll);
}

TReturnStruct Failure(TErrorCode code)
{
  TReturnStruct r;
  r.returnType = rtFatal;
  r.errorCode = code;
  return r;
}

}  // namespace

// The slots are fixed: hold1 for vertices, hold2 for edges, hold3 for groups, hold4 for texture
// vertices. hold1 has two possible layouts, so ObjectUndo must test the actions in the same order,
// full vertices first, or it would read the bytes as the wrong record.
TReturnStruct TMeshSurface::SnapshotForUndo(TUndoActionTypes theActions, const std::string& aCaption)
{
  return SnapshotWith(theActions, aCaption, [&](TObjectUndoStackStruct& entry) {
    if (Has(theActions, uatMeshVertices)) {
      entry.hold1 = Deflate(vertices.data(), vertices.size() * sizeof(TMeshVertex));
    } else if (theActions.Contains(uatMeshCoordsNorms)) {
      std::vector<TMeshVertexCoordsNorms> cn(vertices.size());
      for (size_t i = 0; i < vertices.size(); ++i) {
        const TMeshVertex& v = vertices[i];
        // The record is filled by position with the normal before the coordinates, so the order
        // must follow the struct's members.
        cn[i] = {v.nx, v.ny, v.nz, v.x, v.y, v.z};
      }
      entry.hold1 = Deflate(cn.data(), cn.size() * sizeof(TMeshVertexCoordsNorms));
    }
    if (Has(theActions, uatMeshEdges)) entry.hold2 = Deflate(edges.data(), edges.size() * sizeof(TMeshEdge));
    if (Has(theActions, uatMeshGroups)) entry.hold3 = Deflate(groupingTris.data(), groupingTris.size());
    if (Has(theActions, uatMeshTextVertices))
      entry.hold4 = Deflate(texVertices.data(), texVertices.size() * sizeof(TMeshTexVertex));
  });
}

// Restores the newest entry. On a failure return both the mesh and the entry are left as they
// were, because the entry is dropped only after the swaps.
TReturnStruct TMeshSurface::ObjectUndo()
{
  TReturnStruct result;
  if (undoStack.empty()) {
    result.returnType = rtWarning;
    result.errorCode = ECW_NothingToUndo;
    return result;
  }
  TObjectUndoStackStruct& entry = undoStack.back();
  const TUndoActionTypes parts = entry.actionTypes;
  // Everything is decoded and checked into new arrays first; only then is the mesh
  // changed, by moves that cannot fail.
  TMeshVertexArray newVertices;
  TMeshEdgeArray newEdges;
  T1DByteVector newGroups;
  std::vector<TMeshTexVertex> newTex;
  bool restoreEdges = false, restoreGroups = false, restoreTex = false;
  try {
    // Starting from a copy makes the later swap harmless when no vertices were saved, and lets the
    // coordinates-and-normals branch overwrite six fields while the others keep their present
    // values.
    newVertices = vertices;
    if (Has(parts, uatMeshVertices) && entry.hold1) {
      newVertices = Records<TMeshVertex>(Inflate(*entry.hold1));
    } else if (parts.Contains(uatMeshCoordsNorms) && entry.hold1) {
      const auto cn = Records<TMeshVertexCoordsNorms>(Inflate(*entry.hold1));
      // Positions belong to the vertex numbering of the snapshot: refused when it changed.
      if (cn.size() != vertices.size()) return Failure(EC_VertexNotValid);
      for (size_t i = 0; i < cn.size(); ++i) {
        TMeshVertex& v = newVertices[i];
        v.nx = cn[i].nx, v.ny = cn[i].ny, v.nz = cn[i].nz;
        v.x = cn[i].x, v.y = cn[i].y, v.z = cn[i].z;
      }
    }
    if (Has(parts, uatMeshEdges) && entry.hold2) {
      newEdges = Records<TMeshEdge>(Inflate(*entry.hold2));
      restoreEdges = true;
    }
    if (Has(parts, uatMeshGroups) && entry.hold3) {
      const std::string g = Inflate(*entry.hold3);
      newGroups.assign(g.begin(), g.end());
      restoreGroups = true;
    } else if (restoreEdges) {
      // Groups not saved: keep each triangle's byte, one per restored triangle.
      newGroups = groupingTris;
      // Going from 10 triangles back to 12 gives the last two group 0; going back to 8 cuts the
      // last two bytes.
      newGroups.resize(newEdges.size() / 3, 0);
      restoreGroups = true;
    }
    if (Has(parts, uatMeshTextVertices) && entry.hold4) {
      newTex = Records<TMeshTexVertex>(Inflate(*entry.hold4));
      restoreTex = true;
    }
  } catch (const std::bad_alloc&) {
    return Failure(EC_NoMemory);
  } catch (const ESnapshotCorrupt&) {
    return Failure(EC_Unknown);
  }
  const size_t triangles = (restoreEdges ? newEdges.size() : edges.size()) / 3;
  // groupingTris must hold one byte per triangle, so the check uses the edge array that will be in
  // force after the swap: 24 half-edges need 8 bytes.
  if (restoreGroups && newGroups.size() != triangles) return Failure(EC_NoMeshData);
  vertices.swap(newVertices);
  if (restoreEdges) edges.swap(newEdges);
  if (restoreGroups) groupingTris.swap(newGroups);
  if (restoreTex) texVertices.swap(newTex);
  // entry refers to the top of the stack and must not be used from here on.
  DropNewestUndo();
  SurfaceHasChangedSoUpdateDependents({tcAll});
  return result;
}
