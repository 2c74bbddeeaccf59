// Loading a cloud by extension, the OBJ, ASC, OPM and TR0 readers and the OBJ writer.
// Each reader fills a cloud emptied by LoadFromFile and empties it again when it fails,
// so a load gives the whole file or nothing.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>

#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"
#include "framework/translation/resource_string.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/primitives/solid_shapes.h"

namespace {

// A position coordinate of a file: finite, times the unit factor.
float Coordinate(double value, double factor)
{
  // Multiplied and checked in double, because a value beyond the float range would turn into
  // infinity when narrowed. The exception ends up in the reader's catch block, which empties the
  // cloud.
  const double v = value * factor;
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    throw EMeshFileFormat("a coordinate that is not a finite number");
  return static_cast<float>(v);
}

// A colour fraction of 1 as a byte: times 255, rounded half to even, clamped.
uint8_t FractionByte(double c)
{
  // For example 0.5 gives 127.5 and so 128, and 1.2 gives 306, which is clamped to 255.
  const double v = std::nearbyint(c * 255.0);
  // The negated test sends NaN to 0 along with the negative values.
  if (!(v > 0)) return 0;
  return static_cast<uint8_t>(std::min(v, 255.0));
}

// Called by the OBJ and ASC readers after a successful read, as they scale by the default unit. A
// unit setting outside 0 to 4 is reported as entry 1, which keeps the array index in range.
void PostNoUnitsMessage()
{
  const int32_t u = MeshDefaultUnits >= 0 && MeshDefaultUnits < 5 ? MeshDefaultUnits : 1;
  MainServices().PostToConsole(
      Format("Point Cloud file does not specify units of measurement. \"%s\" were assumed.",
             {MeshUnitNames[static_cast<size_t>(u)]->str()}),
      0, -1);
}

TPtCloudVertex FreshPoint()
{
  // Value-initialised, so a reader that finds no normals or colours for a point need not write
  // them.
  TPtCloudVertex v{};
  v.visible = true;
  return v;
}

// A scan file's point count at byte `at`; not negative.
size_t ScanCount(TMeshByteReader& r, size_t at)
{
  r.Seek(at);
  const int32_t n = r.Read<int32_t>();
  // Checked before the cast, since a negative count would become a huge size_t.
  if (n < 0) throw EMeshFileFormat("a negative count");
  return static_cast<size_t>(n);
}

}  // namespace

// Returns 0 on success and -1 on failure, with the reason in lastFileStatus. A missing file or an
// unknown extension is turned down before the points are touched, so the old cloud survives; any
// later failure leaves it empty.
int32_t TPointCloud::LoadFromFile(const std::string& theFileName, TProgressGauge* aGauge)
{
  lastFileStatus = {};
  std::error_code ec;
  if (theFileName.empty() || !std::filesystem::is_regular_file(theFileName, ec)) {
    lastFileStatus = TStatus::Failure("\"" + theFileName + "\" is no file that can be read.", ec);
    return -1;
  }
  const std::string ext = UpperExtension(theFileName);
  if (ext != ".OPM" && ext != ".TR0" && ext != ".OBJ" && ext != ".ASC" && ext != ".PLY") {
    lastFileStatus = TStatus::Invalid("\"" + theFileName + "\" is no point cloud file (.opm, .tr0, .obj, .asc or .ply).");
    return -1;
  }
  vertices.clear();
  bool readNormals = false;
  int32_t result = -1;
  if (ext == ".OPM")
    result = LoadFromOPMFile(theFileName, aGauge);
  else if (ext == ".TR0")
    result = LoadFromTR0File(theFileName, aGauge);
  else if (ext == ".OBJ")
    result = LoadFromOBJFile(theFileName, aGauge, readNormals);
  else if (ext == ".ASC")
    result = LoadFromASCFile(theFileName, aGauge);
  else
    result = LoadFromPLYFile(theFileName, aGauge, readNormals).returnType == rtOK ? 0 : -1;
  // A point that is not at a finite place would spread through every box and mean.
  const bool nonFinite = std::any_of(vertices.begin(), vertices.end(), [](const TPtCloudVertex& v) {
    return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
  });
  if (nonFinite) {
    result = -1;
    lastFileStatus = TStatus::Invalid("\"" + theFileName + "\" holds a point that is not at a finite place.");
  }
  // Also needed for the finite check above, which can reject a cloud whose reader succeeded.
  if (result != 0) vertices.clear();
  if (result == 0) {
    linkedFileUnread = false;
    SetDirty(false, d_ObjectLoaded, "");
  }
  // The box and the derived values are worked out after a failure too, so that they match the
  // emptied cloud and not the previous points.
  CalculateBoundingCoords();
  if (readNormals) {
    // A zero normal has no direction to scale. One such point is enough to leave all normals at
    // the length they have in the file.
    const bool zeroNormal =
        std::any_of(vertices.begin(), vertices.end(),
                    [](const TPtCloudVertex& v) { return v.nx == 0 && v.ny == 0 && v.nz == 0; });
    if (!zeroNormal) NormalizeNormals();
  }
  CalcDynamicsVariables();
  SetRenderUpdate(nruFull);
  return result;
}

