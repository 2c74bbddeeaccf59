#include "stats/plot/plot_scene.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Prepares the plot of the source and builds its scene from the prepared layout.
TPlotScene PrepareAndBuild(const TPlotSource& source, const TPlotSettings& settings,
                           TPlotLayout& layout, TPlotSceneInput& in)
{
  EXPECT_TRUE(PreparePlot(source, settings, layout));
  in.source = &source;
  in.layout = &layout;
  in.settings = &settings;
  return BuildPlotScene(in);
}

class PlotSceneTest : public ::testing::Test, public TPlotFixture {
protected:
  TPlotScene Build() { return PrepareAndBuild(source, settings, layout, in); }
  TPlotSettings settings;
  TPlotLayout layout;
  TPlotSceneInput in;
};

TEST_F(PlotSceneTest, PickIdentifiersOfSpecimensAndAverages)
{
  const TPlotScene scene = Build();
  std::set<int32_t> ids;
  for (const TPlotMarker& m : scene.markers) ids.insert(m.pickId);
  const int32_t n = static_cast<int32_t>(table.Count());
  for (int32_t r = 1; r <= n; ++r) EXPECT_TRUE(ids.count(r)) << r;
  EXPECT_FALSE(ids.count(n + 1));
  for (int32_t g = 0; g < 4; ++g) EXPECT_TRUE(ids.count(n + 2 + g)) << g;
  EXPECT_FALSE(ids.count(n + 2 + 4));  // group 4 has no rows
}

TEST_F(PlotSceneTest, ShowSettingChoosesWhatCanBePicked)
{
  const int32_t n = static_cast<int32_t>(table.Count());
  for (int32_t show : {0, 1}) {
    settings.showGroups = show;
    for (const TPlotMarker& m : Build().markers)
      EXPECT_EQ(m.pickId > n, show == 1) << show;
  }
}

TEST_F(PlotSceneTest, LinearAndCubicCurvesReachTheGroupsLargestX)
{
  std::array<std::array<TRegressionCoefs, 3>, kGroupCount> coefs{};
  for (auto& g : coefs)
    for (auto& a : g) a = {0.1, 0.01, 0.001, 0.0001};
  in.regressions = &coefs;
  double tmax = -1e300;
  for (size_t r = 0; r < table.Count(); ++r)
    if (table.GroupsData[r] == 0) tmax = std::max(tmax, static_cast<double>(table.XData[r]));
  for (int32_t kind : {1, 3}) {
    settings.groupRegression = {};
    settings.groupRegression[0] = kind;
    settings.variability = 0;
    settings.axesStyle = 0;
    settings.tickmarks = settings.axesLabels = settings.axesTitles = false;
    const TPlotScene scene = Build();
    ASSERT_EQ(scene.lines.size(), 1u);
    const vector3 end = scene.lines[0].vertices.back();
    const double c = 0.1 + tmax * (0.01 + tmax * (kind == 3 ? 0.001 + tmax * 0.0001 : 0));
    EXPECT_NEAR(end[0], layout.Map(0, c), 1e-2) << kind;
    EXPECT_EQ(scene.lines[0].vertices.size(), kind == 1 ? 2u : 100u);
  }
}

TEST_F(PlotSceneTest, PickedFigureIsTheDrawnOne)
{
  TPlotMarker m;
  m.size = 10;
  m.type = 2;
  m.filled = false;
  m.outlineWidth = 1.2f;
  m.pickId = 300;
  TV3Array drawn, picked;
  TV4ByteArray drawnColors, pickedColors;
  AppendMarkerTriangles(m, {1, 0, 0}, {0, 1, 0}, false, 0, drawn, drawnColors);
  AppendMarkerTriangles(m, {1, 0, 0}, {0, 1, 0}, true, 0, picked, pickedColors);
  EXPECT_EQ(drawn, picked);
  float reach = 0;
  for (const vector3& v : picked) reach = std::max(reach, std::hypot(v[0], v[1]));
  EXPECT_NEAR(reach, 10.6f, 1e-4);  // the outline's outer edge, as drawn
  EXPECT_EQ(PickIdOf(pickedColors[0][0], pickedColors[0][1], pickedColors[0][2]), 300);
}

