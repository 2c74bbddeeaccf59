// PLY files written from a mesh, ASCII or binary: the whole file is formed in memory and
// written in one go, or, when memory is short of that, written in chunks.

#include <cmath>
#include <cstring>
#include <new>

#include "framework/files/file_io.h"
#include "framework/files/large_buffer.h"
#include "framework/files/replacing_file.h"
#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Copies the value's bytes as they lie in memory, which is little-endian on a little-endian
// machine. The width is that of T, so the caller's type must match the one named in the header.
template <typename T> void PutLE(std::string& out, T value)
{
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  out.append(raw, sizeof(T));
}

std::string PlyHeaderText(const TMeshSurface& mesh, bool binFormat, bool saveNormals,
                          bool saveCols, bool saveAttr, bool saveTex, bool saveAO,
                          bool saveSel, bool saveDir, float theUnit, const std::string& texName)
{
  // Nothing in the body marks its fields, so the properties listed here must match AppendPlyBody
  // in order, type and condition. A new field has to go into both, and into the sizes in
  // WritePlyWhole.
  std::string h = "ply\n";
  h += binFormat ? "format binary_little_endian 1.0\n" : "format ascii 1.0\n";
  h += "comment created by Morvane, Zelk Software\n";
  if (!texName.empty()) h += "comment TextureFile " + texName + "\n";
  // Positions are written divided by theUnit, and this number lets the reader multiply it back. A
  // unit of twice LengthUnitFactor gives a scaling of 2.
  h += "comment scaling " + Format("%g", {double(theUnit) / LengthUnitFactor}) + "\n";
  h += Format("element vertex %d\n", {static_cast<int64_t>(mesh.vertices.size())});
  h += "property float x\nproperty float y\nproperty float z\n";
  if (saveNormals) h += "property float nx\nproperty float ny\nproperty float nz\n";
  if (saveCols) h += "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  if (saveAttr) h += "property float quality\n";
  if (saveAO) h += "property uchar ao\n";
  // Seven entries would give 7 / 3 = 2 faces, the same number as the loops over k write.
  h += Format("element face %d\n", {static_cast<int64_t>(mesh.edges.size() / 3)});
  h += "property list uchar int vertex_indices\n";
  if (saveTex) h += "property list uchar float texcoord\n";
  if (saveSel) h += "property uchar group\n";
  if (saveDir) h += "element scannerdir 1\nproperty float x\nproperty float y\nproperty float z\n";
  h += "end_header\n";
  return h;
}

// What a file holds besides the positions and corners, and the multiplier of the positions.
struct TPlyLayout {
  // groups and scannerDir also depend on what the mesh holds, so the header must be formed from
  // these values and not from the request alone.
  bool binary, normals, colours, attributes, texture, occlusion, groups, scannerDir;
  double mult;
};

// Appends the vertex, face and scanner-direction records to out; drain(out) runs after
// each record, so that a file written in chunks can take what has gathered.
template <class Drain>
void AppendPlyBody(const TMeshSurface& mesh, const TPlyLayout& l, std::string& out, Drain drain)
{
  // An index outside texVertices gives 0, 0, so the record keeps its six values and the later
  // fields stay in place.
  auto tex = [&mesh](int32_t t) {
    return t >= 0 && static_cast<size_t>(t) < mesh.texVertices.size() ? mesh.texVertices[t]
                                                                      : TMeshTexVertex{0, 0};
  };
  const TMeshEdgeArray& edges = mesh.edges;
  if (l.binary) {
    for (const TMeshVertex& v : mesh.vertices) {
      PutLE(out, static_cast<float>(v.x * l.mult));
      PutLE(out, static_cast<float>(v.y * l.mult));
      PutLE(out, static_cast<float>(v.z * l.mult));
      if (l.normals) {
        PutLE(out, v.nx);
        PutLE(out, v.ny);
        PutLE(out, v.nz);
      }
      if (l.colours) out += {char(v.r), char(v.g), char(v.b)};
      if (l.attributes) PutLE(out, v.attr);
      if (l.occlusion) out += char(v.ao);
      drain(out);
    }
    for (size_t k = 0; k + 2 < edges.size(); k += 3) {
      out += char(3);
      for (size_t c = 0; c < 3; ++c) PutLE(out, edges[k + c].v);
      if (l.texture) {
        out += char(6);
        for (size_t c = 0; c < 3; ++c) {
          const TMeshTexVertex t = tex(edges[k + c].t);
          PutLE(out, t.tx);
          PutLE(out, t.ty);
        }
      }
      if (l.groups) out += char(mesh.groupingTris[k / 3]);
      drain(out);
    }
    if (l.scannerDir)
      for (float c : mesh.scannerDir) PutLE(out, c);
    return;
  }
  for (const TMeshVertex& v : mesh.vertices) {
    out += Format("%.9g %.9g %.9g", {v.x * l.mult, v.y * l.mult, v.z * l.mult});
    if (l.normals) out += Format(" %.7g %.7g %.7g", {double(v.nx), double(v.ny), double(v.nz)});
    if (l.colours) out += Format(" %d %d %d", {int(v.r), int(v.g), int(v.b)});
    // NaN is spelled out as a word of its own, which the reader turns back into NaN. Nine
    // significant digits are enough to restore a float exactly.
    if (l.attributes)
      out += std::isnan(v.attr) ? std::string(" NaN") : Format(" %.9g", {double(v.attr)});
    if (l.occlusion) out += Format(" %d", {int(v.ao)});
    out += '\n';
    drain(out);
  }
  for (size_t k = 0; k + 2 < edges.size(); k += 3) {
    out += Format("3 %d %d %d", {edges[k].v, edges[k + 1].v, edges[k + 2].v});
    if (l.texture) {
      out += " 6";
      for (size_t c = 0; c < 3; ++c) {
        const TMeshTexVertex t = tex(edges[k + c].t);
        out += Format(" %.7g %.7g", {double(t.tx), double(t.ty)});
      }
    }
    if (l.groups) out += Format(" %d", {int(mesh.groupingTris[k / 3])});
    out += '\n';
    drain(out);
  }
  if (l.scannerDir)
    out += Format("%.7g %.7g %.7g\n", {double(mesh.scannerDir[0]), double(mesh.scannerDir[1]),
                                       double(mesh.scannerDir[2])});
}

