// The per-corner draw arrays of a mesh (corner c is half-edge c, triangle c / 3) and
// the GPU buffer that holds them as one block per attribute:
//   coordinates 12 n | vertex normals 12 n | face normals 12 n | aux 3 n |
//   texture coordinates 8 n (only with a texture) | colours 3 n
// for the n corners the buffer holds. Only the sections the pending render updates
// need are rebuilt, and only the stale blocks are uploaded.

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/draw/mesh_draw_reports.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_entry_points.h"

namespace {

constexpr TBufferUpdateSet kAllBlocks = (1u << bufCoords) | (1u << bufNormals) |
                                        (1u << bufFaceNormals) | (1u << bufAux) |
                                        (1u << bufTexture) | (1u << bufColors);
constexpr int32_t kMinimumCorners = 100;

bool Pending(TRenderUpdateSet set, std::initializer_list<TRenderUpdateOption> options)
{
  for (TRenderUpdateOption o : options)
    if (set & RenderUpdateBit(o)) return true;
  return false;
}

// T[j] = (j / 1000)^f of the ambient-occlusion gamma g: f = 1 - g/100 for g >= 0,
// 1 - g/10 below, so f runs from 0.5 (g = 50) to 6 (g = -50).
std::array<float, 1001> OcclusionGammaTable(int32_t g)
{
  const double f = g >= 0 ? 1.0 - g / 100.0 : 1.0 - g / 10.0;
  std::array<float, 1001> table{};
  for (size_t j = 0; j < table.size(); ++j) table[j] = float(std::pow(j / 1000.0, f));
  return table;
}

// The displayed occlusion of an openness a in 0..1 (rounding halves to even).
uint8_t DisplayedOcclusion(const std::array<float, 1001>& table, double a)
{
  const long j = std::lrint(1000.0 * (1.0 - a));
  const size_t index = size_t(std::clamp(j, 0L, 1000L));
  return uint8_t(std::lrint(255.0 * (1.0 - table[index])));
}

// A new array buffer of count corners of cornerBytes each, or 0. While the driver
// cannot allocate it the count is halved to whole triangles while 100 corners or more
// remain (a smaller mesh gets its one try).
// Errors pending before the allocation belong to the draw and are reported, so they
// are not taken for a failed allocation.
TGLBuffer AllocateTriBuffer(TMeshSurface& m, int32_t& count, int32_t cornerBytes)
{
  ReportMeshGLErrors(m);
  do {
    TGLBuffer buffer = NewArrayBuffer(size_t(count) * size_t(cornerBytes), nullptr, GL_DYNAMIC_DRAW);
    if (buffer) return buffer;
    count = (count / 2) / 3 * 3;
  } while (count >= kMinimumCorners);
  return {};
}

template <class T>
void UploadBlock(const std::vector<T>& array, int32_t start, int32_t n, size_t offset)
{
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size_t(n) * sizeof(T)),
                  array.data() + start);
}

// Uploads the blocks whose flag is set, corners OGLTrisStepStartIdx on.
void UploadTriBufferBlocks(TMeshSurface& m)
{
  const bool texture = m.HasTexture();
  const int32_t start = m.OGLTrisStepStartIdx, n = m.OGLTrisStepCount;
  const TTriBufferLayout layout(size_t(n), texture);
  const TBufferUpdateSet flags = m.FBufferUpdateFlags;
  glBindBuffer(GL_ARRAY_BUFFER, m.OGLTriBuffer.Name());
  if (flags & (1u << bufCoords)) UploadBlock(m.OGLTrisCoords, start, n, layout.coords);
  if (flags & (1u << bufNormals)) UploadBlock(m.OGLTrisNormals, start, n, layout.normals);
  if (flags & (1u << bufFaceNormals))
    UploadBlock(m.OGLTrisFaceNormals, start, n, layout.faceNormals);
  if (flags & (1u << bufAux)) UploadBlock(m.OGLTrisAux, start, n, layout.aux);
  if (texture && (flags & (1u << bufTexture)))
    UploadBlock(m.OGLTrisTexts, start, n, layout.texture);
  if (flags & (1u << bufColors)) UploadBlock(m.OGLTrisColors, start, n, layout.colors);
  ReportMeshGLErrors(m);
}

template <class T>
void ResizeTo(std::vector<T>& v, size_t n, bool& resized)
{
  if (v.size() == n) return;
  v.resize(n);
  resized = true;
}

