/*
 * Reads a text mesh into vertices and edges, where three entries in a row of edges make one
 * triangle. The file is held whole in memory and walked line by line; a running number of content
 * lines decides whether a line is header, counts, vertex or polygon. The counts size both arrays
 * before the first vertex is stored, and the edge array is cut to its filled part at the end.
 */
#include <limits>

#include "framework/files/file_io.h"
#include "framework/text/text_lines.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

// Content lines are those not empty and not comments: the header, the counts, nV vertex
// lines, then one polygon per line (its corner count, then the corners), cut into fans.
TReturnStruct TMeshSurface::LoadFromOFFFile(const std::string& theFileName, TProgressGauge*,
                                            bool& readNormals)
{
  readNormals = false;
  try {
    const std::string bytes = ReadWholeFile(theFileName);
    const float scale = DefaultMeshUnitScale();
    int64_t contentLine = 0, nV = 0, nF = 0;
    size_t nextEdge = 0;
    for (std::string_view raw : SplitLineViews(bytes)) {
      const std::string_view line = TrimMeshLine(raw);
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string_view> tok = SplitMeshTokens(line);
      if (tok.empty()) continue;
      ++contentLine;
      // Some writers put the counts on the header line ("OFF 8 6 12").
      const bool countsOnHeader = contentLine == 1 && tok.size() >= 3 && tok[0] == "OFF";
      if (countsOnHeader) ++contentLine;
      else if (contentLine == 1) continue;
      if (contentLine == 2) {
        const size_t first = countsOnHeader ? 1 : 0;
        if (tok.size() < first + 2) throw EMeshFileFormat("no counts");
        nV = MeshTokenToInt(tok[first]);
        nF = MeshTokenToInt(tok[first + 1]);
        // A vertex line takes at least 6 bytes ("0 0 0\n") and a face line 8 ("3 0 1 2\n").
        const auto size = int64_t(bytes.size());
        // The last limit keeps 3 * nF within the int32_t that SetEdgesLength is given below.
        if (nV <= 0 || nF <= 0 || nV > size / 6 || nF > size / 8 ||
            nF > std::numeric_limits<int32_t>::max() / 3)
          throw EMeshFileFormat("bad counts");
        SetVerticesLength(static_cast<int32_t>(nV));
        SetEdgesLength(static_cast<int32_t>(3 * nF));
      } else if (contentLine <= nV + 2) {
        if (tok.size() < 3) throw EMeshFileFormat("a vertex without three coordinates");
        TMeshVertex& v = vertices[static_cast<size_t>(contentLine - 3)];
        v.x = static_cast<float>(MeshTokenToFloat(tok[0])) * scale;
        v.y = static_cast<float>(MeshTokenToFloat(tok[1])) * scale;
        v.z = static_cast<float>(MeshTokenToFloat(tok[2])) * scale;
      } else {
        const int64_t k = MeshTokenToInt(tok[0]);
        if (k < 1 || int64_t(tok.size()) < k + 1) throw EMeshFileFormat("a polygon without its corners");
        auto corner = [&](int64_t j) {
          const int64_t c = MeshTokenToInt(tok[static_cast<size_t>(j + 1)]);
          if (c < 0 || c >= nV) throw EMeshFileFormat("a corner outside the vertices");
          return static_cast<int32_t>(c);
        };
        const int32_t c0 = corner(0);
        // One or two corners make no triangle; the last one is still checked, and the line counts
        // as a face line.
        if (k < 3) {
          corner(k - 1);
          continue;
        }
        const size_t need = static_cast<size_t>(k - 2) * 3;
        // The first size allows one triangle per face, so larger polygons can outgrow it. The 100
        // spare entries save a resize at each further polygon.
        if (nextEdge + need > edges.size()) {
          if (nextEdge + need + 100 > size_t(std::numeric_limits<int32_t>::max()))
            throw EMeshFileFormat("too many triangles");
          SetEdgesLength(static_cast<int32_t>(nextEdge + need + 100));
        }
        // Corners 7 8 9 10 become the triangles 7 8 9 and 7 9 10.
        for (int64_t j = 0; j + 2 < k; ++j) {
          edges[nextEdge++].v = c0;
          edges[nextEdge++].v = corner(j + 1);
          edges[nextEdge++].v = corner(j + 2);
        }
      }
    }
    if (contentLine < 2) throw EMeshFileFormat("no counts");
    // With 8 vertices and 6 faces the file must have at least 16 content lines.
    if (contentLine < nV + 2 + nF) throw EMeshFileFormat("fewer vertex or face lines than announced");
    SetEdgesLength(static_cast<int32_t>(nextEdge));
  } catch (const EStreamError& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return {};
}
