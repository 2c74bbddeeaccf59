// Clouds built from voxels (surface nets), from the vertices of a mesh, from an array of
// points, and by appending the vertices of a mesh or the points of another cloud.

#include <cmath>
#include <new>

#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

// The normal, colour and attr stay zero; AppendPlacedPoints fills in the normal afterwards.
TPtCloudVertex PlacedPoint(float x, float y, float z, const TMatrix4d& m)
{
  const TVector4f p = MatrixProjectVector4S({x, y, z, 1.0f}, m);
  TPtCloudVertex v{};
  v.x = p[0];
  v.y = p[1];
  v.z = p[2];
  v.visible = true;
  return v;
}

// Trilinear interpolation of the eight corner values (bit 0 x, bit 1 y, bit 2 z) at c.
double CellValue(const int32_t (&corner)[8], double cx, double cy, double cz)
{
  double value = 0;
  // Each corner's weight is the product of its three axis shares: corner 5 (x and z bits set) has
  // cx * (1 - cy) * cz. At the centre all eight weigh 1/8.
  for (int32_t n = 0; n < 8; ++n)
    value +=
        corner[n] * ((n & 1) ? cx : 1 - cx) * ((n & 2) ? cy : 1 - cy) * ((n & 4) ? cz : 1 - cz);
  return value;
}

}  // namespace

// Visits the cells between neighbouring voxels and puts one point into a cell that has corners on
// both sides of the threshold. The point is found by a walk from the cell's centre along the
// gradient.
int32_t TPointCloud::ConstructMesh_SurfaceNets(int32_t athreshold, const T3D16bitArray& theVoxels16,
                                               const TAddrLUT& AddrLUT, TProgressGauge* aGauge)
{
  const TServicesWaitCursor busy;
  vertices.clear();
  threshold = athreshold;
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(3);
  }
  const size_t nx = AddrLUT.at(0).size(), ny = AddrLUT.at(1).size(), nz = AddrLUT.at(2).size();
  const auto& lx = AddrLUT[0];
  const auto& ly = AddrLUT[1];
  const auto& lz = AddrLUT[2];
  // The bounds are written as k + 1 < nz because the sizes are unsigned: nz - 1 would wrap round
  // for an empty axis.
  for (size_t k = 0; k + 1 < nz; ++k)
    for (size_t j = 0; j + 1 < ny; ++j)
      for (size_t i = 0; i + 1 < nx; ++i) {
        int32_t corner[8];
        int32_t inside = 0;
        for (int32_t n = 0; n < 8; ++n) {
          // The three tables hold offsets per axis whose sum is the voxel's index; corner 5 reads
          // lx[i + 1] + ly[j] + lz[k + 1]. An index beyond the voxels raises std::out_of_range.
          const size_t at =
              size_t(lx[i + (n & 1)]) + ly[j + ((n >> 1) & 1)] + lz[k + ((n >> 2) & 1)];
          corner[n] = theVoxels16.at(at);
          // A value equal to the threshold counts as inside, in agreement with the walk below,
          // which steps back only for smaller values.
          if (corner[n] >= athreshold) ++inside;
        }
        if (inside == 0 || inside == 8) continue;
        // Lower face minus upper face: the gradient points from higher to lower values.
        int64_t g[3] = {0, 0, 0};
        for (int32_t n = 0; n < 8; ++n)
          for (int32_t a = 0; a < 3; ++a) g[a] += (n >> a) & 1 ? -corner[n] : corner[n];
        // Needs 64 bits: with 16-bit voxels a component can reach 4 * 65535 = 262140, and its
        // square is far beyond 32 bits.
        const int64_t g2 = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
        // Without a gradient there is no direction to walk in and the division below would be by
        // zero. With 100 at corners 0 and 7 and 0 elsewhere the sums cancel, so that cell gets no
        // point.
        if (g2 == 0) continue;
        const double len = std::sqrt(static_cast<double>(g2));
        // The six steps have lengths 0.25, 0.125 and so on to 0.0078125, together 0.4921875, so
        // starting from 0.5 the point cannot leave its cell.
        double s[3] = {0.25 * g[0] / len, 0.25 * g[1] / len, 0.25 * g[2] / len};
        double c[3] = {0.5, 0.5, 0.5};
        for (int32_t step = 0; step < 6; ++step) {
          // Below the threshold the walk goes against g toward higher values, otherwise along it.
          // With 100 on the lower x face, 0 on the upper and threshold 80, x runs 0.5, 0.25,
          // 0.125, 0.1875, 0.21875, 0.203125, 0.1953125, close to the exact 0.2.
          const double sign = CellValue(corner, c[0], c[1], c[2]) < athreshold ? -1.0 : 1.0;
          for (int32_t a = 0; a < 3; ++a) c[a] += sign * s[a];
          if (step < 5)
            for (double& sa : s) sa *= 0.5;
        }
        TPtCloudVertex v{};
        v.x = static_cast<float>(i + c[0]);
        v.y = static_cast<float>(j + c[1]);
        v.z = static_cast<float>(k + c[2]);
        // The length of g is kept here; FreezeTransform brings the normals to unit length.
        v.nx = static_cast<float>(g[0]);
        v.ny = static_cast<float>(g[1]);
        v.nz = static_cast<float>(g[2]);
        v.visible = true;
        vertices.push_back(v);
      }
  // The dynamics values are left to the caller, who places and freezes the cloud.
  linkedFileUnread = false;
  SetDirty(true, d_ObjectCreated, "");
  SetLinkDirty(true, d_ObjectCreated, "");
  CalculateBoundingCoords();
  return 0;
}

