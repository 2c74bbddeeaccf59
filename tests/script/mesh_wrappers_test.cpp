// The mesh wrapper's box selections, plane walks and crest steps over small built meshes,
// checked against hand-worked grids and the closed form of a ridge's crest.
#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "listed_patients.h"
#include "mesh/holes/hole_editing.h"
#include "mesh/support/mesh_fixtures.h"
#include "script_runner.h"

namespace {

// A flat 9 x 9 grid of 1 mm quads (10 stored units) in z = 0, each quad split by the
// diagonal from (j, i) to (j + 1, i + 1); vertex 9 i + j lies at (j, i) mm.
void BuildGrid(TMeshSurface& m)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < 9; ++i)
    for (int32_t j = 0; j < 9; ++j) pts.push_back({float(10 * j), float(10 * i), 0});
  for (int32_t i = 0; i < 8; ++i)
    for (int32_t j = 0; j < 8; ++j) {
      const int32_t a = 9 * i + j;
      tris.push_back({a, a + 1, a + 10});
      tris.push_back({a, a + 10, a + 9});
    }
  BuildMesh(m, pts, tris);
}

double Ridge(double y) { return 40 * std::exp(-y * y / 800); }

// The ridge z = 40 exp(-y^2 / 800) (stored units) along x from 0 to 300: its crest is
// y = 0, where the curvature across it is 40 / 400 per unit, 1 per millimetre.
void BuildRidge(TMeshSurface& m)
{
  BuildHeightField(m, 121, 49, 0, -60, 2.5, Ridge);
}

std::vector<double> Numbers(const std::string& text)
{
  std::istringstream in(text);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

class MeshWrapper : public testing::Test {
protected:
  void SetUp() override
  {
    InstallScriptProgram(&program_);
    auto patient = std::make_unique<TQXPatient>();
    grid_ = static_cast<TMeshSurface*>(patient->AddChild(&NewRecord<TMeshSurface>));
    grid_->name = "grid";
    BuildGrid(*grid_);
    ridge_ = static_cast<TMeshSurface*>(patient->AddChild(&NewRecord<TMeshSurface>));
    ridge_->name = "ridge";
    BuildRidge(*ridge_);
    program_.open.push_back(std::move(patient));
  }
  void TearDown() override
  {
    InstallScriptProgram(nullptr);
    program_.open.clear();
  }

  ListedPatients program_;
  TMeshSurface* grid_ = nullptr;
  TMeshSurface* ridge_ = nullptr;
};

const std::string Axes = "vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)";

TEST_F(MeshWrapper, BoxSelectionsInMillimetresAndTheTrimmedBox)
{
  // Around vertex 10 at (1, 1): the six triangles of its fan. Then the vertices (1, 1) and
  // (2, 1); trimmed, their box is the segment between them; selecting in it takes the
  // fans of both vertices, 6 + 6 less the two triangles of their shared edge.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid'];"
      "writeln(m.selectinbox(3, " + Axes + ", vector3(0.5, 0.5, -0.5), 1, 1, 1));"
      "writeln(m.selectverticesinbox(" + Axes + ", vector3(0.5, 0.5, -0.5), 2, 1, 1));"
      "o := vector3(0.5, 0.5, -0.5); dx := 2; dy := 1; dz := 1;"
      "writeln(m.trimselectinbox(" + Axes + ", o, dx, dy, dz));"
      "writeln(o, ' ', dx, ' ', dy, ' ', dz);"
      "writeln(m.selectinbox(4, " + Axes + ", o, dx, dy, dz)) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "6\n2\n2\n(1, 1, 0) 1 0 0\n10\n");
  // Triangle 2 (8 i + j) + {0, 1} is the lower, upper half of the quad at (j, i).
  int32_t grouped = 0;
  for (const uint8_t group : grid_->groupingTris) grouped += group != 0;
  EXPECT_EQ(grouped, 10);
  for (const int32_t t : {0, 1, 2, 3, 5, 16, 18, 19, 20, 21}) EXPECT_EQ(grid_->groupingTris[t], 4) << t;
  EXPECT_TRUE(grid_->IsVertexSelected(10));
  EXPECT_TRUE(grid_->IsVertexSelected(11));
  EXPECT_EQ(grid_->SelectedVerticesCount(), 2);
}

TEST_F(MeshWrapper, ClosestPointsExtremesAndRaysInMillimetres)
{
  // (3.3, 4.4) lies in the quad at (3, 4), above its diagonal: the upper triangle
  // 2 (8 * 4 + 3) + 1 = 71; its nearest vertex is 9 * 4 + 3 = 39. Nothing is selected:
  // the selection-only search finds no triangle (the point comes back, triangle -1) and
  // the vertex search falls back to all vertices.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; h := vector3(0, 0, 0);"
      "writeln(m.closesttopoint(3.3, 4.4, 2), ' ', m.triangleclosesttopoint(3.3, 4.4, 2));"
      "writeln(m.closesttopoint(3.3, 4.4, 2, TRUE), ' ', m.triangleclosesttopoint(3.3, 4.4, 2, TRUE));"
      "writeln(m.vertexclosesttopoint(3.3, 4.4, 2), ' ', m.vertexclosesttopoint(3.3, 4.4, 2, TRUE));"
      "writeln(m.extremevertex(vector3(1, 1, 0)), ' ', m.extremevertexidx(vector3(-1, 2, 0)));"
      "writeln(m.rayintersection(vector3(2.5, 1.5, 5), vector3(0, 0, -1), h), ' ', h);"
      "writeln(m.rayintersection(vector3(2.5, 1.5, 5), vector3(0, 0, 1), h), ' ', h) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output,
            "(3.3, 4.4, 0) 71\n"
            "(3.3, 4.4, 2) -1\n"
            "39 39\n"
            "(8, 8, 0) 72\n"
            "TRUE (2.5, 1.5, 0)\n"
            "FALSE (2.5, 1.5, 0)\n");
}