// The corner before corner c in its triangle: the half-edge c starts where it ends.
size_t PreviousCorner(size_t c)
{
  return c - c % 3 + (c + 2) % 3;
}

// Every half-edge paired with a twin that runs the other way: the surface is closed
// and its triangles are wound alike.
bool ClosedAndWoundAlike(const TMeshSurface& m)
{
  const size_t n = m.edges.size();
  for (size_t c = 0; c < n; ++c) {
    const int32_t twin = m.edges[c].e;
    if (twin < 0 || size_t(twin) >= n || m.edges[size_t(twin)].e != int32_t(c)) return false;
    if (m.edges[size_t(twin)].v != m.edges[PreviousCorner(c)].v ||
        m.edges[PreviousCorner(size_t(twin))].v != m.edges[c].v)
      return false;
  }
  return n > 0;
}

// The triangles' connected pieces: each triangle's piece, numbered from 0, through the
// twins of its half-edges (all paired).
std::vector<int32_t> Pieces(const TMeshSurface& m, int32_t& count)
{
  const size_t triangles = m.edges.size() / 3;
  std::vector<int32_t> piece(triangles, -1);
  std::vector<size_t> stack;
  count = 0;
  for (size_t seed = 0; seed < triangles; ++seed) {
    if (piece[seed] >= 0) continue;
    piece[seed] = count;
    stack.push_back(seed);
    while (!stack.empty()) {
      const size_t t = stack.back();
      stack.pop_back();
      for (size_t c = 3 * t; c < 3 * t + 3; ++c) {
        const size_t next = size_t(m.edges[c].e) / 3;
        if (piece[next] >= 0) continue;
        piece[next] = count;
        stack.push_back(next);
      }
    }
    ++count;
  }
  return piece;
}

// The winding of a closed surface from the signs of the volumes its pieces enclose
// (positive when the triangles turn counter-clockwise seen from outside); 0 for an open
// surface, pieces wound unlike each other or a volume lost in rounding.
int8_t ClosedWinding(const TMeshSurface& m)
{
  if (!ClosedAndWoundAlike(m)) return 0;
  int32_t count = 0;
  const std::vector<int32_t> piece = Pieces(m, count);
  std::vector<double> volume(size_t(count), 0.0), magnitude(size_t(count), 0.0);
  const TMeshVertex& origin = m.vertices[size_t(m.edges[0].v)];
  const auto at = [&](size_t c) {
    const TMeshVertex& v = m.vertices[size_t(m.edges[c].v)];
    return vectord3{double(v.x) - origin.x, double(v.y) - origin.y, double(v.z) - origin.z};
  };
  for (size_t t = 0; t < piece.size(); ++t) {
    const vectord3 a = at(3 * t), b = at(3 * t + 1), d = at(3 * t + 2);
    const double term = a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                        a[2] * (b[0] * d[1] - b[1] * d[0]);
    volume[size_t(piece[t])] += term;
    magnitude[size_t(piece[t])] += std::abs(term);
  }
  int8_t winding = 0;
  for (size_t k = 0; k < volume.size(); ++k) {
    if (magnitude[k] == 0 || std::abs(volume[k]) <= 1e-9 * magnitude[k]) return 0;
    const int8_t sign = volume[k] > 0 ? 1 : -1;
    if (winding != 0 && sign != winding) return 0;
    winding = sign;
  }
  return winding;
}

// The winding of each mesh's surface as its position buffers were last made. Written
// whenever they are made, so a mesh made later at the address of one gone finds its own
// winding once it has buffers.
std::unordered_map<const TMeshSurface*, int8_t>& ClosedWindings()
{
  static std::unordered_map<const TMeshSurface*, int8_t> windings;
  return windings;
}

// Face directions binned on the six faces of a cube, a grid of 16 x 16 cells each (no cell
// wider than about 8 degrees), and one cell more for faces without area.
constexpr int kFacingGrid = 16;
constexpr size_t kFacingCells = 6 * kFacingGrid * kFacingGrid + 1;

size_t FacingCellOf(const vectord3& n)
{
  const double ax = std::abs(n[0]), ay = std::abs(n[1]), az = std::abs(n[2]);
  const double major = std::max({ax, ay, az});
  if (!(major > 0) || !std::isfinite(major)) return kFacingCells - 1;
  const int axis = major == ax ? 0 : major == ay ? 1 : 2;
  const double u = n[axis == 0 ? 1 : 0], v = n[axis == 2 ? 1 : 2];
  const auto bin = [major](double t) {
    return std::clamp(int((t / major + 1.0) * 0.5 * kFacingGrid), 0, kFacingGrid - 1);
  };
  const int face = 2 * axis + (n[size_t(axis)] < 0 ? 1 : 0);
  return size_t((face * kFacingGrid + bin(u)) * kFacingGrid + bin(v));
}

