/*
 * Reads OBJ text into a mesh and writes a mesh back as OBJ, with a material file and a PNG picture
 * when it has a texture. The reader goes over the lines once and collects vertices, normals,
 * texture coordinates and triangles in local arrays, so a face can refer only to what stands above
 * it. These arrays move into the mesh after the whole pass has succeeded, and the material file is
 * followed last. Triangles leave here as three consecutive half-edges with open twins;
 * LoadFromFile checks and connects them afterwards. The writer undoes the unit scale and sorts the
 * triangles by selection group.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t MaxSelectionGroup = 20;

// Tokens at blanks and tabs; a quote runs to the next quote of its kind, blanks included.
std::vector<std::string_view> ObjTokens(std::string_view line)
{
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"' || line[i] == '\'') {
        const size_t close = line.find(line[i], i + 1);
        // A quote may start inside a token and stays part of it; one without a partner takes the
        // rest of the line.
        i = close == std::string_view::npos ? line.size() : close + 1;
      } else {
        ++i;
      }
    }
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Lines ending with CR LF, LF or CR.
std::vector<std::string_view> SplitObjLines(std::string_view text)
{
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF is skipped as a pair, otherwise it would yield an extra empty line. When no break is
    // left, start lands one past the end and the loop stops, so a final line without a break is
    // still returned.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

// The keyword of a line: its first characters, any case, followed by a blank or a tab.
bool HasKeyword(std::string_view line, std::string_view keyword)
{
  // The line must be longer than the keyword, because the character after it is read below. That
  // character keeps "v" from matching "vn 0 0 1", so the order of the keyword tests in the loader
  // does not matter. The keyword itself must be given in small letters.
  if (line.size() <= keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    const char c = line[i] >= 'A' && line[i] <= 'Z' ? char(line[i] - 'A' + 'a') : line[i];
    if (c != keyword[i]) return false;
  }
  return line[keyword.size()] == ' ' || line[keyword.size()] == '\t';
}

uint8_t ColourByte(double c, bool reals)
{
  // With reals, 0.5 becomes 127.5 and rounds to 128; without, 300 is cut to 255. NaN is the one
  // value unequal to itself and becomes 0. The clamp has to precede the cast, since converting a
  // double outside the byte's range is undefined.
  const double v = std::nearbyint(reals ? c * 255 : c);
  return static_cast<uint8_t>(std::clamp(v == v ? v : 0.0, 0.0, 255.0));
}

// An index of a face corner, 1-based in the file, checked against what was defined so far.
int32_t CornerIndex(std::string_view text, size_t defined)
{
  // With three vertices defined, "1" gives 0 and "3" gives 2, while "0", "4" and negative numbers
  // raise.
  const int64_t i = MeshTokenToInt(text) - 1;
  if (i < 0 || static_cast<uint64_t>(i) >= defined) throw EMeshFileFormat("an index outside what was defined");
  return static_cast<int32_t>(i);
}

// The diffuse texture the material file names ("map_Kd", the last such line), both taken
// inside the folder of the OBJ file. A material file that does not exist means no texture.
void LoadMaterialTexture(TMeshSurface& mesh, const std::string& objFileName, const std::string& materialName,
                         TReturnStruct& result)
{
  const std::string material = CompanionFileInFolder(objFileName, materialName);
  std::error_code ec;
  if (!material.empty() && !std::filesystem::is_regular_file(material, ec)) return;
  std::string texture;
  try {
    // An empty path means the name was refused. Raising inside the try gives it the same warning
    // as a material file that cannot be read.
    if (material.empty()) throw EMeshFileFormat("a material file outside the folder");
    std::string text = ReadWholeFile(material);
    DecodeByteOrderMark(text);
    for (std::string_view raw : SplitObjLines(text)) {
      const std::string_view line = TrimMeshLine(raw);
      // "map_Kd skin 1.png" gives "skin 1.png": the rest of the line is taken whole, so names with
      // blanks work.
      if (line.size() > 7 && HasKeyword(line, "map_kd") && line[6] == ' ') texture = std::string(line.substr(7));
    }
  } catch (const std::exception& e) {
    // A warning only, as the geometry is already in the mesh and stays usable.
    result.returnType = rtWarning;
    result.errorCode = ECW_TexFileNameError;
    result.title = "Could not load texture";
    result.subtitle =
        Format("Could not read texture file name from file %s", {materialName}) + "\r\n" + e.what();
    return;
  }
  if (!texture.empty()) LoadNamedTexture(mesh, objFileName, texture, result);
}

}  // namespace

// Fails without touching the mesh's geometry, because everything is gathered in locals first.
// readNormals becomes true as soon as one face corner names a normal; "vn" lines that no corner
// uses do not set it.
TReturnStruct TMeshSurface::LoadFromOBJFile(const std::string& theFileName, TProgressGauge* aGauge,
                                            bool& readNormals, bool silent)
{
  readNormals = false;
  std::string bytes;
  if (TStatus read = ReadMeshFileBytes(theFileName, bytes); !read)
    return AccessFailure(theFileName, read);
  DecodeByteOrderMark(bytes);
  const float scale = DefaultMeshUnitScale();
  TMeshVertexArray verts;
  std::vector<std::array<float, 3>> normals;
  std::vector<TMeshTexVertex> texs;
  TMeshEdgeArray corners;
  T1DByteVector groups;
  uint8_t group = 0;
  std::string materialFile;
  try {
    TMeshLoadProgress progress(aGauge, bytes.size());
    uint64_t done = 0;
    TMeshVertex fresh{};
    fresh.attr = std::numeric_limits<float>::quiet_NaN();
    for (std::string_view line : SplitObjLines(bytes)) {
      // Two characters are counted for each line end, so the progress is approximate in files that
      // use one.
      done += line.size() + 2;
      progress.Step(done);
      if (HasKeyword(line, "v")) {
        const std::vector<std::string_view> tok = ObjTokens(line);
        if (tok.size() < 4) continue;
        TMeshVertex v = fresh;
        v.x = static_cast<float>(MeshTokenToFloat(tok[1])) * scale;
        v.y = static_cast<float>(MeshTokenToFloat(tok[2])) * scale;
        v.z = static_cast<float>(MeshTokenToFloat(tok[3])) * scale;
        // Seven tokens are the keyword, three coordinates and three colours. With fewer, whatever
        // follows the coordinates is ignored and the vertex keeps its initial colour.
        if (tok.size() >= 7) {
          const double c[3] = {MeshTokenToFloat(tok[4]), MeshTokenToFloat(tok[5]), MeshTokenToFloat(tok[6])};
          // 0..1 reals when a value lies strictly between 0 and 1, or when all three lie in
          // 0..1 and one is written with a decimal point: this writer's "1.0000 0.0000
          // 0.0000" is red, while other writers' integer triples such as "1 0 0" stay 0..255.
          bool reals = false, unit = true;
          // "0.5 0 1" is real because of its first value and gives 128, 0, 255. "255.0 0.0 0.0"
          // has decimal points, but 255 makes unit false, so it stays 0..255.
          for (double x : c) {
            reals = reals || (x > 0 && x < 1);
            unit = unit && x >= 0 && x <= 1;
          }
          const bool dotted = tok[4].find('.') != std::string_view::npos || tok[5].find('.') != std::string_view::npos ||
                              tok[6].find('.') != std::string_view::npos;
          if (unit && dotted) reals = true;
          v.r = ColourByte(c[0], reals);
          v.g = ColourByte(c[1], reals);
          v.b = ColourByte(c[2], reals);
        }
        verts.push_back(v);
      } else if (HasKeyword(line, "vn")) {
        const std::vector<std::string_view> tok = ObjTokens(line);
        if (tok.size() != 4) continue;
        // Numbers that do not parse leave a zero normal in the list; dropping it would shift the
        // index of each later normal.
        std::array<float, 3> n{};
        double x[3];
        if (TryStrToFloat(tok[1], x[0], FileFormatSettings) && TryStrToFloat(tok[2], x[1], FileFormatSettings) &&
            TryStrToFloat(tok[3], x[2], FileFormatSettings))
          n = {float(x[0]), float(x[1]), float(x[2])};
        normals.push_back(n);
      } else if (HasKeyword(line, "vt")) {
        const std::vector<std::string_view> tok = ObjTokens(line);
        if (tok.size() < 3) continue;
        texs.push_back({static_cast<float>(MeshTokenToFloat(tok[1])), static_cast<float>(MeshTokenToFloat(tok[2]))});
      } else if (HasKeyword(line, "mtllib")) {
        // Skips the keyword and its separator and keeps blanks in the name; the last such line
        // counts.
        materialFile = std::string(line.substr(7));
      } else if (HasKeyword(line, "g")) {
        const std::vector<std::string_view> tok = ObjTokens(line);
        int64_t g = 0;
        // Holds for the faces that follow, until the next "g" line. "g 7" gives 7, "g 35" gives
        // 20, and a name such as "g wing" gives 0.
        group = tok.size() > 1 && TryStrToInt64(tok[1], g) ? static_cast<uint8_t>(std::clamp<int64_t>(g, 0, MaxSelectionGroup)) : 0;
      } else if (HasKeyword(line, "f")) {
        const std::vector<std::string_view> tok = ObjTokens(line);
        if (tok.size() < 4) continue;
        std::vector<TMeshEdge> poly;
        poly.reserve(tok.size() - 1);
        for (size_t c = 1; c < tok.size(); ++c) {
          const std::string_view t = tok[c];
          // A corner is "5", "5/2", "5//3" or "5/2/3". For "5//3" the rest is "/3": the texture
          // part before its slash is empty, so t stays 0, and "3" names the normal. Without a
          // slash, substr takes the whole token.
          const size_t s1 = t.find('/');
          TMeshEdge e{CornerIndex(t.substr(0, s1), verts.size()), TwinOpen, 0};
          if (s1 != std::string_view::npos) {
            const std::string_view rest = t.substr(s1 + 1);
            const size_t s2 = rest.find('/');
            const std::string_view texPart = rest.substr(0, s2);
            if (!texPart.empty()) e.t = CornerIndex(texPart, texs.size());
            if (s2 != std::string_view::npos && s2 + 1 < rest.size()) {
              const std::array<float, 3>& n = normals[static_cast<size_t>(CornerIndex(rest.substr(s2 + 1), normals.size()))];
              // Normals are held per vertex, so when corners give one vertex different normals,
              // the last one read stays.
              TMeshVertex& v = verts[static_cast<size_t>(e.v)];
              v.nx = n[0];
              v.ny = n[1];
              v.nz = n[2];
              readNormals = true;
            }
          }
          poly.push_back(e);
        }
        // Splits a polygon into a fan around its first corner: 1 2 3 4 gives 1 2 3 and 1 3 4.
        // Triangles with a repeated vertex are left out, so 1 2 2 3 gives only 1 2 3. The group is
        // added together with the three corners, which keeps one group byte per triangle.
        for (size_t j = 1; j + 1 < poly.size(); ++j) {
          const TMeshEdge& a = poly[0];
          const TMeshEdge& b = poly[j];
          const TMeshEdge& c = poly[j + 1];
          if (a.v == b.v || b.v == c.v || a.v == c.v) continue;
          corners.insert(corners.end(), {a, b, c});
          groups.push_back(group);
        }
      }
    }
  } catch (const EMeshFileFormat& e) {
    // Only format errors are handled here; a stopped run or exhausted memory passes on to the
    // caller.
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  if (verts.empty() || corners.empty()) return {rtFatal, EC_NoMeshData, {}, {}};
  vertices = std::move(verts);
  edges = std::move(corners);
  groupingTris = std::move(groups);
  // Corners without a texture part carry index 0, so one coordinate must exist for the index check
  // after the load to pass.
  if (texs.empty()) texVertices.assign(1, TMeshTexVertex{0, 0});
  else texVertices = std::move(texs);
  TReturnStruct result;
  if (!silent) SetNoMeshUnitsWarning(result);
  if (!materialFile.empty()) LoadMaterialTexture(*this, theFileName, materialFile, result);
  return result;
}

int32_t TMeshSurface::SaveToOBJFile(const std::string& theFileName, bool inclNormals, bool inclTex,
                                    bool inclSel, bool inclVertexCols, bool vertexCol255) const
{
  lastWriteStatus = {};
  const bool hasTex = inclTex && HasTexture();
  const bool hasSel = inclSel && ContainsSelection(0);
  // The inverse of the reader's scale: reading the file back under the same default unit restores
  // the positions to the six decimals written.
  const double mult = 1.0 / DefaultMeshUnitScale();
  try {
    const std::string mtlName = hasTex ? CompanionFileName(theFileName, ".mtl") : "";
    const std::string pngName = hasTex ? CompanionFileName(theFileName, ".png") : "";
    std::string out = "# Zelk Software - Morvane\r\n";
    if (hasTex) out += "mtllib " + mtlName + "\r\n";
    for (const TMeshVertex& v : vertices) {
      out += Format("v %.6f %.6f %.6f", {v.x * mult, v.y * mult, v.z * mult});
      // The reader tells the two colour forms apart by the decimal point: "1 0 1" stays 0..255,
      // while "1.0000 0.0000 1.0000" is taken as 0..1. Four decimals are enough to get the byte
      // back: 128 is written as 0.5020, which times 255 rounds to 128.
      if (inclVertexCols && vertexCol255) out += Format(" %d %d %d", {int(v.r), int(v.g), int(v.b)});
      else if (inclVertexCols) out += Format(" %.4f %.4f %.4f", {v.r / 255.0, v.g / 255.0, v.b / 255.0});
      out += "\r\n";
    }
    if (hasTex)
      for (const TMeshTexVertex& t : texVertices) out += Format("vt %.6f %.6f\r\n", {double(t.tx), double(t.ty)});
    // One normal per vertex in vertex order, so a corner's normal number equals its vertex number
    // and the faces below write V twice.
    if (inclNormals)
      for (const TMeshVertex& v : vertices) out += Format("vn %.6f %.6f %.6f\r\n", {double(v.nx), double(v.ny), double(v.nz)});
    // Every triangle once: its group is the low five bits of its byte, 0 beyond the last group.
    std::vector<std::vector<int32_t>> byGroup(MaxSelectionGroup + 1);
    for (size_t k = 0; k < edges.size() / 3; ++k) {
      // A byte of 37 gives group 5, as the higher bits are masked off; 21 to 31 go to group 0.
      const int32_t g = groupingTris[k] & 0x1F;
      byGroup[static_cast<size_t>(g <= MaxSelectionGroup ? g : 0)].push_back(static_cast<int32_t>(k));
    }
    for (size_t g = 0; g < byGroup.size(); ++g) {
      // Group 0 comes first and needs no "g" line, since the reader starts with group 0. The
      // triangles come out in group order even when no groups are written, so their order can
      // differ from that in memory.
      if (hasSel && g > 0 && !byGroup[g].empty()) out += Format("g %d\r\n", {int(g)});
      for (int32_t k : byGroup[g]) {
        out += "f";
        for (int32_t c = 0; c < 3; ++c) {
          const TMeshEdge& e = edges[static_cast<size_t>(3 * k + c)];
          const int32_t V = e.v + 1, T = e.t + 1;
          if (hasTex && inclNormals) out += Format(" %d/%d/%d", {V, T, V});
          else if (hasTex) out += Format(" %d/%d", {V, T});
          else if (inclNormals) out += Format(" %d//%d", {V, V});
          else out += Format(" %d", {V});
        }
        out += "\r\n";
      }
    }
    WriteFileAtomically(theFileName, out);
    if (hasTex) {
      WriteFileAtomically(CompanionFileInFolder(theFileName, mtlName),
                          "newmtl my_mtl\r\nKa 0.2 0.2 0.2\r\nKd 0.8 0.8 0.8\r\nillum 1\r\nmap_Ka " + pngName +
                              "\r\nmap_Kd " + pngName + "\r\n");
      SaveTextureToPNG(CompanionFileInFolder(theFileName, pngName));
    }
  } catch (const std::exception& e) {
    lastWriteStatus = TStatus::FromException(e);
    return -1;
  }
  return 0;
}