// The whole file in one buffer, written in one go.
void WritePlyWhole(const TMeshSurface& mesh, const std::string& fileName, const std::string& header,
                   const TPlyLayout& l)
{
  std::string out = header;
  if (l.binary) {
    // With everything on, a vertex takes 12 + 12 + 3 + 4 + 1 = 32 bytes and a face 13 + 25 + 1 =
    // 39. The 13 is a count byte and three four-byte corners; the 25 is a count byte and six
    // floats.
    const size_t vSize = 12 + (l.normals ? 12 : 0) + (l.colours ? 3 : 0) + (l.attributes ? 4 : 0) +
                         (l.occlusion ? 1 : 0);
    const size_t fSize = 13 + (l.texture ? 25 : 0) + (l.groups ? 1 : 0);
    // Asking for the full size up front spares repeated copying while the string grows. Text lines
    // vary in length, so nothing is reserved for them.
    ReserveLargeBuffer(out, out.size() + mesh.vertices.size() * vSize +
                                mesh.edges.size() / 3 * fSize + (l.scannerDir ? 12 : 0));
  }
  AppendPlyBody(mesh, l, out, [](std::string&) {});
  WriteFileAtomically(fileName, out);
}

// The file written in chunks of about a mebibyte, for when memory is short of the whole.
void WritePlyInChunks(const TMeshSurface& mesh, const std::string& fileName,
                      const std::string& header, const TPlyLayout& l)
{
  constexpr size_t chunk = size_t(1) << 20;
  TReplacingFile file(fileName);
  std::string out = header;
  AppendPlyBody(mesh, l, out, [&file](std::string& gathered) {
    // The header is still in the buffer at the first call, so it goes out ahead of the first
    // records.
    if (gathered.size() < chunk) return;
    file.Write(gathered);
    gathered.clear();
  });
  // Writes what no drain has taken, such as the scanner direction; for a small mesh this is the
  // whole file. Commit is not reached if a write throws.
  file.Write(out);
  file.Commit();
}

}  // namespace

int32_t TMeshSurface::SaveToPLYFile(const std::string& theFileName, bool binFormat,
                                    bool saveNormals, bool saveVertexCols, bool saveVertexAttr,
                                    bool saveTex, bool saveAO, bool saveSelections,
                                    float theUnit) const
{
  // Clears the outcome of an earlier call; a failure below is kept here and reported as -1.
  // theUnit must not be 0, as the positions are multiplied by its reciprocal.
  lastWriteStatus = {};
  // A direction of length 0 counts as none, and the scannerdir element is left out.
  const float dirLength = std::sqrt(scannerDir[0] * scannerDir[0] + scannerDir[1] * scannerDir[1] +
                                    scannerDir[2] * scannerDir[2]);
  // The multiplier is a Single; products are formed in double, as the file values are.
  const TPlyLayout layout{binFormat,
                          saveNormals,
                          saveVertexCols,
                          saveVertexAttr,
                          saveTex,
                          saveAO,
                          saveSelections && ContainsSelection(0),
                          dirLength != 0,
                          1.0f / theUnit};
  try {
    // The picture goes beside the file, named in the header when the mesh has one.
    const std::string texName = saveTex && HasTexture() ? CompanionFileName(theFileName, ".png") : "";
    const std::string header =
        PlyHeaderText(*this, binFormat, saveNormals, saveVertexCols, saveVertexAttr, saveTex,
                      saveAO, layout.groups, layout.scannerDir, theUnit, texName);
    // This inner try has to catch bad_alloc before the outer handler, which would also match it
    // and report a failure. The big buffer is freed on the way out of WritePlyWhole, before the
    // second attempt starts. A shortage during that attempt ends in the outer handler.
    try {
      WritePlyWhole(*this, theFileName, header, layout);
    } catch (const std::bad_alloc&) {
      WritePlyInChunks(*this, theFileName, header, layout);
    }
    // Follows the mesh file, so an exception here gives -1 with the PLY file already written.
    if (!texName.empty()) SaveTextureToPNG(CompanionFileInFolder(theFileName, texName));
  } catch (const std::exception& e) {
    lastWriteStatus = TStatus::FromException(e);
    return -1;
  }
  return 0;
}
