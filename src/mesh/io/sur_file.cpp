/*
 * Reads and writes a text format made of a points block and a faces block, both holding brace
 * groups. Loading first cuts the text into views of the groups, carrying one position from the
 * first block to the second, and then parses the numbers into the mesh. The views point into the
 * loaded text, which must stay alive and unchanged until parsing ends. Saving writes the same
 * layout, so the loader can read it back.
 */
#include <limits>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The groups ("{...}") of the block introduced by the keyword: scans from pos to the first
// letter of the keyword (any case), which must begin the keyword, then to its opening
// brace, and collects the groups until the brace that closes the block.
std::vector<std::string_view> BlockGroups(std::string_view text, size_t& pos, std::string_view keyword)
{
  // The keyword must be in small letters, as its capital is computed from it. Any earlier word
  // with that letter fails the read: "top points {" stops at the p of "top".
  pos = text.find_first_of(std::string{keyword[0], char(keyword[0] - 'a' + 'A')}, pos);
  if (pos == std::string_view::npos || pos + keyword.size() > text.size())
    throw EMeshFileFormat("no block " + std::string(keyword));
  for (size_t i = 1; i < keyword.size(); ++i)
    if ((text[pos + i] | 0x20) != keyword[i]) throw EMeshFileFormat("another word than " + std::string(keyword));
  // Whatever stands between the keyword and the brace is skipped.
  pos = text.find('{', pos + keyword.size());
  if (pos == std::string_view::npos) throw EMeshFileFormat("a block without its brace");
  ++pos;
  std::vector<std::string_view> groups;
  while (true) {
    pos = text.find_first_of("{}", pos);
    if (pos == std::string_view::npos) throw EMeshFileFormat("a block without its closing brace");
    // A closing brace where a group could start ends the block, so a block without groups gives an
    // empty list. pos is left just after it, where the search for the next block begins.
    if (text[pos] == '}') return ++pos, groups;
    const size_t close = text.find('}', pos);
    if (close == std::string_view::npos) throw EMeshFileFormat("a group without its closing brace");
    groups.push_back(text.substr(pos + 1, close - pos - 1));
    // Steps over the group's own brace, which would otherwise be taken for the end of the block.
    pos = close + 1;
  }
}

}  // namespace

// A points block and a faces block of brace groups; every group holds three values.
TReturnStruct TMeshSurface::LoadFromSURFile(const std::string& theFileName, TProgressGauge*,
                                            bool& readNormals)
{
  readNormals = false;
  std::string bytes;
  if (TStatus read = ReadMeshFileBytes(theFileName, bytes); !read)
    return AccessFailure(theFileName, read);
  try {
    size_t pos = 0;
    const std::vector<std::string_view> points = BlockGroups(bytes, pos, "points");
    // Starts where the points block ended, so the faces must come second in the file.
    const std::vector<std::string_view> faces = BlockGroups(bytes, pos, "faces");
    // Faces are limited to a third of the range because 3 * faces.size() must also fit in int32_t.
    if (points.size() > size_t(std::numeric_limits<int32_t>::max()) ||
        faces.size() > size_t(std::numeric_limits<int32_t>::max() / 3))
      throw EMeshFileFormat("too many groups");
    const float scale = DefaultMeshUnitScale();
    SetVerticesLength(static_cast<int32_t>(points.size()));
    SetEdgesLength(static_cast<int32_t>(3 * faces.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      const std::vector<std::string_view> tok = SplitMeshTokens(points[i]);
      if (tok.size() != 3) throw EMeshFileFormat("a point without three values");
      vertices[i].x = static_cast<float>(MeshTokenToFloat(tok[0])) * scale;
      vertices[i].y = static_cast<float>(MeshTokenToFloat(tok[1])) * scale;
      vertices[i].z = static_cast<float>(MeshTokenToFloat(tok[2])) * scale;
    }
    for (size_t k = 0; k < faces.size(); ++k) {
      const std::vector<std::string_view> tok = SplitMeshTokens(faces[k]);
      if (tok.size() != 3) throw EMeshFileFormat("a face without three corners");
      for (size_t c = 0; c < 3; ++c) {
        const int64_t v = MeshTokenToInt(tok[c]);
        // Corners count from zero: with 8 points, 0 to 7 are accepted. The sign is tested first
        // because the cast would turn -1 into a huge number.
        if (v < 0 || static_cast<uint64_t>(v) >= points.size()) throw EMeshFileFormat("a corner outside the points");
        edges[3 * k + c].v = static_cast<int32_t>(v);
      }
    }
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return {};
}

// Coordinates are divided by the scale that loading multiplies by, and rounded to three decimals:
// 1.23456 is written as 1.235. Returns 0, or -1 with the reason in lastWriteStatus.
int32_t TMeshSurface::SaveToSURFile(const std::string& theFileName) const
{
  lastWriteStatus = {};
  const double mult = 1.0 / DefaultMeshUnitScale();
  try {
    std::string out = "points {\r\n";
    for (const TMeshVertex& v : vertices)
      out += Format("{ %.3f  %.3f  %.3f}\r\n", {v.x * mult, v.y * mult, v.z * mult});
    out += "}\r\nfaces {\r\n";
    // Written as k + 2 < size so that an empty array does not wrap below zero.
    for (size_t k = 0; k + 2 < edges.size(); k += 3)
      out += Format("{%d %d %d}\r\n", {edges[k].v, edges[k + 1].v, edges[k + 2].v});
    out += "}\r\n";
    WriteFileAtomically(theFileName, out);
  } catch (const std::exception& e) {
    lastWriteStatus = TStatus::FromException(e);
    return -1;
  }
  return 0;
}
