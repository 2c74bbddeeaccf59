// The group comparison of meshes: distances of aligned pairs against VTK's, moved copies
// near 0, the text form of the tables and the worksheet read back by openpyxl.

#include "mesh/analysis/mesh_similarity.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/files/file_io.h"
#include "mesh/analysis/analysis_data.h"
#include "mesh/compare/align_thread.h"
#include "mesh/model/mesh_surface.h"
#include "support/tool_output.h"

namespace {

TSimilarityHost QuietHost(std::vector<std::string>* pairs = nullptr)
{
  TSimilarityHost host;
  host.runStep = [](TMyAlignThread& step) {
    step.Start();
    step.WaitFor();
    return true;
  };
  host.goOn = [] { return true; };
  host.status = [](const std::string&) {};
  host.redraw = [] {};
  host.pairAligned = [pairs](bool, const std::string& name) {
    if (pairs) pairs->push_back(name);
  };
  host.progress = [](int32_t, int32_t) {};
  return host;
}

std::vector<double> VtkDistances()
{
  std::ifstream in(kAnalysisData + "torus_similarity_vtk.txt");
  std::string line;
  std::getline(in, line);
  std::vector<double> v(4);
  for (double& x : v) in >> x;
  return v;
}

}  // namespace

// One torus against its scaled and its moved copy (and the torus itself, skipped): the
// scaled pair's distances are VTK's for the concentric pose, the moved copy's near 0;
// with the mirror test the mirrored torus finds its copies as well (a torus is symmetric).
// Both stages use every vertex so that the run does not depend on a random sample. The
// moved copy then settles turned about the torus's own axis by part of a facet (about
// 0.04 mm apart where the facets do not coincide), so "near 0" is a fiftieth of the
// scaled copy's distance rather than exact.
TEST(MeshSimilarity, AlignedDistancesEqualVtksAndMovedCopiesAreNearZero)
{
  TSimilarityOptions options;
  options.startPositions = 2;
  options.roughSampling = 5;
  options.roughIterations = 10;
  options.finalIterations = 30;
  options.mirror = true;
  const std::vector<std::string> group1{kAnalysisData + "torus.off"};
  std::vector<std::string> group2{kAnalysisData + "torus_scaled.off",
                                  kAnalysisData + "torus_moved.off", kAnalysisData + "torus.off"};
  TMeshSurface a, b;
  std::vector<std::string> pairs;
  const T2DV2dArray rms = MeshSimilarityBatch(group1, group2, options, a, b, QuietHost(&pairs));
  ASSERT_EQ(rms.size(), 2u);
  ASSERT_EQ(rms[0].size(), 3u);
  const std::vector<double> vtk = VtkDistances();
  for (size_t row : {0u, 1u}) {
    EXPECT_NEAR(rms[row][0][0], vtk[0], 0.01 * vtk[0]) << row;
    EXPECT_NEAR(rms[row][0][1], vtk[2], 0.01 * vtk[2]) << row;
    EXPECT_LT(rms[row][1][0], vtk[0] / 50) << row;
    EXPECT_LT(rms[row][1][1], vtk[2] / 50) << row;
    EXPECT_TRUE(std::isinf(rms[row][2][0]) && std::isinf(rms[row][2][1])) << row;
  }
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[0].find("**"), std::string::npos);
  EXPECT_NE(pairs[1].find("**torus.off"), std::string::npos);
  EXPECT_NE(pairs[3].find("**torus.off"), std::string::npos);

  options.mirror = false;
  options.averageDistance = true;
  group2.pop_back();
  const T2DV2dArray mean = MeshSimilarityBatch(group1, group2, options, a, b, QuietHost());
  EXPECT_NEAR(mean[0][0][0], vtk[1], 0.01 * vtk[1]);
  EXPECT_NEAR(mean[0][0][1], vtk[3], 0.01 * vtk[3]);
}

// A stop before the first pair leaves every cell unmeasured; a file that does not load is
// skipped.
TEST(MeshSimilarity, StoppedRunsAndUnreadableFilesLeaveCellsUnmeasured)
{
  TSimilarityHost host = QuietHost();
  int calls = 0;
  host.goOn = [&calls] { return ++calls < 3; };
  TMeshSurface a, b;
  const T2DV2dArray stopped = MeshSimilarityBatch(
      {kAnalysisData + "torus.off"}, {kAnalysisData + "torus_moved.off"}, {}, a, b, host);
  EXPECT_TRUE(std::isinf(stopped[0][0][0]) && std::isinf(stopped[0][0][1]));
  const T2DV2dArray missing = MeshSimilarityBatch(
      {kAnalysisData + "no_such.off"}, {kAnalysisData + "torus.off"}, {}, a, b, QuietHost());
  EXPECT_TRUE(std::isinf(missing[0][0][0]));
}

// The bars show the position of the last mesh measured: a group-1 mesh that does not
// load leaves both, a group-2 mesh that does not load leaves the second, so the run
// ends with both full.
TEST(MeshSimilarity, TheBarsShowThePositionOfTheLastMeshMeasured)
{
  TSimilarityHost host = QuietHost();
  std::vector<std::pair<int32_t, int32_t>> shown;
  host.progress = [&shown](int32_t one, int32_t two) { shown.emplace_back(one, two); };
  TSimilarityOptions quick;
  quick.startPositions = 1;
  quick.roughIterations = 1;
  quick.finalIterations = 1;
  TMeshSurface a, b;
  MeshSimilarityBatch({kAnalysisData + "no_such.off", kAnalysisData + "torus.off"},
                      {kAnalysisData + "no_such.off", kAnalysisData + "torus_moved.off"}, quick,
                      a, b, host);
  const std::vector<std::pair<int32_t, int32_t>> expected{{0, 0}, {0, 2}, {2, 2}};
  EXPECT_EQ(shown, expected);
}

