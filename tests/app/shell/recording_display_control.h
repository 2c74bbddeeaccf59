/*
 * Stands in for the display with overrides that only count calls or append their arguments in call
 * order, while a few public fields set beforehand decide what the queries answer.
 */
#pragma once

#include <vector>

#include "app/shell/display_control.h"

// A display that records what the main window asks of it, in place of the window's own.
struct TRecordingDisplayControl : TDisplayControl {
  TToolDragState drag;
  int toolCursor = 0, translateRotateCancel = 0, imageTransCancel = 0, panelResizes = 0;
  std::vector<int32_t> zooms, tools;
  std::vector<double> zoom3D, magnification;
  std::vector<int> moves;
  std::vector<bool> lifeSize;
  bool consumeMoves = false;

  TToolDragState DragState() override { return drag; }
  void SetToolCursor(Qt::KeyboardModifiers) override { ++toolCursor; }
  void TranslateRotateCancel() override { ++translateRotateCancel; }
  void ImageTransCancel() override { ++imageTransCancel; }
  // The key is recorded before it is zeroed, so moves holds the original even when consumeMoves
  // makes the caller's variable 0.
  void KeyboardMove(int& key, Qt::KeyboardModifiers) override
  {
    moves.push_back(key);
    if (consumeMoves) key = 0;
  }
  // Answers with the last zoom requested, so successive steps build on each other: 1000 at first,
  // 1500 after ZoomCenterInDisplay(1500).
  int32_t Zoom2D() override { return zooms.empty() ? 1000 : zooms.back(); }
  void ZoomCenterInDisplay(int32_t zoom) override { zooms.push_back(zoom); }
  void ZoomIn3DMode(double step) override { zoom3D.push_back(step); }
  void MagnificationAdjust(double step, Qt::KeyboardModifiers) override
  {
    magnification.push_back(step);
  }
  void SelectTool(int32_t tool) override { tools.push_back(tool); }
  void PanelDisplayResize() override { ++panelResizes; }
  void SetAutoLifeSize(bool on) override { lifeSize.push_back(on); }
};
