/*
 * Reads binary and text STL files into a half-edge mesh and writes both forms. Loading maps the
 * file, picks the form from its first bytes and passes facet after facet to a merger, which drops
 * collapsed facets and numbers the distinct corners. The mesh receives positions and triangles in
 * one final step, after the checks on the file have passed, so a format error leaves its arrays as
 * they were. Saving builds the whole output in memory before anything is written, and reports
 * through a return code and lastWriteStatus.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "framework/files/file_io.h"
#include "framework/files/large_buffer.h"
#include "framework/files/mapped_file.h"
#include "mesh/build/corner_weld.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"

namespace {

using TStlCorner = std::array<float, 3>;

// The comparison is exact: 0 and -0 are equal, while a NaN differs from everything, itself
// included.
bool SameCorner(const TStlCorner& a, const TStlCorner& b)
{
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Gathers the kept facets as half-edges, equal corners made one vertex as the facets
// arrive, so no facet list is held.
class TCornerMerger {
public:
  // A closed mesh has about half as many vertices as facets.
  explicit TCornerMerger(size_t facets) : weld_(facets / 2 + 1)
  {
    // Three half-edges per facet; the text reader passes 0, as it has no count beforehand, and the
    // array grows as needed.
    ReserveLargeVector(edges_, 3 * facets);
  }

  // Appends a facet unless two of its corners are equal. A facet with a coordinate that
  // is not a finite number is always kept, so that the check of the loaded positions
  // refuses the file and names the vertex, as for every other format.
  void Add(const TStlCorner (&f)[3])
  {
    // Two corners with the same infinite coordinate compare equal, so without this test such a
    // facet would be dropped silently.
    const bool finite = std::all_of(std::begin(f), std::end(f), [](const TStlCorner& c) {
      return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
    });
    if (finite && (SameCorner(f[0], f[1]) || SameCorner(f[1], f[2]) || SameCorner(f[0], f[2]))) return;
    // Half-edge indices must fit in int32_t, which allows 715827882 facets (2147483646
    // half-edges).
    if (edges_.size() + 3 > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw EMeshFileFormat("too many facets");
    for (const TStlCorner& c : f) edges_.push_back({weld_.VertexOf(c), TwinOpen, 0});
  }

  bool Empty() const { return edges_.empty(); }

  // Empties edges_, so it can be called only once. The scale is applied after welding, so corners
  // are matched on the values of the file.
  void MoveInto(TMeshSurface& mesh, float scale)
  {
    const std::vector<TStlCorner>& positions = weld_.Points();
    mesh.edges = std::move(edges_);
    // The count comes from mesh.edges because edges_ has just been moved from.
    mesh.groupingTris.assign(mesh.edges.size() / 3, 0);
    mesh.SetVerticesLength(static_cast<int32_t>(positions.size()));
    for (size_t v = 0; v < positions.size(); ++v) {
      mesh.vertices[v].x = positions[v][0] * scale;
      mesh.vertices[v].y = positions[v][1] * scale;
      mesh.vertices[v].z = positions[v][2] * scale;
    }
  }

private:
  TMeshEdgeArray edges_;
  TCornerWeld<float> weld_;
};

bool StartsWithSolid(std::string_view s)
{
  s = TrimMeshLine(s);
  if (s.size() < 5) return false;
  // Setting bit 0x20 turns a capital into its small letter: 'S' (0x53) becomes 's' (0x73).
  for (size_t i = 0; i < 5; ++i)
    if ((s[i] | 0x20) != "solid"[i]) return false;
  return true;
}

// A binary header may also begin with "solid", so bytes 80 to 83, the binary facet count, decide
// then. A zero or a byte from 0x80 up is not plain text: 12 facets are stored as 0C 00 00 00, and
// the second byte settles it. A "solid" file shorter than 84 bytes cannot hold a count and is
// text.
bool IsBinaryStl(std::string_view bytes)
{
  if (!StartsWithSolid(bytes.substr(0, 10))) return true;
  if (bytes.size() < 84) return false;
  for (size_t i = 80; i < 84; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0 || b >= 0x80) return true;
  }
  return false;
}

// Layout: 80 header bytes, the count, then 50 bytes per facet (12 for the normal, 36 for the
// corners, 2 for the attribute).
void ReadBinaryStl(std::string_view bytes, TProgressGauge* aGauge, std::optional<TCornerMerger>& merger)
{
  TMeshByteReader r(bytes, false);
  r.Seek(80);
  const uint32_t count = r.Read<uint32_t>();
  if (count == 0 || uint64_t(count) * 3 > std::numeric_limits<int32_t>::max())
    throw EMeshFileFormat("bad facet count");
  // Tested before the merger reserves memory, so a false count cannot ask for more than the file
  // could fill. Two facets need 100 bytes here.
  if (uint64_t(count) * 50 > r.Remaining()) throw EMeshFileFormat("the file is shorter than its facet count");
  merger.emplace(count);
  TMeshLoadProgress progress(aGauge, count);
  for (uint32_t i = 0; i < count; ++i) {
    progress.Step(i);
    // The stored normal is not used; orientation follows from the corner order.
    r.Skip(12);
    TStlCorner f[3];
    for (TStlCorner& c : f)
      for (float& x : c) x = r.Read<float>();
    r.Skip(2);
    merger->Add(f);
  }
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// Text facets: "facet ... outer loop, three vertex lines, endloop, endfacet", blank lines
// anywhere, keywords in any case; reading stops at "endsolid" or the end of the file.
void ReadTextStl(std::string_view bytes, std::optional<TCornerMerger>& merger)
{
  merger.emplace(0);
  const std::vector<std::string_view> lines = SplitLineViews(bytes);
  TStlCorner f[3];
  int32_t n = -1;  // corners of the open facet; -1 outside a facet
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> tok = SplitMeshTokens(TrimMeshLine(lines[i]), " \t\r\f\v");
    if (tok.empty()) continue;
    if (EqualsNoCase(tok[0], "endsolid")) break;
    if (EqualsNoCase(tok[0], "facet")) {
      if (n >= 0) throw EMeshFileFormat("facet inside a facet");
      n = 0;
    } else if (EqualsNoCase(tok[0], "vertex")) {
      // The upper bound also protects f, which has room for three corners. Tokens after the third
      // coordinate are ignored.
      if (n < 0 || n > 2 || tok.size() < 4) throw EMeshFileFormat("misplaced vertex line");
      for (size_t k = 0; k < 3; ++k) f[n][k] = static_cast<float>(MeshTokenToFloat(tok[k + 1]));
      ++n;
    } else if (EqualsNoCase(tok[0], "endfacet")) {
      if (n != 3) throw EMeshFileFormat("a facet without three corners");
      merger->Add(f);
      n = -1;
    } else if (!EqualsNoCase(tok[0], "outer") && !EqualsNoCase(tok[0], "endloop")) {
      throw EMeshFileFormat("unexpected line in a text STL file");
    }
  }
  // Catches both the end of the file and an "endsolid" inside an open facet.
  if (n >= 0) throw EMeshFileFormat("the last facet is not complete");
}

}  // namespace

TReturnStruct TMeshSurface::LoadFromSTLFile(const std::string& theFileName, TProgressGauge* aGauge,
                                            bool& readNormals, bool)
{
  readNormals = false;
  std::optional<MappedFile> file;
  try {
    // Failure to open is an access failure; whatever is wrong with the contents later is a read
    // failure.
    file.emplace(theFileName);
  } catch (const EStreamError& e) {
    return AccessFailure(theFileName, TStatus::FromException(e));
  }
  try {
    const std::string_view bytes = file->Bytes();
    std::optional<TCornerMerger> merger;
    if (IsBinaryStl(bytes)) ReadBinaryStl(bytes, aGauge, merger);
    else ReadTextStl(bytes, merger);
    // Also reached when every facet had two equal corners. Both readers have filled merger by now
    // or thrown.
    if (merger->Empty()) throw EMeshFileFormat("no facet");
    // Must follow the last read of the mapped bytes and precede the change to the mesh, since
    // another program may shorten the file meanwhile.
    if (!file->Intact()) throw EMeshFileFormat("the file was cut short while it was read");
    merger->MoveInto(*this, DefaultMeshUnitScale());
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  TReturnStruct result;
  // STL names no unit, so the default scale was assumed and the result tells the user.
  SetNoMeshUnitsWarning(result);
  return result;
}

int32_t TMeshSurface::SaveToSTLFile(const std::string& theFileName, bool binary, float theUnit) const
{
  lastWriteStatus = {};
  // The multiplier is a Single; products are formed in double, as the file values are.
  const double m = 1.0f / theUnit;
  auto corner = [this](size_t h) {
    const TMeshVertex& v = vertices[static_cast<size_t>(edges[h].v)];
    return TStlCorner{v.x, v.y, v.z};
  };
  try {
    std::string out;
    const size_t tris = edges.size() / 3;
    if (binary) {
      // 80 header bytes, 4 for the count and 50 per triangle: a cube of 12 triangles takes 684.
      ReserveLargeBuffer(out, 84 + tris * 50);
      out.assign(80, '\0');
      const char* title = "Zelk Software - Morvane";
      // The title must stay under 80 bytes and not begin with "solid", so that IsBinaryStl
      // recognises the file at once.
      std::memcpy(out.data(), title, std::strlen(title));
      const auto count = static_cast<uint32_t>(tris);
      out.append(reinterpret_cast<const char*>(&count), 4);
      for (size_t k = 0; k < tris; ++k) {
        // The first three values stay zero: the binary form carries no computed normal.
        float rec[12] = {};
        for (size_t c = 0; c < 3; ++c) {
          const TStlCorner p = corner(3 * k + c);
          for (size_t d = 0; d < 3; ++d) rec[3 + 3 * c + d] = static_cast<float>(p[d] * m);
        }
        out.append(reinterpret_cast<const char*>(rec), sizeof rec);
        out.append(2, '\0');
      }
    } else {
      out = "solid\r\n";
      for (size_t k = 0; k < tris; ++k) {
        const TStlCorner a = corner(3 * k), b = corner(3 * k + 1), c = corner(3 * k + 2);
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area keeps a zero normal instead of dividing by zero.
        if (len > 0)
          for (float& x : n) x /= len;
        // Nine significant digits are enough to tell any two floats apart.
        out += Format(" facet normal %.9g %.9g %.9g\r\n  outer loop\r\n", {double(n[0]), double(n[1]), double(n[2])});
        for (const TStlCorner& p : {a, b, c})
          out += Format("   vertex %.9g %.9g %.9g\r\n", {p[0] * m, p[1] * m, p[2] * m});
        out += "  endloop\r\n endfacet\r\n";
      }
      out += "endsolid\r\n";
    }
    WriteFileAtomically(theFileName, out);
  } catch (const std::exception& e) {
    lastWriteStatus = TStatus::FromException(e);
    return -1;
  }
  return 0;
}
