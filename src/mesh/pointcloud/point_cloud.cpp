/*
 * Edits the points of a cloud and recomputes what is derived from them: bounding and clip box,
 * centre of gravity, inertia tensor and principal axes. Freezing, cropping and warping change the
 * vertices first and then call CalculateBoundingCoords, because the derived values do not follow
 * by themselves. Warps start from a snapshot in originalVertices, guarded by WarpPrepared, so
 * repeated warps do not add up. FinishCreation is the closing step for code that has filled the
 * points.
 */
#include "mesh/pointcloud/point_cloud.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "document/patient/record_types.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/sym_eigen3.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/vertex_warp.h"

namespace {

const ResourceString SCloudName{"point_cloud.SCloudName", "Pt. Cloud %d"};

// Slot numbers are used unshifted as array indices, so slot 0 stays unused.
size_t CapturedViewSlot(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) throw std::out_of_range("captured view index out of range");
  return static_cast<size_t>(Idx);
}

vector3 UnitOrZero(float x, float y, float z)
{
  const float len = std::sqrt(x * x + y * y + z * z);
  // A zero normal, the mark for "no normal", is returned as it is instead of being divided by
  // zero; (0, 3, 4) becomes (0, 0.6, 0.8).
  if (len > 0) return {x / len, y / len, z / len};
  return {x, y, z};
}

// The eigen solver leaves the values of a diagonal tensor in axis order: sort them
// ascending with their axes, keeping the axes right-handed.
void SortAxesAscending(T3Vectors& axes, vectord3& values)
{
  // Sorts indices rather than values so that axes and values move together: values 5, 2, 3 give
  // the order 1, 2, 0. The copies are needed because the loop overwrites its source.
  std::array<size_t, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  const T3Vectors a = axes;
  const vectord3 v = values;
  for (size_t i = 0; i < 3; ++i) {
    axes[i] = a[order[i]];
    values[i] = v[order[i]];
  }
  // Reordering can mirror the axes. A negative triple product shows this, and turning the third
  // axis round repairs it, since a negated eigenvector is still one.
  const vectord3 c = VectorCross3D(axes[0], axes[1]);
  if (c[0] * axes[2][0] + c[1] * axes[2][1] + c[2] * axes[2][2] < 0)
    for (double& x : axes[2]) x = -x;
}

}  // namespace

TPointCloud::TPointCloud()
{
  isExternal = true;
  // The clamp keeps a colour index from the settings within entries 0 to 5.
  SetColor(DefaultObjectColors[static_cast<size_t>(std::clamp(DefaultObjectColorIndex, 0, 5))]);
  name = Format(NameTemplate(), {1});
}

TPointCloud::~TPointCloud() = default;

std::string TPointCloud::NameTemplate() const
{
  return SCloudName.str();
}

void TPointCloud::SetVerticesLength(int32_t newL)
{
  // The zero normal and NaN attr mark the added points as having neither; a negative length
  // empties the cloud.
  TPtCloudVertex fresh{};
  fresh.attr = std::numeric_limits<float>::quiet_NaN();
  vertices.resize(static_cast<size_t>(std::max(newL, 0)), fresh);
}

void TPointCloud::NormalizeNormals()
{
  for (TPtCloudVertex& v : vertices) {
    const float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
    if (len <= 0) continue;
    const float f = 1.0f / len;
    v.nx *= f;
    v.ny *= f;
    v.nz *= f;
  }
}

void TPointCloud::CalculateBoundingCoords()
{
  if (vertices.empty()) return;
  std::array<double, 3> lo{vertices[0].x, vertices[0].y, vertices[0].z};
  std::array<double, 3> hi = lo;
  for (const TPtCloudVertex& v : vertices) {
    const double p[3] = {v.x, v.y, v.z};
    for (size_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  boundingCoords = {lo, hi};
  FitClipToBounds();
}

// Positions go through theMatrix, normals through its inverse transpose, which keeps them
// perpendicular under uneven scaling: stretching x by 2 halves a normal's x before it is made unit
// length.
void TPointCloud::FreezeTransform()
{
  // The snapshot is in the old coordinates; a later warp starting from it would undo the freeze.
  originalVertices.clear();
  WarpPrepared = false;
  const TMatrix4d N = MatrixTranspose4x4D(MatrixInverse4x4D(theMatrix));
  for (TPtCloudVertex& v : vertices) {
    const TVector4f p = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, theMatrix);
    const TVector4f n = MatrixTransformVector4S({v.nx, v.ny, v.nz, 0.0f}, N);
    const vector3 u = UnitOrZero(n[0], n[1], n[2]);
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    v.nx = u[0];
    v.ny = u[1];
    v.nz = u[2];
  }
  theMatrix = MatrixIdentity4x4D();
  CalculateBoundingCoords();
  CalcDynamicsVariables();
  ClipReset(0);
  SetLinkDirty(true, d_ObjectResized, "");
}

// The test is written so that a NaN coordinate counts as outside. If no point remains, the
// bounding box keeps its former value.
void TPointCloud::CropToClipped()
{
  const auto inside = [this](const TPtCloudVertex& v) {
    const double p[3] = {v.x, v.y, v.z};
    for (size_t a = 0; a < 3; ++a)
      if (!(clip[0][a] <= p[a] && p[a] <= clip[1][a])) return false;
    return true;
  };
  vertices.erase(std::stable_partition(vertices.begin(), vertices.end(), inside), vertices.end());
  CalculateBoundingCoords();
  ClipReset(0);
}

vectord3 TPointCloud::CentroidScaled(const vectord3& scaling) const
{
  vectord3 sum{0, 0, 0};
  for (const TPtCloudVertex& v : vertices) {
    sum[0] += v.x;
    sum[1] += v.y;
    sum[2] += v.z;
  }
  const double n = static_cast<double>(vertices.size());
  if (n == 0) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, nan};
  }
  return {sum[0] / n * scaling[0], sum[1] / n * scaling[1], sum[2] / n * scaling[2]};
}