// A solid square marker exports as the cube of half size 10 about its place: 12 triangles
// with corners at the place +- 10 on every axis; the faces seen head-on keep the full fill,
// the side faces (edge-on) 0.4 of it.
TEST_F(PlotSceneTest, SolidMarkersExportTheirSolidShadedByItsFacing)
{
  TPlotMarker m;
  m.pos = {100, 200, 300};
  m.size = 10;
  m.type = 1;
  m.flat = false;
  m.fill = {200, 100, 50, 255};
  TV3Array corners;
  TV4ByteArray colors;
  AppendMarkerTriangles(m, {1, 0, 0}, {0, 1, 0}, false, 0, corners, colors);
  ASSERT_EQ(corners.size(), 36u);
  int headOn = 0, edgeOn = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    for (size_t k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(std::fabs(corners[i][k] - m.pos[k]), 10) << i << " " << k;
    if (colors[i] == v4Byte{200, 100, 50, 255}) ++headOn;
    if (colors[i] == v4Byte{80, 40, 20, 255}) ++edgeOn;
  }
  EXPECT_EQ(headOn, 12);  // the two faces along z
  EXPECT_EQ(edgeOn, 24);
}

}  // namespace

namespace {

// The 3D export's frame labels: whenever one of tick marks, tick labels and titles is
// shown, every tick, label and title is recorded, out from the lower corner by 15 units
// along both other axes, whatever the screen's label position; none when all are off.
TEST_F(PlotSceneTest, RecordedAxisLabelsStandAtTheLowerCornerWhateverTheLabelPosition)
{
  settings.axesLabels = false;
  settings.axesTitles = false;
  settings.tickmarks = true;
  settings.labelPosition = 2;  // front on the screen
  Build();
  in.titles = {"PC 1", "PC 2", "PC 3"};
  const TPlotScene rec = RecordedAxisLabels(in);
  size_t expected = 0;
  for (int32_t a = 0; a < 3; ++a) expected += PlotTicks(layout, a).size() + 1;
  ASSERT_EQ(rec.labels.size(), expected);
  ASSERT_EQ(rec.lines.size(), expected - 3);  // one batch per tick
  const std::vector<double> xTicks = PlotTicks(layout, 0);
  const float y0 = float(layout.MapUnits(1, layout.axisMin[1]));
  const float z0 = float(layout.MapUnits(2, layout.axisMin[2]));
  const TPlotLabel& first = rec.labels.front();
  EXPECT_EQ(first.object, "Label X 1");
  EXPECT_FLOAT_EQ(first.pos[0], float(layout.MapUnits(0, xTicks[0])));
  EXPECT_FLOAT_EQ(first.pos[1], y0 - 15);
  EXPECT_FLOAT_EQ(first.pos[2], z0 - 15);
  const TPlotLabel& title = rec.labels[xTicks.size()];
  EXPECT_EQ(title.object, "Label X axis");
  EXPECT_EQ(title.text, "PC 1");
  EXPECT_FLOAT_EQ(title.pos[0], float(layout.MapUnits(0, layout.axisMax[0])) + 100);
  EXPECT_EQ(rec.labels.back().object, "Label Z axis");
  EXPECT_EQ(rec.lines.front().object, "Axes Tick Marks");
  EXPECT_EQ(rec.lines.front().vertices[1][1], y0 - 15);

  settings.tickmarks = false;
  EXPECT_TRUE(RecordedAxisLabels(in).labels.empty());
}

// Looking straight along X hides X's tick labels and title but keeps its tick marks; with
// the centre label position every tick stands on the mapped 0 of the axis across it.
TEST_F(PlotSceneTest, FrameTicksFollowTheViewAndTheLabelPosition)
{
  settings.axesLabels = settings.tickmarks = settings.axesTitles = true;
  settings.ticksAutoOrientation = false;
  settings.labelPosition = 1;
  in.eye = {1, 0, 0};
  in.titles = {"PC 1", "PC 2", "PC 3"};
  const TPlotScene scene = Build();
  std::array<size_t, 3> ticks{};
  for (int32_t a = 0; a < 3; ++a) ticks[a] = PlotTicks(layout, a).size();
  EXPECT_EQ(scene.labels.size(), ticks[1] + ticks[2] + 2);
  for (const TPlotLabel& label : scene.labels) EXPECT_NE(label.text, "PC 1");
  const auto marks = std::find_if(scene.lines.begin(), scene.lines.end(),
                                  [](const TPlotLineBatch& b) { return b.object == "Axes Tick Marks"; });
  ASSERT_NE(marks, scene.lines.end());
  ASSERT_EQ(marks->vertices.size(), 2 * (ticks[0] + ticks[1] + ticks[2]));
  const float zeroX = float(layout.MapUnits(0, 0)), zeroZ = float(layout.MapUnits(2, 0));
  // X ticks first, then Y (both across Z), then Z (across X); each runs 25 units out.
  for (size_t i = 0; i < ticks[0] + ticks[1]; ++i) EXPECT_FLOAT_EQ(marks->vertices[2 * i][2], zeroZ);
  for (size_t i = ticks[0] + ticks[1]; i < ticks[0] + ticks[1] + ticks[2]; ++i)
    EXPECT_FLOAT_EQ(marks->vertices[2 * i][0], zeroX);
  EXPECT_FLOAT_EQ(marks->vertices[0][1] - marks->vertices[1][1], 25);
}

// Rows of group 0 pair with group 1's in table order (a row left without a partner, and
// odd group 3, start none), shading from one group's colour to the other's. Averages
// alone hide specimens and pairs but keep the variability crosses.
TEST(PlotScenePairs, EvenGroupsPairInTableOrderAndAveragesAloneHideThem)
{
  TSpecimenTable table;
  const std::vector<int32_t> groups{0, 1, 0, 3, 1, 0};
  for (size_t r = 0; r < groups.size(); ++r) {
    const double v = double(r);
    table.PCScoresData.push_back({1, 0, v, v * v / 4, 6 - v});
    table.GroupsData.push_back(groups[r]);
    table.XData.push_back(float(r));
    table.NamesData.push_back("S" + std::to_string(r));
  }
  TPlotSource source;
  source.table = &table;
  source.variances = {1, 1, 1};
  TPlotSettings settings;
  settings.joinPairs = true;
  settings.showGroups = 0;
  TPlotLayout layout;
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  TPlotSceneInput in;
  in.source = &source;
  in.layout = &layout;
  in.settings = &settings;
  const v4Byte c0 = PlotColorBytes(settings.groupColor[0]);
  const v4Byte c1 = PlotColorBytes(settings.groupColor[1]);
  const auto pairs = [&](const TPlotScene& scene) {
    std::vector<std::array<vector3, 2>> found;
    for (const TPlotLineBatch& b : scene.lines)
      for (size_t i = 0; i + 1 < b.vertices.size(); i += 2)
        if (b.colors[i] == c0 && b.colors[i + 1] == c1) found.push_back({b.vertices[i], b.vertices[i + 1]});
    return found;
  };
  const auto point = [&](size_t r) { return layout.PlotPoint(table.PCScoresData[r], source.axes); };
  const auto joined = pairs(BuildPlotScene(in));
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[0][0], point(0));
  EXPECT_EQ(joined[0][1], point(1));
  EXPECT_EQ(joined[1][0], point(2));
  EXPECT_EQ(joined[1][1], point(4));

