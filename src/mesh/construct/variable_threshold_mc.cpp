// Marching cubes with a threshold per grid point. The thresholds of a slice are blended
// once, when the sweep classifies it, and kept for the two slices the sweep is between.

#include "mesh/construct/variable_threshold_mc.h"

#include <cmath>
#include <new>

#include "math/geometry/vector_ops.h"
#include "mesh/isosurface/iso_voxels.h"
#include "mesh/isosurface/mc_sweep.h"
#include "mesh/isosurface/mc_tables.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Gives the marching cubes sweep its inside flags, vertices and triangles for a level that varies
// over the grid. Classify writes a slice's blended levels into one of two buffers and PlaceVertex
// reads them back, so a vertex is placed by the same levels that decided which side its edge's
// ends are on. A slice must therefore be classified before vertices on its edges are placed. The
// entry function checks the input, sweeps into a separate output and installs that only when the
// sweep succeeds.
class TVariableThresholdPolicy {
public:
  static constexpr bool kCountFirst = false;
  static constexpr bool kShowsFinishedLayers = true;

  TVariableThresholdPolicy(const TFlatVoxels16& vox, const TIsoThresholdPtArray& points)
      : vox_(vox), points_(points)
  {
    const size_t plane = static_cast<size_t>(vox.nx) * static_cast<size_t>(vox.ny);
    thresholds_[0].resize(plane);
    thresholds_[1].resize(plane);
  }

  void Classify(int32_t z, uint8_t* plane)
  {
    // The older buffer is overwritten: slice 0 goes to buffer 0, slice 1 to buffer 1, and slice 2
    // replaces slice 0.
    current_ ^= 1;
    slice_[current_] = z;
    std::vector<float>& t = thresholds_[current_];
    for (int32_t y = 0; y < vox_.ny; ++y)
      for (int32_t x = 0; x < vox_.nx; ++x) {
        const size_t i = x + static_cast<size_t>(y) * vox_.nx;
        t[i] = Blend(x, y, z);
        // A voxel equal to its level counts as outside. PlaceVertex subtracts the same two
        // numbers, so its signs agree with these flags.
        plane[i] = vox_.At(x, y, z) > static_cast<double>(t[i]);
      }
  }

  int32_t CubeTriangles(int32_t) const { return 0; }
  int32_t CubeExtraVertices(int32_t) const { return 0; }

  void PlaceVertex(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v) const
  {
    const int32_t b[3] = {x + (axis == 0), y + (axis == 1), z + (axis == 2)};
    const double f0 = vox_.At(x, y, z) - static_cast<double>(Threshold(x, y, z));
    const double f1 = vox_.At(b[0], b[1], b[2]) - static_cast<double>(Threshold(b[0], b[1], b[2]));
    // On a crossed edge just one of f0 and f1 is above zero, so the divisor is not zero. Values 10
    // and 30 with levels 15 and 20 give f0 = -5, f1 = 10 and s = 1/3.
    const float s = static_cast<float>(f0 / (f0 - f1));
    double p[3] = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
    p[axis] += s;
    v.x = static_cast<float>(p[0]);
    v.y = static_cast<float>(p[1]);
    v.z = static_cast<float>(p[2]);
    const vectord3 g0d = GridGradient(vox_, x, y, z), g1d = GridGradient(vox_, b[0], b[1], b[2]);
    vector3 n;
    for (int32_t i = 0; i < 3; ++i) {
      // GridGradient is negated; this surface's normals point toward higher values.
      const float g0 = static_cast<float>(-g0d[i]), g1 = static_cast<float>(-g1d[i]);
      n[i] = static_cast<float>(g0 + s * (g1 - g0));
    }
    n = VectorNormalize3S(n);
    v.nx = n[0];
    v.ny = n[1];
    v.nz = n[2];
  }

  bool EmitCube(int32_t caseIndex, const int32_t (&ev)[12], TIsoOutput& out) const
  {
    const auto& row = MCTriTable[caseIndex];
    // A row lists cube edges in threes, up to five triangles, and a negative entry ends it early.
    for (int32_t k = 0; k < 15 && row[k] >= 0; k += 3)
      if (!out.AddTriangle(ev[row[k]], ev[row[k + 1]], ev[row[k + 2]])) return false;
    return true;
  }

private:
  // Inverse squared distance weights; a point on the grid point decides alone.
  float Blend(int32_t i, int32_t j, int32_t k) const
  {
    double weights = 0, sum = 0;
    for (const TIsoThresholdPt& q : points_) {
      const double d2 = (q.x - i) * (q.x - i) + (q.y - j) * (q.y - j) + (q.z - k) * (q.z - k);
      // Leaving here avoids dividing by zero and discards what was summed so far; of several
      // points on one grid point, the first in the list wins.
      if (d2 == 0) {
        weights = 1;
        sum = q.value;
        break;
      }
      const double w = 1 / d2;
      weights += w;
      sum += w * q.value;
    }
    // Values 100 at distance 1 and 200 at distance 2 weigh 1 and 0.25, giving 150 / 1.25 = 120,
    // which then becomes about 120.0001. From 2048 up the added 0.0001 rounds away. The list must
    // not be empty, which the entry function ensures.
    float t = static_cast<float>(sum / weights);
    // An integral threshold is moved off the voxel values where a Single can hold it.
    if (t == std::trunc(t)) t = static_cast<float>(t + 0.0001);
    return t;
  }

  float Threshold(int32_t x, int32_t y, int32_t z) const
  {
    // Only the two slices classified last can be asked for; a z that is not the current slice is
    // taken to be the other one.
    const int32_t s = slice_[current_] == z ? current_ : current_ ^ 1;
    return thresholds_[s][x + static_cast<size_t>(y) * vox_.nx];
  }

  const TFlatVoxels16& vox_;
  const TIsoThresholdPtArray& points_;
  std::vector<float> thresholds_[2];
  int32_t slice_[2] = {-1, -1};
  int32_t current_ = 1;
};

}  // namespace

int32_t ConstructMesh_MCVariableThreshold(TMeshSurface& mesh,
                                          const TIsoThresholdPtArray& localThresholds,
                                          const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                          TProgressGauge* aGauge)
{
  if (theVoxels16.empty() || localThresholds.empty() || AddrLUT.size() != 3) return -1;
  for (const auto& row : AddrLUT)
    if (row.size() < 2 || row.size() > static_cast<size_t>(INT32_MAX)) return -1;
  if (!AddressTableFits(AddrLUT, theVoxels16.size())) return -1;
  const TFlatVoxels16 vox = MakeFlatVoxels(theVoxels16, AddrLUT);
  // The level buffers and the output are allocated in here, so running out of memory during the
  // sweep ends as -1 with the mesh not yet touched.
  try {
    TVariableThresholdPolicy policy(vox, localThresholds);
    TIsoOutput out;
    if (!RunMarchingCubesSweep(policy, vox.nx, vox.ny, vox.nz, aGauge, out)) return -1;
    return InstallIsosurface(mesh, out, mesh.threshold) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int32_t TMeshSurface::ConstructMesh_MCVariableThreshold(const TIsoThresholdPtArray& localThresholds,
                                                        const T3D16bitArray& theVoxels16,
                                                        const TAddrLUT& AddrLUT,
                                                        TProgressGauge* aGauge)
{
  return ::ConstructMesh_MCVariableThreshold(*this, localThresholds, theVoxels16, AddrLUT, aGauge);
}
