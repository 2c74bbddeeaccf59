#include <cmath>
#include <cstring>

#include "framework/files/file_io.h"
#include "framework/files/large_buffer.h"
#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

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
  std::string h = "ply\n";
  h += binFormat ? "format binary_little_endian 1.0\n" : "format ascii 1.0\n";
  h += "comment created by Morvane, Zelk Software\n";
  if (!texName.empty()) h += "comment TextureFile " + texName + "\n";
  h += "comment scaling " + Format("%g", {double(theUnit) / LengthUnitFactor}) + "\n";
  h += Format("element vertex %d\n", {static_cast<int64_t>(mesh.vertices.size())});
  h += "property float x\nproperty float y\nproperty float z\n";
  if (saveNormals) h += "property float nx\nproperty float ny\nproperty float nz\n";
  if (saveCols) h += "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  if (saveAttr) h += "property float quality\n";
  if (saveAO) h += "property uchar ao\n";
  h += Format("element face %d\n", {static_cast<int64_t>(mesh.edges.size() / 3)});
  h += "property list uchar int vertex_indices\n";
  if (saveTex) h += "property list uchar float texcoord\n";
  if (saveSel) h += "property uchar group\n";
  if (saveDir) h += "element scannerdir 1\nproperty float x\nproperty float y\nproperty float z\n";
  h += "end_header\n";
  return h;
}

}  // namespace

int32_t TMeshSurface::SaveToPLYFile(const std::string& theFileName, bool binFormat,
                                    bool saveNormals, bool saveVertexCols, bool saveVertexAttr,
                                    bool saveTex, bool saveAO, bool saveSelections,
                                    float theUnit) const
{
  lastWriteStatus = {};
  const float dirLength = std::sqrt(scannerDir[0] * scannerDir[0] + scannerDir[1] * scannerDir[1] +
                                    scannerDir[2] * scannerDir[2]);
  const bool saveDir = dirLength != 0;
  const bool saveSel = saveSelections && ContainsSelection(0);
  // The multiplier is a Single; products are formed in double, as the file values are.
  const double mult = 1.0f / theUnit;
  auto tex = [this](int32_t t) {
    return t >= 0 && static_cast<size_t>(t) < texVertices.size() ? texVertices[t] : TMeshTexVertex{0, 0};
  };
  try {
    // The picture goes beside the file, named in the header when the mesh has one.
    const std::string texName = saveTex && HasTexture() ? CompanionFileName(theFileName, ".png") : "";
    std::string out = PlyHeaderText(*this, binFormat, saveNormals, saveVertexCols, saveVertexAttr,
                                    saveTex, saveAO, saveSel, saveDir, theUnit, texName);
    if (binFormat) {
      const size_t vSize = 12 + (saveNormals ? 12 : 0) + (saveVertexCols ? 3 : 0) +
                           (saveVertexAttr ? 4 : 0) + (saveAO ? 1 : 0);
      const size_t fSize = 13 + (saveTex ? 25 : 0) + (saveSel ? 1 : 0);
      ReserveLargeBuffer(out, out.size() + vertices.size() * vSize + edges.size() / 3 * fSize + 12);
      for (const TMeshVertex& v : vertices) {
        PutLE(out, static_cast<float>(v.x * mult));
        PutLE(out, static_cast<float>(v.y * mult));
        PutLE(out, static_cast<float>(v.z * mult));
        if (saveNormals) {
          PutLE(out, v.nx);
          PutLE(out, v.ny);
          PutLE(out, v.nz);
        }
        if (saveVertexCols) out += {char(v.r), char(v.g), char(v.b)};
        if (saveVertexAttr) PutLE(out, v.attr);
        if (saveAO) out += char(v.ao);
      }
      for (size_t k = 0; k + 2 < edges.size(); k += 3) {
        out += char(3);
        for (size_t c = 0; c < 3; ++c) PutLE(out, edges[k + c].v);
        if (saveTex) {
          out += char(6);
          for (size_t c = 0; c < 3; ++c) {
            const TMeshTexVertex t = tex(edges[k + c].t);
            PutLE(out, t.tx);
            PutLE(out, t.ty);
          }
        }
        if (saveSel) out += char(groupingTris[k / 3]);
      }
      if (saveDir) {
        for (float c : scannerDir) PutLE(out, c);
      }
    } else {
      for (const TMeshVertex& v : vertices) {
        out += Format("%.9g %.9g %.9g", {v.x * mult, v.y * mult, v.z * mult});
        if (saveNormals) out += Format(" %.7g %.7g %.7g", {double(v.nx), double(v.ny), double(v.nz)});
        if (saveVertexCols) out += Format(" %d %d %d", {int(v.r), int(v.g), int(v.b)});
        if (saveVertexAttr) out += std::isnan(v.attr) ? std::string(" NaN") : Format(" %.9g", {double(v.attr)});
        if (saveAO) out += Format(" %d", {int(v.ao)});
        out += '\n';
      }
      for (size_t k = 0; k + 2 < edges.size(); k += 3) {
        out += Format("3 %d %d %d", {edges[k].v, edges[k + 1].v, edges[k + 2].v});
        if (saveTex) {
          out += " 6";
          for (size_t c = 0; c < 3; ++c) {
            const TMeshTexVertex t = tex(edges[k + c].t);
            out += Format(" %.7g %.7g", {double(t.tx), double(t.ty)});
          }
        }
        if (saveSel) out += Format(" %d", {int(groupingTris[k / 3])});
        out += '\n';
      }
      if (saveDir)
        out += Format("%.7g %.7g %.7g\n", {double(scannerDir[0]), double(scannerDir[1]), double(scannerDir[2])});
    }
    WriteFileAtomically(theFileName, out);
    if (!texName.empty()) SaveTextureToPNG(CompanionFileInFolder(theFileName, texName));
  } catch (const std::exception& e) {
    lastWriteStatus = TStatus::FromException(e);
    return -1;
  }
  return 0;
}