// Called from the catch blocks, whose result it supplies. The count in the message is the whole
// cloud, so after a failed append it includes the points that were there before.
int32_t TPointCloud::BuildFailed(const std::exception& e)
{
  lastBuildStatus =
      dynamic_cast<const std::bad_alloc*>(&e)
          ? TStatus::Failure(Format("Not enough memory for the points of \"%s\" (%d made).",
                                    {name, int64_t(vertices.size())}))
          : TStatus::FromException(e);
  return -1;
}

// Copies the mesh's local coordinates unchanged, so the cloud lies where the mesh does only if it
// gets the same matrix.
int32_t TPointCloud::CreateFromMesh(const TMeshVertexArray& meshVertices)
{
  int32_t result = 0;
  lastBuildStatus = {};
  try {
    vertices.clear();
    vertices.reserve(meshVertices.size());
    for (const TMeshVertex& m : meshVertices) {
      TPtCloudVertex v{};
      v.nx = m.nx;
      v.ny = m.ny;
      v.nz = m.nz;
      v.x = m.x;
      v.y = m.y;
      v.z = m.z;
      v.r = m.r;
      v.g = m.g;
      v.b = m.b;
      v.visible = true;
      vertices.push_back(v);
    }
  } catch (const std::exception& e) {
    result = BuildFailed(e);
  }
  // Also runs after a failure, so that boxes and dynamics fit the points that were kept.
  FinishCreation(d_ObjectCreated, true, false);
  return result;
}

// aMat takes the points straight into the cloud's local coordinates; unlike in AppendPlacedPoints,
// theMatrix plays no part. The points have no normals.
int32_t TPointCloud::GetPointsFromArray(const TVd3Array& theVertices, const TMatrix4d& aMat)
{
  int32_t result = 0;
  lastBuildStatus = {};
  try {
    vertices.clear();
    vertices.reserve(theVertices.size());
    for (const vectord3& p : theVertices)
      vertices.push_back(PlacedPoint(float(p[0]), float(p[1]), float(p[2]), aMat));
  } catch (const std::exception& e) {
    result = BuildFailed(e);
  }
  FinishCreation(d_ObjectCreated, true, false);
  return result;
}

// Appends points with their normals, taken from aMat's frame into this cloud's.
template <class TSourceVertices>
int32_t TPointCloud::AppendPlacedPoints(const TSourceVertices& source, const TMatrix4d& aMat)
{
  int32_t result = 0;
  lastBuildStatus = {};
  try {
    // Applies aMat first and then the way back from the world into this cloud: if aMat shifts x by
    // 10 and theMatrix by 4, the points shift by 6.
    const TMatrix4d T = MatrixMultiply4x4D(aMat, MatrixInverse4x4D(theMatrix));
    // Taking the memory before the loop means that running out of it leaves the existing points as
    // they were, with none of the new ones added.
    vertices.reserve(vertices.size() + source.size());
    for (const auto& s : source) {
      TPtCloudVertex v = PlacedPoint(s.x, s.y, s.z, T);
      const TVector4f n = MatrixTransformVector4S({s.nx, s.ny, s.nz, 0.0f}, T);
      v.nx = n[0];
      v.ny = n[1];
      v.nz = n[2];
      vertices.push_back(v);
    }
  } catch (const std::exception& e) {
    result = BuildFailed(e);
  }
  FinishCreation(d_PointsImported, false, true);
  return result;
}

int32_t TPointCloud::GetPointsFromMeshVertices(const TMeshVertexArray& meshVertices,
                                               const TMatrix4d& aMat)
{
  return AppendPlacedPoints(meshVertices, aMat);
}

// The reserve in AppendPlacedPoints can move the array, and a loop over the cloud's own vertices
// would then read freed memory. With the copy, appending a cloud of n points to itself gives 2n.
int32_t TPointCloud::GetPointsFromCloudVertices(const TPtCloudVertexArray& cloudVertices,
                                                const TMatrix4d& aMat)
{
  // The source may be this cloud: take its points before growing the array.
  const TPtCloudVertexArray source = cloudVertices;
  return AppendPlacedPoints(source, aMat);
}