TMatrix3d TPointCloud::CalcInertiaTensorScaled(const vectord3& scaling, const vectord3& refPt) const
{
  // One point at (1, 2, 0) about the origin gives diagonal 4, 1, 5 and -2 in both t[1] and t[3].
  TMatrix3d t = MatrixZero3x3D();
  for (const TPtCloudVertex& v : vertices) {
    const double dx = v.x * scaling[0] - refPt[0];
    const double dy = v.y * scaling[1] - refPt[1];
    const double dz = v.z * scaling[2] - refPt[2];
    t[0] += dy * dy + dz * dz;
    t[4] += dx * dx + dz * dz;
    t[8] += dx * dx + dy * dy;
    t[1] -= dx * dy;
    t[3] -= dx * dy;
    t[2] -= dx * dz;
    t[6] -= dx * dz;
    t[5] -= dy * dz;
    t[7] -= dy * dz;
  }
  return t;
}

// The order matters: the scale comes from the pose, the tensor is taken about CG, and the axes
// come from the tensor. CG is in scaled local coordinates, without the pose's rotation and
// translation.
void TPointCloud::CalcDynamicsVariables()
{
  pose = PoseOfMatrix4x4D(theMatrix);
  CG = CentroidScaled(pose.s);
  InertiaTensor = CalcInertiaTensorScaled(pose.s, CG);
  invInertiaTensor = MatrixInverse3x3D(InertiaTensor);
  SymmetricEigen3x3(InertiaTensor, eigenVectors, eigenValues);
  SortAxesAscending(eigenVectors, eigenValues);
}

void TPointCloud::WarpPrepare()
{
  SnapshotVertexPositions(vertices, originalVertices);
  WarpPrepared = true;
}

void TPointCloud::WarpTPS(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount)
{
  if (!WarpingEnabled) return;
  // A changed point count forces a new snapshot. Moved points with an equal count are not noticed
  // here, which is why FreezeTransform clears the flag. Amount 0.5 followed by 1 gives the full
  // warp, not 1.5 times it.
  if (!WarpPrepared || originalVertices.size() != vertices.size()) WarpPrepare();
  WarpVerticesTPS(vertices, originalVertices, theMatrix, Xinit, Wmatrix, amount);
  CalculateBoundingCoords();
  ClipReset(0);
}

void TPointCloud::SaveCapturedView(int32_t Idx)
{
  const size_t i = CapturedViewSlot(Idx);
  CapturedViewFlags[i] = true;
  CapturedViews[i] = {FVisible, PtSize};
}

void TPointCloud::RestoreCapturedView(int32_t Idx)
{
  const size_t i = CapturedViewSlot(Idx);
  // A slot never saved leaves the cloud as it is.
  if (!CapturedViewFlags[i]) return;
  SetVisible(CapturedViews[i].visible);
  PtSize = CapturedViews[i].ptSize;
}

void TPointCloud::FinishCreation(TRadDirty aDirtyToken, bool linkDirty, bool resetClip)
{
  // Lets HasValidData return true again, so the patient may write the linked file.
  linkedFileUnread = false;
  SetDirty(true, aDirtyToken, "");
  if (linkDirty) SetLinkDirty(true, aDirtyToken, "");
  CalculateBoundingCoords();
  CalcDynamicsVariables();
  if (resetClip) ClipReset(0);
}

void RegisterPointCloudRecordType()
{
  RegisterPatientRecordType("PointCloud", &NewRecord<TPointCloud>);
}