  settings.showGroups = 1;
  settings.variability = 1;
  const TPlotScene averages = BuildPlotScene(in);
  EXPECT_TRUE(pairs(averages).empty());
  for (const TPlotMarker& m : averages.markers)
    EXPECT_GT(m.pickId, int32_t(table.Count())) << "only averages";
  EXPECT_TRUE(std::any_of(averages.lines.begin(), averages.lines.end(),
                          [](const TPlotLineBatch& b) { return b.object == "Group SD 0"; }));
}

// A hand-made table for the data steps: groups 0 and 2 of two rows, group 1 of one;
// scores on three components of variances 1, 4 and 9.
class PlotSceneDataTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    const double rows[5][4] = {
        {0, 1, 2, 3}, {0, 3, 2, 5}, {1, -2, 1, 0}, {2, 4, -1, 1}, {2, 6, -3, 3}};
    for (size_t r = 0; r < 5; ++r) {
      table.PCScoresData.push_back({10, std::log(10.0), rows[r][1], rows[r][2], rows[r][3]});
      table.GroupsData.push_back(int32_t(rows[r][0]));
      table.XData.push_back(float(r));
      table.NamesData.push_back("S" + std::to_string(r));
    }
    source.table = &table;
    source.variances = {1, 4, 9};
    settings.axesStyle = 0;
    settings.tickmarks = settings.axesLabels = settings.axesTitles = false;
    settings.backPlane = {};
    settings.backGrid = {};
  }
  TPlotScene Build() { return PrepareAndBuild(source, settings, layout, in); }
  vector3 Point(size_t r) const { return layout.PlotPoint(table.PCScoresData[r], source.axes); }
  vector3 Mapped(double x, double y, double z) const
  {
    return {float(layout.Map(0, x)), float(layout.Map(1, y)), float(layout.Map(2, z))};
  }
  static const TPlotLineBatch* Named(const TPlotScene& scene, const std::string& name)
  {
    for (const TPlotLineBatch& b : scene.lines)
      if (b.object == name) return &b;
    return nullptr;
  }
  // The segments drawn in colour c, over every batch.
  static std::vector<std::array<vector3, 2>> Segments(const TPlotScene& scene, const TPlotColor& c)
  {
    std::vector<std::array<vector3, 2>> found;
    for (const TPlotLineBatch& b : scene.lines)
      for (size_t i = 0; i + 1 < b.vertices.size(); i += 2)
        if (b.colors[i] == PlotColorBytes(c)) found.push_back({b.vertices[i], b.vertices[i + 1]});
    return found;
  }
  TSpecimenTable table;
  TPlotSource source;
  TPlotSettings settings;
  TPlotLayout layout;
  TPlotSceneInput in;
};

