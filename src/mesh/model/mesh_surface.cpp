/*
 * Builds, resizes and copies the surface mesh record, stores its captured views and answers
 * queries on its vertex and group data. Code that edits the geometry arrays directly then calls
 * SurfaceHasChangedSoUpdateDependents, which refreshes the chosen derived data (hole list,
 * bounding box, clip, dynamics) in that order and requests a full redraw. The hole list holds
 * indices into the mesh, so it is dropped through ClearMeshHolesInfo, which also notifies the
 * installed listener.
 */
#include "mesh/model/mesh_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "framework/files/large_buffer.h"
#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/spatial/bounding_volume.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

// The pattern of default mesh names.
const ResourceString SMeshName{"mesh_surface.SMeshName", "Mesh %d"};

TMeshColor4 Opaque(const tagRGBTRIPLE& c)
{
  return {c.rgbtBlue, c.rgbtGreen, c.rgbtRed, 255};
}

// The range is tested while the index is still signed, and before the callers touch a slot, so a
// bad index throws with the captured views unchanged.
size_t ViewIndex(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) throw std::out_of_range("captured view index out of range");
  return static_cast<size_t>(Idx);
}

}  // namespace

TMeshSurface::TMeshSurface()
    : theKdTree(std::make_unique<TkdTree>()),
      theKdTreeTri(std::make_unique<TkdTreeTri>()),
      texPixelsMS(std::make_unique<MemoryStream>()),
      attrThreshold1(std::numeric_limits<double>::quiet_NaN()),
      attrThreshold2(std::numeric_limits<double>::quiet_NaN())
{
  isExternal = true;
  SetFillMode(1);
  SetAmbientOcclusion(false);
  SetOpacity(1.0);
  // Texture vertex 0 exists from the start, before any texture is loaded.
  texVertices.push_back({0, 0});
  SetShadingMode(0);
  const size_t colorIndex = static_cast<size_t>(std::clamp(DefaultObjectColorIndex, 0, 5));
  SetColor(DefaultObjectColors[colorIndex]);
  // Every new mesh starts with number 1 in its name. A virtual call inside a constructor resolves
  // to this class's NameTemplate, even when a derived object is being built.
  name = Format(NameTemplate(), {1});
  // The tables are offset by one: group 1 takes SelectionColors[0] and group 20 takes entry 19.
  // Entry 0 was already filled by SetColor above.
  for (size_t i = 1; i <= 20; ++i) selectionColors[i] = Opaque(SelectionColors[i - 1]);
  isoLinesColor = {0, 0, 0, 76};
  isoLinesColorNeg = {0, 0, 255, 76};
  isoLinesColorPos = {255, 0, 0, 76};
}

// Defined here because the header only forward-declares the tree, volume and stream classes, and
// unique_ptr needs the complete types to delete them.
TMeshSurface::~TMeshSurface() = default;

std::string TMeshSurface::NameTemplate() const
{
  return SMeshName.str();
}

void TMeshSurface::SetColor(tagRGBTRIPLE Value)
{
  FColor = Value;
  // Entry 0 mirrors the mesh colour, so a colour change has to go through this setter to keep the
  // two equal.
  selectionColors[0] = Opaque(Value);
}

void TMeshSurface::SetOpacity(double Value)
{
  FOpacity = Value;
}

void TMeshSurface::SetAmbientOcclusion(bool Value)
{
  FAmbientOcclusion = Value;
  if (Value) SetRenderUpdate(nruFull);
}

void TMeshSurface::SetFillMode(int32_t Value)
{
  // Setting the mode it already has returns early, so the parent is not marked as changed.
  if (Value == FFillMode) return;
  FFillMode = Value;
  if (parent) parent->SetDirty(true, d_ObjectRendering, "");
}

void TMeshSurface::SetShadingMode(int32_t Value)
{
  FShadingMode = Value;
  if (parent) parent->SetDirty(true, d_ObjectRendering, "");
}

