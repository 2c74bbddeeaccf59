// Spheres with triangles reversed against their neighbours, or with a triangle (a, b, a),
// as scanner and converter exports have them: the load repair orients them and drops the
// repeated corners, so decimation, remeshing and refinement run on them; loaded without
// the repair, those operations refuse them and leave them as they were.

#include <cstring>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/resample/edge_swap.h"
#include "mesh/resample/local_refinement.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/resample/sqrt3_subdivision.h"

namespace {

std::string CaseFile(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/mesh/cases/" + name;
}

// Made from an outside sphere (4 or 6 rings): 4 triangles reversed, 1 reversed, one
// triangle's third corner replaced by its first.
const struct FaultCase {
  const char* file;
  int32_t reversed;  // triangles the repair flips
  int32_t repeated;  // triangles with a repeated corner
} Cases[] = {
    {"small_flip_decimate.ply", 4, 0},
    {"small_flip1.ply", 1, 0},
    {"small_repeated_corner.ply", 0, 1},
};

TLongProcessStruct DecimateTo10Percent()
{
  TLongProcessStruct s;
  s.int1 = 90;
  return s;
}

TLongProcessStruct RemeshParams(float length)
{
  TLongProcessStruct s;
  s.int1 = 3;
  s.single1 = length;
  return s;
}

bool Posted(const RecordingServices& console, const std::string& text)
{
  for (const std::string& line : console.lines)
    if (line == text) return true;
  return false;
}

bool SameArrays(const TMeshSurface& a, const TMeshSurface& b)
{
  return a.vertices.size() == b.vertices.size() && a.edges.size() == b.edges.size() &&
         std::memcmp(a.vertices.data(), b.vertices.data(),
                     a.vertices.size() * sizeof(TMeshVertex)) == 0 &&
         std::memcmp(a.edges.data(), b.edges.data(), a.edges.size() * sizeof(TMeshEdge)) == 0;
}

class FaultyInput : public ::testing::Test {
protected:
  void TearDown() override { AutoCorrectMeshTopology = true; }
  // Loads the case with or without the repair.
  void Load(TMeshSurface& m, const FaultCase& c, bool repair)
  {
    AutoCorrectMeshTopology = repair;
    ASSERT_NE(m.LoadFromFile(CaseFile(c.file), nullptr, false).returnType, rtFatal);
  }
  RecordingServices console;
};

TEST_F(FaultyInput, TheLoadRepairMendsThemAndEveryResamplingRuns)
{
  for (const FaultCase& c : Cases) {
    SCOPED_TRACE(c.file);
    TMeshSurface m;
    Load(m, c, true);
    EXPECT_EQ(m.ResamplingFault(), "");
    EXPECT_TRUE(m.IsConsistentlyOriented());
    EXPECT_EQ(m.CountRepeatedCornerTris(), 0);
    EXPECT_EQ(MeshFault(m), "");
    EXPECT_EQ(Posted(console, "Triangles with a repeated corner found and deleted: 1."),
              c.repeated == 1);
    // A sphere with reversed triangles stays a closed sphere: every triangle kept.
    if (c.repeated == 0) {
      EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
    }

    TMeshSurface decimated, remeshed, refined;
    for (TMeshSurface* copy : {&decimated, &remeshed, &refined}) copy->CopyDataFrom(m);
    TLongProcessStruct s = DecimateTo10Percent();
    decimated.Decimate(s);
    EXPECT_EQ(s.returnType, rtOK);
    EXPECT_LT(decimated.vertices.size(), m.vertices.size());
    EXPECT_EQ(MeshFault(decimated), "") << "decimated";

    s = RemeshParams(float(m.AverageEdgeLength() / 2));
    remeshed.RefineRemeshMesh(s);
    EXPECT_EQ(s.returnType, rtOK);
    EXPECT_GT(remeshed.vertices.size(), m.vertices.size());
    EXPECT_EQ(MeshFault(remeshed), "") << "remeshed";

    T1DIntegerArray tracked;
    EXPECT_TRUE(refined.RefineMesh(0, 1e-9, 0, refineSplit, tracked));
    EXPECT_EQ(refined.TriangleCount(), 4 * m.TriangleCount()) << "every edge split once";
    EXPECT_EQ(MeshFault(refined), "") << "refined";
  }
}

TEST_F(FaultyInput, WithoutTheRepairEveryResamplingRefusesThem)
{
  for (const FaultCase& c : Cases) {
    SCOPED_TRACE(c.file);
    TMeshSurface m, loaded;
    Load(m, c, false);
    loaded.CopyDataFrom(m);
    EXPECT_EQ(m.CountRepeatedCornerTris(), c.repeated);
    const std::string fault = m.ResamplingFault();
    EXPECT_NE(fault.find(c.repeated ? "repeated corner" : "not consistently oriented"),
              std::string::npos)
        << fault;
    // Said at load: the triangle (a, b, a) also puts three half-edges on the edge a-b.
    EXPECT_TRUE(Posted(console, c.repeated ? "This mesh is not 2-manifold. Some functions are not "
                                             "supported. Try [Repair Mesh]."
                                           : fault));

    TLongProcessStruct s = DecimateTo10Percent();
    m.Decimate(s);
    EXPECT_EQ(s.returnType, rtFatal);
    EXPECT_EQ(s.errorCode, EC_InvalidBoundary);
    s = RemeshParams(1.0f);
    m.RefineRemeshMesh(s);
    EXPECT_EQ(s.returnType, rtFatal);
    T1DIntegerArray tracked;
    EXPECT_FALSE(m.RefineMesh(0, 1e-9, 0, refineSplit, tracked));
    EXPECT_TRUE(SameArrays(m, loaded));
    // The other resampling steps run on such a mesh without reading or writing out of
    // bounds (the library's assertions would abort).
    TMeshSurface other;
    other.CopyDataFrom(loaded);
    other.SubdivideMeshSqrt3(subdivideSwap, 0, 0, true);
    other.SwapEdges(swapDelaunayAngle | swapValence, 0);
    TLongProcessStruct optimise;
    other.OptimizeEdges(optimise);

    m.FixNonManifold(0, nullptr);
    EXPECT_EQ(m.ResamplingFault(), "") << "Repair Mesh mends it";
  }
}

}  // namespace
