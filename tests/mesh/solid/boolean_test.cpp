// Mesh booleans against outside answers: OpenSCAD's own booleans of the same meshes (volumes by
// VTK's vtkMassProperties, parts by ADMesh: tests/tools/mesh_boolean_references.py), CGAL's and
// exact volumes of outside CAD meshes (tests/tools/mesh_boolean_cad_references.py) and volumes
// worked by hand.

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

// A closed, manifold surface whose twins agree, that does not cross itself (unless its parts
// touch, whose triangles meet without a common vertex), with `parts` parts and the boolean's
// labels cleared.
void ExpectSoundSolid(const TMeshSurface& m, int32_t parts, bool partsTouch = false)
{
  EXPECT_EQ(OpenHalfEdges(m), 0);
  EXPECT_TRUE(TwinsConsistent(m));
  EXPECT_EQ(Parts(m), parts);
  int32_t edges = 0, vertices = 0;
  TMeshSurface copy;
  copy.CopyDataFrom(m);
  EXPECT_EQ(copy.TestManifold(edges, vertices, true, false, nullptr, {}), 0);
  if (!partsTouch) {
    EXPECT_EQ(CrossingTrianglePairs(m), 0);
  }
  for (uint8_t g : m.groupingTris) EXPECT_EQ(g & 224, 0) << "labels cleared";
}

// A copy of a0 in a, combined with b by mode.
TReturnStruct CombineCopy(TMeshSurface& a, const TMeshSurface& a0, const TMeshSurface& b, int32_t mode)
{
  a.CopyDataFrom(a0);
  return a.BooleanMeshUnionTestNew(b, mode, nullptr);
}

const char* const EmptyDifference =
    "The result is empty: no part of the first mesh lies outside the second.";
const char* const EmptyIntersection = "The result is empty: the two meshes have no volume in common.";

struct TSeamWidth {
  explicit TSeamWidth(double w) : old(IntersectSeamWidth) { IntersectSeamWidth = w; }
  ~TSeamWidth() { IntersectSeamWidth = old; }
  double old;
};

const char* const Operations[] = {"union", "difference", "intersection"};

// Crossing solids, solids overlapping in faces of one plane, touching in a face, or one inside
// the other: each operation gives OpenSCAD's parts and volume as a sound solid (the cut follows
// the exact crossing curves, so the volumes agree to Float rounding whatever the seam width);
// the common part of solids that only touch is empty, and said to be.
TEST(MeshBoolean, SolidsMatchOpenScad)
{
  const auto refs = BooleanReferences();
  TSeamWidth seam(30.0);
  for (const char* name : {"spheres", "cubes", "cylinder_cube", "shared_vertex", "coplanar_faces",
                           "touching_faces", "inside"})
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(name) + " " + Operations[mode]);
      TMeshSurface a, b;
      LoadSolidOff(a, std::string(name) + "_a");
      LoadSolidOff(b, std::string(name) + "_b");
      const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      const TReference& ref = refs.at(std::string(name) + " " + Operations[mode]);
      if (ref.volume == 0) {
        EXPECT_EQ(r.subtitle, EmptyIntersection);
        EXPECT_EQ(a.TriangleCount(), 0);
        continue;
      }
      EXPECT_TRUE(r.subtitle.empty()) << r.subtitle;
      ExpectSoundSolid(a, ref.parts);
      EXPECT_NEAR(SignedVolume(a) / ref.volume, 1.0, 5e-6);
    }
}