TEST_F(MeshWrapper, FarthestPointsAreFoundOverVerticesAndCoordinatePlanesInMillimetres)
{
  // From (1, 2) mm: the grid corner (8, 8) overall, (0, 8) on x = 0, (8, 0) on y = 0.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; p := vector3(1, 2, 0);"
      "writeln(m.farthestfrompoint(p, 0), ' ', m.farthestfrompoint(p, 1.2), ' ', m.farthestfrompoint(p, 2));"
      "writeln(m.farthestfrompoint(0, 0)) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "(8, 8, 0) (0, 8, 0) (8, 0, 0)\n(8, 8, 0)\n") << "a number stands for the zero vector";
  // No coordinate plane 4: the search fails and so does the call.
  const ScriptRun failed = RunScript("BEGIN x := patients[0].objects['grid'].farthestfrompoint(vector3(1, 2, 0), 4) END.");
  EXPECT_EQ(failed.run.returnType, rtFatal);
  EXPECT_NE(failed.run.subtitle.find("Function failed"), std::string::npos) << failed.run.subtitle;
}

TEST_F(MeshWrapper, PlaneWalksFollowTheSectionInMillimetres)
{
  // The plane y = 4.2 mm crosses the grid's vertical edges at whole x and its diagonals
  // 0.2 mm further on.
  grid_->theMatrix[12] = 100;  // the grid moved 10 mm along x
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid'];"
      "p := m.walkonmesh(vector3(11.5, 4.2, 0), vector3(0, 1, 0), vector3(1, 0, 0), 3, FALSE);"
      "FOR k := 0 TO p.count - 1 DO writeln(p[k][0], ' ', p[k][1], ' ', p[k][2]);"
      "writeln(m.walkonmeshpathend(vector3(11.5, 4.2, 0), vector3(0, 1, 0), vector3(1, 0, 0), 3)[0]);"
      "writeln(m.walkonmeshpathend(vector3(11.5, 4.2, 0), vector3(0, 1, 0), vector3(1, 0, 0), 3, FALSE)[0]) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  const std::vector<double> values = Numbers(run.output);
  ASSERT_GE(values.size(), 3 * 3 + 2);
  const size_t points = values.size() - 2;
  ASSERT_EQ(points % 3, 0u);
  double last = -1;
  for (size_t k = 0; k < points; k += 3) {
    const double x = values[k];
    const double fraction = x - std::floor(x + 1e-6);
    EXPECT_TRUE(std::abs(fraction) < 1e-5 || std::abs(fraction - 0.2) < 1e-5) << x;
    EXPECT_NEAR(values[k + 1], 4.2, 1e-5);
    EXPECT_NEAR(values[k + 2], 0, 1e-9);
    EXPECT_GT(x, last);
    last = x;
  }
  EXPECT_GE(last, 4.5 - 1e-9) << "walked 3 mm from x = 1.5 in the mesh's frame";
  EXPECT_NEAR(values[points], values[points + 1] + 10, 1e-9) << "world end and mesh-frame end";
  EXPECT_TRUE(grid_->showIsolines);
}

