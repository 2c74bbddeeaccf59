// Meshes from a volume record: its bricked voxel layout gives the mesh of the same voxels
// in a plain array, the options pick the builder, and a volume without a current label
// is refused.

#include "volume/record/volume_voxel_source.h"

#include <cstring>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"
#include "volume/volume_samples.h"

namespace {

// The peak of 2000 lies at voxel (9, 8, 3) and drops by 30 per unit of squared distance, so
// threshold 1000 takes in d2 up to 33 (value 1010).
uint16_t Ball(int x, int y, int z)
{
  const int d2 = (x - 9) * (x - 9) + (y - 8) * (y - 8) + (z - 3) * (z - 3);
  // The far corner (20, 18, 11) has d2 = 285 and gives -6550; without the floor at 0 the cast
  // would wrap it to 58986, above both thresholds.
  return static_cast<uint16_t>(std::max(0, 2000 - 30 * d2));
}

// The same voxels, x fastest, with the plain address table.
struct Plain {
  T3D16bitArray voxels;
  TAddrLUT lut{3};
  Plain(int nx, int ny, int nz)
  {
    // The push order must agree with the tables below: at 21 x 19 x 12, voxel (2, 1, 1) lands at 2
    // + 21 + 399 = 422, the sum of its three table entries.
    for (int z = 0; z < nz; ++z)
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) voxels.push_back(Ball(x, y, z));
    for (int x = 0; x < nx; ++x) lut[0].push_back(x);
    for (int y = 0; y < ny; ++y) lut[1].push_back(y * nx);
    for (int z = 0; z < nz; ++z) lut[2].push_back(z * nx * ny);
  }
};

// Exact equality, order included: the same triangles listed in another order count as different.
// The sizes are compared first, so memcmp stays within both arrays.
bool SameMesh(const TMeshSurface& a, const TMeshSurface& b)
{
  return a.vertices.size() == b.vertices.size() && a.edges.size() == b.edges.size() &&
         std::memcmp(a.vertices.data(), b.vertices.data(),
                     a.vertices.size() * sizeof(TMeshVertex)) == 0 &&
         std::memcmp(a.edges.data(), b.edges.data(), a.edges.size() * sizeof(TMeshEdge)) == 0;
}

TEST(VolumeVoxelSourceTest, TheOptionsPickTheBuilderOnTheBrickedVoxels)
{
  // The ball reaches the low z face, so capping changes the mesh.
  auto volume = MakeVolume(21, 19, 12, Ball);
  ASSERT_TRUE(volume);
  volume->volThresholds = {1000, 1500};
  const Plain plain(21, 19, 12);
  struct Case {
    TVolumeMeshOptions options;
    int32_t (TMeshSurface::*builder)(float, const T3D16bitArray&, const TAddrLUT&, TProgressGauge*);
    float threshold;
  };
  const Case cases[] = {
      {{}, &TMeshSurface::ConstructMesh_TopologicalMC, 1000},
      {{.threshold = TVolumeMeshThreshold::Secondary},
       &TMeshSurface::ConstructMesh_TopologicalMC,
       1500},
      {{.capBorders = true}, &TMeshSurface::ConstructMesh_TopologicalMC_Cap, 1000},
      {{.avoidSlivers = true}, &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny, 1000},
      {{.avoidSlivers = true, .capBorders = true},
       &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny_Cap,
       1000}};
  for (const Case& c : cases) {
    TMeshSurface fromVolume, fromPlain;
    ASSERT_EQ(ConstructMeshFromVolume(fromVolume, *volume, c.options, nullptr), 0);
    ASSERT_EQ((fromPlain.*c.builder)(c.threshold, plain.voxels, plain.lut, nullptr), 0);
    // Two empty meshes would also compare equal, so the volume's mesh must hold something.
    EXPECT_FALSE(fromVolume.edges.empty());
    EXPECT_TRUE(SameMesh(fromVolume, fromPlain));
  }
  TMeshSurface adaptive;
  // The adaptive threshold needs at least one local threshold; with an empty list the call returns
  // -1.
  volume->localThresholds.clear();
  EXPECT_EQ(ConstructMeshFromVolume(adaptive, *volume,
                                    {.threshold = TVolumeMeshThreshold::Adaptive}, nullptr),
            -1);
  volume->localThresholds = {{9, 8, 3, 1000}};
  ASSERT_EQ(ConstructMeshFromVolume(adaptive, *volume,
                                    {.threshold = TVolumeMeshThreshold::Adaptive}, nullptr),
            0);
  EXPECT_FALSE(adaptive.edges.empty());
}

TEST(VolumeVoxelSourceTest, OnlyAVolumeWithACurrentLabelGivesALabelMesh)
{
  auto volume = MakeVolume(5, 5, 5, [](int, int, int) { return 0; });
  ASSERT_TRUE(volume);
  TMeshSurface mesh;
  EXPECT_EQ(ConstructMeshFromVolumeLabel(mesh, *volume, nullptr), -1);
  volume->HasLabels = true;
  volume->theLabelVoxels.assign(volume->theVoxels16.size(), 0);
  // A label voxel is a bit mask, so label 3 is bit 3.
  volume->theLabelVoxels[volume->VoxelAddress(2, 2, 2)] = 1 << 3;
  // Labels exist now, but -1 means none is current, which is refused as well and leaves the mesh
  // empty.
  volume->currentLabel = -1;
  EXPECT_EQ(ConstructMeshFromVolumeLabel(mesh, *volume, nullptr), -1);
  EXPECT_TRUE(mesh.vertices.empty());
  volume->currentLabel = 3;
  ASSERT_EQ(ConstructMeshFromVolumeLabel(mesh, *volume, nullptr), 0);
  // A lone voxel is cut off on the edges to its six neighbours, which gives an octahedron.
  EXPECT_EQ(mesh.vertices.size(), 6u);
  EXPECT_EQ(mesh.TriangleCount(), 8);
}

}  // namespace
