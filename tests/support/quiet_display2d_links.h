#pragma once
// The 2D display's links for tests and benchmarks that make a display without the main
// window: no tool draws a layer, and the zoom box keeps what it is asked to show.

#include <string>
#include <vector>

#include "app/display2d/display_links.h"

struct TNoToolLayers : TDisplayToolLayers {
  void DrawMoveGhosts(const TShapeCanvas&) override {}
  void DrawChooserMarkers(const TShapeCanvas&) override {}
  void DrawImageMarkers(const TShapeCanvas&) override {}
  void DrawProtractor(const TShapeCanvas&) override {}
};

struct TRecordingZoomBox : TDisplayZoomBox {
  void ShowZoom(const std::string& text) override { shown.push_back(text); }
  void ShowInvalidZoom(const std::string& message) override { messages.push_back(message); }
  void LeaveBox() override {}
  std::vector<std::string> shown, messages;
};
