// Curves projected onto records with surfaces, and onto records without one.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_snake.h"

namespace {

// The plane z = 0 as a mesh that offers triangles to its first `triangles` searches only.
class TRationedMesh : public TGenericRecord, public TMeshSurfaceProjector {
public:
  explicit TRationedMesh(int triangles) : left_(triangles) {}
  bool ClosestToPtNN(const vectord3& p, const vectord3&, vectord3& closest) override
  {
    // Each search uses up one of the ration, also one that is refused. With a ration of 1 the
    // first vertex gets its foot on the plane and the next search fails.
    if (left_-- <= 0) return false;
    closest = {p[0], p[1], 0};
    return true;
  }
  // This search cannot report a failure, so it is not rationed.
  vectord3 ClosestToPt(const vectord3& p) override { return {p[0], p[1], 0}; }
  float AverageTriangleSize() override { return 1; }

private:
  // Searches that may still succeed; it drops below zero when the mesh is asked again after
  // running out.
  int left_;
};

// The unit sphere about the origin, met only from points outside it.
class TUnitSphere : public TGenericRecord, public TIsosurfaceProjector {
public:
  bool ClosestToPt(const vectord3& p, vectord3& found) override
  {
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // A point on the sphere counts as missed too, and the test keeps the origin from being divided
    // by zero. For (0, 3, 4) r is 5 and the foot is (0, 0.6, 0.8); for (0.1, 0.2, 0.2) r is 0.3
    // and nothing is found.
    if (r <= 1) return false;
    found = {p[0] / r, p[1] / r, p[2] / r};
    return true;
  }
};

// The plane z = 0 as a whole mesh whose active selection group, when it has one, lies in
// z = 1.
class TSelectableMesh : public TGenericRecord, public TMeshSurfaceProjector {
public:
  explicit TSelectableMesh(bool selection) : selection_(selection) {}
  bool ClosestToPtNN(const vectord3& p, const vectord3&, vectord3& closest) override
  {
    closest = {p[0], p[1], 0};
    return true;
  }
  bool ClosestToPtOnSelection(const vectord3& p, vectord3& closest) override
  {
    // False means that there is no active group, and the curve then falls back on the whole mesh.
    // The two answers differ in z, 1 against 0, so the result shows which search was used.
    if (!selection_) return false;
    closest = {p[0], p[1], 1};
    return true;
  }
  vectord3 ClosestToPt(const vectord3& p) override { return {p[0], p[1], 0}; }
  float AverageTriangleSize() override { return 1; }

private:
  bool selection_;
};

// Three planes through the origin across the axes; the active plane is z = 7.
class TThreePlanes : public TGenericRecord, public TSlicePlaneProjector {
public:
  void ProjectPtOnSlicePlane(const vectord3& p, int32_t thePlane, vectord3& found) const override
  {
    found = p;
    // The plane number is also the index of the coordinate that becomes 0. Other numbers mean the
    // active plane, whose z = 7 occurs in no starting point and cannot be mistaken for an
    // unprojected vertex.
    if (thePlane >= 0 && thePlane <= 2)
      found[size_t(thePlane)] = 0;
    else
      found[2] = 7;
  }
};

void Trace(TDigSnake& c, const std::vector<vectord3>& points)
{
  // The curve is left undigitized, so a test can tell whether the projection itself set isDirty.
  for (const vectord3& p : points) c.AddPoint(p[0], p[1], p[2], -1);
}

std::vector<vectord3> Vertices(TDigSnake& c)
{
  std::vector<vectord3> v;
  for (TXROwnedPoint* p : c.activePoints) v.push_back({p->GetX(), p->GetY(), p->GetZ()});
  return v;
}

TEST(CurveProjection, MeshAndIsosurface)
{
  const std::vector<vectord3> start{{1, 2, 3}, {4, 5, 6}, {0, 3, 4}};
  {
    SCOPED_TRACE("every vertex onto the mesh");
    TDigSnake c;
    Trace(c, start);
    // Three vertices take one search each, so this ration is just enough.
    TRationedMesh mesh(3);
    c.ProjectPoints(&mesh);
    EXPECT_EQ(Vertices(c), (std::vector<vectord3>{{1, 2, 0}, {4, 5, 0}, {0, 3, 0}}));
    EXPECT_TRUE(c.isDirty);
  }
  {
    SCOPED_TRACE("a mesh out of triangles stops the projection where it is");
    TDigSnake c;
    Trace(c, start);
    TRationedMesh mesh(1);
    c.ProjectPoints(&mesh);
    // Vertex 0 keeps its projected place and is not rolled back; the others are never reached, and
    // the curve is not marked as digitized.
    EXPECT_EQ(Vertices(c), (std::vector<vectord3>{{1, 2, 0}, {4, 5, 6}, {0, 3, 4}}));
    EXPECT_FALSE(c.isDirty);
    TRationedMesh empty(0);
    // The single-vertex call obeys the same rule: a failed search changes neither the vertex nor
    // isDirty.
    c.ProjectPoint(1, &empty);
    EXPECT_EQ(Vertices(c)[1], (vectord3{4, 5, 6}));
    EXPECT_FALSE(c.isDirty);
  }
  {
    SCOPED_TRACE("the isosurface; a vertex it misses stays");
    TDigSnake c;
    Trace(c, {{0, 3, 4}, {0.1, 0.2, 0.2}});
    TUnitSphere sphere;
    c.ProjectPoints(&sphere);
    const std::vector<vectord3> expected{{0, 0.6, 0.8}, {0.1, 0.2, 0.2}};
    for (size_t i = 0; i < 2; ++i)
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(Vertices(c)[i][k], expected[i][k], 1e-6);
    // A miss on the isosurface skips one vertex and the projection goes on to its end, whereas a
    // failing mesh search ends it early.
    EXPECT_TRUE(c.isDirty);
  }
}

TEST(CurveProjection, SelectionGroupAndSlicePlanes)
{
  const std::vector<vectord3> start{{1, 2, 3}, {4, 5, 6}};
  const struct {
    bool selection, selectedOnly;
    double z;
  } meshCases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  // In turn: the group answers, the group is asked for but absent, and the group is there but not
  // asked for.
  for (const auto& k : meshCases) {
    SCOPED_TRACE(testing::Message() << k.selection << k.selectedOnly);
    TSelectableMesh mesh(k.selection);
    TDigSnake c;
    Trace(c, start);
    c.ProjectPoints(&mesh, k.selectedOnly);
    EXPECT_EQ(Vertices(c), (std::vector<vectord3>{{1, 2, k.z}, {4, 5, k.z}}));
    TDigSnake one;
    Trace(one, start);
    one.ProjectPoint(1, &mesh, k.selectedOnly);
    // Vertex 0 must keep z = 3, since the call names vertex 1.
    EXPECT_EQ(Vertices(one), (std::vector<vectord3>{{1, 2, 3}, {4, 5, k.z}}));
  }

  TThreePlanes slice;
  const struct {
    int32_t plane;
    std::vector<vectord3> expected;
  } sliceCases[] = {{0, {{0, 2, 3}, {0, 5, 6}}},
                    {1, {{1, 0, 3}, {4, 0, 6}}},
                    {2, {{1, 2, 0}, {4, 5, 0}}},
                    {-1, {{1, 2, 7}, {4, 5, 7}}},
                    {3, {{1, 2, 7}, {4, 5, 7}}}};
  // Planes 0, 1 and 2 clear x, y or z. The numbers -1 and 3 lie just outside that range on either
  // side, and both reach the active plane.
  for (const auto& k : sliceCases) {
    SCOPED_TRACE(k.plane);
    TDigSnake c;
    Trace(c, start);
    c.ProjectPoints(&slice, false, k.plane);
    EXPECT_EQ(Vertices(c), k.expected);
    EXPECT_TRUE(c.isDirty);
    TDigSnake one;
    Trace(one, start);
    one.ProjectPoint(0, &slice, false, k.plane);
    EXPECT_EQ(Vertices(one)[0], k.expected[0]);
  }
}

TEST(CurveProjection, RecordsWithoutASurfaceAndIndicesOutOfRange)
{
  TDigSnake c;
  Trace(c, {{1, 2, 3}, {4, 5, 6}});
  // The invalid vertex serves as a tracer: writing its coordinates back would make it valid even
  // if the numbers stayed the same.
  c.activePoints[1]->SetValid(false);
  TGenericRecord plain;
  c.ProjectPoints(&plain);
  c.ProjectPoints(nullptr);
  EXPECT_FALSE(c.isDirty);
  EXPECT_FALSE(c.activePoints[1]->GetValid());
  // Also a curve without vertices stays undigitized by a record without a surface.
  TDigSnake bare;
  bare.ProjectPoints(&plain);
  EXPECT_FALSE(bare.isDirty);

  // The ration is ample, so an unchanged curve below is due to the index and not to the mesh
  // running out. With two vertices, -1 and 2 are the nearest indices outside.
  TRationedMesh mesh(5);
  for (int32_t outside : {-1, 2}) c.ProjectPoint(outside, &mesh);
  EXPECT_FALSE(c.isDirty);
  EXPECT_EQ(Vertices(c)[0], (vectord3{1, 2, 3}));

  // Rewritten in place: valid now, and the curve counts as digitized.
  c.ProjectPoint(1, &plain);
  // ProjectPoints left the curve alone for this same record. ProjectPoint writes the vertex back
  // with its own coordinates, so (4, 5, 6) stays while its validity and the curve's isDirty
  // change.
  EXPECT_TRUE(c.activePoints[1]->GetValid());
  EXPECT_EQ(Vertices(c)[1], (vectord3{4, 5, 6}));
  EXPECT_TRUE(c.isDirty);
}

}  // namespace