// Solids apart, neither inside the other: nothing to cut, said so, and A keeps exactly what
// it had.
TEST(MeshBoolean, SolidsApartChangeNothing)
{
  TMeshSurface a, b, before;
  LoadSolidOff(a, "spheres_a");
  LoadSolidOff(b, "spheres_b");
  for (TMeshVertex& v : b.vertices) v.x += 500;
  before.CopyDataFrom(a);
  for (int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(Operations[mode]);
    const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
    EXPECT_EQ(r.returnType, rtWarning);
    EXPECT_EQ(r.subtitle, "The two meshes do not cross; nothing was changed.");
    EXPECT_TRUE(SameGeometry(a, before));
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

// Select-only: both surfaces stay in A, the copy of B turned inside out for a difference
// (its winding and its vertex normals), and the crossing band (only it) moves into the
// active group.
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
  b.CalculateVertexNormalsFromFaces(true);
  const size_t firstOfB = a.vertices.size();
  vectord3 centreOfB{0, 0, 0};
  for (const TMeshVertex& v : b.vertices) {
    centreOfB[0] += v.x / double(b.vertices.size());
    centreOfB[1] += v.y / double(b.vertices.size());
    centreOfB[2] += v.z / double(b.vertices.size());
  }
  for (uint8_t& g : a.groupingTris) g = 5;
  ASSERT_EQ(a.BooleanMeshUnionTestNew(b, 1, nullptr).returnType, rtOK);
  IntersectSelectOnly = oldSelectOnly;
  ActiveSelection = oldActive;
  EXPECT_NEAR(SignedVolume(a), va - vb, 1e-4 * va)
      << "B's copy turned inside out; the flips in the band move it a little";
  // The copy's vertex normals are turned with its triangles: toward B's centre.
  int32_t outward = 0;
  for (size_t i = firstOfB; i < firstOfB + b.vertices.size(); ++i) {
    const TMeshVertex& v = a.vertices[i];
    outward +=
        v.nx * (v.x - centreOfB[0]) + v.ny * (v.y - centreOfB[1]) + v.nz * (v.z - centreOfB[2]) >=
        0;
  }
  EXPECT_EQ(outward, 0);
  int32_t selected = 0, kept = 0;
  for (uint8_t g : a.groupingTris) {
    EXPECT_TRUE(g == 3 || g == 5 || g == 0) << int(g);
    selected += g == 3;
    kept += g == 5;
  }
  EXPECT_GT(selected, 0);
  EXPECT_GT(kept, 0);
}

// The cut keeps the selection groups: every face of a union comes from one of the inputs,
// pieces of faces split along the crossing included, and keeps that face's group.
TEST(MeshBoolean, UnionKeepsEachFacesSelectionGroup)
{
  TMeshSurface a, b;
  LoadSolidOff(a, "spheres_a");
  LoadSolidOff(b, "spheres_b");
  for (uint8_t& g : a.groupingTris) g = 5;
  for (uint8_t& g : b.groupingTris) g = 7;
  ASSERT_EQ(a.BooleanMeshUnionTestNew(b, 0, nullptr).returnType, rtOK);
  ExpectSoundSolid(a, 1);
  int32_t fromA = 0, fromB = 0;
  for (uint8_t g : a.groupingTris) {
    EXPECT_TRUE(g == 5 || g == 7) << int(g);
    fromA += g == 5;
    fromB += g == 7;
  }
  EXPECT_GT(fromA, 0);
  EXPECT_GT(fromB, 0);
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
// it without crossing. Each operation gives one closed part, its volume that of scipy's exact
// intersection of the two convex solids (and the lens of two balls bracketing it: inscribed
// and circumscribed, closed form pi (4R + d)(2R - d)^2 / 12).
TEST(MeshBoolean, SpheresMirroringEachOtherStillCut)
{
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
    ExpectSoundSolid(a, 1);
    EXPECT_NEAR(SignedVolume(a) / expected[mode], 1.0, 1e-6);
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

// Closed meshes crossing each other, from outside tools with their volumes there (CGAL's or an
// exact figure for one operation, the others from it by the inputs' volumes): a rod of radius 1
// drilled through a rounded box and a sphere of radius 4 centred on the surface of one of
// radius 40 (overlaps of a few thousandths of the large volume), and a gear with a rod across
// its face and out of its top, where the crossing curves wind round the teeth. Each operation
// gives one sound solid of that volume, however wide the seam setting.
TEST(MeshBoolean, CadPartsMatchOutsideTools)
{
  for (const auto& [name, op] : {std::pair{"drill_roundbox", "difference"}, {"small_large", "union"},
                                 {"gear_rod", "intersection"}}) {
    TMeshSurface a0, b;
    LoadPly(a0, std::string(name) + "_a");
    LoadPly(b, std::string(name) + "_b");
    ASSERT_EQ(CrossingTrianglePairs(a0), 0);
    ASSERT_EQ(CrossingTrianglePairs(b), 0);
    const double reference = OutsideVolume(name, op);
    ASSERT_FALSE(std::isnan(reference)) << name;
    const std::array<double, 3> expected =
        ExactVolumes(SignedVolume(a0), SignedVolume(b), op, reference);
    for (const double width : {0.5, 30.0})
      for (int32_t mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(std::string(name) + " " + Operations[mode] + " seam " + std::to_string(width));
        TSeamWidth seam(width);
        TMeshSurface a;
        const TReturnStruct r = CombineCopy(a, a0, b, mode);
        ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
        ExpectSoundSolid(a, 1);
        EXPECT_NEAR(SignedVolume(a), expected[size_t(mode)], 0.01);
      }
  }
}

// B as the outside tools built it: A moved by 0.13 of the diagonal of A's bounding box along
// (1, 0.6, 0.3), rounded to Float (tests/tools/mesh_boolean_cad_references.py).
void MoveAsTheReferences(TMeshSurface& m)
{
  vectord3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
  for (const TMeshVertex& v : m.vertices) {
    const vectord3 p{v.x, v.y, v.z};
    for (size_t k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  const double diagonal = Distance(lo, hi), length = std::sqrt(1 + 0.36 + 0.09);
  const vectord3 offset{0.13 * diagonal / length, 0.13 * diagonal * 0.6 / length,
                        0.13 * diagonal * 0.3 / length};
  for (TMeshVertex& v : m.vertices)
    v.x = float(v.x + offset[0]), v.y = float(v.y + offset[1]), v.z = float(v.z + offset[2]);
  m.CalculateBoundingCoords();
}

// Outside CAD meshes with a moved copy of themselves, which the band-based cut refused or got
// wrong: OpenSCAD's Menger sponge example (its common volume summed exactly over pairs of the
// sponge's cubes), OpenSCAD's rotate-extrude example (CGAL: 354.0 in 8 parts; the cut once
// kept 1646.6 in 9 parts, one of them nearly a whole piece of A) and the projection example of
// Debian's openscad package (by vertical rays). Every operation gives a sound solid of the
// outside volume in well under a second.
TEST(MeshBoolean, OutsideCadMeshesWithAMovedCopy)
{
  const struct {
    const char* name;
    double tolerance;  // of the reference's intersection
    std::array<int32_t, 3> parts;  // -1: not checked
  } rows[] = {{"menger_sponge", 0.01, {38, 1, 6}}, {"rotext", 0.05, {4, 4, 8}}, {"projection", 0.05, {-1, -1, -1}}};
  for (const auto& row : rows) {
    TMeshSurface a0, b;
    LoadPly(a0, std::string(row.name) + (std::string(row.name) == "rotext" ? "_a" : ""));
    b.CopyDataFrom(a0);
    MoveAsTheReferences(b);
    const double reference = OutsideVolume(row.name, "intersection");
    ASSERT_FALSE(std::isnan(reference)) << row.name;
    const std::array<double, 3> expected =
        ExactVolumes(SignedVolume(a0), SignedVolume(b), "intersection", reference);
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(row.name) + " " + Operations[mode]);
      TMeshSurface a;
      const auto start = std::chrono::steady_clock::now();
      const TReturnStruct r = CombineCopy(a, a0, b, mode);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      EXPECT_LT(took.count(), 3.0);
      ExpectSoundSolid(a, row.parts[size_t(mode)] < 0 ? Parts(a) : row.parts[size_t(mode)]);
      EXPECT_NEAR(SignedVolume(a), expected[size_t(mode)], row.tolerance * reference);
    }
  }
}

// B turned about the centre c of A's box by angles about x, then y, then z, and shifted, its
// positions rounded to Float.
void TurnAndShift(TMeshSurface& m, const vectord3& c, const vectord3& angles, const vectord3& shift)
{
  const double ax = angles[0], ay = angles[1], az = angles[2];
  for (TMeshVertex& v : m.vertices) {
    double p[3] = {v.x - c[0], v.y - c[1], v.z - c[2]}, q[3];
    q[0] = p[0], q[1] = std::cos(ax) * p[1] - std::sin(ax) * p[2], q[2] = std::sin(ax) * p[1] + std::cos(ax) * p[2];
    p[0] = std::cos(ay) * q[0] + std::sin(ay) * q[2], p[1] = q[1], p[2] = -std::sin(ay) * q[0] + std::cos(ay) * q[2];
    q[0] = std::cos(az) * p[0] - std::sin(az) * p[1], q[1] = std::sin(az) * p[0] + std::cos(az) * p[1], q[2] = p[2];
    v.x = float(q[0] + c[0] + shift[0]), v.y = float(q[1] + c[1] + shift[1]), v.z = float(q[2] + c[2] + shift[2]);
  }
  m.CalculateBoundingCoords();
}

// The sponge with a copy of itself turned and shifted so that, rounded to Float, a few points
// where the two surfaces meet would fold a needle face through its neighbour: the Float
// positions of those points are settled within a step of their exact ones, so every operation
// gives a sound solid, and the three volumes agree with the inputs' (the union and the common
// part add up to both, the difference is A less the common part).
TEST(MeshBoolean, RoundingFoldsNoFace)
{
  TMeshSurface a0, b;
  LoadPly(a0, "menger_sponge");
  b.CopyDataFrom(a0);
  TurnAndShift(b, {10.206247329711914, 0, 43.301250457763672},
               {-0.22241125822444754, 0.19961183872954302, -0.10898776101032069},
               {10.167928466441184, 4.1481342524009186, -5.8423518869099516});
  const double va = SignedVolume(a0), vb = SignedVolume(b);
  std::array<double, 3> v{};
  for (int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(Operations[mode]);
    TMeshSurface a;
    const TReturnStruct r = CombineCopy(a, a0, b, mode);
    ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
    ExpectSoundSolid(a, Parts(a));
    v[size_t(mode)] = SignedVolume(a);
  }
  EXPECT_NEAR(v[0] + v[2], va + vb, 1e-6 * va);
  EXPECT_NEAR(v[1], va - v[2], 1e-6 * va);
}

// A box and its copy with a few vertices a Float step off (up, down, sideways): the surfaces
// lie within rounding of each other, crossing and touching along most of their edges. The
// pieces between them are told apart exactly, and so are the four faces along an edge both
// boxes share, so each operation still closes: the union and the common part are the box, the
// difference slivers of no volume.
TEST(MeshBoolean, SolidsWithinRoundingOfEachOther)
{
  TMeshSurface a0, b;
  LoadPly(a0, "box_self");
  b.CopyDataFrom(a0);
  int32_t moved = 0;
  for (TMeshVertex& p : b.vertices) {
    const bool inside = p.x > 0 && p.x < 20 && p.y > 0 && p.y < 20;
    if (p.z != 20 || !inside || moved++ % 3 != 0) continue;
    p.z = std::nextafter(p.z, moved % 2 ? 30.0f : 10.0f);
    if (moved % 4 == 0) p.x = std::nextafter(p.x, 30.0f);
  }
  ASSERT_GT(moved, 3);
  const double expected[] = {8000, 0, 8000};
  for (int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(Operations[mode]);
    TMeshSurface a;
    const TReturnStruct r = CombineCopy(a, a0, b, mode);
    ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
    EXPECT_EQ(OpenHalfEdges(a), 0);
    EXPECT_TRUE(TwinsConsistent(a));
    EXPECT_NEAR(SignedVolume(a), expected[mode], 1e-3);
  }
}

// Boxes of 192 triangles (20 mm, a 4 x 4 grid on each face) meeting the box [0, 20]^3 in
// faces of one plane: overlapping it by half with four faces in common planes, touching it
// face to face, or touching it at one corner. Each operation gives its true result (volumes
// by hand): the boxes overlapping by half join into one box of 12,000 and share 4,000; the
// boxes face to face join into one of 16,000 and share nothing; the boxes corner to corner
// stay two closed boxes in the union, touching at the corner, which each has as a vertex of its
// own.
TEST(MeshBoolean, BoxesMeetingInAPlaneOrACorner)
{
  const struct {
    const char* b;
    std::array<double, 3> volume;  // 0: the empty result
    std::array<int32_t, 3> parts;
  } rows[] = {{"coplanar_cubes_b", {12000, 4000, 4000}, {1, 1, 1}},
              {"touching_faces_b", {16000, 8000, 0}, {1, 1, 0}},
              {"corner", {16000, 8000, 0}, {2, 1, 0}}};
  for (const auto& row : rows) {
    TMeshSurface a0, b;
    LoadPly(a0, std::string(row.b) == "coplanar_cubes_b" ? "coplanar_cubes_a" : "box_self");
    if (std::string(row.b) == "corner") {
      LoadPly(b, "box_self");
      for (TMeshVertex& v : b.vertices) v.x += 20, v.y += 20, v.z += 20;
    } else {
      LoadPly(b, row.b);
    }
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(row.b) + " " + Operations[mode]);
      TMeshSurface a;
      const TReturnStruct r = CombineCopy(a, a0, b, mode);
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      if (row.volume[size_t(mode)] == 0) {
        EXPECT_EQ(r.subtitle, EmptyIntersection);
        EXPECT_EQ(a.TriangleCount(), 0);
        continue;
      }
      ExpectSoundSolid(a, row.parts[size_t(mode)], row.parts[size_t(mode)] == 2);
      EXPECT_NEAR(SignedVolume(a), row.volume[size_t(mode)], 1e-3);
    }
  }
}

// A solid minus itself is empty, and said to be; its union and its intersection with itself
// are the solid: a box, a sphere and a gear.
TEST(MeshBoolean, SolidWithItself)
{
  for (const char* name : {"box_self", "inside_a", "gear_rod_a"}) {
    TMeshSurface a0;
    if (std::string(name) == "inside_a")
      LoadSolidOff(a0, name);
    else
      LoadPly(a0, name);
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(name) + " " + Operations[mode]);
      TMeshSurface a, b;
      a.CopyDataFrom(a0);
      b.CopyDataFrom(a0);
      const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      if (mode == 1) {
        EXPECT_EQ(r.subtitle, EmptyDifference);
        EXPECT_EQ(a.TriangleCount(), 0);
        continue;
      }
      ExpectSoundSolid(a, 1);
      EXPECT_EQ(a.TriangleCount(), a0.TriangleCount());
      EXPECT_EQ(SignedVolume(a), SignedVolume(a0));
    }
  }
}