// Along the grid line y = 4 mm the plane holds a chain of mesh edges: the walk goes from
// vertex to vertex, one millimetre each, and ends at the first vertex 2.5 mm on (x = 5
// from the start edge's end at x = 2), or at the border vertex x = 0 the other way.
TEST_F(MeshWrapper, PlaneWalksAlongAnEdgeChainGoFromVertexToVertex)
{
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid'];"
      "writeln(m.walkonmeshpathend(vector3(1.5, 4, 0), vector3(0, 1, 0), vector3(1, 0, 0), 2.5));"
      "writeln(m.walkonmeshpathend(vector3(1.5, 4, 0), vector3(0, 1, 0), vector3(-1, 0, 0), 2.5));"
      "p := m.walkonmesh(vector3(1.5, 4, 0), vector3(0, 1, 0), vector3(1, 0, 0), 2.5, FALSE);"
      "FOR k := 0 TO p.count - 1 DO write(p[k][0], ' ') END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "(5, 4, 0)\n(0, 4, 0)\n2 3 4 5 ");
}

TEST_F(MeshWrapper, CrestStepsContinueFromTheWrittenBackPosition)
{
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['ridge'];"
      "p := vector3(10, 0.6, " + std::to_string(Ridge(6) / 10) + "); d1 := vector3(0,0,0); d2 := d1; kmin := 0; kmax := 0;"
      "FOR k := 1 TO 2 DO BEGIN m.steponcrest(p, vector3(1, 0, 0), 2, 4, p, d1, d2, kmin, kmax);"
      "writeln(p[0], ' ', p[1], ' ', p[2], ' ', d1[0], ' ', d2[1], ' ', kmin, ' ', kmax) END END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  const std::vector<double> v = Numbers(run.output);
  ASSERT_EQ(v.size(), 14u);
  for (size_t step = 0; step < 2; ++step) {
    const double* s = &v[7 * step];
    EXPECT_NEAR(s[0], 12 + 2 * step, 0.3) << step;
    EXPECT_NEAR(s[1], 0, 0.15) << "on the crest, within a grid step";
    EXPECT_NEAR(s[2], Ridge(10 * s[1]) / 10, 0.01);
    EXPECT_GT(s[3], 0.99) << "the minimum-curvature direction runs along the crest";
    EXPECT_GT(std::abs(s[4]), 0.99);
    EXPECT_NEAR(s[5], 0, 0.1);
    EXPECT_NEAR(s[6], 1.0, 0.1);
  }
}

