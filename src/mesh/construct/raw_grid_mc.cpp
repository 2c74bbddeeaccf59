// Marching cubes on a plain signed voxel grid. The sweep asks for the planes in order, so
// a run-length grid is decoded once from start to end, each plane continuing where the
// previous one stopped.

#include "mesh/construct/raw_grid_mc.h"

#include <cmath>
#include <limits>
#include <new>

#include "mesh/isosurface/mc_sweep.h"
#include "mesh/isosurface/mc_tables.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Builds an isosurface from 16-bit voxels, stored plainly or with runs of empty voxels packed. The
// sweep drives the policy, which classifies a plane, interpolates vertices on crossed edges and
// emits triangles from the case table, holding just two planes of values. Vertices that no
// triangle took up are squeezed out before the mesh is installed and its non-manifold vertices are
// repaired.
constexpr int16_t kNoData = -32768;
// A run-length element above this stands for e - 30000 voxels without data: 30005 is five of them,
// while 30000 itself is still a plain value.
constexpr int16_t kRunBase = 30000;

// Raised inside the build when a run-length grid ends before its last plane.
struct TShortGrid {};

class TRawGridPolicy {
public:
  static constexpr bool kCountFirst = false;

  TRawGridPolicy(const T1DSmallIntVector& voxels, int32_t nx, int32_t ny, bool isRLE, float thr)
      : voxels_(voxels),
        nx_(nx),
        ny_(ny),
        plane_(static_cast<size_t>(nx) * ny),
        rle_(isRLE),
        thr_(thr)
  {
    values_[0].resize(plane_);
    values_[1].resize(plane_);
  }

  // Parallel to the output's vertices: PlaceVertex adds one entry per vertex and EmitCube sets it,
  // so the indices must stay in step until the compaction.
  std::vector<bool> used;

  void Classify(int32_t z, uint8_t* flags)
  {
    // The new plane overwrites the older of the two buffers; the plane before it stays readable
    // for edges along z.
    current_ ^= 1;
    slice_[current_] = z;
    std::vector<int16_t>& v = values_[current_];
    if (rle_)
      Decode(v);
    else
      std::copy_n(voxels_.begin() + static_cast<ptrdiff_t>(plane_ * z), plane_, v.begin());
    // Bit 0 marks a value above the threshold, bit 1 a voxel without data.
    for (size_t i = 0; i < plane_; ++i)
      flags[i] = static_cast<uint8_t>((v[i] == kNoData ? 2 : 0) | (v[i] > thr_));
  }

  int32_t CubeTriangles(int32_t) const { return 0; }
  int32_t CubeExtraVertices(int32_t) const { return 0; }

  void PlaceVertex(int32_t x, int32_t y, int32_t z, int32_t axis, TMeshVertex& v)
  {
    const double a = Value(x, y, z), b = Value(x + (axis == 0), y + (axis == 1), z + (axis == 2));
    // The divisor is not zero on a crossed edge, whose ends lie on different sides of thr_. With a
    // = 10, b = 20 and thr_ = 12.01, t is 0.201.
    const float t = static_cast<float>((static_cast<double>(thr_) - a) / (b - a));
    double p[3] = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
    p[axis] += t;
    v.x = static_cast<float>(p[0]);
    v.y = static_cast<float>(p[1]);
    v.z = static_cast<float>(p[2]);
    used.push_back(false);
  }

  bool EmitCube(int32_t caseIndex, const int32_t (&ev)[12], TIsoOutput& out)
  {
    const auto& row = MCTriTable[caseIndex];
    for (int32_t k = 0; k < 15 && row[k] >= 0; k += 3) {
      if (!out.AddTriangle(ev[row[k]], ev[row[k + 1]], ev[row[k + 2]])) return false;
      for (int32_t j = 0; j < 3; ++j) used[static_cast<size_t>(ev[row[k + j]])] = true;
    }
    return true;
  }

private:
  int16_t Value(int32_t x, int32_t y, int32_t z) const
  {
    // Valid only for the two planes classified last; any other z would silently read the wrong
    // buffer.
    const int32_t s = slice_[current_] == z ? current_ : current_ ^ 1;
    return values_[s][x + static_cast<size_t>(y) * nx_];
  }

