#pragma once
// What part of a slice's picture the slice window shows: the top-left corner (ox, oy) in
// picture pixels and the zoom, the visible size in percent of the panel (100: one picture
// pixel a screen pixel; more shows more), kept between 10 and 600 by the mouse.

struct TSliceViewState {
  double ox = 0, oy = 0, zoom = 100;

  void Reset();
  // A left-button drag by (dx, dy) panel pixels: the picture follows the mouse.
  void Pan(int dx, int dy);
  // A right-button drag by dx panel pixels on a panel whose smaller side is minSide:
  // dragging right enlarges the picture.
  void ZoomDrag(int dx, int minSide);
  // A wheel turn of delta (120 a notch): one notch forward enlarges by a quarter.
  void Wheel(int delta);
};
