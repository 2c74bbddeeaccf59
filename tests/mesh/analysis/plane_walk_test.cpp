// Walks along plane sections: on a torus every point lies on VTK's vtkCutter section of the
// same plane (tests/tools/mesh_analysis_references.py); on a flat grid the walk is the
// straight line of the plane; the end point in either frame; the outline file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "math/geometry/vector_ops.h"
#include "mesh/analysis/analysis_data.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

struct TCut {
  vectord3 origin, normal;
  std::vector<std::array<vectord3, 2>> segments;
};

std::vector<TCut> ReadCuts()
{
  std::ifstream in(kAnalysisData + "torus_cuts.txt");
  std::vector<TCut> cuts;
  std::string word;
  while (in >> word) {
    TCut cut;
    size_t n = 0;
    in >> cut.origin[0] >> cut.origin[1] >> cut.origin[2] >> cut.normal[0] >> cut.normal[1] >> cut.normal[2] >> n;
    cut.segments.resize(n);
    for (auto& s : cut.segments)
      for (auto& p : s) in >> p[0] >> p[1] >> p[2];
    cuts.push_back(cut);
  }
  return cuts;
}

double DistanceToSegment(const vectord3& p, const std::array<vectord3, 2>& s)
{
  const vectord3 d = VectorSub3D(s[1], s[0]);
  const double len2 = VectorDot3D(d, d);
  const double t = len2 == 0 ? 0 : std::clamp(VectorDot3D(VectorSub3D(p, s[0]), d) / len2, 0.0, 1.0);
  return VectorLength3D(VectorSub3D(p, VectorAdd3D(s[0], VectorScale3D(d, t))));
}

double DistanceToCut(const vectord3& p, const TCut& cut)
{
  double best = 1e300;
  for (const auto& s : cut.segments) best = std::min(best, DistanceToSegment(p, s));
  return best;
}

// The number of distinct points of the loop of the cut that passes through p.
size_t LoopPoints(const TCut& cut, const vectord3& p)
{
  const auto same = [](const vectord3& a, const vectord3& b) { return VectorLength3D(VectorSub3D(a, b)) < 1e-6; };
  std::vector<bool> taken(cut.segments.size(), false);
  std::vector<vectord3> ends;
  size_t first = 0;
  for (size_t i = 0; i < cut.segments.size(); ++i)
    if (DistanceToSegment(p, cut.segments[i]) < 1e-5) first = i;
  taken[first] = true;
  ends = {cut.segments[first][0], cut.segments[first][1]};
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < cut.segments.size(); ++i) {
      if (taken[i]) continue;
      for (const vectord3& e : ends)
        if (same(e, cut.segments[i][0]) || same(e, cut.segments[i][1])) {
          taken[i] = grew = true;
          ends.push_back(cut.segments[i][0]);
          ends.push_back(cut.segments[i][1]);
          break;
        }
    }
  }
  std::vector<vectord3> distinct;
  for (const vectord3& e : ends)
    if (std::none_of(distinct.begin(), distinct.end(),
                     [&](const vectord3& d) { return same(d, e); }))
      distinct.push_back(e);
  return distinct.size();
}

TEST(PlaneWalk, TorusWalksLieOnVtkCutterSections)
{
  TMeshSurface torus;
  ASSERT_EQ(torus.LoadFromFile(kAnalysisData + "torus.off", nullptr, true).errorCode, EC_NoError);
  const std::vector<TCut> cuts = ReadCuts();
  ASSERT_EQ(cuts.size(), 2u);
  for (const TCut& cut : cuts) {
    // The file is in millimetres, the mesh in tenths.
    const vectord3 start = VectorScale3D(cut.origin, 10);
    const vectord3 heading = VectorCross3D(cut.normal, {0, 0, 1});
    for (const double length : {150.0, 1e6}) {
      const TVd3Array path = torus.WalkOnMesh(start, cut.normal, heading, length, false, false);
      ASSERT_GT(path.size(), 5u);
      double walked = VectorLength3D(VectorSub3D(path[0], start));
      for (size_t k = 0; k < path.size(); ++k) {
        ASSERT_LT(DistanceToCut(VectorScale3D(path[k], 0.1), cut), 1e-5) << k;
        if (k > 0) walked += VectorLength3D(VectorSub3D(path[k], path[k - 1]));
      }
      if (length < 1e6) {
        // It stops at the first crossing at or past the length.
        EXPECT_GE(walked, length);
        EXPECT_LT(walked - VectorLength3D(VectorSub3D(path.back(), path[path.size() - 2])), length);
      } else {
        // Round the whole loop through the start, each point once, ending on the first
        // point again.
        EXPECT_EQ(path.size(), LoopPoints(cut, VectorScale3D(path[0], 0.1)) + 1);
        EXPECT_LT(VectorLength3D(VectorSub3D(path.back(), path.front())), 1e-9);
      }
    }
  }
  EXPECT_TRUE(torus.showIsolines);
  EXPECT_FALSE(torus.isoLineSegments.empty());
}