TEST(MeshSimilarity, NumbersAndTablesHaveTheFixedTextForm)
{
  const struct {
    double value;
    char decimal;
    const char* text;
  } numbers[] = {
      {0.5, '.', " 5.00000000000000E-0001"},
      {1.25, '.', " 1.25000000000000E+0000"},
      {1.25, ',', " 1,25000000000000E+0000"},
      {-3e-12, '.', "-3.00000000000000E-0012"},
      {123456.789012345678, '.', " 1.23456789012346E+0005"},
      {0, '.', " 0.00000000000000E+0000"},
  };
  for (const auto& n : numbers) {
    EXPECT_EQ(SimilarityNumber(n.value, n.decimal), n.text);
    EXPECT_EQ(SimilarityNumber(n.value, n.decimal).size(), 23u);
  }
  const double inf = UnmeasuredDistance;
  const T2DV2dArray results{{{0.5, 1.25}, {inf, inf}}, {{2, -1}, {inf, 3}}};
  EXPECT_EQ(SimilarityText(results, {"/a/one.ply"}, {"/b/x.stl", "/b/y.stl"}, true, '\t', ','),
            "\tx.stl\ty.stl\r\n"
            "one.ply\t 5,00000000000000E-0001\t\r\n"
            "**one.ply\t 2,00000000000000E+0000\t\r\n"
            "one.ply\t 1,25000000000000E+0000\t\r\n"
            "**one.ply\t-1,00000000000000E+0000\t 3,00000000000000E+0000\r\n");
}

// The worksheet holds the text file's tables side by side: read back by openpyxl (when
// it is installed) every cell equals the text export's.
TEST(MeshSimilarity, WorksheetReadBackEqualsTheTextExport)
{
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-openpyxl is not installed";
  const double inf = UnmeasuredDistance;
  const T2DV2dArray results{{{0.5, 1.25}, {inf, inf}, {0.125, 7}},
                            {{2, 4e-7}, {inf, 3}, {1e5, 0.25}}};
  const std::vector<std::string> g1{"/a/one.ply"}, g2{"/b/x.stl", "/b/y.stl", "/b/z.stl"};
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("similarity_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string book = (dir / "t.xlsx").string(), dump = (dir / "t.txt").string();
  std::string error;
  ASSERT_TRUE(
      WriteSimilarityWorkbook(book, "Root mean square distance", results, g1, g2, true, error))
      << error;
  // Table b of the sheet starts at column (N2 + 2) b + 1; turned back into the text form.
  const std::string script =
      "import openpyxl,sys\n"
      "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
      "n2=3\n"
      "assert ws.cell(1,1).value=='Root mean square distance'\n"
      "assert ws.cell(1,n2+3).value is None\n"
      "out=''.join('\\t'+ws.cell(1,1+1+i).value for i in range(n2))+'\\r\\n'\n"
      "for b in range(2):\n"
      "  c0=(n2+2)*b+1\n"
      "  assert [ws.cell(1,c0+1+i).value for i in range(n2)]==['x.stl','y.stl','z.stl']\n"
      "  for r in range(2):\n"
      "    out+=ws.cell(2+r,c0).value\n"
      "    for i in range(n2):\n"
      "      v=ws.cell(2+r,c0+1+i).value\n"
      "      out+='\\t'+('' if v in ('',None) else '%.14E'%v)\n"
      "    out+='\\r\\n'\n"
      "open(sys.argv[2],'w',newline='').write(out)\n";
  const std::string py = (dir / "read.py").string();
  std::ofstream(py) << script;
  ASSERT_EQ(std::system(("/usr/bin/python3 " + py + " " + book + " " + dump).c_str()), 0);
  // Python's %E writes two exponent digits; the text form four, after a blank or "-".
  std::string expected = SimilarityText(results, g1, g2, true, '\t', '.');
  std::string normal;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == '\t' && i + 1 < expected.size() && expected[i + 1] == ' ') {
      normal += '\t';
      ++i;
      continue;
    }
    if ((expected[i] == '+' || expected[i] == '-') && i > 0 && expected[i - 1] == 'E') {
      normal += expected[i];
      i += 2;
      continue;
    }
    normal += expected[i];
  }
  EXPECT_EQ(ReadWholeFile(dump), normal);

  // A workbook that cannot replace its target (a folder of that name) says why, and the
  // folder stays as it was.
  const std::filesystem::path folder = dir / "folder.xlsx";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(WriteSimilarityWorkbook(folder.string(), "c", results, g1, g2, true, error));
  EXPECT_NE(error.find(std::strerror(EISDIR)), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(dir);
}

// File names and a caption holding bytes that are not UTF-8, an encoded surrogate or a
// non-character reach the worksheet with U+FFFD in their place, and the workbook opens.
TEST(MeshSimilarity, WorksheetTextsXmlCannotHoldGetReplacementCharacters)
{
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-openpyxl is not installed";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("similarity_texts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string book = (dir / "t.xlsx").string();
  std::string error;
  ASSERT_TRUE(WriteSimilarityWorkbook(book, "c\xEF\xBF\xBE", {{{0.5, 1}}}, {"/a/one\xFF.ply"},
                                      {"/b/x\xED\xA0\x80.stl"}, false, error))
      << error;
  const std::string read = ToolOutput(
      "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
      "print('|'.join(str(ws.cell(r, c).value) for r, c in ((1, 1), (1, 2), (2, 1))))\" '" +
      book + "'");
  EXPECT_EQ(read, "c\uFFFD|x\uFFFD\uFFFD\uFFFD.stl|one\uFFFD.ply\n");
  std::filesystem::remove_all(dir);
}
