// Mesh booleans of OpenSCAD solids against OpenSCAD's own booleans of the same meshes
// (volumes by VTK's vtkMassProperties, parts by ADMesh: tests/tools/mesh_boolean_references.py).

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/boolean_stages.h"
#include "support/crossing_pairs.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

struct TReference {
  double volume;
  int32_t parts;
};

std::map<std::string, TReference> BooleanReferences()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/references.txt");
  std::map<std::string, TReference> refs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string name, op;
    double volume = 0, length = 0;
    int32_t parts = 0;
    row >> name >> op >> volume >> length >> parts;
    refs[name + " " + op] = {volume, parts};
  }
  return refs;
}

// Connected parts through twins.
int32_t Parts(const TMeshSurface& m)
{
  std::vector<int32_t> root(size_t(m.TriangleCount()));
  std::iota(root.begin(), root.end(), 0);
  const auto find = [&](int32_t x) {
    while (root[size_t(x)] != x) x = root[size_t(x)] = root[size_t(root[size_t(x)])];
    return x;
  };
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h)
    if (m.edges[size_t(h)].e >= 0) root[size_t(find(h / 3))] = find(m.edges[size_t(h)].e / 3);
  int32_t parts = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) parts += find(t) == t;
  return parts;
}

// Twins that point back and join the same two vertices the other way round.
bool TwinsConsistent(const TMeshSurface& m)
{
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const int32_t g = m.edges[size_t(h)].e;
    if (g < 0) continue;
    if (m.edges[size_t(g)].e != h || m.edges[size_t(g)].v != m.edges[size_t(MeshPrev(h))].v ||
        m.edges[size_t(h)].v != m.edges[size_t(MeshPrev(g))].v)
      return false;
  }
  return true;
}

struct TSeamWidth {
  explicit TSeamWidth(double w) : old(IntersectSeamWidth) { IntersectSeamWidth = w; }
  ~TSeamWidth() { IntersectSeamWidth = old; }
  double old;
};

const char* const Operations[] = {"union", "difference", "intersection"};

// Crossing solids: one closed result with OpenSCAD's parts and volume. The seam is a strip
// across the band where the surfaces crossed, and the band's flips bend its surface, so with
// a seam of 0.2 mm on solids of 10 to 20 mm the volume is within 2.5e-4 of the exact one
// (largest for the intersections), not to the last digit.
TEST(MeshBoolean, CrossingSolidsMatchOpenScad)
{
  const auto refs = BooleanReferences();
  TSeamWidth seam(2.0);
  for (const char* name : {"spheres", "cubes", "cylinder_cube", "shared_vertex"})
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(name) + " " + Operations[mode]);
      TMeshSurface a, b;
      LoadSolidOff(a, std::string(name) + "_a");
      LoadSolidOff(b, std::string(name) + "_b");
      const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      const TReference& ref = refs.at(std::string(name) + " " + Operations[mode]);
      EXPECT_EQ(OpenHalfEdges(a), 0);
      EXPECT_TRUE(TwinsConsistent(a));
      EXPECT_EQ(Parts(a), ref.parts);
      EXPECT_NEAR(SignedVolume(a) / ref.volume, 1.0, 5e-4);
      EXPECT_EQ(CrossingTrianglePairs(a), 0);
      for (uint8_t g : a.groupingTris) EXPECT_EQ(g & 224, 0) << "labels cleared";
    }
}

// Solids that touch without crossing, or one inside the other: nothing to cut, said so,
// and A keeps exactly what it had.
TEST(MeshBoolean, SolidsThatDoNotCrossChangeNothing)
{
  for (const char* name : {"touching_faces", "inside"})
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(name) + " " + Operations[mode]);
      TMeshSurface a, b, before;
      LoadSolidOff(a, std::string(name) + "_a");
      LoadSolidOff(b, std::string(name) + "_b");
      before.CopyDataFrom(a);
      const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
      EXPECT_EQ(r.returnType, rtWarning);
      EXPECT_EQ(r.subtitle, "The two meshes do not cross; nothing was changed.");
      EXPECT_TRUE(SameGeometry(a, before));
    }
}

