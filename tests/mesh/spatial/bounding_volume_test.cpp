// Box hierarchy and voxelizing octree over mesh triangles: leaf sizes, depth limit,
// median splits, selected builds, boxes through a matrix, and octree subdivision.

#include <set>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/draw/octree_voxel_display.h"
#include "mesh/spatial/bounding_volume.h"
#include "mesh/spatial/octree.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/similarity.h"

namespace {

// n small triangles along x, triangle k at x = k.
void BuildRow(TMeshSurface& m, int n)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int k = 0; k < n; ++k) {
    const int32_t b = static_cast<int32_t>(pts.size());
    pts.insert(pts.end(), {{float(k), 0, 0}, {k + 0.5f, 0, 0}, {float(k), 0.5f, 0}});
    tris.push_back({b, b + 1, b + 2});
  }
  BuildMesh(m, pts, tris, false);
}

// Every triangle of the mesh in exactly one leaf, inside the leaf's box.
void ExpectCovers(const TBoundingVolume& bv, const TMeshSurface& m, size_t expected)
{
  std::multiset<int32_t> seen;
  for (const TBVH_Node& n : bv.Nodes()) {
    if (!n.isLeaf) continue;
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) {
      const int32_t t = bv.TriIndexArray[i];
      seen.insert(t);
      for (int c = 0; c < 3; ++c) {
        const TMeshVertex& v = m.vertices[m.edges[3 * t + c].v];
        EXPECT_GE(v.x, n.min[0]);
        EXPECT_LE(v.x, n.max[0]);
      }
    }
  }
  EXPECT_EQ(seen.size(), expected);
  EXPECT_EQ(std::set<int32_t>(seen.begin(), seen.end()).size(), expected);
}

int32_t MaxLeafDepth(const TBoundingVolume& bv, int32_t node = 0, int32_t depth = 0)
{
  const TBVH_Node& n = bv.Nodes()[node];
  if (n.isLeaf) return depth;
  return std::max(MaxLeafDepth(bv, n.nodeLeft, depth + 1), MaxLeafDepth(bv, n.nodeRight, depth + 1));
}

}  // namespace

TEST(BoundingVolume, LeafSizeAndMedianSplits)
{
  TMeshSurface ten, eleven;
  BuildRow(ten, 10);
  BuildRow(eleven, 11);
  TBoundingVolume a, b;
  a.BuildHierarchy(ten.edges, ten.vertices, MatrixIdentity4x4D());
  ASSERT_EQ(a.Nodes().size(), 1u);
  EXPECT_TRUE(a.Nodes()[0].isLeaf);
  b.BuildHierarchy(eleven.edges, eleven.vertices, MatrixIdentity4x4D());
  ASSERT_EQ(b.Nodes().size(), 3u);
  EXPECT_EQ(b.Nodes()[1].binLen, 6);
  EXPECT_EQ(b.Nodes()[2].binLen, 5);
  // the left leaf holds the six lowest triangles along x
  for (int32_t i = 0; i < 6; ++i) EXPECT_LT(b.TriIndexArray[i], 6);
  EXPECT_FLOAT_EQ(b.Nodes()[0].max[0], 10.5f);
  ExpectCovers(b, eleven, 11);
}

TEST(BoundingVolume, DepthLimitAndEqualCentres)
{
  TMeshSurface row;
  BuildRow(row, 200);
  TBoundingVolume limited, unlimited;
  limited.SetMaxTrisInLeaf(1);
  limited.SetMaxDepth(2);
  limited.BuildHierarchy(row.edges, row.vertices, MatrixIdentity4x4D());
  EXPECT_EQ(MaxLeafDepth(limited), 3);
  ExpectCovers(limited, row, 200);
  unlimited.SetMaxTrisInLeaf(1);
  unlimited.SetMaxDepth(0);
  unlimited.BuildHierarchy(row.edges, row.vertices, MatrixIdentity4x4D());
  EXPECT_EQ(unlimited.Nodes().size(), 399u);

  // twelve copies of one triangle: still split at the median index
  TMeshSurface same;
  BuildMesh(same, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, std::vector<Tri>(12, Tri{0, 1, 2}), false);
  TBoundingVolume bv;
  bv.BuildHierarchy(same.edges, same.vertices, MatrixIdentity4x4D());
  ASSERT_EQ(bv.Nodes().size(), 3u);
  EXPECT_EQ(bv.Nodes()[1].binLen, 6);
}

// Each split sorts its range by box centre, so a leaf lists its triangles in order along
// the split axis: here, triangles placed along x out of order come out ascending.
TEST(BoundingVolume, LeavesListTheirTrianglesInCentreOrder)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int k = 0; k < 40; ++k) {
    const float x = float(k * 17 % 40);
    const int32_t b = static_cast<int32_t>(pts.size());
    pts.insert(pts.end(), {{x, 0, 0}, {x + 0.5f, 0, 0}, {x, 0.5f, 0}});
    tris.push_back({b, b + 1, b + 2});
  }
  TMeshSurface row;
  BuildMesh(row, pts, tris, false);
  TBoundingVolume bv;
  bv.BuildHierarchy(row.edges, row.vertices, MatrixIdentity4x4D());
  ASSERT_EQ(bv.Nodes().size(), 7u);
  for (size_t i = 0; i < bv.TriIndexArray.size(); ++i)
    EXPECT_EQ(bv.TriIndexArray[i] * 17 % 40, int32_t(i)) << "entry " << i;
}

