/*
 * Loads soft bodies from .tet and .hex files, saves them again and checks both the results and the
 * refusals. Most inputs are short texts written into a temporary folder, the rest are stored
 * sample files. Loading and saving return 0 or -1, and after a failure lastFileStatus of the same
 * body holds the reason. Coordinates are ten times larger in the body than in the file, which the
 * expected positions and limits take into account. A refused load must leave the body's earlier
 * content in place, so those tests fill the body first.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "softbody/softbody_data.h"
#include "softbody/softbody_fixtures.h"

namespace fs = std::filesystem;

namespace {

class SoftBodyFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The test's name is part of the folder's name because TearDown deletes the whole folder: two
    // tests sharing one could remove each other's files.
    dir = fs::temp_directory_path() /
          ("softbody_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps the line endings as the test spells them, on Windows too. The unnamed stream
  // is closed at the end of its statement, so the file is complete when the path is returned.
  std::string Write(const std::string& name, const std::string& text)
  {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir;
};

TEST_F(SoftBodyFiles, TetFileRoundTripsExactly)
{
  TSoftBody body;
  ASSERT_EQ(body.LoadFromFile(kSoftbodyData + "beam_small.tet", nullptr), 0)
      << body.lastFileStatus.Message();
  EXPECT_EQ(body.vertices.size(), 45u);
  EXPECT_EQ(body.tetras.size(), 96u);
  const std::string copy = (dir / "copy.tet").string();
  ASSERT_EQ(body.SaveToTETFile(copy), 0);
  // Compares whole files, so number format, fixity marks and line endings have to survive as well
  // as the values.
  EXPECT_EQ(ReadWholeFile(copy), ReadWholeFile(kSoftbodyData + "beam_small.tet"));

  TSoftBody again;
  ASSERT_EQ(again.LoadFromFile(copy, nullptr), 0);
  for (size_t i = 0; i < body.vertices.size(); ++i) {
    EXPECT_EQ(again.vertices[i].pos, body.vertices[i].pos);
    EXPECT_EQ(again.vertices[i].mode, body.vertices[i].mode);
    // Loading also makes the loaded position the rest position.
    EXPECT_EQ(again.vertices[i].pos0, again.vertices[i].pos);
  }
  for (size_t e = 0; e < body.tetras.size(); ++e) EXPECT_EQ(again.tetras[e].vIdx, body.tetras[e].vIdx);
}

TEST_F(SoftBodyFiles, HexFileRoundTripsWithCornersFromOne)
{
  // The text is spelled exactly as the writer spells it, with counts in comments, CRLF and 1E-5,
  // because the saved copy is compared with it. The ninth particle belongs to no element and still
  // has to be kept.
  const std::string text =
      "# 9 vertices\r\nvc 0 0 0\r\nvc 0.1 0 0\r\nv 0.1 0.1 0\r\nv 0 0.1 0\r\n"
      "v 0 0 0.1\r\nv 0.1 0 0.1\r\nv 0.1 0.1 0.1\r\nv 0 0.1 0.1\r\nv 12.34567 -1E-5 3\r\n"
      "# 1 hexahedra\r\nf 1 2 3 4 5 6 7 8\r\n";
  TSoftBody body;
  // The extension is in capitals, so this also checks that its case does not matter.
  ASSERT_EQ(body.LoadFromFile(Write("cube.HEX", text), nullptr), 0)
      << body.lastFileStatus.Message();
  ASSERT_EQ(body.hexas.size(), 1u);
  // Corners count from 1 in a .hex file and from 0 in the body, so 1 to 8 become 0 to 7.
  EXPECT_EQ(body.hexas[0].vIdx, (std::array<int32_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(body.vertices[1].mode, 1);
  EXPECT_EQ(body.vertices[2].mode, 0);
  EXPECT_FLOAT_EQ(body.vertices[8].pos[0], 123.4567f);
  // An edge of 0.1 in the file is 1 in the body.
  EXPECT_FLOAT_EQ(body.hexas[0].kLength[0], 1.0f);
  const std::string copy = (dir / "copy.hex").string();
  ASSERT_EQ(body.SaveToHEXFile(copy), 0);
  EXPECT_EQ(ReadWholeFile(copy), text);
}

TEST_F(SoftBodyFiles, TetFixity)
{
  struct TCase {
    const char* what;
    const char* vertices;
    std::array<int32_t, 4> modes;
  };
  // Without marks the particles below internal z 200 (file z 20) are fixed; with marks
  // the marks decide.
  const TCase cases[] = {
      {"unmarked", "v 0 0 19.99\nv 1 0 20\nv 0 1 20\nv 0 0 30\n", {1, 0, 0, 0}},
      {"marked", "vc 0 0 5\nv 1 0 5\nv 0 1 5\nv 0 0 6\n", {1, 0, 0, 0}},
  };
  // In the unmarked case 19.99 becomes 199.9 and is fixed, while 20 becomes 200, which is not
  // below the limit, and stays free. In the marked case all four lie below it, yet only the one
  // marked vc is fixed.
  for (const TCase& c : cases) {
    TSoftBody body;
    const std::string path = Write("fix.tet", std::string(c.vertices) + "t 0 1 2 3\n");
    ASSERT_EQ(body.LoadFromFile(path, nullptr), 0)
        << c.what << ": " << body.lastFileStatus.Message();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(body.vertices[i].mode, c.modes[i]) << c.what << " " << i;
  }
}

TEST_F(SoftBodyFiles, BadFilesAreRefusedWithTheReasonAndLeaveTheBodyAsItWas)
{
  const std::string good = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n";
  struct TCase {
    const char* name;
    std::string text;
    const char* reason;
  };
  // With four particles, 3 is the last valid index in a .tet file. Swapping corners 1 and 2 turns
  // the sign of the volume, which makes inside_out.tet fail although its shape is sound. The
  // reason for zero.hex quotes the number as the file has it, not the index after subtracting one.
  const TCase cases[] = {
      {"index.tet", good + "t 0 1 2 4\n", "element 0 refers to particle 4, which does not exist"},
      {"negative.tet", good + "t 0 1 2 -1\n", "element 0 refers to particle -1, which does not exist"},
      {"short.tet", good + "t 0 1 2\n", "line 5: an element needs 4 corner indices"},
      {"number.tet", "v 0 0 x\n", "line 1: a coordinate is not a number"},
      {"coords.tet", "# c\nv 0 0\n", "line 2: a particle needs three coordinates"},
      {"flat.tet", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nt 0 1 2 3\n", "tetrahedron 0 has no volume"},
      {"inside_out.tet", good + "t 0 2 1 3\n", "tetrahedron 0 has no volume or is inside out"},
      {"no_elements.tet", good, "the file holds no elements"},
      {"no_particles.hex", "f 1 2 3 4 5 6 7 8\n", "the file holds no particles"},
      {"few.hex", good + "f 1 2 3 4\n", "an element needs 8 corner indices"},
      {"zero.hex", good + good + "f 0 1 2 3 4 5 6 7\n", "element 0 refers to particle 0, which does not exist"},
      {"empty.tet", "", "is empty"},
      {"body.txt", good, "is neither a .tet nor a .hex file"},
  };
  for (const TCase& c : cases) {
    TSoftBody body;
    // An empty body could not show whether a refused load had cleared it.
    BuildTetraBeam(body, 1, 1, 1, 1.0f, true);
    const auto particles = body.vertices.size();
    const auto tetras = body.tetras.size();
    EXPECT_EQ(body.LoadFromFile(Write(c.name, c.text), nullptr), -1) << c.name;
    EXPECT_NE(body.lastFileStatus.Message().find(c.reason), std::string::npos)
        << c.name << ": " << body.lastFileStatus.Message();
    EXPECT_EQ(body.vertices.size(), particles) << c.name;
    EXPECT_EQ(body.tetras.size(), tetras) << c.name;
    EXPECT_TRUE(body.hexas.empty()) << c.name;
  }
  TSoftBody body;
  // A missing file has no text to write, so it stands outside the table.
  EXPECT_EQ(body.LoadFromFile((dir / "missing.tet").string(), nullptr), -1);
  EXPECT_NE(body.lastFileStatus.Message().find("does not exist"), std::string::npos);
}

// NaN and infinite coordinates (and ones that overflow the particles' single precision)
// are refused with their line: a NaN tetrahedron would pass the volume check and spread
// through the body at its first step.
TEST_F(SoftBodyFiles, NonFiniteCoordinatesAreRefusedWithTheirLine)
{
  struct TCase {
    std::string path;
    const char* reason;
  };
  // 1e38 still fits single precision, whose largest value is about 3.4e38, but ten times that does
  // not; the limit therefore applies to the scaled coordinate.
  const TCase cases[] = {
      {kSoftbodyData + "nan.tet", "nan.tet\", line 2: a coordinate is not a finite number."},
      {kSoftbodyData + "inf.tet", "inf.tet\", line 2: a coordinate is not a finite number."},
      {kSoftbodyData + "nan.hex", "nan.hex\", line 4: a coordinate is not a finite number."},
      {Write("huge.tet", "v 0 0 0\nv 1 0 0\nv 0 1e38 0\nv 0 0 1\nt 0 1 2 3\n"),
       "huge.tet\", line 3: a coordinate is too large."},
  };
  for (const TCase& c : cases) {
    TSoftBody body;
    BuildTetraBeam(body, 1, 1, 1, 1.0f, true);
    const std::vector<TSBParticle> before = body.vertices;
    EXPECT_EQ(body.LoadFromFile(c.path, nullptr), -1) << c.path;
    EXPECT_NE(body.lastFileStatus.Message().find(c.reason), std::string::npos)
        << body.lastFileStatus.Message();
    // Stops here if the sizes differ, as the loop below indexes both lists. A NaN that had got in
    // would fail the comparison, since it equals nothing, not even itself.
    ASSERT_EQ(body.vertices.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(body.vertices[i].pos, before[i].pos);
  }
}

TEST_F(SoftBodyFiles, CommentsBlankLinesAndOtherKeywordsAreIgnored)
{
  TSoftBody body;
  // The line vn must not be read as a particle, and f is an element only in .hex files; here its
  // three numbers would be too few for one.
  const std::string path = Write("mixed.Tet", "# 4 vertices\r\n\r\nv 0 0 0\nvn 1 2 3\n  v\t1 0 0  \nv 0 1 0\n"
                                               "g group\nv 0 0 1\nf 1 2 3\nt 0 1 2 3\n");
  ASSERT_EQ(body.LoadFromFile(path, nullptr), 0) << body.lastFileStatus.Message();
  EXPECT_EQ(body.vertices.size(), 4u);
  EXPECT_EQ(body.tetras.size(), 1u);
  EXPECT_FLOAT_EQ(body.vertices[1].pos[0], 10.0f);
}

TEST_F(SoftBodyFiles, FailedWriteIsReportedAndLeavesNoFile)
{
  TSoftBody body;
  BuildTetraBeam(body, 1, 1, 1, 1.0f, true);
  // The folder is never created, so opening the file for writing fails.
  const std::string target = (dir / "no_such_folder" / "body.tet").string();
  EXPECT_EQ(body.SaveToTETFile(target), -1);
  EXPECT_EQ(body.lastFileStatus.SystemCause(), std::errc::no_such_file_or_directory);
  EXPECT_NE(body.lastFileStatus.Message().find(target), std::string::npos);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(body.SaveToHEXFile(target), -1);

  // The patient's copy raises the writer's reason, not a silent stop.
  try {
    // Where the two writers return -1, SaveDefault throws, carrying the same system cause. The
    // line after it is reached only if nothing was thrown.
    body.SaveDefault(target);
    ADD_FAILURE() << "the copy was written";
  } catch (const EStatusError& e) {
    EXPECT_EQ(e.Status().SystemCause(), std::errc::no_such_file_or_directory);
  }
}

}  // namespace