// Where the surfaces overlap in coplanar faces the crossing runs through those faces, which
// never cross, so the band does not divide the surfaces into pieces: the result is either
// sound and matches OpenSCAD, or refused with both meshes as they were; never a silent
// wrong result. (Today it is refused.)
TEST(MeshBoolean, CoplanarOverlapsAreSoundOrRefused)
{
  const auto refs = BooleanReferences();
  TSeamWidth seam(2.0);
  for (const char* name : {"coplanar_faces"})
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(name) + " " + Operations[mode]);
      TMeshSurface a, b, before, bBefore;
      LoadSolidOff(a, std::string(name) + "_a");
      LoadSolidOff(b, std::string(name) + "_b");
      before.CopyDataFrom(a);
      bBefore.CopyDataFrom(b);
      const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
      EXPECT_TRUE(SameGeometry(b, bBefore));
      if (r.returnType == rtOK) {
        const TReference& ref = refs.at(std::string(name) + " " + Operations[mode]);
        EXPECT_EQ(OpenHalfEdges(a), 0);
        EXPECT_EQ(Parts(a), ref.parts);
        EXPECT_NEAR(SignedVolume(a) / ref.volume, 1.0, 2e-3);
      } else {
        EXPECT_EQ(r.returnType, rtFatal);
        EXPECT_EQ(r.errorCode, EC_InvalidBoundary);
        EXPECT_TRUE(SameGeometry(a, before));
      }
    }
}

TEST(MeshBoolean, StopPutsTheMeshBack)
{
  TMeshSurface a, b, before;
  LoadSolidOff(a, "spheres_a");
  LoadSolidOff(b, "spheres_b");
  before.CopyDataFrom(a);
  LongProcessStop = true;
  const TReturnStruct r = a.BooleanMeshUnionTestNew(b, 0, nullptr);
  LongProcessStop = false;
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_EQ(r.errorCode, EC_UserCancelled);
  EXPECT_TRUE(SameGeometry(a, before));
}

TEST(MeshBoolean, SelfAndUnknownModesChangeNothing)
{
  TMeshSurface a, b, before;
  LoadSolidOff(a, "spheres_a");
  LoadSolidOff(b, "spheres_b");
  before.CopyDataFrom(a);
  EXPECT_EQ(a.BooleanMeshUnionTestNew(a, 0, nullptr).returnType, rtOK);
  EXPECT_EQ(a.BooleanMeshUnionTestNew(b, 3, nullptr).returnType, rtFatal);
  EXPECT_EQ(a.BooleanMeshUnionTestNew(b, -1, nullptr).returnType, rtFatal);
  EXPECT_TRUE(SameGeometry(a, before));
}

// Select-only: both surfaces stay in A, the copy of B turned inside out for a difference,
// and the crossing band (only it) moves into the active group.
TEST(MeshBoolean, SelectOnlyKeepsBothSurfacesWithTheBandSelected)
{
  const bool oldSelectOnly = IntersectSelectOnly;
  const int32_t oldActive = ActiveSelection;
  IntersectSelectOnly = true;
  ActiveSelection = 3;
  TMeshSurface a, b;
  LoadSolidOff(a, "spheres_a");
  LoadSolidOff(b, "spheres_b");
  const double va = SignedVolume(a), vb = SignedVolume(b);
  for (uint8_t& g : a.groupingTris) g = 5;
  ASSERT_EQ(a.BooleanMeshUnionTestNew(b, 1, nullptr).returnType, rtOK);
  IntersectSelectOnly = oldSelectOnly;
  ActiveSelection = oldActive;
  EXPECT_NEAR(SignedVolume(a), va - vb, 1e-4 * va)
      << "B's copy turned inside out; the flips in the band move it a little";
  int32_t selected = 0, kept = 0;
  for (uint8_t g : a.groupingTris) {
    EXPECT_TRUE(g == 3 || g == 5 || g == 0) << int(g);
    selected += g == 3;
    kept += g == 5;
  }
  EXPECT_GT(selected, 0);
  EXPECT_GT(kept, 0);
}

// The seam width is a world length: an object matrix that scales A by 2 halves it in A's
// own coordinates, so the band is refined twice as finely.
TEST(MeshBoolean, SeamWidthIsMeasuredInTheWorld)
{
  TSeamWidth seam(8.0);
  const auto bandEdges = [](double scale) {
    TMeshSurface a, b;
    LoadSolidOff(a, "spheres_a");
    LoadSolidOff(b, "spheres_b");
    const bool oldSelectOnly = IntersectSelectOnly;
    IntersectSelectOnly = true;
    a.theMatrix = MatrixIdentity4x4D();
    a.theMatrix[0] = a.theMatrix[5] = a.theMatrix[10] = scale;
    b.theMatrix = a.theMatrix;
    a.BooleanMeshUnionTestNew(b, 0, nullptr);
    IntersectSelectOnly = oldSelectOnly;
    return a.TriangleCount();
  };
  EXPECT_GT(bandEdges(2.0), bandEdges(1.0) * 3 / 2);
}