TEST(BoundingVolume, SelectedBuildKeepsMeshIndicesAndMatrix)
{
  TMeshSurface row;
  BuildRow(row, 30);
  T1DByteVector groups(30, 0);
  for (int t : {3, 7, 20}) groups[t] = 0xE0 | 5;
  groups[8] = 0x20;
  TBoundingVolume bv;
  bv.BuildHierarchySelect(row.edges, row.vertices, groups, 0xE0, SimilarityMatrix());
  ASSERT_EQ(bv.Nodes().size(), 1u);
  EXPECT_EQ(std::set<int32_t>(bv.TriIndexArray.begin(), bv.TriIndexArray.end()), (std::set<int32_t>{3, 7, 20}));
  // boxes in the frame of the matrix
  const vectord3 far = MatrixTransformPoint3D(vectord3{20.5, 0, 0}, SimilarityMatrix());
  EXPECT_FLOAT_EQ(bv.Nodes()[0].max[0], float(far[0]));
  TBoundingVolume none;
  none.BuildHierarchySelect(row.edges, row.vertices, groups, 0x40, MatrixIdentity4x4D());
  EXPECT_TRUE(none.Nodes().empty());
  TBoundingVolume empty;
  empty.BuildHierarchy({}, {}, MatrixIdentity4x4D());
  EXPECT_TRUE(empty.Nodes().empty());
}

TEST(Octree, SubdividesTouchedCubesToTheMaximumDepth)
{
  const uint8_t saved = OctreeMaxDepth;
  TOctree root;
  root.halfSize = 1;
  const vectord3 a{-0.9, -0.9, -0.9}, b{-0.8, -0.9, -0.9}, c{-0.9, -0.8, -0.9};
  OctreeMaxDepth = 0;
  root.InsertTriVoxelize(a, b, c);
  EXPECT_FALSE(root.HasChildren());
  OctreeMaxDepth = 3;
  root.InsertTriVoxelize(vectord3{5, 5, 5}, vectord3{6, 5, 5}, vectord3{5, 6, 5});
  EXPECT_FALSE(root.HasChildren());
  root.InsertTriVoxelize(a, b, c);
  ASSERT_TRUE(root.HasChildren());
  // only the corner cube towards -x, -y, -z goes on, down to depth 3
  const TOctree* node = &root;
  for (int d = 1; d <= 3; ++d) {
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(node->children[i]->HasChildren());
    node = node->children[0].get();
    EXPECT_EQ(node->depth, d);
    EXPECT_DOUBLE_EQ(node->halfSize, 1.0 / (1 << d));
  }
  EXPECT_FALSE(node->HasChildren());
  EXPECT_DOUBLE_EQ(root.children[7]->center[0], 0.5);
  EXPECT_DOUBLE_EQ(root.children[1]->center[1], -0.5);
  OctreeMaxDepth = saved;
}

namespace {

// The cubes of depth 5 in a voxel cover.
int32_t VoxelLeafCount(const TOctree& node)
{
  if (!node.HasChildren()) return node.depth == 5 ? 1 : 0;
  int32_t n = 0;
  for (const auto& child : node.children) n += VoxelLeafCount(*child);
  return n;
}

}  // namespace

TEST(Octree, VoxelCoverOfAMeshStartsFromItsBoundingCube)
{
  const uint8_t saved = OctreeMaxDepth;
  // A flat square 0..2 x 0..2 at z = 1: the root cube has side 2.02 about (1, 1, 2).
  TMeshSurface square;
  BuildMesh(square, {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, {{0, 1, 2}, {0, 2, 3}});
  square.CalculateBoundingCoords();
  const std::unique_ptr<TOctree> root = VoxelizeMeshOctree(square);
  EXPECT_EQ(OctreeMaxDepth, 5);
  EXPECT_DOUBLE_EQ(root->halfSize, 1.01);
  EXPECT_EQ(root->center, (vectord3{1, 1, 2}));
  // Depth-4 cubes have side 2.02 / 16 from -0.01 on x and y and from 0.99 on z: the square
  // meets the bottom layer only, and there all 16 x 16, each of which gets its 8 children.
  EXPECT_EQ(VoxelLeafCount(*root), 16 * 16 * 8);
  TMeshSurface empty;
  const std::unique_ptr<TOctree> alone = VoxelizeMeshOctree(empty);
  EXPECT_FALSE(alone->HasChildren());
  OctreeMaxDepth = saved;
}

TEST(BoundingVolume, TheMeshKeepsTheHierarchyItLastBuilt)
{
  TMeshSurface row;
  BuildRow(row, 12);
  EXPECT_EQ(row.theBV, nullptr);
  row.ConstructBoundingVolume(MatrixIdentity4x4D(), 4);
  ASSERT_NE(row.theBV, nullptr);
  EXPECT_EQ(row.theBV->maxTrisInLeaf(), 4);
  ExpectCovers(*row.theBV, row, 12);
  TMatrix4d shifted = MatrixIdentity4x4D();
  shifted[12] = 100;
  row.ConstructBoundingVolume(shifted, 4);
  EXPECT_FLOAT_EQ(row.theBV->Nodes()[0].min[0], 100);  // corners through the matrix
  // Triangles 0 to 4 carry the extended bit 32: a new hierarchy over them alone.
  T1DByteVector groups(12, 0);
  for (int t = 0; t < 5; ++t) groups[t] = 32 | 3;
  row.ConstructBoundingVolumeSelect(MatrixIdentity4x4D(), 10, groups, 32);
  ASSERT_EQ(row.theBV->Nodes().size(), 1u);
  EXPECT_EQ(row.theBV->Nodes()[0].binLen, 5);
  EXPECT_FLOAT_EQ(row.theBV->Nodes()[0].max[0], 4.5f);
}
