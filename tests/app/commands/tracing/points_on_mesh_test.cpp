// "Distribute Points Randomly" and "Diffuse Points Uniformly" of the real main window's
// Dataset menu: the selected landmarks land on the reference mesh's surface, repulsion
// spreads them apart, each run is one undo step, and the two refusals say why.
#include <QAction>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/object_create.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "mesh/model/mesh_surface.h"
#include "tracing_test_support.h"

namespace {

class PointsOnMeshTest : public TracingCommandTest {
protected:
  // A patient with a dataset of the every-kind template (S, N, Me placed, Go invalid),
  // all its landmarks 3D, and, when asked, a sphere of 320 triangles; the dataset is
  // current.
  TXRay& Dataset(bool withMesh)
  {
    TQXPatient& patient = NewPatient("1");
    TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 20}, {40, 80}});
    for (size_t i = 0; i < dataset.Points.size(); ++i) {
      dataset.xRType->DigPointAt(i)->is3D = true;
      dataset.Points[i]->is3D = true;
    }
    if (withMesh) {
      mesh_ = CreateShapeMesh(*open, patient, "Ball", {200, 200, 200}, 2);
      EXPECT_NE(mesh_, nullptr);
      // Unplaced: its vertices are its world coordinates.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(mesh_->theMatrix[size_t(i)], i % 5 == 0 ? 1 : 0);
      open->SetSelected(&patient, &dataset);
    }
    return dataset;
  }
  static std::vector<vectord3> Positions(TXRay& dataset)
  {
    std::vector<vectord3> at;
    for (const auto& p : dataset.Points) at.push_back({p->GetX(), p->GetY(), p->GetZ()});
    return at;
  }
  // How far the first n landmarks lie from the mesh's surface: the distance to the
  // nearest of its triangles, worked out here in double precision.
  double LargestDistanceFromMesh(TXRay& dataset, size_t n) const
  {
    double largest = 0;
    std::vector<vectord3> at = Positions(dataset);
    at.resize(n);
    for (const vectord3& p : at) {
      double nearest = std::numeric_limits<double>::max();
      for (int32_t t = 0; t < mesh_->TriangleCount(); ++t) {
        std::array<vectord3, 3> c;
        for (int k = 0; k < 3; ++k) {
          const TMeshVertex& v = mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + k)].v)];
          c[size_t(k)] = {v.x, v.y, v.z};
        }
        nearest = std::min(nearest, DistanceToTriangle(p, c[0], c[1], c[2]));
      }
      largest = std::max(largest, nearest);
    }
    return largest;
  }
  // The distance from p to the triangle abc (the closest point found region by region).
  static double DistanceToTriangle(const vectord3& p, const vectord3& a, const vectord3& b,
                                   const vectord3& c)
  {
    auto sub = [](const vectord3& u, const vectord3& v) {
      return vectord3{u[0] - v[0], u[1] - v[1], u[2] - v[2]};
    };
    auto dot = [](const vectord3& u, const vectord3& v) {
      return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    auto along = [](const vectord3& o, const vectord3& d, double s) {
      return vectord3{o[0] + s * d[0], o[1] + s * d[1], o[2] + s * d[2]};
    };
    auto length = [&](const vectord3& q) {
      const vectord3 d = sub(p, q);
      return std::sqrt(dot(d, d));
    };
    const vectord3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return length(a);
    const vectord3 bp = sub(p, b);
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return length(b);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return length(along(a, ab, d1 / (d1 - d3)));
    const vectord3 cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return length(c);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return length(along(a, ac, d2 / (d2 - d6)));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
      return length(along(b, sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    const double denom = 1 / (va + vb + vc);
    return length(along(along(a, ab, vb * denom), ac, vc * denom));
  }
  static double SmallestPairDistance(const std::vector<vectord3>& at)
  {
    double smallest = std::numeric_limits<double>::max();
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = i + 1; j < at.size(); ++j)
        smallest = std::min(
            smallest, std::hypot(at[i][0] - at[j][0], at[i][1] - at[j][1], at[i][2] - at[j][2]));
    return smallest;
  }
  static void SelectAll(TXRay& dataset)
  {
    dataset.currentArea.clear();
    for (const auto& point : dataset.xRType->DigPoints) dataset.currentArea.push_back(point.get());
  }

  TMeshSurface* mesh_ = nullptr;
};

TEST_F(PointsOnMeshTest, WithoutAReferenceMeshOrASelectionNothingMoves)
{
  TXRay& dataset = Dataset(false);
  SelectAll(dataset);
  for (const char* action : {"ActionDigCoordsRandomOnObj", "ActionDigCoordsRepulsionOnObj"}) {
    SCOPED_TRACE(action);
    form->UpdateActionsAndMenus();
    EXPECT_TRUE(form->Action(ActionNamed(action))->isEnabled()) << "a current dataset is enough";
    ask->shown.clear();
    Trigger(action);
    EXPECT_EQ(ask->shown,
              std::vector<std::string>{
                  "No mesh selected as Reference | Select a mesh as the Reference Object."});
  }
  EXPECT_TRUE(dataset.TotalUndo.empty());

  // The one shown mesh becomes the reference; with nothing selected the box says so.
  TXRay& withMesh = Dataset(true);
  const std::vector<vectord3> before = Positions(withMesh);
  for (const char* action : {"ActionDigCoordsRandomOnObj", "ActionDigCoordsRepulsionOnObj"}) {
    SCOPED_TRACE(action);
    ask->shown.clear();
    Trigger(action);
    EXPECT_EQ(open->ReferenceObject, mesh_);
    EXPECT_EQ(ask->shown,
              std::vector<std::string>{"No points selected | Select some points and try again"});
  }
  EXPECT_EQ(Positions(withMesh), before);
  EXPECT_TRUE(withMesh.TotalUndo.empty());
}

TEST_F(PointsOnMeshTest, RandomPointsLandOnTheSurfaceInOneUndoStep)
{
  TXRay& dataset = Dataset(true);
  SelectAll(dataset);
  const std::vector<vectord3> before = Positions(dataset);
  ASSERT_GT(LargestDistanceFromMesh(dataset, 4), 1.0) << "the landmarks start off the mesh";
  Trigger("ActionDigCoordsRandomOnObj");
  EXPECT_TRUE(ask->shown.empty());
  for (const auto& p : dataset.Points)
    EXPECT_TRUE(p->GetValid()) << "an invalid point is placed too";
  EXPECT_LT(LargestDistanceFromMesh(dataset, 4), 1e-6);
  EXPECT_GT(SmallestPairDistance(Positions(dataset)), 0) << "four different places";
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  dataset.TotalUndo.back()->Undo(dataset);
  const std::vector<vectord3> undone = Positions(dataset);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(undone[i], before[i]) << i;
  EXPECT_FALSE(dataset.Points[3]->GetValid()) << "Go is invalid again";
}

// A reference mesh whose triangles have all collapsed onto one point offers no place for a
// random point: the box says so and nothing moves.
TEST_F(PointsOnMeshTest, RandomPointsOnAMeshWithoutAreaAreRefused)
{
  TXRay& dataset = Dataset(true);
  for (TMeshVertex& v : mesh_->vertices) v.x = v.y = v.z = 5;
  SelectAll(dataset);
  const std::vector<vectord3> before = Positions(dataset);
  Trigger("ActionDigCoordsRandomOnObj");
  EXPECT_EQ(ask->shown, std::vector<std::string>{
                            "Cannot distribute points | The reference mesh has no surface area."});
  EXPECT_EQ(Positions(dataset), before);
  EXPECT_FALSE(dataset.Points[3]->GetValid());
  EXPECT_TRUE(dataset.TotalUndo.empty());
}

TEST_F(PointsOnMeshTest, DiffusionSpreadsCrowdedPointsOverTheSurfaceInOneUndoStep)
{
  TXRay& dataset = Dataset(true);
  // Three landmarks crowded near one place of the surface.
  const vectord3 near = MeshProjectorOf(mesh_)->ClosestToPt({0, 0, 1000});
  for (size_t i = 0; i < 3; ++i)
    dataset.Points[i]->SetXYZ(near[0] + 0.3 * double(i), near[1] + 0.2 * double(i), near[2]);
  dataset.currentArea = {dataset.xRType->DigPoints[0].get(), dataset.xRType->DigPoints[1].get(),
                         dataset.xRType->DigPoints[2].get()};
  std::vector<vectord3> before = Positions(dataset);
  before.resize(3);
  Trigger("ActionDigCoordsRepulsionOnObj");
  EXPECT_TRUE(ask->shown.empty());
  std::vector<vectord3> after = Positions(dataset);
  after.resize(3);
  EXPECT_GT(SmallestPairDistance(after), 5 * SmallestPairDistance(before))
      << "repulsion pushed the points apart";
  // The mesh's own projection answers in single precision, as its vertices are stored.
  double radius = 0;
  for (const TMeshVertex& v : mesh_->vertices)
    radius = std::max(radius, std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
  EXPECT_LT(LargestDistanceFromMesh(dataset, 3), 1e-7 * radius);
  ASSERT_EQ(dataset.TotalUndo.size(), 1u) << "all the passes are one undo step";
  dataset.TotalUndo.back()->Undo(dataset);
  std::vector<vectord3> undone = Positions(dataset);
  undone.resize(3);
  EXPECT_EQ(undone, before);
}

}  // namespace