double LensReference(const std::string& key)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/coarse_lens.txt");
  std::string word;
  double value = NAN;
  while (in >> word)
    if (word == key) in >> value;
  return value;
}

// Two coarse spheres, the second moved by half a radius: each mirrors the other across the
// plane x = 250, so every corner of one on that plane lies exactly on the other, touching
// it without crossing. Each operation still cuts, as one closed part, its volume that of
// scipy's exact intersection of the two convex solids (and the lens of two balls bracketing
// it: inscribed and circumscribed, closed form pi (4R + d)(2R - d)^2 / 12).
TEST(MeshBoolean, SpheresMirroringEachOtherStillCut)
{
  TSeamWidth seam(2.0);
  const double sphere = LensReference("sphere_volume"), lens = LensReference("lens_volume");
  ASSERT_GT(lens, LensReference("lens_closed_form_inscribed"));
  ASSERT_LT(lens, LensReference("lens_closed_form_circumscribed"));
  const double expected[] = {2 * sphere - lens, sphere - lens, lens};
  for (int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(Operations[mode]);
    TMeshSurface a, b;
    LoadCoarseSphere(a, 0);
    LoadCoarseSphere(b, 500);
    ASSERT_NEAR(SignedVolume(a) / sphere, 1.0, 1e-6);
    const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
    ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
    EXPECT_EQ(OpenHalfEdges(a), 0);
    EXPECT_TRUE(TwinsConsistent(a));
    EXPECT_EQ(Parts(a), 1);
    EXPECT_NEAR(SignedVolume(a) / expected[mode], 1.0, 5e-4);
    EXPECT_EQ(CrossingTrianglePairs(a), 0);
    if (mode == 2) {
      EXPECT_GT(SignedVolume(a), LensReference("lens_closed_form_inscribed"));
      EXPECT_LT(SignedVolume(a), LensReference("lens_closed_form_circumscribed"));
    }
  }
}

// A PLY mesh of tests/data/mesh/solid loaded as the user loads it (the load-time repair
// on), its file units taken as the program's own so that the volumes are the outside tools'.
void LoadPly(TMeshSurface& m, const std::string& name)
{
  const int32_t units = MeshDefaultUnits;
  MeshDefaultUnits = 0;
  const std::string path = std::string(MORVANE_TEST_DATA) + "/mesh/solid/" + name + ".ply";
  const TReturnStruct r = m.LoadFromFile(path, nullptr, true);
  MeshDefaultUnits = units;
  ASSERT_NE(r.returnType, rtFatal) << name;
}

// One volume of outside_booleans.txt.
double OutsideVolume(const std::string& name, const std::string& op)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/outside_booleans.txt");
  std::string line, n, o;
  double volume = NAN;
  while (std::getline(in, line))
    if (line[0] != '#' && std::istringstream(line) >> n >> o >> volume && n == name && o == op)
      return volume;
  return NAN;
}

// The volumes of all three operations from one of them: for the exact solids the union and
// the intersection add up to both inputs, and the difference is A less the intersection.
std::array<double, 3> ExactVolumes(double a, double b, const std::string& op, double v)
{
  const double intersection = op == "union" ? a + b - v : op == "difference" ? a - v : v;
  return {a + b - intersection, a - intersection, intersection};
}

