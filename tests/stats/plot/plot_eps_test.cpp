/*
 * Writes a plot scene to an EPS file, has ghostscript rasterise it, and compares pixels with
 * positions and colours worked out from the specimen table. SetUp prepares the layout and points
 * the scene input at the fixture's own members, so a test can still change the settings before it
 * calls BuildPlotScene. The scene then goes through WritePlotEPS and Render. A second test covers
 * a path that cannot be opened.
 */
#include "stats/plot/plot_eps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "plot_fixture.h"
#include "render/matrix_stack.h"
#include "stats/plot/plot_scene.h"

namespace {

// A view 800 x 400 pixels with zoom 800 looking down -z: plot x maps to pixel 400 + x / 4
// and y to 200 + y / 4 (the view spans -1600..1600 by -800..800).
class PlotEpsTest : public ::testing::Test, public TPlotFixture {
protected:
  void SetUp() override
  {
    // The process id keeps test runs that overlap in time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("plot_eps_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    T3DMatrixStack view;
    view.LookAt(0, 0, 5000, 0, 0, 0, 0, 1, 0);
    modelView = view.GetMatrix();
    // A fatal failure here makes gtest skip the test body, so no scene is built from an unprepared
    // layout.
    ASSERT_TRUE(PreparePlot(source, settings, layout));
    in.source = &source;
    in.layout = &layout;
    in.settings = &settings;
    in.titles = {"PC 1", "PC 2", "PC 3"};
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Renders the file with ghostscript at 72 dpi; rows from the top.
  std::vector<uint8_t> Render(const std::string& eps, int32_t& w, int32_t& h)
  {
    const std::string ppm = (dir / "page.ppm").string();
    const std::string cmd = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r72 -g800x400 -sOutputFile=" +
                            ppm + " " + eps + " > /dev/null 2>&1";
    // w and h stay untouched here, so the caller's zeros fail its size check before the empty
    // buffer is indexed.
    if (std::system(cmd.c_str()) != 0) return {};
    std::ifstream in(ppm, std::ios::binary);
    // "P6", then width, height and maximum, with ghostscript's comment lines between.
    std::array<int32_t, 3> header{};
    std::string token;
    in >> token;
    for (int32_t& v : header) {
      while (in >> token && token[0] == '#') std::getline(in, token);
      v = std::stoi(token);
    }
    // One whitespace byte ends the header; left unread, it would shift every colour byte by one.
    in.get();
    w = header[0];
    h = header[1];
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return rgb;
  }

  std::filesystem::path dir;
  TPlotSettings settings;
  TPlotLayout layout;
  TPlotSceneInput in;
  TMatrix4d modelView{};
};

TEST_F(PlotEpsTest, GhostscriptDrawsTheSpecimensWhereTheViewDoes)
{
  settings.groupSize.fill(12);  // markers 6 pixels across
  settings.showGroups = 0;
  const TPlotScene scene = BuildPlotScene(in);
  const std::string eps = (dir / "plot.eps").string();
  WritePlotEPS(scene, modelView, PlotProjection(800, 800, 400), {0, 0, 800, 400}, {1, 0, 0},
               {0, 1, 0}, eps);
  ASSERT_EQ(std::system(("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage " + eps +
                         " > /dev/null 2>&1").c_str()),
            0);
  int32_t w = 0, h = 0;
  const std::vector<uint8_t> rgb = Render(eps, w, h);
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 400);
  int32_t checked = 0;
  for (const TPlotMarker& m : scene.markers) {
    ASSERT_GT(m.pickId, 0);
    const int32_t r = m.pickId - 1;
    const vector3 p = layout.PlotPoint(table.PCScoresData[r], source.axes);
    const long px = std::lround(400 + p[0] / 4), py = std::lround(200 + p[1] / 4);
    // Plot y grows upwards while the rows run from the top: plot point (400, -200) gives px 500
    // and py 150, hence row 249 and byte (249 * 800 + 500) * 3 = 599100.
    const uint8_t* pixel = &rgb[(static_cast<size_t>(h - 1 - py) * w + px) * 3];
    const TPlotColor c = settings.groupColor[table.GroupsData[r]];
    SCOPED_TRACE("row " + std::to_string(r));
    // The centre of a marker another one does not cover has the group's colour.
    bool covered = false;
    // For size 12 the limit is 36 plot units, or 9 pixels. Depth is ignored, so the marker in
    // front is skipped too.
    for (const TPlotMarker& o : scene.markers)
      covered |= &o != &m && std::hypot(o.pos[0] - m.pos[0], o.pos[1] - m.pos[1]) < 3 * m.size;
    if (covered) continue;
    EXPECT_NEAR(pixel[0], c.rgbtRed, 2);
    EXPECT_NEAR(pixel[1], c.rgbtGreen, 2);
    EXPECT_NEAR(pixel[2], c.rgbtBlue, 2);
    ++checked;
  }
  // Without this the test would pass even if every marker had been skipped as covered.
  EXPECT_GE(checked, 5);
  EXPECT_EQ(rgb[(static_cast<size_t>(5) * w + 5) * 3], 255);  // the corner is background
}

TEST_F(PlotEpsTest, AnUnwritableFileRaisesAndLeavesNothing)
{
  // SetUp creates dir but not "missing" below it, so the file cannot be opened.
  const std::filesystem::path file = dir / "missing" / "plot.eps";
  EXPECT_ANY_THROW(WritePlotEPS(BuildPlotScene(in), modelView, PlotProjection(800, 800, 400),
                                {0, 0, 800, 400}, {1, 0, 0}, {0, 1, 0}, file.string()));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
