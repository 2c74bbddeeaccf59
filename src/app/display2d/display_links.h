#pragma once

#include <string>

struct TShapeCanvas;

// The layers the 2D mouse tools draw into every frame of the display, each on the
// frame's canvas in its place among the display's own layers.
class TDisplayToolLayers {
public:
  virtual ~TDisplayToolLayers() = default;
  // Ghosts of the drawings being moved, under the current patient's tracings.
  virtual void DrawMoveGhosts(const TShapeCanvas& canvas) = 0;
  // The Select / Move handles, after the current dataset's markers.
  virtual void DrawChooserMarkers(const TShapeCanvas& canvas) = 0;
  // The image-transform handles, after the rotation centre.
  virtual void DrawImageMarkers(const TShapeCanvas& canvas) = 0;
  // The protractor, over the grid.
  virtual void DrawProtractor(const TShapeCanvas& canvas) = 0;
};

// The zoom box of the window's tool bar, which shows the display's zoom.
class TDisplayZoomBox {
public:
  virtual ~TDisplayZoomBox() = default;
  // Shows a zoom as the box's text ("150%").
  virtual void ShowZoom(const std::string& text) = 0;
  // Tells the user why a typed zoom was refused.
  virtual void ShowInvalidZoom(const std::string& message) = 0;
  // A zoom was applied from the box or a zoom command: the keyboard focus leaves the box.
  virtual void LeaveBox() = 0;
};

// What the display calls outside itself; the window installs both once.
struct TDisplay2DLinks {
  TDisplayToolLayers& layers;
  TDisplayZoomBox& zoomBox;
};