// A small closed mesh crossing a much larger one: a rod of radius 1 drilled through a
// rounded box (volume 49,098) and a sphere of radius 4 centred on the surface of one of
// radius 40. Their overlaps are a few thousandths of the large volume, yet every operation
// at every seam width gives one closed, manifold result that does not cross itself, whose
// volume is the outside tools' (CGAL's figure for one operation, the others from it by the
// inputs' volumes). The seam
// strip along crossing curves some 13 to 25 long moves the volume by about its width.
TEST(MeshBoolean, SmallMeshThroughALargeOne)
{
  for (const auto& [name, op] :
       {std::pair{"drill_roundbox", "difference"}, {"small_large", "union"}}) {
    TMeshSurface a0, b;
    LoadPly(a0, std::string(name) + "_a");
    LoadPly(b, std::string(name) + "_b");
    const double reference = OutsideVolume(name, op);
    ASSERT_FALSE(std::isnan(reference)) << name;
    const std::array<double, 3> expected =
        ExactVolumes(SignedVolume(a0), SignedVolume(b), op, reference);
    for (const double width : {0.5, 0.1})
      for (int32_t mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(std::string(name) + " " + Operations[mode] + " seam " + std::to_string(width));
        TSeamWidth seam(width);
        TMeshSurface a;
        a.CopyDataFrom(a0);
        const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
        ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
        EXPECT_EQ(OpenHalfEdges(a), 0);
        EXPECT_TRUE(TwinsConsistent(a));
        EXPECT_EQ(Parts(a), 1);
        int32_t edges = 0, vertices = 0;
        EXPECT_EQ(a.TestManifold(edges, vertices, true, false, nullptr, {}), 0);
        EXPECT_NEAR(SignedVolume(a), expected[size_t(mode)], 2 * width);
        EXPECT_EQ(CrossingTrianglePairs(a), 0);
      }
  }
}

// A gear with a rod through it (4926 and 188 triangles): the rod runs across the gear's
// face and out of its top, so the seam winds round the teeth and along the slot, where the
// strips once passed through each other (CGAL counted 121 crossing pairs in the union at a
// seam of 0.5; the inputs and CGAL's own union have none). Every operation at each seam
// width gives one closed, manifold solid that does not cross itself, its volume strictly
// within what the operation can give and near the exact one (the common volume by clipping,
// the others from it by the inputs' volumes): the seam strip along crossing curves some 200
// long moves it by up to ten times the seam width.
TEST(MeshBoolean, GearAndRodSeamsDoNotCrossThemselves)
{
  TMeshSurface a0, b;
  LoadPly(a0, "gear_rod_a");
  LoadPly(b, "gear_rod_b");
  ASSERT_EQ(CrossingTrianglePairs(a0), 0);
  ASSERT_EQ(CrossingTrianglePairs(b), 0);
  const double va = SignedVolume(a0), vb = SignedVolume(b);
  const double reference = OutsideVolume("gear_rod", "intersection");
  ASSERT_FALSE(std::isnan(reference));
  const std::array<double, 3> expected = ExactVolumes(va, vb, "intersection", reference);
  const std::array<std::pair<double, double>, 3> bounds{
      {{std::max(va, vb), va + vb}, {va - vb, va}, {0.0, std::min(va, vb)}}};
  for (const double width : {0.5, 0.2})
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(Operations[mode]) + " seam " + std::to_string(width));
      TSeamWidth seam(width);
      TMeshSurface a;
      a.CopyDataFrom(a0);
      const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      EXPECT_EQ(OpenHalfEdges(a), 0);
      EXPECT_TRUE(TwinsConsistent(a));
      EXPECT_EQ(Parts(a), 1);
      int32_t edges = 0, vertices = 0;
      EXPECT_EQ(a.TestManifold(edges, vertices, true, false, nullptr, {}), 0);
      EXPECT_EQ(CrossingTrianglePairs(a), 0);
      EXPECT_GT(SignedVolume(a), bounds[size_t(mode)].first);
      EXPECT_LT(SignedVolume(a), bounds[size_t(mode)].second);
      EXPECT_NEAR(SignedVolume(a), expected[size_t(mode)], 10 * width);
    }
}

// Two slabs of 192 triangles overlapping in coplanar faces (the box [0, 20]^3 and the
// column [5, 15]^2 x [0, 30] on its floor): with a fine seam the band holds many small
// triangles lying in the other surface's plane, crossing nothing, and the boolean once took
// 65.7 s at a seam of 0.2 searching them pair by pair. Now it is quick, and its union holds
// the box and the column's part above it, 8000 + 1000.
TEST(MeshBoolean, CoplanarSlabsWithAFineSeamAreQuick)
{
  TMeshSurface a, b;
  LoadPly(a, "coplanar_slab_a");
  LoadPly(b, "coplanar_slab_b");
  TSeamWidth seam(0.2);
  const auto start = std::chrono::steady_clock::now();
  const TReturnStruct r = a.BooleanMeshUnionTestNew(b, 0, nullptr);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took.count(), 2.0);
  ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
  EXPECT_EQ(OpenHalfEdges(a), 0);
  EXPECT_NEAR(SignedVolume(a), 9000, 1.0);
}

}  // namespace
