// A dataset's curve, sliding group, area and shape members and its own commands over a
// template with every element kind, against hand-worked coordinates in millimetres.
#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "listed_patients.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "script_runner.h"
#include "volume/slices/vol_slice.h"

namespace {

class DatasetMembers : public testing::Test {
protected:
  void SetUp() override
  {
    InstallScriptProgram(&program_);
    LoadedTypes().clear();
    TXRayType* type = GetOrLoadType(
        "Every kind & <co>", std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx", true);
    ASSERT_NE(type, nullptr);
    auto patient = std::make_unique<TQXPatient>();
    dataset_ = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
    dataset_->xRType = type;
    dataset_->InitializeType();
    dataset_->Initialize();
    // S (0, 0), N (2, 0), Me (1, 3) mm; Go not digitized. The curve Profile runs straight
    // along y = 0 from x = 0 to 10 mm.
    dataset_->Points.at(0)->SetXYZ(0, 0, 0);
    dataset_->Points.at(1)->SetXYZ(20, 0, 0);
    dataset_->Points.at(2)->SetXYZ(10, 30, 0);
    dataset_->Points.at(3)->SetValid(false);
    TDigSnake& curve = *dataset_->Snakes.at(0);
    curve.SetNumberOfPoints(0);
    for (double x : {0.0, 50.0, 100.0}) curve.AddPoint(x, 0, 0, -1);
    program_.open.push_back(std::move(patient));
  }
  void TearDown() override
  {
    InstallScriptProgram(nullptr);
    program_.open.clear();
    LoadedTypes().clear();
  }

  std::string Output(const std::string& body)
  {
    const ScriptRun run = RunScript("BEGIN d := patients[0].objects[0];\n" + body + " END.");
    EXPECT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
    return run.output;
  }

  ListedPatients program_;
  TXRay* dataset_ = nullptr;
};

TEST_F(DatasetMembers, ShapesMeasureAndSetTheCentroidSize)
{
  // Mean (1, 1): squared distances 2, 2 and 4, so the centroid size is sqrt(8). Scaling to
  // twice that doubles every valid point's distance from the mean of the valid points.
  EXPECT_EQ(Output("s := d.shapes('Shape'); writeln(s.count, ' ', round(s.centroidsize * 1e6));\n"
                   "writeln(d.setcentroidsize(s, 2 * sqrt(8)), ' ', round(s.centroidsize * 1e6));\n"
                   "writeln(d.digpoints(0).coords, d.digpoints(1).coords, d.digpoints(2).coords)"),
            "3 2828427\nTQXmNil 5656854\n(-1, -1, 0)(3, -1, 0)(1, 5, 0)\n");
  // An invalid landmark leaves the shape without a size; then nothing is scaled.
  dataset_->Points.at(1)->SetValid(false);
  const ScriptRun run = RunScript("BEGIN d := patients[0].objects[0]; x := d.setcentroidsize(d.shapes(0), 5) END.");
  EXPECT_EQ(run.run.returnType, rtFatal);
  EXPECT_DOUBLE_EQ(dataset_->Points.at(0)->GetX(), -10);
}

TEST_F(DatasetMembers, CurvesCountDistributeAndFindClosestPointsAndTangents)
{
  EXPECT_EQ(Output("c := d.curves('Profile'); writeln(c.count, ' ', c.closest(vector3(4, 3, 0)), ' ',"
                   " c.tangentat(vector3(4, 3, 0)));\n"
                   "c.distribute(5); writeln(c.count);\nc.setcount(1000); writeln(c.count)"),
            "3 (4, 0, 0) (1, 0, 0)\n5\n1000\n");
  // Distributing puts the five points 2.5 mm apart along the straight curve.
  const TDigSnake& curve = *dataset_->Snakes.at(0);
  for (const char* wrong : {"d.curves(0).setcount(1001)", "d.curves(0).setcount(-1)", "d.curves(0).distribute('x')",
                            "d.curves(0).closest(1, 2)"}) {
    const ScriptRun run = RunScript(std::string("BEGIN d := patients[0].objects[0]; x := ") + wrong + " END.");
    EXPECT_EQ(run.run.returnType, rtFatal) << wrong;
  }
  EXPECT_EQ(curve.activePoints.size(), 1000u) << "failed calls change nothing";
}

TEST_F(DatasetMembers, CurvePointsReadAndWriteMillimetresAndAreCheckedOnEveryUse)
{
  // Profile's points at x = 0, 5 and 10 mm along y = 0.
  EXPECT_EQ(Output("c := d.curves('Profile'); p := c.points; q := p[1];\n"
                   "writeln(p.count, ' ', q.name, ' ', q.coords, ' ', q.x, ' ', q.tangent);\n"
                   "q.setxyz(6, 2); write(q.coords); q.y := 1.5; q.setcoords(vector3(7, q.y, 1)); writeln(q.coords)"),
            "3 Point 2 on Profile (5, 0, 0) 5 (1, 0, 0)\n(6, 2, 0)(7, 1.5, 1)\n");
  TXROwnedPoint& stored = *dataset_->Snakes.at(0)->activePoints.at(1);
  EXPECT_DOUBLE_EQ(stored.GetX(), 70);
  EXPECT_DOUBLE_EQ(stored.GetY(), 15);
  EXPECT_DOUBLE_EQ(stored.GetZ(), 10);
  // A point kept after the curve lost it has no name, and reading it stops the run.
  const ScriptRun run = RunScript("BEGIN c := patients[0].objects[0].curves(0); r := c.points[2]; c.setcount(2);"
                                  " writeln('[', r.name, ']'); x := r.x END.");
  EXPECT_EQ(run.output, "[]\n");
  EXPECT_EQ(run.run.returnType, rtFatal);
  for (const char* wrong : {"d.curves(0).points[3]", "d.curves(0).points[0].setxyz(1)",
                            "d.curves(0).points[0].setxyz(1, 'a')"}) {
    const ScriptRun failed = RunScript(std::string("BEGIN d := patients[0].objects[0]; x := ") + wrong + " END.");
    EXPECT_EQ(failed.run.returnType, rtFatal) << wrong;
  }
}

TEST_F(DatasetMembers, CurvesAndPointsAreProjectedOntoAMesh)
{
  // A square of two triangles in the plane z = 5 mm under the curve.
  auto* plane = static_cast<TMeshSurface*>(program_.open[0]->AddChild(&NewRecord<TMeshSurface>));
  plane->name = "plane";
  BuildMesh(*plane, {{-100, -100, 50}, {200, -100, 50}, {200, 200, 50}, {-100, 200, 50}}, {{0, 1, 2}, {0, 2, 3}});
  EXPECT_EQ(Output("c := d.curves(0); m := patients[0].objects['plane'];\n"
                   "c.projectpoint(1, m); p := c.points; writeln(p[0].z, ' ', p[1].z, ' ', p[2].z);\n"
                   "c.project(m, false, 2); writeln(p[0].coords, p[2].coords);\n"
                   "e := d.digpoints(2); e.project(m);"
                   " writeln(round(e.x * 1000), ' ', round(e.y * 1000), ' ', round(e.z * 1000))"),
            "0 5 0\n(0, 0, 5)(10, 0, 5)\n1000 3000 5000\n");
  for (const char* wrong : {"c.project(d)", "c.project(m, 1)", "c.project(m, false, 'x')", "c.project()",
                            "c.projectpoint(m)", "c.projectpoint('a', m)",
                            "d.digpoints(0).project(d.digpoints(1))", "d.digpoints(0).project(m, 'x')",
                            "d.derpoints(0).project(m)"}) {
    const ScriptRun failed = RunScript(
        std::string("BEGIN d := patients[0].objects[0]; c := d.curves(0); m := patients[0].objects['plane']; x := ") +
        wrong + " END.");
    EXPECT_EQ(failed.run.returnType, rtFatal) << wrong;
  }
}

// OnSelected keeps a mesh search to the active selection group; a slice takes the plane
// SlicePlane names.
TEST_F(DatasetMembers, CurvesAreProjectedOntoTheSelectedPartOfAMeshAndOntoSlicePlanes)
{
  // Two squares under the curve, at z = 5 mm and, selected, at z = 8 mm.
  auto* mesh = static_cast<TMeshSurface*>(program_.open[0]->AddChild(&NewRecord<TMeshSurface>));
  mesh->name = "two";
  BuildMesh(*mesh,
            {{-100, -100, 50}, {200, -100, 50}, {200, 200, 50}, {-100, 200, 50}, {-100, -100, 80},
             {200, -100, 80}, {200, 200, 80}, {-100, 200, 80}},
            {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}});
  mesh->groupingTris[2] = mesh->groupingTris[3] = uint8_t(ActiveSelection);
  auto* slice = static_cast<TVolSlice*>(program_.open[0]->AddChild(&NewRecord<TVolSlice>));
  slice->name = "slice";
  EXPECT_EQ(Output("c := d.curves(0); m := patients[0].objects['two']; p := c.points;\n"
                   "c.project(m); write(p[2].z); c.project(m, true); write(' ', p[2].z);\n"
                   "c.project(m, false); writeln(' ', p[2].z);\n"
                   "s := patients[0].objects['slice']; c.project(s, false, 0);"
                   " write(round(p[2].x * 1000), ' ', p[2].z); c.project(s); writeln(' ', p[2].z)"),
            "5 8 8\n0 8 0\n");
  // Without a selected triangle the whole mesh is searched.
  mesh->groupingTris[2] = mesh->groupingTris[3] = 0;
  EXPECT_EQ(Output("c := d.curves(0); c.projectpoint(1, patients[0].objects['two'], true);"
                   " writeln(c.points[1].z)"),
            "5\n");
}

TEST_F(DatasetMembers, DistributedPointsAreEquallySpaced)
{
  Output("d.curves(0).distribute(5)");
  const TDigSnake& curve = *dataset_->Snakes.at(0);
  ASSERT_EQ(curve.activePoints.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(curve.activePoints[k]->GetX(), 25.0 * double(k), 0.01) << k;
    EXPECT_NEAR(curve.activePoints[k]->GetY(), 0, 0.01) << k;
  }
}

TEST_F(DatasetMembers, SlidingGroupsAreasAndSymmetricRelabelling)
{
  // Go (digitized point 3) slides on the curve Profile (curve 0) with mode 1; the area
  // Face averages its valid points S and Me.
  EXPECT_EQ(Output("g := d.slidinggroups(0); p := g.points; writeln(g.name, ' ', g.count, ' ', p[0]);\n"
                   "writeln(d.areas('Face').average);\n"
                   "writeln(d.relabelsymmetric, ' ', d.digpoints('S').coords, d.digpoints('N').coords)"),
            "Slide profile 1 (3, 1, 0)\n(0.5, 1.5, 0)\n1 (2, 0, 0)(0, 0, 0)\n");

  // Projecting the group moves Go, which slides on the curve along y = 0, straight down
  // onto it; without a surface the other modes stay.
  dataset_->Points.at(3)->SetXYZ(40, 30, 0);
  EXPECT_EQ(Output("writeln(d.projectpoints(d.slidinggroups(0), nil), ' ', d.digpoints('Go').coords)"),
            "TRUE (4, 0, 0)\n");
  for (const char* wrong : {"d.projectpoints(d.digpoints(0), nil)", "d.projectpoints(d.slidinggroups(0), 1)",
                            "d.projectpoints(d.slidinggroups(0))"}) {
    const ScriptRun run = RunScript(std::string("BEGIN d := patients[0].objects[0]; x := ") + wrong + " END.");
    EXPECT_EQ(run.run.returnType, rtFatal) << wrong;
  }

  Output("x := d.slidinggroups(0).setpointsnotvalid(2)");
  EXPECT_TRUE(dataset_->Points.at(3)->GetValid()) << "another mode";
  Output("x := d.slidinggroups(0).setpointsnotvalid(1)");
  EXPECT_FALSE(dataset_->Points.at(3)->GetValid());
}

}  // namespace