void TMeshSurface::CopyDataFrom(const TRadChild& aChild)
{
  TRadChild::CopyDataFrom(aChild);
  const auto* src = dynamic_cast<const TMeshSurface*>(&aChild);
  // A source that is not a mesh contributes only the base-class data. Copying onto itself must
  // stop here, since the hole list would otherwise be cleared before it was read.
  if (!src || src == this) return;
  vertices = src->vertices;
  edges = src->edges;
  groupingTris = src->groupingTris;
  // This comes before the three hole copies: it leaves edit mode and notifies the listener, and
  // run after them it would wipe the copied list.
  ClearMeshHolesInfo();
  meshHoles = src->meshHoles;
  meshHolesInfo = src->meshHolesInfo;
  meshHoleChords = src->meshHoleChords;
  scannerDir = src->scannerDir;
  SetFillMode(src->FFillMode);
  showNormals = src->showNormals;
  showIsolines = src->showIsolines;
  SetAmbientOcclusion(src->FAmbientOcclusion);
  needsAmbientRecalc = src->needsAmbientRecalc;
  SetShowTexture(src->FShowTexture);
  SetShowVertexColors(src->FShowVertexColors);
  SetShadingMode(src->FShadingMode);
  texWidth = src->texWidth;
  texHeight = src->texHeight;
  isoLinesThresholds = src->isoLinesThresholds;
  attrThreshold1 = src->attrThreshold1;
  attrThreshold2 = src->attrThreshold2;
  // The copy gets its own stream of the pixel bytes, so changing or deleting one mesh's texture
  // leaves the other's alone.
  texPixelsMS = std::make_unique<MemoryStream>(src->texPixelsMS->Bytes());
  texVertices = src->texVertices;
  texFileName = src->texFileName;
  texMapStyle = src->texMapStyle;
  texTileX = src->texTileX;
  texTileY = src->texTileY;
  texClamp = src->texClamp;
  CG = src->CG;
  isoLinesColor = src->isoLinesColor;
  isoLinePoints = src->isoLinePoints;
  isoLineSegments = src->isoLineSegments;
  SetRenderUpdate(nruFull);
}

void TMeshSurface::SaveCapturedView(int32_t Idx)
{
  const size_t i = ViewIndex(Idx);
  CapturedViewFlags[i] = true;
  CapturedViews[i] = {FVisible, FFillMode, FShadingMode};
}

void TMeshSurface::RestoreCapturedView(int32_t Idx)
{
  const size_t i = ViewIndex(Idx);
  // A slot that was never saved leaves the current view as it is, instead of applying the slot's
  // defaults.
  if (!CapturedViewFlags[i]) return;
  SetVisible(CapturedViews[i].visible);
  SetFillMode(CapturedViews[i].fillMode);
  SetShadingMode(CapturedViews[i].shadingMode);
}

void TMeshSurface::SetVerticesLength(int32_t newL)
{
  // A negative length counts as 0; converted directly to size_t it would become a huge size.
  const size_t n = static_cast<size_t>(std::max(newL, 0));
  TMeshVertex fresh{};
  // NaN marks a vertex without an attribute, which is what HasVertexAttributes tests for. A zero
  // would count as a real value.
  fresh.attr = std::numeric_limits<float>::quiet_NaN();
  // A mesh sized from nothing (a load, a build) is filled on huge pages.
  if (vertices.empty()) ReserveLargeVector(vertices, n);
  vertices.resize(n, fresh);
}

void TMeshSurface::SetEdgesLength(int32_t newL)
{
  const size_t n = static_cast<size_t>(std::max(newL, 0));
  if (edges.empty()) ReserveLargeVector(edges, n);
  edges.resize(n, TMeshEdge{0, 0, 0});
  // Keeps one group byte per whole triangle: 12 half-edges give 4 bytes. Added triangles start in
  // group 0, and existing ones keep their group.
  groupingTris.resize(n / 3, 0);
}

bool TMeshSurface::HasTexture() const
{
  return texPixelsMS && texPixelsMS->Size() > 0;
}