  void Decode(std::vector<int16_t>& v)
  {
    for (size_t i = 0; i < plane_; ++i) {
      // A run may cross the end of a plane, so runLeft_ and next_ carry over to the next call.
      if (runLeft_ == 0) {
        if (next_ >= voxels_.size()) throw TShortGrid{};
        const int16_t e = voxels_[next_++];
        if (e > kRunBase) {
          runLeft_ = e - kRunBase;
        } else {
          v[i] = e;
          continue;
        }
      }
      v[i] = kNoData;
      --runLeft_;
    }
  }

  // Held by reference, so the grid must outlive the policy.
  const T1DSmallIntVector& voxels_;
  int32_t nx_, ny_;
  size_t plane_;
  bool rle_;
  float thr_;
  std::vector<int16_t> values_[2];
  int32_t slice_[2] = {-1, -1};
  int32_t current_ = 1;
  size_t next_ = 0;  // the next run-length element
  int32_t runLeft_ = 0;  // voxels left in the current run
};

}  // namespace

int32_t ConstructMesh_TopologicalMC_RawVol(TMeshSurface& mesh, int32_t xnum, int32_t ynum,
                                           int32_t znum, const T1DSmallIntVector& theVoxels16,
                                           float athreshold, bool isRLE, TProgressGauge* aGauge)
{
  if (theVoxels16.empty() || xnum < 2 || ynum < 2 || znum < 2) return -1;
  const int64_t count = int64_t{xnum} * ynum * znum;
  if (count > std::numeric_limits<int32_t>::max()) return -1;
  // A run-length grid's voxel count is unknown until it is decoded, so its shortage shows up later
  // as TShortGrid.
  if (!isRLE && theVoxels16.size() < static_cast<size_t>(count)) return -1;
  // Voxels are integers, so the shift keeps them off a whole-number threshold: at 100, voxel 100
  // is outside and 101 inside, and no vertex falls exactly on a voxel.
  const float thr = static_cast<float>(static_cast<double>(athreshold) + 0.01);
  try {
    TRawGridPolicy policy(theVoxels16, xnum, ynum, isRLE, thr);
    TIsoOutput out;
    if (!RunMarchingCubesSweep(policy, xnum, ynum, znum, aGauge, out)) return -1;
    // Drop the vertices of edges whose cubes all touched voxels without data.
    std::vector<int32_t> newIndex(out.vertices.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < out.vertices.size(); ++i)
      if (policy.used[i]) {
        newIndex[i] = static_cast<int32_t>(kept);
        // Compacting in place works because kept never exceeds i. With used = 1, 0, 1 the new
        // indices are 0, -1, 1.
        out.vertices[kept++] = out.vertices[i];
      }
    out.vertices.resize(kept);
    // Every half-edge comes from an emitted triangle, whose corners are all marked used, so no -1
    // is picked up here.
    for (TMeshEdge& e : out.edges) e.v = newIndex[static_cast<size_t>(e.v)];
    // Installing fails only when memory runs out.
    if (!InstallIsosurface(mesh, out, RoundThreshold(athreshold))) throw std::bad_alloc();
  } catch (const TShortGrid&) {
    return -1;
  }
  mesh.RepairNonManifoldVertex(nullptr);
  return 0;
}

int32_t TMeshSurface::ConstructMesh_TopologicalMC_RawVol(int32_t xnum, int32_t ynum, int32_t znum,
                                                         const T1DSmallIntVector& theVoxels16,
                                                         float athreshold, bool isRLE,
                                                         TProgressGauge* aGauge)
{
  return ::ConstructMesh_TopologicalMC_RawVol(*this, xnum, ynum, znum, theVoxels16, athreshold,
                                              isRLE, aGauge);
}