void ExpectNear(const vector3& a, const vector3& b, const char* what)
{
  for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-3) << what << " " << k;
}

// Averages at 1.5 times the group's size with outlines of 1.8 times it (per drawing unit),
// specimens with 1.2; a single row's cross collapses onto its mean; the connection runs
// between the two means with a disk of 3 times the first group's size across it, also when
// the means differ along Z alone.
TEST_F(PlotSceneDataTest, AveragesCrossesAndTheConnection)
{
  settings.variability = 1;
  settings.groupSize[0] = 4;
  settings.connectGroups = true;
  settings.connectNormalPlane = true;
  settings.connectFrom = 0;
  settings.connectTo = 2;
  for (const bool alongZ : {false, true}) {
    SCOPED_TRACE(alongZ);
    if (alongZ) table.PCScoresData[3] = table.PCScoresData[4] = {10, std::log(10.0), 2, 2, 9};
    const TPlotScene scene = Build();
    const TPlotMarker* average = nullptr;
    for (const TPlotMarker& m : scene.markers) {
      if (m.pickId == 5 + 2 + 0) average = &m;
      if (m.pickId == 1) {
        EXPECT_FLOAT_EQ(m.size, 4);
        EXPECT_FLOAT_EQ(m.outlineWidth, 4 * 1.2f / 10);
      }
    }
    ASSERT_NE(average, nullptr);
    EXPECT_FLOAT_EQ(average->size, 6);
    EXPECT_FLOAT_EQ(average->outlineWidth, 4 * 1.8f / 10);
    ExpectNear(average->pos, Mapped(2, 2, 4), "mean of group 0");

    const TPlotLineBatch* cross = Named(scene, "Group SD 1");
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(cross->vertices.size(), 6u);
    for (const vector3& v : cross->vertices) ExpectNear(v, Point(2), "collapsed cross");

    const vector3 from = layout.groupMean[0], to = layout.groupMean[2];
    const auto connection = Segments(scene, settings.connectColor);
    ASSERT_EQ(connection.size(), 1u);
    ExpectNear(connection[0][0], from, "connection start");
    ExpectNear(connection[0][1], to, "connection end");
    ASSERT_EQ(scene.polygons.size(), 1u);
    const vector3 centre{(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, (from[2] + to[2]) / 2};
    const vector3 d{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (const vector3& c : scene.polygons[0].corners) {
      const vector3 r{c[0] - centre[0], c[1] - centre[1], c[2] - centre[2]};
      EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), 12, 1e-3);
      EXPECT_NEAR((r[0] * d[0] + r[1] * d[1] + r[2] * d[2]) / l, 0, 1e-3);
    }
  }
}