// Makes two passes: the first counts the point lines so that the array gets its final size, the
// second parses. Because the array is complete before parsing, normal lines may stand before,
// between or after the point lines.
int32_t TPointCloud::LoadFromOBJFile(const std::string& theFileName, TProgressGauge*,
                                     bool& readNormals)
{
  readNormals = false;
  const double factor = DefaultMeshUnitScale();
  try {
    std::string bytes = ReadWholeFile(theFileName);
    // Must come before the split, because the lines are views into this buffer and it may not
    // change while they are in use.
    DecodeByteOrderMark(bytes);
    const std::vector<std::string_view> lines = SplitLineViews(bytes);
    size_t count = 0;
    for (std::string_view line : lines) {
      const std::string_view t = TrimMeshLine(line);
      if (t.size() >= 2 && t[0] == 'v' && t[1] == ' ') ++count;
    }
    vertices.assign(count, FreshPoint());
    size_t points = 0, normals = 0;
    for (std::string_view line : lines) {
      const std::vector<std::string_view> tok = SplitMeshTokens(line);
      if (tok.empty()) continue;
      if (tok[0] == "v") {
        // The count test guards the array: the first pass looks for 'v' and a blank, while this
        // one goes by tokens, so the two could disagree on a line.
        if (tok.size() < 4 || points >= count) throw EMeshFileFormat("a malformed point line");
        TPtCloudVertex& v = vertices[points++];
        v.x = Coordinate(MeshTokenToFloat(tok[1]), factor);
        v.y = Coordinate(MeshTokenToFloat(tok[2]), factor);
        v.z = Coordinate(MeshTokenToFloat(tok[3]), factor);
        // Seven tokens are the keyword, three coordinates and three colour fractions. A line with
        // fewer, such as one with a single extra value, keeps the point's initial colour.
        if (tok.size() >= 7) {
          v.r = FractionByte(MeshTokenToFloat(tok[4]));
          v.g = FractionByte(MeshTokenToFloat(tok[5]));
          v.b = FractionByte(MeshTokenToFloat(tok[6]));
        }
      } else if (tok[0] == "vn" && normals < count) {
        if (tok.size() < 4) throw EMeshFileFormat("a malformed normal line");
        TPtCloudVertex& v = vertices[normals++];
        v.nx = static_cast<float>(MeshTokenToFloat(tok[1]));
        v.ny = static_cast<float>(MeshTokenToFloat(tok[2]));
        v.nz = static_cast<float>(MeshTokenToFloat(tok[3]));
        readNormals = true;
      }
    }
    if (points != count) throw EMeshFileFormat("a point line that does not read");
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    vertices.clear();
    readNormals = false;
    return -1;
  }
  PostNoUnitsMessage();
  return 0;
}

// Takes each line of exactly three tokens as a point and passes over the others, such as blank
// lines or longer rows.
int32_t TPointCloud::LoadFromASCFile(const std::string& theFileName, TProgressGauge*)
{
  const double factor = DefaultMeshUnitScale();
  try {
    std::string bytes = ReadWholeFile(theFileName);
    DecodeByteOrderMark(bytes);
    const std::vector<std::string_view> lines = SplitLineViews(bytes);
    // One slot per line is the upper bound; the resize after the loop cuts it to the points found.
    // Five lines of which one is blank give four points.
    vertices.assign(lines.size(), FreshPoint());
    size_t points = 0;
    for (std::string_view line : lines) {
      const std::vector<std::string_view> tok = SplitMeshTokens(line);
      if (tok.size() != 3) continue;
      TPtCloudVertex& v = vertices[points++];
      v.x = Coordinate(MeshTokenToFloat(tok[0]), factor);
      v.y = Coordinate(MeshTokenToFloat(tok[1]), factor);
      v.z = Coordinate(MeshTokenToFloat(tok[2]), factor);
    }
    vertices.resize(points);
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    vertices.clear();
    return -1;
  }
  PostNoUnitsMessage();
  return 0;
}