// One solid inside the other, not touching: a box of side 60 inside OpenSCAD's sphere of
// radius 100, and that sphere inside a box of side 300. The union is the outer solid, the
// common part the inner one, and the outer minus the inner the outer with the inner's surface
// turned inward as a second part (volumes by hand from the two); the inner minus the outer is
// empty.
TEST(MeshBoolean, SolidInsideAnother)
{
  TMeshSurface sphere, small, large;
  LoadSolidOff(sphere, "inside_a");
  BuildBox(small, {-30, -30, -30}, {30, 30, 30});
  BuildBox(large, {-150, -150, -150}, {150, 150, 150});
  for (const auto& [outer, inner] : {std::pair{&sphere, &small}, {&large, &sphere}}) {
    const double vo = SignedVolume(*outer), vi = SignedVolume(*inner);
    const double expected[] = {vo, vo - vi, vi};
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::to_string(vo) + " " + Operations[mode]);
      TMeshSurface a;
      a.CopyDataFrom(*outer);
      const TReturnStruct r = a.BooleanMeshUnionTestNew(*inner, mode, nullptr);
      ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
      ExpectSoundSolid(a, mode == 1 ? 2 : 1);
      EXPECT_NEAR(SignedVolume(a), expected[mode], 1e-6 * vo);
    }
    TMeshSurface a;
    a.CopyDataFrom(*inner);
    const TReturnStruct r = a.BooleanMeshUnionTestNew(*outer, 1, nullptr);
    EXPECT_EQ(r.subtitle, EmptyDifference);
    EXPECT_EQ(a.TriangleCount(), 0);
  }
}