// Outline widths count in drawing units, so the program's drawing scale divides them: at
// twice the scale every outline is half as wide.
TEST_F(PlotSceneDataTest, OutlinesFollowTheDrawingScale)
{
  const int32_t saved = CanvasUnitScale;
  struct TRestore {
    int32_t value;
    ~TRestore() { CanvasUnitScale = value; }
  } restore{saved};
  settings.groupSize[0] = 4;
  settings.frameMarkerSize = 10;
  in.keyframes = {{1, 1, 1}};
  for (const auto& [scale, specimen, average, keyframe] :
       {std::tuple{10, 0.48f, 0.72f, 1.2f}, std::tuple{20, 0.24f, 0.36f, 0.6f}}) {
    SCOPED_TRACE(scale);
    CanvasUnitScale = scale;
    for (const TPlotMarker& m : Build().markers) {
      if (m.pickId == 1) EXPECT_FLOAT_EQ(m.outlineWidth, specimen);
      if (m.pickId == 5 + 2 + 0) EXPECT_FLOAT_EQ(m.outlineWidth, average);
      if (m.pickId == 0) EXPECT_FLOAT_EQ(m.outlineWidth, keyframe);
    }
  }
}

// Drop lines from each shown specimen to the chosen planes' minimum, none for averages
// alone; the pure size axis of a form-space model from the smallest to the largest size
// along the ln(CS) loadings, hidden when an axis shows ln(CS).
TEST_F(PlotSceneDataTest, DropLinesAndThePureSizeAxis)
{
  settings.dropXZ = true;
  settings.dropYZ = true;
  settings.keyframesVisible = settings.currentVisible = false;
  settings.showGroups = 0;
  TPlotScene scene = Build();
  const auto drops = Segments(scene, settings.dropLineColor);
  ASSERT_EQ(drops.size(), 2 * table.Count());
  const float lowY = float(layout.MapUnits(1, layout.axisMin[1]));
  const float lowX = float(layout.MapUnits(0, layout.axisMin[0]));
  for (size_t r = 0; r < table.Count(); ++r) {
    const vector3 p = Point(r);
    ExpectNear(drops[2 * r][0], p, "drop start");
    ExpectNear(drops[2 * r][1], {p[0], lowY, p[2]}, "to the X-Z plane");
    ExpectNear(drops[2 * r + 1][1], {lowX, p[1], p[2]}, "to the Y-Z plane");
  }
  settings.showGroups = 1;
  EXPECT_TRUE(Segments(Build(), settings.dropLineColor).empty());

  source.formSpace = true;
  source.sizeLoadings = {0.5, -1, 2};
  settings.sizeAxis = true;
  scene = Build();
  const TPlotLineBatch* line = Named(scene, "CS Line");
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->vertices.size(), 2u);
  ExpectNear(line->vertices[0], Mapped(0.5 * layout.sizeMin, -layout.sizeMin, 2 * layout.sizeMin),
             "smallest");
  ExpectNear(line->vertices[1], Mapped(0.5 * layout.sizeMax, -layout.sizeMax, 2 * layout.sizeMax),
             "largest");
  source.axes = {1, 3, 4};
  EXPECT_EQ(Named(Build(), "CS Line"), nullptr);
}