vectord3 FaceNormalOf(const TMeshSurface& m, size_t t)
{
  const TMeshVertex& a = m.vertices[size_t(m.edges[3 * t].v)];
  const TMeshVertex& b = m.vertices[size_t(m.edges[3 * t + 1].v)];
  const TMeshVertex& c = m.vertices[size_t(m.edges[3 * t + 2].v)];
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
  const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
  return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// The triangles in the order of their facing cells (mesh order within a cell) and the cells
// that hold any.
struct TFacingOrder {
  std::vector<uint32_t> triangles;
  std::vector<TMeshSurface::TFacingCell> cells;
};

TFacingOrder FacingOrder(const TMeshSurface& m)
{
  const size_t n = m.edges.size() / 3;
  std::vector<uint16_t> cellOf(n);
  std::vector<uint32_t> start(kFacingCells + 1, 0);
  std::vector<vectord3> sum(kFacingCells, vectord3{0, 0, 0});
  std::vector<vectord3> unit(n);
  for (size_t t = 0; t < n; ++t) {
    const vectord3 f = FaceNormalOf(m, t);
    const size_t cell = FacingCellOf(f);
    cellOf[t] = uint16_t(cell);
    ++start[cell + 1];
    if (cell == kFacingCells - 1) continue;
    const double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    unit[t] = {f[0] / length, f[1] / length, f[2] / length};
    for (size_t k = 0; k < 3; ++k) sum[cell][k] += unit[t][k];
  }
  for (size_t c = 0; c < kFacingCells; ++c) start[c + 1] += start[c];
  TFacingOrder order;
  order.triangles.resize(n);
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (size_t t = 0; t < n; ++t) order.triangles[next[cellOf[t]]++] = uint32_t(t);
  std::vector<double> leastCos(kFacingCells, 1.0);
  std::vector<vectord3> axis(kFacingCells, vectord3{0, 0, 0});
  for (size_t c = 0; c + 1 < kFacingCells; ++c) {
    const double length = std::sqrt(sum[c][0] * sum[c][0] + sum[c][1] * sum[c][1] + sum[c][2] * sum[c][2]);
    if (length > 0) axis[c] = {sum[c][0] / length, sum[c][1] / length, sum[c][2] / length};
    else leastCos[c] = -1.0;
  }
  for (size_t t = 0; t < n; ++t) {
    const size_t c = cellOf[t];
    if (c == kFacingCells - 1) continue;
    const double cosine = unit[t][0] * axis[c][0] + unit[t][1] * axis[c][1] + unit[t][2] * axis[c][2];
    leastCos[c] = std::min(leastCos[c], cosine);
  }
  for (size_t c = 0; c < kFacingCells; ++c) {
    if (start[c + 1] == start[c]) continue;
    TMeshSurface::TFacingCell cell;
    cell.firstTriangle = start[c];
    cell.triangles = start[c + 1] - start[c];
    if (c + 1 < kFacingCells && leastCos[c] > 0) {
      cell.axis = {float(axis[c][0]), float(axis[c][1]), float(axis[c][2])};
      cell.spread = float(std::sqrt(std::max(0.0, 1.0 - leastCos[c] * leastCos[c])));
    }
    order.cells.push_back(cell);
  }
  return order;
}

}  // namespace

void ReleaseOGLArrays(TRadChild& r)
{
  r.OGLTrisCoords = {};
  r.OGLTrisNormals = {};
  r.OGLTrisFaceNormals = {};
  r.OGLTrisColors = {};
  r.OGLTrisTexts = {};
  r.OGLTrisAux = {};
  r.OGLTrisCount = 0;
}