bool TMeshSurface::HasVariousVertexColors() const
{
  if (vertices.size() < 2) return false;
  const TMeshVertex& v0 = vertices[0];
  // Comparing with the first vertex is enough: if none differs from it, all the colours are equal.
  return std::any_of(vertices.begin() + 1, vertices.end(), [&](const TMeshVertex& v) {
    return v.r != v0.r || v.g != v0.g || v.b != v0.b;
  });
}

bool TMeshSurface::HasVertexAttributes() const
{
  return std::any_of(vertices.begin(), vertices.end(),
                     [](const TMeshVertex& v) { return !std::isnan(v.attr); });
}

void TMeshSurface::ForgetHoleList()
{
  meshHoles.clear();
  meshHolesInfo.clear();
  meshHoleChords.clear();
  SetHolesEditMode(false, 0);
  meshHolesDividingInfo[2] = meshHolesDividingInfo[3] = -1;
}

void TMeshSurface::ClearMeshHolesInfo()
{
  ForgetHoleList();
  // The pointer is null until a listener is installed, hence the test. The call comes last, so the
  // listener finds the list already empty.
  if (MeshHolesForgotten) MeshHolesForgotten();
}

void TMeshSurface::CalculateBoundingCoords()
{
  boundingCoords = {};
  // An empty mesh keeps the box just reset, and the clip box is not fitted.
  if (vertices.empty()) return;
  // In Single, each bound in its own variable (compared as Doubles they order alike): a
  // coordinate that compares false, NaN, is passed over.
  float loX = vertices[0].x, loY = vertices[0].y, loZ = vertices[0].z;
  float hiX = loX, hiY = loY, hiZ = loZ;
  for (const TMeshVertex& v : vertices) {
    loX = v.x < loX ? v.x : loX, hiX = v.x > hiX ? v.x : hiX;
    loY = v.y < loY ? v.y : loY, hiY = v.y > hiY ? v.y : hiY;
    loZ = v.z < loZ ? v.z : loZ, hiZ = v.z > hiZ ? v.z : hiZ;
  }
  boundingCoords = {std::array<double, 3>{loX, loY, loZ}, std::array<double, 3>{hiX, hiY, hiZ}};
  FitClipToBounds();
}

// Runs the updates named in whatChanged, or all of them for tcAll. The bounding box is computed
// before the clip reset and the dynamics, so both run with the box already current.
void TMeshSurface::SurfaceHasChangedSoUpdateDependents(TThingsChanged whatChanged)
{
  const bool all = whatChanged.Contains(tcAll);
  if (all || whatChanged.Contains(tcHoles)) ClearMeshHolesInfo();
  if (all || whatChanged.Contains(tcBounding)) CalculateBoundingCoords();
  if (all || whatChanged.Contains(tcClip)) ClipReset(0);
  if (all || whatChanged.Contains(tcDynamics)) CalcDynamicsVariables();
  // Requested on every call, whichever changes were named.
  SetRenderUpdate(nruFull);
}

// For byte 37 (32 + 5), sel 5 matches through the low bits and sel 32 through the mark bit, but
// sel 96 fails because bit 64 is not set. Here sel 0 matches triangles in no group.
bool TMeshSurface::GroupMatches(uint8_t groupByte, int32_t sel)
{
  if (sel < 32) return (groupByte & 31) == sel;
  return (groupByte & sel) == sel;
}

bool TMeshSurface::ContainsSelection(int32_t s) const
{
  return std::any_of(groupingTris.begin(), groupingTris.end(), [s](uint8_t g) {
    // Here 0 asks for any grouped triangle, the opposite of its meaning in GroupMatches. A byte
    // with only mark bits, such as 32, does not count.
    if (s == 0) return (g & 31) != 0;
    if (s < 32) return (g & 31) == s;
    // The three top bits must equal s exactly. Byte 101 (96 + 5) fails for s = 32, although
    // GroupMatches accepts that pair.
    return (g & 224) == s;
  });
}

void RegisterMeshRecordType()
{
  // The name is the same string that XMLTypeName returns, so keep the two alike.
  RegisterPatientRecordType("Mesh", &NewRecord<TMeshSurface>);
}