// Specimens coloured by X take the colour map's entry of their place in the X range; one
// outside the range keeps its group's colour, and equal ends switch the colouring off.
TEST_F(PlotSceneDataTest, ColourByX)
{
  settings.colorByX = true;
  for (size_t i = 0; i < 256; ++i) settings.colorMap[i] = PlotRGB(uint8_t(i), uint8_t(255 - i), 7);
  table.XMin = 1;
  table.XMax = 3;
  const auto fillOf = [&](const TPlotScene& scene, int32_t row) {
    for (const TPlotMarker& m : scene.markers)
      if (m.pickId == row + 1) return m.fill;
    return v4Byte{};
  };
  TPlotScene scene = Build();
  EXPECT_EQ(fillOf(scene, 1), PlotColorBytes(settings.colorMap[0]));
  EXPECT_EQ(fillOf(scene, 2), PlotColorBytes(settings.colorMap[128]));  // 127.5 to even
  EXPECT_EQ(fillOf(scene, 3), PlotColorBytes(settings.colorMap[255]));
  EXPECT_EQ(fillOf(scene, 4), PlotColorBytes(settings.groupColor[2]));  // X 4 beyond the range
  table.XMax = table.XMin;
  EXPECT_EQ(fillOf(Build(), 1), PlotColorBytes(settings.groupColor[0]));
}

// Keyframes stand at their values times the components' standard deviations; one without
// a value for a shown component is left out. The current frame stands likewise, with drop
// lines of its own, also while only averages are shown.
TEST_F(PlotSceneDataTest, KeyframesAndTheCurrentFrame)
{
  settings.currentColor = PlotRGB(1, 2, 3);
  settings.frameMarkerSize = 10;
  settings.dropXY = true;
  settings.showGroups = 1;
  in.keyframes = {{1, 0.5f, 2}, {1, 1}};
  in.framePosition = {0, 1, -1};
  const TPlotScene scene = Build();
  std::vector<const TPlotMarker*> keys, current;
  for (const TPlotMarker& m : scene.markers) {
    if (m.fill == PlotColorBytes(settings.keyframeColor)) keys.push_back(&m);
    if (m.fill == PlotColorBytes(settings.currentColor)) current.push_back(&m);
  }
  ASSERT_EQ(keys.size(), 1u);
  ExpectNear(keys[0]->pos, Mapped(1, 1, 6), "keyframe");
  EXPECT_FLOAT_EQ(keys[0]->outlineWidth, 10 * 1.2f / 10);
  EXPECT_TRUE(keys[0]->filled);
  ASSERT_EQ(current.size(), 1u);
  ExpectNear(current[0]->pos, Mapped(0, 2, -3), "current frame");
  const auto drops = Segments(scene, settings.dropLineColor);
  ASSERT_EQ(drops.size(), 1u);
  ExpectNear(drops[0][1],
             {current[0]->pos[0], current[0]->pos[1], float(layout.MapUnits(2, layout.axisMin[2]))},
             "to the X-Y plane");
  // Without keyframes there is no current frame; ln(CS) on an axis hides both.
  in.keyframes.clear();
  for (const TPlotMarker& m : Build().markers)
    EXPECT_NE(m.fill, PlotColorBytes(settings.currentColor));
  in.keyframes = {{1, 0.5f, 2}};
  source.axes = {1, 3, 4};
  for (const TPlotMarker& m : Build().markers) EXPECT_GT(m.pickId, 0);
}

}  // namespace