// The count stands at byte 0 and the coordinates start at byte 12, three floats per point. The
// scale is a fixed 10 and not the default unit, so no message about assumed units is posted.
int32_t TPointCloud::LoadFromOPMFile(const std::string& theFileName, TProgressGauge*)
{
  try {
    const std::string bytes = ReadWholeFile(theFileName);
    TMeshByteReader r(bytes, false);
    const size_t n = ScanCount(r, 0);
    r.Seek(12);
    // Dividing the remaining bytes avoids the overflow that n * 12 could have, and the test comes
    // before the allocation so that a false count cannot ask for huge memory.
    if (n > r.Remaining() / 12) throw EMeshFileFormat("a count beyond the file");
    vertices.assign(n, FreshPoint());
    for (TPtCloudVertex& v : vertices) {
      v.x = Coordinate(r.Read<float>(), 10.0);
      v.y = Coordinate(r.Read<float>(), 10.0);
      v.z = Coordinate(r.Read<float>(), 10.0);
    }
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    vertices.clear();
    return -1;
  }
  return 0;
}

// The count stands at byte 4 and the records follow directly, so no further seek is needed after
// ScanCount. Each record is 24 bytes, a position and a normal of three floats each; only the
// position is scaled.
int32_t TPointCloud::LoadFromTR0File(const std::string& theFileName, TProgressGauge*)
{
  try {
    const std::string bytes = ReadWholeFile(theFileName);
    TMeshByteReader r(bytes, false);
    const size_t n = ScanCount(r, 4);
    if (n > r.Remaining() / 24) throw EMeshFileFormat("a count beyond the file");
    vertices.assign(n, FreshPoint());
    for (TPtCloudVertex& v : vertices) {
      v.x = Coordinate(r.Read<float>(), 10.0);
      v.y = Coordinate(r.Read<float>(), 10.0);
      v.z = Coordinate(r.Read<float>(), 10.0);
      v.nx = r.Read<float>();
      v.ny = r.Read<float>();
      v.nz = r.Read<float>();
    }
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    vertices.clear();
    return -1;
  }
  return 0;
}

// Writes the whole cloud, whatever the clip box. In marker mode each point becomes a triangulated
// sphere and the two flags have no effect.
int32_t TPointCloud::SaveToOBJFile(const std::string& theFileName, bool inclNormals,
                                   bool inclVertexCols) const
{
  lastFileStatus = {};
  // The inverse of the factor used on loading, so reading the file back under the same default
  // unit restores the sizes to the digits written.
  const double mult = 1.0 / DefaultMeshUnitScale();
  try {
    std::string out;
    if (useMarker) {
      // OBJ numbers vertices from 1 through the whole file, while each sphere's triangles count
      // from 0. If a sphere had 42 vertices, the second one would start at 43.
      int32_t offset = 1;
      TV3Array sphere;
      TV3IntegerArray triangles;
      for (const TPtCloudVertex& v : vertices) {
        BuildSphereMesh(v.x, v.y, v.z, static_cast<float>(PtSize), sphere, triangles);
        for (const vector3& p : sphere)
          out += Format("v %.7g %.7g %.7g\r\n", {p[0] * mult, p[1] * mult, p[2] * mult});
        for (const vectori3& t : triangles)
          out += Format("f %d %d %d\r\n", {t[0] + offset, t[1] + offset, t[2] + offset});
        offset += static_cast<int32_t>(sphere.size());
      }
    } else {
      for (const TPtCloudVertex& v : vertices) {
        out += Format("v %.7g %.7g %.7g", {v.x * mult, v.y * mult, v.z * mult});
        if (inclVertexCols)
          out += Format(" %.6g %.6g %.6g", {v.r / 255.0, v.g / 255.0, v.b / 255.0});
        out += "\r\n";
      }
      // Written in point order after all points, which is the pairing LoadFromOBJFile relies on.
      if (inclNormals)
        for (const TPtCloudVertex& v : vertices)
          out += Format("vn %.7g %.7g %.7g\r\n", {double(v.nx), double(v.ny), double(v.nz)});
    }
    // The text is complete before the file is touched, so a failure while formatting leaves an
    // existing file as it was.
    WriteFileAtomically(theFileName, out);
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    return -1;
  }
  return 0;
}