TEST_F(MeshWrapper, AttachCurveRedrawsTheCurveAlongTheCrestFromItsFirstPoint)
{
  LoadedTypes().clear();
  TXRayType* type = GetOrLoadType(
      "Every kind & <co>", std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx", true);
  ASSERT_NE(type, nullptr);
  auto& x = static_cast<TXRay&>(*program_.open[0]->AddChild(&NewRecord<TXRay>));
  x.xRType = type;
  x.InitializeType();
  x.Initialize();
  x.TransferTo();
  TDigSnake* curve = nullptr;
  for (auto& e : type->DigSnakes) curve = static_cast<TDigSnake*>(e.get());
  ASSERT_NE(curve, nullptr);
  // A curve without points has no start: the call fails.
  const std::string call = "BEGIN writeln(patients[0].objects['ridge'].attachcurveonmeshedge("
                           "patients[0].objects[2].curves('Profile'), vector3(1, 0, 0), 2, 4, 0.5, 1, 15)) END.";
  curve->SetNumberOfPoints(0);
  x.TransferFrom();
  EXPECT_EQ(RunScript(call).run.returnType, rtFatal);
  x.TransferTo();
  curve->AddPoint(20, 8, Ridge(8), -1);
  x.TransferFrom();
  // Scores from the mean curvature, largest on the crest: 15 mm in steps of about 2 mm
  // onto the crest y = 0, the step past the length not taken.
  ASSERT_TRUE(ridge_->ComputeCurvatureAdjacentNormalCubic(0, {0, 0, 0}, nullptr, 0, 0));
  const ScriptRun run = RunScript(call);
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "TRUE\n");
  x.TransferTo();
  ASSERT_GE(curve->activePoints.size(), 7u);
  ASSERT_LE(curve->activePoints.size(), 9u);
  EXPECT_NEAR(curve->activePoints[0]->GetX(), 20, 1e-4);
  EXPECT_NEAR(curve->activePoints[0]->GetY(), 8, 1e-4);
  for (size_t k = 1; k < curve->activePoints.size(); ++k) {
    EXPECT_NEAR(curve->activePoints[k]->GetY(), 0, 1.5) << k;
    EXPECT_GT(curve->activePoints[k]->GetX(), curve->activePoints[k - 1]->GetX()) << k;
  }
  LoadedTypes().clear();
}

TEST_F(MeshWrapper, VerticesReadAndWriteMillimetresInTheirOwnAndTheWorldFrame)
{
  // Vertex 10 sits at (1, 1) mm; the grid is then shifted by 10 mm along x.
  grid_->theMatrix[12] = 100;
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; vs := m.vertices; v := vs[10];"
      "writeln(vs.count, ' ', v.x, ' ', v.y, ' ', v.coords, ' ', v.wx, ' ', v.wcoords);"
      "v.setxyz(1, 2, 3); writeln(v.coords, ' ', v.wz);"
      "v.setwcoords(vector3(10, 0, 5)); writeln(v.coords);"
      "v.x := 2.5; v.selected := TRUE; v.attr := 0.25;"
      "writeln(v.coords, ' ', v.selected, ' ', v.attr, ' ', vs[11].selected) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output,
            "81 1 1 (1, 1, 0) 11 (11, 1, 0)\n"
            "(1, 2, 3) 3\n"
            "(0, 0, 5)\n"
            "(2.5, 0, 5) TRUE 0.25 FALSE\n");
  const TMeshVertex& v = grid_->vertices[10];
  EXPECT_FLOAT_EQ(v.x, 25);
  EXPECT_FLOAT_EQ(v.z, 50);
  EXPECT_TRUE(grid_->IsVertexSelected(10));
}

TEST_F(MeshWrapper, HalfEdgesGiveTheirVertexTwinGroupAndFaceNormal)
{
  // 128 triangles: 384 half-edges, 32 of them on the border (no twin); every triangle
  // turns anticlockwise seen from +z. A half-edge names the vertex it ends at; its twin
  // runs back and ends where it starts, at the vertex of the triangle's previous half-edge.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; es := m.edges; border := 0; up := 0; back := 0;"
      "for i := 0 to es.count - 1 do begin e := es[i]; f := e.facenormal;"
      " if f[2] = 1 then up := up + 1;"
      " if e.e < 0 then border := border + 1"
      " else begin t := es[e.e]; k := i mod 3; n := es[i - k + (k + 2) mod 3];"
      "  if (t.e = i) and (t.v = n.v) then back := back + 1 end end;"
      "writeln(es.count, ' ', border, ' ', up, ' ', back);"
      "e := es[2]; e.selected := 7; a := e.selected; e.selected := 25; b := e.selected; e.selected := -3;"
      "writeln(a, ' ', b, ' ', e.selected) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "384 32 384 352\n7 20 0\n");
  EXPECT_EQ(grid_->groupingTris[0], 0);
}