// A flat 9 x 9 grid of 10-unit quads in z = 0.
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

TEST(PlaneWalk, FlatGridWalkIsTheStraightLineOfThePlane)
{
  TMeshSurface grid;
  BuildGrid(grid);
  for (TMeshVertex& v : grid.vertices) v.attr = 0.5f;
  const TVd3Array path = grid.WalkOnMesh({15, 42, 0}, {0, 1, 0}, {2, 0, 0}, 30, false, false);
  ASSERT_GE(path.size(), 3u);
  for (size_t k = 0; k < path.size(); ++k) {
    EXPECT_NEAR(path[k][1], 42, 1e-5);
    EXPECT_NEAR(path[k][2], 0, 1e-9);
    if (k > 0) {
      EXPECT_GT(path[k][0], path[k - 1][0]);
    }
  }
  EXPECT_GE(path.back()[0], 45 - 1e-9);
  // Each step of the path is an isoline segment, shown; a second walk adds its own.
  EXPECT_TRUE(grid.showIsolines);
  ASSERT_EQ(grid.isoLinePoints.size(), 2 * (path.size() - 1));
  EXPECT_FLOAT_EQ(grid.isoLinePoints[1][0], float(path[1][0]));
  // Flattened: along the heading from the start, nothing across it.
  const TVd3Array flat = grid.WalkOnMesh({15, 42, 0}, {0, 1, 0}, {2, 0, 0}, 30, true, false);
  ASSERT_EQ(flat.size(), path.size());
  EXPECT_EQ(grid.isoLinePoints.size(), 4 * (path.size() - 1));
  for (size_t k = 0; k < flat.size(); ++k) {
    EXPECT_NEAR(flat[k][0], path[k][0] - 15, 1e-5);
    EXPECT_NEAR(flat[k][1], 0, 1e-9);
  }
  // An open edge ends the walk: heading out of the grid from near its border.
  const TVd3Array out = grid.WalkOnMesh({75, 42, 0}, {0, 1, 0}, {1, 0, 0}, 1000, false, false);
  ASSERT_FALSE(out.empty());
  EXPECT_NEAR(out.back()[0], 80, 1e-5);
}

TEST(PlaneWalk, PathEndInEitherFrame)
{
  TMeshSurface grid;
  BuildGrid(grid);
  grid.theMatrix[12] = 100;  // moved 100 along x
  vectord3 world{}, own{};
  ASSERT_TRUE(grid.WalkOnMeshPathEnd({115, 42, 0}, {0, 1, 0}, {1, 0, 0}, 30, true, world));
  ASSERT_TRUE(grid.WalkOnMeshPathEnd({115, 42, 0}, {0, 1, 0}, {1, 0, 0}, 30, false, own));
  EXPECT_NEAR(world[0] - own[0], 100, 1e-9);
  EXPECT_NEAR(world[1], 42, 1e-5);
  EXPECT_GE(own[0], 45 - 1e-9);
  // A plane that misses the surface gives no end point.
  vectord3 none{7, 7, 7};
  EXPECT_FALSE(grid.WalkOnMeshPathEnd({115, 42, 0}, {0, 0, 1}, {1, 0, 0}, 30, true, none));
  EXPECT_EQ(none, (vectord3{7, 7, 7}));
}

TEST(PlaneWalk, OutlineFileOfThePatient)
{
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morvane_outline_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  TQXPatient patient;
  patient.SetName("A");
  auto owned = std::make_unique<TMeshSurface>();
  TMeshSurface& grid = *owned;
  BuildGrid(grid);
  patient.InsertChildLastPos(std::move(owned));
  const TVd3Array path = grid.WalkOnMesh({15, 42, 0}, {0, 1, 0}, {1, 0, 0}, 30, false, true);
  std::ifstream in(folder / "OutlineA.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  std::istringstream lines(text.str());
  std::string line;
  size_t k = 0;
  while (std::getline(lines, line)) {
    ASSERT_LT(k, path.size());
    ASSERT_EQ(line.back(), '\r');
    double x, y, z;
    char tab1, tab2;
    std::istringstream fields(line);
    fields >> x >> std::noskipws >> tab1 >> std::skipws >> y >> std::noskipws >> tab2 >> std::skipws >> z;
    EXPECT_EQ(tab1, '\t');
    EXPECT_EQ(tab2, '\t');
    EXPECT_NEAR(x, path[k][0], 1e-9);
    EXPECT_NEAR(y, path[k][1], 1e-9);
    EXPECT_NEAR(z, path[k][2], 1e-9);
    ++k;
  }
  EXPECT_EQ(k, path.size());
}

}  // namespace