// Inputs whose inside is not defined where they meet are refused with the reason, both
// meshes as they were: a closed box turned inside out, a box with a triangle of zero area
// where the other crosses it, and two boxes in one mesh passing through each other where the
// other crosses them.
TEST(MeshBoolean, InputsWithoutAnInsideAreRefused)
{
  TMeshSurface cutter;
  BuildBox(cutter, {0.5, 0.25, -1}, {3, 2, 2});
  TMeshSurface turned;
  BuildBox(turned, {0, 0, 0}, {1, 1, 1});
  turned.FlipTriangles(-1, -1, 0);
  // The unit box with the edge from (1, 0, 0) to (1, 1, 0) split at its middle on one side
  // only, closed by a triangle of zero area along it.
  TMeshSurface flat;
  BuildMesh(flat,
            {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
             {1, 0.5f, 0}},
            {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},
             {0, 4, 7}, {0, 7, 3}, {1, 8, 6}, {8, 2, 6}, {1, 6, 5}, {1, 2, 8}});
  ASSERT_EQ(OpenHalfEdges(flat), 0);
  TMeshSurface crossingItself, second;
  BuildBox(crossingItself, {0, 0, 0}, {1, 1, 1});
  BuildBox(second, {0.2, 0.2, 0.2}, {1.4, 1.4, 1.4});
  ASSERT_TRUE(crossingItself.UnionMesh(second));
  const struct {
    TMeshSurface* mesh;
    bool first;
    const char* says;
  } rows[] = {{&turned, true, "The first mesh faces inward"},
              {&flat, true, "The first mesh has triangles of zero area"},
              {&crossingItself, false, "The second mesh passes through itself"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    TMeshSurface a, b, before, bBefore;
    a.CopyDataFrom(row.first ? *row.mesh : cutter);
    b.CopyDataFrom(row.first ? cutter : *row.mesh);
    before.CopyDataFrom(a);
    bBefore.CopyDataFrom(b);
    const TReturnStruct r = a.BooleanMeshUnionTestNew(b, 0, nullptr);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.errorCode, EC_InvalidBoundary);
    EXPECT_EQ(r.subtitle.rfind(row.says, 0), 0u) << r.subtitle;
    EXPECT_TRUE(SameGeometry(a, before));
    EXPECT_TRUE(SameGeometry(b, bBefore));
  }
}

// Two slabs of 192 triangles overlapping in coplanar faces (the box [0, 20]^3 and the
// column [5, 15]^2 x [0, 30] on its floor): the union holds the box and the column's part
// above it, 8000 + 1000, quickly (the band-based cut once took 65.7 s at a seam of 0.2).
TEST(MeshBoolean, CoplanarSlabsAreQuick)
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
  ExpectSoundSolid(a, 1);
  EXPECT_NEAR(SignedVolume(a), 9000, 1e-3);
}

}  // namespace