TEST_F(MeshWrapper, AttributeStatisticsAndThePrincipalDirectionOfSelectedVertices)
{
  // Every attribute set to the vertex's x: nine each of 0 to 8, mean 4, sample deviation
  // sqrt(9 * 60 / 80) = 2.598. The selected bottom row lies along x.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; vs := m.vertices;"
      "for i := 0 to vs.count - 1 do begin v := vs[i]; v.attr := v.x end;"
      "a := 0; lo := 0; hi := 0; sd := 0;"
      "writeln(m.attributestatistics(FALSE, FALSE, FALSE, a, lo, hi, sd), ' ', a, ' ', lo, ' ', hi, ' ',"
      " round(sd * 1000) / 1000);"
      "writeln(m.selectverticesinbox(" + Axes + ", vector3(-0.5, -0.5, -0.5), 9, 1, 1));"
      "d := m.principaldirectionselectedvertices;"
      "writeln(round(abs(d[0]) * 1000) / 1000, ' ', round(abs(d[1]) * 1000) / 1000, ' ', round(abs(d[2]) * 1000) / 1000);"
      "m.clearvertexselection; writeln(vs[3].selected) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "81 4 0 8 2.598\n9\n1 0 0\nFALSE\n");
  EXPECT_EQ(grid_->SelectedVerticesCount(), 0);
}

TEST_F(MeshWrapper, BorderAnglesOfGroupOneGoToTheClipboardOneLinePerSharedEdge)
{
  // The fan of vertex 10 at (1, 1) in group 1: of its six outer edges, the two on the
  // grid's border have no neighbour, so four lines, all of one flat angle.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid'];"
      "writeln(m.selectinbox(1, " + Axes + ", vector3(0.5, 0.5, -0.5), 1, 1, 1), ' ', m.copyborderangles) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "6 TRUE\n");
  std::vector<std::string> lines;
  std::istringstream in(program_.clipboard);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << program_.clipboard;
  for (const std::string& line : lines) EXPECT_EQ(line, lines[0]);
}

// A 3 x 3 grid of 1 mm quads without its centre quad: vertex 4 i + j at (j, i) mm, 16
// triangles, the outer border of 12 vertices and the centre hole 5, 6, 10, 9.
void BuildHoledGrid(TMeshSurface& m)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) pts.push_back({float(10 * j), float(10 * i), 0});
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      if (i == 1 && j == 1) continue;
      const int32_t a = 4 * i + j;
      tris.push_back({a, a + 1, a + 5});
      tris.push_back({a, a + 5, a + 4});
    }
  BuildMesh(m, pts, tris);
}

TEST_F(MeshWrapper, HolesAreListedFromTheirLowestVertexAndFilled)
{
  auto* holed = static_cast<TMeshSurface*>(program_.open[0]->AddChild(&NewRecord<TMeshSurface>));
  holed->name = "holed";
  BuildHoledGrid(*holed);
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['holed']; h := m.holes; c := h[1];"
      "writeln(h.count, ' ', h[0].count, ' ', h[0][0], ' ', c.count, ' ', c[0], ' ', m.tricount);"
      "writeln(m.fillhole(1, TRUE), ' ', m.tricount, ' ', c.count);"
      "h := m.holes; writeln(h.count, ' ', h[0].count) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  // The row kept from before the fill still reads its four vertices.
  EXPECT_EQ(run.output, "2 12 0 4 5 16\nTRUE 18 4\n1 12\n");
}

TEST_F(MeshWrapper, BridgeHoleDividesOneHoleAndBridgesTwo)
{
  auto* holed = static_cast<TMeshSurface*>(program_.open[0]->AddChild(&NewRecord<TMeshSurface>));
  holed->name = "holed";
  BuildHoledGrid(*holed);
  // The centre loop is listed 5, 9, 10, 6: 5 and 10 are opposite, 5 and 6 neighbours. The
  // chord 5-10 leaves the loop 5, 10, 6 and appends 5, 9, 10. Bridging corner 0 to vertex 5
  // adds two triangles and joins the border of 12 and the hole of 4 into one loop of 16.
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['holed'];"
      "writeln(m.bridgehole(5, 5), ' ', m.bridgehole(5, 6), ' ', m.bridgehole(5, 10), ' ', m.tricount);"
      "writeln(m.holes.count, ' ', m.bridgehole(0, 5), ' ', m.tricount);"
      "h := m.holes; writeln(h.count, ' ', h[0].count) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "FALSE FALSE TRUE 16\n2 TRUE 18\n1 16\n");
  auto* fresh = static_cast<TMeshSurface*>(program_.open[0]->AddChild(&NewRecord<TMeshSurface>));
  BuildHoledGrid(*fresh);
  fresh->DetectHoles(0);
  ASSERT_TRUE(CreateNewHole(*fresh, 5, 10));
  ASSERT_EQ(fresh->meshHoles.size(), 3u);
  EXPECT_EQ(fresh->meshHoles[1], (T1DIntegerArray{5, 10, 6}));
  EXPECT_EQ(fresh->meshHoles[2], (T1DIntegerArray{5, 9, 10}));
  EXPECT_FALSE(CreateNewHole(*fresh, 5, 10)) << "5 and 10 are now listed twice";
  EXPECT_FALSE(CreateNewHole(*fresh, 15, 99)) << "99 is no vertex of the mesh";
  EXPECT_EQ(fresh->edges.size(), 16u * 3) << "nothing was added";
}

