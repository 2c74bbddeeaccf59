#include <limits>

#include "framework/files/file_io.h"
#include "framework/text/text_lines.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The index of the first line after the one whose first item is the word.
size_t AfterIntroduction(const std::vector<std::string_view>& lines, size_t from, std::string_view word)
{
  for (size_t i = from; i < lines.size(); ++i) {
    const std::vector<std::string_view> tok = SplitMeshTokens(TrimMeshLine(lines[i]));
    if (!tok.empty() && tok[0] == word) return i + 1;
  }
  throw EMeshFileFormat("no list introduced by " + std::string(word));
}

// Calls item with the items of each line until the line that closes the list ("]", also
// followed by more closing text). A line of another item count or the end of the file
// before the bracket fails the read: the list would be incomplete.
template <class Item>
size_t ReadList(const std::vector<std::string_view>& lines, size_t i, size_t items, Item item)
{
  for (; i < lines.size(); ++i) {
    const std::string_view line = TrimMeshLine(lines[i]);
    if (line.empty()) continue;
    if (line[0] == ']') return i + 1;
    const std::vector<std::string_view> tok = SplitMeshTokens(line, " \t,");
    if (tok.size() != items) throw EMeshFileFormat("a list line of another item count");
    item(tok);
  }
  throw EMeshFileFormat("a list without its closing bracket");
}

}  // namespace

// The points and the triangles (three indices and -1 per line) of the first indexed face set.
TReturnStruct TMeshSurface::LoadFromWRLFile(const std::string& theFileName, TProgressGauge*,
                                            bool& readNormals)
{
  readNormals = false;
  try {
    const std::string bytes = ReadWholeFile(theFileName);
    const std::vector<std::string_view> lines = SplitLineViews(bytes);
    const float scale = DefaultMeshUnitScale();
    TMeshVertexArray points;
    TMeshVertex fresh{};
    fresh.attr = std::numeric_limits<float>::quiet_NaN();
    size_t at = ReadList(lines, AfterIntroduction(lines, 0, "point"), 3, [&](const auto& tok) {
      TMeshVertex v = fresh;
      v.x = static_cast<float>(MeshTokenToFloat(tok[0])) * scale;
      v.y = static_cast<float>(MeshTokenToFloat(tok[1])) * scale;
      v.z = static_cast<float>(MeshTokenToFloat(tok[2])) * scale;
      points.push_back(v);
    });
    TMeshEdgeArray corners;
    ReadList(lines, AfterIntroduction(lines, at, "coordIndex"), 4, [&](const auto& tok) {
      for (size_t c = 0; c < 3; ++c) {
        const int64_t v = MeshTokenToInt(tok[c]);
        if (v < 0 || static_cast<uint64_t>(v) >= points.size()) throw EMeshFileFormat("an index outside the points");
        corners.push_back({static_cast<int32_t>(v), TwinOpen, 0});
      }
    });
    if (points.size() > size_t(std::numeric_limits<int32_t>::max()) ||
        corners.size() > size_t(std::numeric_limits<int32_t>::max()))
      throw EMeshFileFormat("too many items");
    vertices = std::move(points);
    edges = std::move(corners);
    groupingTris.assign(edges.size() / 3, 0);
  } catch (const EStreamError& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return {};
}