void TMeshSurface::FillOGLTrisArrays()
{
  if (vertices.empty() || edges.empty()) return;
  const size_t e = edges.size();
  try {
    bool resized = false;
    ResizeTo(OGLTrisCoords, e, resized);
    ResizeTo(OGLTrisNormals, e, resized);
    ResizeTo(OGLTrisFaceNormals, e, resized);
    ResizeTo(OGLTrisAux, e, resized);
    ResizeTo(OGLTrisColors, e, resized);
    if (HasTexture())
      ResizeTo(OGLTrisTexts, e, resized);
    else
      OGLTrisTexts = {};
    if (resized) FNeedRenderUpdate = RenderUpdateBit(nruFull);
  } catch (const std::bad_alloc&) {
    ReleaseOGLArrays(*this);
    throw;
  }
  const TRenderUpdateSet pending = FNeedRenderUpdate;

  if (Pending(pending, {nruFull, nruCoords, nruNormals})) oglPositionBuffers.stale = true;
  if (Pending(pending, {nruFull, nruCoords, nruNormals, nruVertexColors, nruAmbient})) {
    const bool occlusionShown = FAmbientOcclusion && !needsAmbientRecalc;
    const std::array<float, 1001> table =
        occlusionShown ? OcclusionGammaTable(AmbientOcclusionGamma) : std::array<float, 1001>{};
    for (size_t t = 0; t < e / 3; ++t) {
      const TMeshVertex* v[3];
      for (size_t k = 0; k < 3; ++k) {
        const size_t c = 3 * t + k;
        v[k] = &vertices[size_t(edges[c].v)];
        OGLTrisCoords[c] = {v[k]->x, v[k]->y, v[k]->z};
        OGLTrisNormals[c] = {v[k]->nx, v[k]->ny, v[k]->nz};
        OGLTrisColors[c] = {v[k]->r, v[k]->g, v[k]->b};
        OGLTrisAux[c].bc = k == 0 ? 0 : k == 1 ? 127 : 255;
      }
      const double ax = double(v[1]->x) - v[0]->x, ay = double(v[1]->y) - v[0]->y,
                   az = double(v[1]->z) - v[0]->z;
      const double bx = double(v[2]->x) - v[0]->x, by = double(v[2]->y) - v[0]->y,
                   bz = double(v[2]->z) - v[0]->z;
      const TOGLDrawDataNormals face{float(ay * bz - az * by), float(az * bx - ax * bz),
                                     float(ax * by - ay * bx)};
      for (size_t k = 0; k < 3; ++k) OGLTrisFaceNormals[3 * t + k] = face;
      if (!occlusionShown) continue;
      if (FShadingMode == 1) {
        const float mean =
            float((v[0]->ao / 255.0 + v[1]->ao / 255.0 + v[2]->ao / 255.0) * 0.33333);
        const uint8_t shown = DisplayedOcclusion(table, mean);
        for (size_t k = 0; k < 3; ++k) OGLTrisAux[3 * t + k].ao = shown;
      } else {
        for (size_t k = 0; k < 3; ++k)
          OGLTrisAux[3 * t + k].ao = DisplayedOcclusion(table, v[k]->ao / 255.0);
      }
    }
  }

  if (Pending(pending, {nruFull, nruColor, nruSelection, nruTexture})) {
    const bool uvTexture = HasTexture() && texMapStyle != tmapReflect;
    for (size_t c = 0; c < e; ++c) {
      OGLTrisAux[c].idx = groupingTris[c / 3];
      if (uvTexture) {
        const TMeshTexVertex& tv = texVertices[size_t(edges[c].t)];
        OGLTrisTexts[c] = {tv.tx, tv.ty};
      }
    }
  }

  OGLTrisCount = int32_t(e);
  TBufferUpdateSet updated = 0;
  if (pending & RenderUpdateBit(nruCoords)) updated |= 1u << bufCoords;
  if (pending & RenderUpdateBit(nruNormals)) updated |= (1u << bufNormals) | (1u << bufFaceNormals);
  if (pending & RenderUpdateBit(nruVertexColors)) updated |= 1u << bufColors;
  if (pending & (RenderUpdateBit(nruAmbient) | RenderUpdateBit(nruSelection))) updated |= 1u << bufAux;
  if (pending & RenderUpdateBit(nruTexture)) updated |= 1u << bufTexture;
  if (pending & RenderUpdateBit(nruFull)) updated = kAllBlocks;
  // Each buffer keeps its stale blocks until it is drawn: a frame drawn through the shared
  // vertices leaves the corner buffer's for the next draw that needs it.
  FBufferUpdateFlags |= updated;
  oglSharedVertices.stale |= updated;
  if (updated & ((1u << bufAux) | (1u << bufTexture))) oglSharedVertices.sharing.known = false;
  if (updated & (1u << bufTexture)) oglImageTexture.stale = true;
  SetRenderUpdate(nruNo);
}

