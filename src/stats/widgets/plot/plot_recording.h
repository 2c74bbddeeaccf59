#pragma once
// The scatter plot recorded for a 3D PDF.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/plot/plot_scene.h"

class VDrawCanvas;

struct TPlotRecordInput {
  const TPlotScene* scene = nullptr;
  // The frame's tick marks and labels as recorded (RecordedAxisLabels).
  const TPlotScene* axisLabels = nullptr;
  // The group of each table row (the pick identifier of row r is r + 1; of the average of
  // group g, rows + 2 + g).
  const std::vector<int32_t>* rowGroups = nullptr;
  vector3 side{1, 0, 0}, up{0, 1, 0};  // the camera's, which markers and labels face
  // A text's width and height in plot units.
  std::function<vector3(const std::string&)> textExtents;
};

// Records the plot into the canvas, every object with the identity transform: "Axes"
// (black); "Axes Labels", parent of "Axes Tick Marks" and of one object per label and
// title ("Label X 1", ..., "Label X axis", ...), when axisLabels holds any; per group
// "Group Average %d", "Group SD %d" and, for a straight regression, "Regression Line %d";
// "CS Line"; and "Group %d" holding the markers of the group's rows in their colours.
// Grids, back planes, the connection, pairing lines, curves, drop lines, keyframes and
// the current frame have no object of their own and are not recorded.
void RecordPlotScene(const TPlotRecordInput& in, VDrawCanvas& canvas);