TEST_F(MeshWrapper, IsolinesAddedByHandAndDeleted)
{
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; m.addisoline(vector3(1, 1, 0), vector3(3, 2, 0));"
      "m.isolinesvisible := TRUE END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  ASSERT_EQ(grid_->isoLinePoints.size(), 2u);
  EXPECT_FLOAT_EQ(grid_->isoLinePoints[1][0], 30);
  EXPECT_FLOAT_EQ(grid_->isoLinePoints[1][1], 20);
  EXPECT_TRUE(grid_->showIsolines);
  ASSERT_EQ(RunScript("BEGIN patients[0].objects['grid'].deleteisolines END.").run.returnType, rtOK);
  EXPECT_TRUE(grid_->isoLinePoints.empty());
  EXPECT_TRUE(grid_->isoLineSegments.empty());
}

// "remesh" takes each nil argument as its default (the selection, borders kept, five
// iterations, 100 % of the average edge length, relative), the others as given, the
// iterations rounded to the even neighbour at a half.
TEST_F(MeshWrapper, RemeshTakesNilArgumentsAsTheirDefaults)
{
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid'];"
      "a := m.remesh(nil, nil, nil, nil, nil); b := m.remesh(FALSE, FALSE, 2.5, 40, TRUE) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  ASSERT_EQ(program_.remeshes.size(), 2u);
  const TScriptRemesh& defaults = program_.remeshes[0];
  EXPECT_TRUE(defaults.selectedOnly && defaults.keepBorders && !defaults.absolute);
  EXPECT_EQ(defaults.iterations, 5);
  EXPECT_FLOAT_EQ(float(defaults.edgeLength), 100);
  const TScriptRemesh& given = program_.remeshes[1];
  EXPECT_FALSE(given.selectedOnly || given.keepBorders);
  EXPECT_TRUE(given.absolute);
  EXPECT_EQ(given.iterations, 2);
  EXPECT_FLOAT_EQ(float(given.edgeLength), 40);
}