TGLBuffer NewArrayBuffer(size_t bytes, const void* data, uint32_t usage)
{
  TGLBuffer buffer = TGLBuffer::Generate();
  glBindBuffer(GL_ARRAY_BUFFER, buffer.Name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, usage);
  if (glGetError() == GL_NO_ERROR) return buffer;
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
  return {};
}

bool UploadPositionBuffers(TMeshSurface& m)
{
  TMeshSurface::TOGLPositionBuffers& b = m.oglPositionBuffers;
  const size_t vertexCount = m.vertices.size(), cornerCount = m.edges.size();
  if (b.positions && b.indices && !b.stale && b.vertexCount == vertexCount &&
      b.cornerCount == cornerCount)
    return true;
  b = {};
  try {
    std::vector<TOGLDrawDataCoords> positions(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
      positions[i] = {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z};
    TFacingOrder order = FacingOrder(m);
    std::vector<uint32_t> indices(2 * cornerCount);
    for (size_t i = 0; i < order.triangles.size(); ++i)
      for (size_t k = 0; k < 3; ++k) {
        const size_t c = 3 * size_t(order.triangles[i]) + k;
        indices[3 * i + k] = uint32_t(m.edges[c].v);
        indices[cornerCount + 3 * i + k] = uint32_t(c);
      }
    ReportMeshGLErrors(m);
    TGLBuffer positionBuffer =
        NewArrayBuffer(positions.size() * sizeof(TOGLDrawDataCoords), positions.data(), GL_STATIC_DRAW);
    TGLBuffer indexBuffer =
        positionBuffer ? NewArrayBuffer(indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW)
                       : TGLBuffer{};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!indexBuffer) return false;
    b.positions = std::move(positionBuffer);
    b.indices = std::move(indexBuffer);
    b.cells = std::move(order.cells);
  } catch (const std::bad_alloc&) {
    return false;
  }
  b.vertexCount = vertexCount;
  b.cornerCount = cornerCount;
  static uint64_t makings = 0;
  b.making = ++makings;
  ClosedWindings()[&m] = ClosedWinding(m);
  b.stale = false;
  return true;
}

std::vector<TTriangleRun> TrianglesTurnedToward(const TMeshSurface& m, const vectord3& toward)
{
  std::vector<TTriangleRun> runs;
  const double length = std::sqrt(toward[0] * toward[0] + toward[1] * toward[1] + toward[2] * toward[2]);
  // Single-precision axes and spreads: a margin keeps a cell at the edge in.
  constexpr double kMargin = 1e-3;
  for (const TMeshSurface::TFacingCell& cell : m.oglPositionBuffers.cells) {
    const double along = length > 0 ? (cell.axis[0] * toward[0] + cell.axis[1] * toward[1] +
                                       cell.axis[2] * toward[2]) / length
                                    : 0.0;
    if (along < -(double(cell.spread) + kMargin)) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == cell.firstTriangle)
      runs.back().second += cell.triangles;
    else
      runs.emplace_back(cell.firstTriangle, cell.triangles);
  }
  return runs;
}

int8_t PositionBuffersWinding(const TMeshSurface& m)
{
  const auto found = ClosedWindings().find(&m);
  return found != ClosedWindings().end() ? found->second : 0;
}

bool TMeshSurface::UploadOGLTriBuffer()
{
  const int32_t cornerBytes = CornerBytes(HasTexture());
  const int32_t corners = int32_t(edges.size());
  if (!OGLTriBuffer) {
    OGLTrisStepCount = corners;
    OGLTriBuffer = AllocateTriBuffer(*this, OGLTrisStepCount, cornerBytes);
    if (!OGLTriBuffer) {
      OGLTrisStepCount = 0;
      return true;
    }
    OGLTrisStepStartIdx = 0;
    FBufferUpdateFlags = kAllBlocks;
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, OGLTriBuffer.Name());
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    const bool wholeFits = OGLTrisStepStartIdx == 0 && OGLTrisStepCount == corners &&
                           int64_t(size) >= int64_t(OGLTrisStepCount) * cornerBytes;
    if (!wholeFits) {
      OGLTrisStepCount = corners - OGLTrisStepStartIdx;
      OGLTriBuffer.Reset();
      OGLTriBuffer = AllocateTriBuffer(*this, OGLTrisStepCount, cornerBytes);
      if (!OGLTriBuffer) {
        OGLTrisStepCount = 0;
        return true;
      }
      FBufferUpdateFlags = kAllBlocks;
    }
  }
  UploadTriBufferBlocks(*this);
  return true;
}
