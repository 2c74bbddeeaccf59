#pragma once

#include "app/display2d/display_2d.h"

// Counts the frames the window's 2D display composes: stands between the display and the
// window's tool layers while it lives, handing every layer on.
class TFrameCounter final : public TDisplayToolLayers {
public:
  explicit TFrameCounter(TDisplay2D& display) : display_(display), links_(display.Links())
  {
    display_.InstallLinks({.layers = *this, .zoomBox = links_.zoomBox});
  }
  ~TFrameCounter() override { display_.InstallLinks(links_); }

  int frames = 0;

  void DrawMoveGhosts(const TShapeCanvas& canvas) override { links_.layers.DrawMoveGhosts(canvas); }
  void DrawChooserMarkers(const TShapeCanvas& canvas) override
  {
    links_.layers.DrawChooserMarkers(canvas);
  }
  void DrawImageMarkers(const TShapeCanvas& canvas) override
  {
    links_.layers.DrawImageMarkers(canvas);
  }
  // The last layer of a frame.
  void DrawProtractor(const TShapeCanvas& canvas) override
  {
    ++frames;
    links_.layers.DrawProtractor(canvas);
  }

private:
  TDisplay2D& display_;
  const TDisplay2DLinks links_;
};
