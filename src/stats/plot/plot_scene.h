#pragma once
// The scatter plot as a list of primitives in plot coordinates: the frame (grids, axes,
// tick marks, labels, titles, back planes) and the data (specimen and average markers,
// variability crosses, group connection, paired markers, regression curves, drop lines,
// the pure size axis, movie keyframes and the current frame). The window draws it, the
// picking pass draws its markers in identifier colours, and the EPS export maps the same
// primitives, so the file shows the plot where the screen does.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "stats/plot/plot_preparation.h"
#include "stats/shape/regressions.h"

// Segments (vertex pairs) of one width, one colour per vertex. object: the name the batch
// takes in a 3D PDF's scene, empty when it has none of its own.
struct TPlotLineBatch {
  float width = 1;
  TV3Array vertices;
  TV4ByteArray colors;
  std::string object;
  void Add(const vector3& a, const v4Byte& ca, const vector3& b, const v4Byte& cb);
};

// A marker, size its half width (radius) in plot units: a flat figure facing the viewer,
// or a lit solid (cube, sphere, diamond, tetrahedra; a cross of three arms along the axes).
struct TPlotMarker {
  vector3 pos{};
  float size = 1;
  uint8_t type = 2;  // MarkerTypeNames
  v4Byte fill{};
  v4Byte outline{};
  bool filled = true;
  bool flat = true;
  float outlineWidth = 0;  // plot units; 0 for none
  int32_t pickId = 0;  // 0: not pickable
};

struct TPlotLabel {
  vector3 pos{};
  std::string text;
  v4Byte color{0, 0, 0, 255};
  std::string object;  // its name in a 3D PDF's scene, when it has one
};

// A filled convex polygon (back planes, the connection's normal disk).
struct TPlotPolygon {
  TV3Array corners;
  v4Byte color{};
};

struct TPlotScene {
  std::vector<TPlotLineBatch> lines;
  std::vector<TPlotMarker> markers;
  std::vector<TPlotLabel> labels;
  std::vector<TPlotPolygon> polygons;
};

struct TPlotSceneInput {
  const TPlotSource* source = nullptr;
  const TPlotLayout* layout = nullptr;
  const TPlotSettings* settings = nullptr;
  // Per group and axis c0..c3 of the curve on X (data units); null: no curves.
  const std::array<std::array<TRegressionCoefs, 3>, kGroupCount>* regressions = nullptr;
  std::vector<std::vector<float>> keyframes;  // component values in SD
  std::vector<float> framePosition;
  std::array<std::string, 3> titles;  // the chosen items of the axis boxes
  vector3 eye{0, 0, 1};  // from the target towards the camera
  // Half the larger of a text's width and height, plot units.
  std::function<float(const std::string&)> halfTextSize = [](const std::string&) { return 20.0f; };
};

v4Byte PlotColorBytes(const TPlotColor& c);

// Whole: the plot. Ticks: the tick marks, tick labels and axis titles alone, which follow
// the camera (their side) and the zoom (their distance from the axis). WithoutTicks: the
// rest, which depends only on the data and the settings.
enum class TPlotScenePart { Whole, Ticks, WithoutTicks };

// Pick identifiers: row r + 1 for a specimen, rows + 2 + g for the average of group g.
TPlotScene BuildPlotScene(const TPlotSceneInput& in, TPlotScenePart part = TPlotScenePart::Whole);

// The frame's tick marks, tick labels and axis titles as a 3D PDF records them whenever
// one of the three is shown: every tick runs from the axis at the lower corner 15 units
// out along both other axes, one batch per tick, its label ("Label X 1", ...) and the
// axis title ("Label X axis", 100 units past the axis' end) at the tick's end, all black;
// where the screen puts them (label position, turning ticks) does not move them.
TPlotScene RecordedAxisLabels(const TPlotSceneInput& in);

// The flat figure of a marker seen with the screen's side and up vectors, as triangles
// with one colour per vertex: the fill, then the outline band (width centred on the
// figure's edge). A solid marker gives its solid's triangles, each shaded by how squarely
// it faces the viewer (a cross and a dot keep their flat figure). With pick the figure takes the colour of its identifier (red the low
// byte), filled or not, outline included, so a pick hits exactly what is drawn. pixel is
// the plot units of one screen pixel (0: full detail): a figure under two pixels across
// is drawn as a square of its size, an outline under half a pixel is left out, so that a
// hundred thousand specimens draw at an interactive rate.
void AppendMarkerTriangles(const TPlotMarker& m, const vector3& side, const vector3& up, bool pick,
                           float pixel, TV3Array& vertices, TV4ByteArray& colors);

// The identifier colour and its inverse.
v4Byte PickColor(int32_t id);
int32_t PickIdOf(uint8_t r, uint8_t g, uint8_t b);