// "selectadjacenttriangles" with countIsArea grows to an area in square millimetres: 2.5
// is 250 square stored units, the selection the mesh makes for that area (each triangle of
// the grid is half a square millimetre, so several triangles).
TEST_F(MeshWrapper, AdjacentTrianglesGrowToAnAreaInSquareMillimetres)
{
  TMeshSurface expected;
  expected.CopyDataFrom(*grid_);
  expected.SelectAdjacentTriangles(36, 250, true, true, true);
  const ScriptRun run = RunScript(
      "BEGIN x := patients[0].objects['grid'].selectadjacenttriangles(36, 2.5, TRUE, TRUE) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(grid_->groupingTris, expected.groupingTris);
  EXPECT_GE(std::count_if(grid_->groupingTris.begin(), grid_->groupingTris.end(),
                          [](uint8_t g) { return g != 0; }),
            5);
}

TEST_F(MeshWrapper, WrongArgumentsFailTheCallAndChangeNothing)
{
  for (
      const std::string& call : std::vector<std::string>{
          "m.selectinbox(3, " + Axes + ", vector3(0, 0, 0), 1, 1)",
          "m.selectverticesinbox(" + Axes + ", vector3(0, 0, 0), 1, 1, 'a')",
          "m.trimselectinbox(" + Axes +
              ", vector3(0, 0, 0), 1, 1, 1)",  // number literals as outputs
          "m.walkonmesh(vector3(1, 4, 0), vector3(0, 1, 0), vector3(1, 0, 0), 3, 1)",
          "m.walkonmesh(vector3(1, 4, 0), vector3(0, 1, 0), vector3(1, 0, 0), 3, FALSE, 'yes')",
          "m.walkonmeshpathend(vector3(1, 4, 0), 2, vector3(1, 0, 0), 3)",
          "m.walkonmeshpathend(vector3(1, 4, 0), vector3(0, 0, 1), vector3(1, 0, 0), 3)",  // misses
          "m.steponcrest(vector3(1, 4, 0), vector3(1, 0, 0), 2, 4, v, v, v, 1, 2)",
          "m.aligntomeshbyviewpoints(nil, vector3(1, 0, 0), vector3(0, 1, 0))",
          "m.attachcurveonmeshedge(v, vector3(1, 0, 0), 2, 4, 0, 1, 15)",  // a vector for the curve
          "m.closesttopoint(1, 2)",
          "m.computecurvature(0, 0)",
          "m.closesttopoint(1, 2, vector3(0, 0, 0))",
          "m.extremevertex(vector3(1, 0, 0), 'a')",
          "m.rayintersection(vector3(1, 1, 5), vector3(0, 0, -1), 3)",
          "m.vertices[81]",
          "m.vertices[0].setxyz(1, 2)",
          "m.vertices[0].setcoords(1, 2, 3)",
          "m.vertices[0].setwxyz(vector3(1, 2, 3))",
          "m.selectadjacenttriangles(128, 1, TRUE, FALSE)",
          "m.selectadjacenttriangles(0, 1, 1, FALSE)",
          "m.attributestatistics(FALSE, FALSE, FALSE, v, v, v, v)",  // vectors as number outputs
          "m.principaldirectionselectedvertices",  // nothing selected
          "m.fillhole(0, 1)",
          "m.aligntomesh(nil, 1, FALSE, 100, 0, 2, 100, 0, 5)",
          "m.aligntomesh(nil, FALSE, FALSE, 100, 0, 2, 100, 0)",
          "m.distancetomesh(nil)",
          "m.distancetomesh(v)",
          "m.createoffsetsurface(0, 1)",
          "m.createsliceatsymmetry(nil)",
          "m.slicecut(m)",
      }) {
    const ScriptRun run = RunScript("BEGIN m := patients[0].objects['grid']; v := vector3(0, 0, 0); x := " +
                                    call + " END.");
    ASSERT_EQ(run.parse.returnType, rtOK) << call;
    EXPECT_EQ(run.run.returnType, rtFatal) << call;
    EXPECT_NE(run.run.subtitle.find("Function failed"), std::string::npos) << run.run.subtitle;
  }
  EXPECT_EQ(grid_->SelectedVerticesCount(), 0);
  for (const uint8_t group : grid_->groupingTris) EXPECT_EQ(group, 0);
}

// The aligners take the first argument's mesh, or none (then the reference object) for
// anything else.
TEST_F(MeshWrapper, AlignersTakeTheTargetMeshOrNone)
{
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid'];"
      "a := m.aligntomesh(m, FALSE, FALSE, 100, 0, 2, 100, 0, 5);"
      "b := m.aligntomesh(3, FALSE, FALSE, 100, 0, 2, 100, 0, 5);"
      "c := m.aligntomeshbyviewpoints(nil, vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1));"
      "d := m.aligntomeshbyviewpoints('x', vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1));"
      "e := m.aligntomeshbyviewpoints(m, vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)) "
      "END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(program_.alignTargets,
            (std::vector<TMeshSurface*>{grid_, nullptr, nullptr, nullptr, grid_}));
}

TEST_F(MeshWrapper, AWrapperOfAClosedMeshStopsTheRun)
{
  const ScriptRun run = RunScript(
      "BEGIN m := patients[0].objects['grid']; m.close(FALSE);"
      "x := m.selectverticesinbox(" + Axes + ", vector3(0, 0, 0), 1, 1, 1) END.");
  EXPECT_EQ(run.run.returnType, rtFatal);
  EXPECT_EQ(program_.open[0]->Children.size(), 1u);
}

}  // namespace
