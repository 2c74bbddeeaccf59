#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

bool SamePositions(const TMeshVertexArray& vertices, const std::vector<std::array<float, 3>>& positions)
{
  if (vertices.size() != positions.size()) return false;
  for (size_t i = 0; i < vertices.size(); ++i)
    if (vertices[i].x != positions[i][0] || vertices[i].y != positions[i][1] || vertices[i].z != positions[i][2])
      return false;
  return true;
}

// The first vertex with a coordinate that is not a finite number (NaN, or beyond the range
// of a Single), -1 when there is none.
int64_t FirstNonFiniteVertex(const TMeshVertexArray& vertices)
{
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) ||
        !std::isfinite(vertices[i].z))
      return int64_t(i);
  return -1;
}

}  // namespace

TReturnStruct TMeshSurface::LoadFromFile(const std::string& theFileName, TProgressGauge* aGauge,
                                         bool silent)
{
  TReturnStruct result;
  lastReadStatus = {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(theFileName, ec)) {
    result.returnType = rtFatal;
    result.errorCode = EC_FileNotFound;
    lastReadStatus = TStatus::Failure(
        "\"" + theFileName + "\" is no file that can be read.",
        ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
    return result;
  }
  if (std::filesystem::file_size(theFileName, ec) == 0 || ec) {
    result.returnType = rtFatal;
    result.errorCode = ec ? EC_FileNotFound : EC_FileZeroSize;
    lastReadStatus = ec ? TStatus::Failure("\"" + theFileName + "\" cannot be read.", ec)
                        : TStatus::Invalid("\"" + theFileName + "\" is empty.");
    return result;
  }

  // The occlusion baked for the geometry the record holds; a reload that brings the same
  // geometry keeps it.
  std::vector<std::array<float, 3>> heldPositions;
  std::vector<uint8_t> heldOcclusion;
  if (!needsAmbientRecalc) {
    try {
      heldPositions.reserve(vertices.size());
      heldOcclusion.reserve(vertices.size());
      for (const TMeshVertex& v : vertices) {
        heldPositions.push_back({v.x, v.y, v.z});
        heldOcclusion.push_back(v.ao);
      }
    } catch (const std::bad_alloc&) {
      heldPositions.clear();
      heldOcclusion.clear();
    }
  }

  // A reload starts from a fresh record: nothing of the previous content survives.
  auto clearContent = [this] {
    vertices.clear();
    edges.clear();
    groupingTris.clear();
    texVertices.assign(1, TMeshTexVertex{0, 0});
  };
  clearContent();
  ClearMeshHolesInfo();

  bool readNormals = false, readAO = false;
  const std::string ext = UpperExtension(theFileName);
  try {
    const TServicesWaitCursor waitCursor;
    if (ext == ".OBJ") result = LoadFromOBJFile(theFileName, aGauge, readNormals, silent);
    else if (ext == ".PLY") result = LoadFromPLYFile(theFileName, aGauge, readNormals, readAO);
    else if (ext == ".OPM") result = LoadFromOPMFile(theFileName, aGauge, readNormals);
    else if (ext == ".STL") result = LoadFromSTLFile(theFileName, aGauge, readNormals, silent);
    else if (ext == ".SUR") result = LoadFromSURFile(theFileName, aGauge, readNormals);
    else if (ext == ".WRL") result = LoadFromWRLFile(theFileName, aGauge, readNormals);
    else if (ext == ".OFF") result = LoadFromOFFFile(theFileName, aGauge, readNormals);
    else if (ext == ".TSB") result = LoadFromTSBFile(theFileName, aGauge, readNormals, false);
    else if (ext == ".TR0") result = LoadFromTR0File(theFileName, aGauge, readNormals);
    else if (ext == ".VIFF" || ext == ".XV") result = LoadFromVIFFFile(theFileName, aGauge, readNormals);
    else result = {rtFatal, EC_UnrecognizedFormat, {}, {}};
  } catch (const std::bad_alloc&) {
    result = {rtFatal, EC_NoMemory, {}, {}};
  } catch (const std::exception& e) {
    result = ReadFailure(theFileName, TStatus::FromException(e));
  }

  // Every failed load keeps its status: the reader's own, else one of the result.
  auto fail = [this, &clearContent](TReturnStruct r) {
    r.returnType = rtFatal;
    clearContent();
    if (lastReadStatus.Ok()) lastReadStatus = MeshLoadStatus(r);
    return r;
  };
  if (result.returnType == rtFatal) return fail(result);
  if (edges.empty() || vertices.empty()) return fail(result);
  // A stopped run loads nothing; the checks below are long on big meshes.
  if (!LongProcessGoOn()) return fail({rtFatal, EC_UserCancelled, {}, {}});
  if (texVertices.empty()) texVertices.assign(1, TMeshTexVertex{0, 0});
  try {
    CheckMeshIndices(edges, vertices.size(), texVertices.size());
  } catch (const EMeshFileFormat& e) {
    return fail(ReadFailure(theFileName, TStatus::FromException(e)));
  }
  // Such a position would spread through every operation that averages positions.
  if (const int64_t bad = FirstNonFiniteVertex(vertices); bad >= 0) {
    return fail(ReadFailure(theFileName, TStatus::Invalid(Format(
        "Vertex %d has a coordinate that is not a finite number.", {bad + 1}))));
  }
  if (groupingTris.size() != edges.size() / 3) groupingTris.resize(edges.size() / 3, 0);

  int32_t m = -1;
  try {
    // The order of QuickSortHelpArray (va, vb, half-edge), reached in linear time.
    TMeshHelperArray helperAr = BuildSortedHelperArray(edges, static_cast<int32_t>(vertices.size()));
    if (Consolidate(helperAr) < 0) return fail(result);
    m = TestManifold(nullptr, helperAr);
  } catch (const std::bad_alloc&) {
    return fail(result);
  }
  if (m < 0) return fail(result);
  if (!LongProcessGoOn()) return fail({rtFatal, EC_UserCancelled, {}, {}});

  SetDirty(false, d_ObjectLoaded, "");
  TMainServices& services = MainServices();
  if (!silent) {
    const TFormatSettings locale = DefaultLocaleFormatSettings();
    services.PostToConsole(
        Format("Loaded Mesh from file \"%s\". Vertices:  %.0n. Triangles:  %.0n.",
               {theFileName, double(vertices.size()), double(edges.size() / 3)}, locale),
        0, -1);
    if (!HasConnectivity())
      services.PostToConsole("Caution: this Mesh has no connectivity, it is a triangle soup.", 1, -1);
    const int32_t isolated = SelectIsolatedTris(false);
    if (isolated > 0) services.PostToConsole(Format("Isolated triangles: %d.", {isolated}), 1, -1);
  }
  // Triangles reversed against their neighbours and triangles with a repeated corner are
  // mended by the same repair: the resampling operations cannot work on them.
  const bool misshapen = m == 0 && !ResamplingFault().empty();
  if (m > 0 || misshapen) {
    if (!silent)
      services.PostToConsole(m > 0
                                 ? "This mesh is not 2-manifold. Some functions are not supported. "
                                   "Try [Repair Mesh]."
                                 : ResamplingFault(),
                             2, -1);
    if (AutoCorrectMeshTopology) FixNonManifold(4, nullptr);
    // The repair deletes the triangles of non-manifold edges: none may be left.
    if (edges.empty() || vertices.empty()) return fail(ReadFailure(theFileName));
  }
  CalculateVertexNormalsFromFaces(false);
  FixWindingNormalsCompatibility();
  NormalizeNormals();
  // Computed values held before the load are baked again for other geometry, once the
  // new geometry is marked for drawing.
  bool bake = false;
  if (readAO) {
    SetAmbientOcclusion(true);
    needsAmbientRecalc = false;
  } else if (!heldPositions.empty() && SamePositions(vertices, heldPositions)) {
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].ao = heldOcclusion[i];
    needsAmbientRecalc = false;
  } else {
    bake = !heldPositions.empty();
    needsAmbientRecalc = true;
  }
  SurfaceHasChangedSoUpdateDependents({tcHoles, tcBounding, tcDynamics});
  if (bake && MeshBakeAmbientOcclusion) MeshBakeAmbientOcclusion(*this);
  return result;
}
