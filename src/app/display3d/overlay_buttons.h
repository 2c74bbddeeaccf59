#pragma once
// The on-screen Translate, Rotate and Scale buttons of the 3D view (pick codes 30, 31, 32),
// drawn along the bottom edge over the scene: Translate and Rotate while the Select / Move
// tool has a selection of the current dataset, Rotate, Translate and Scale while the
// Digitizer digitizes a curve.

#include <array>
#include <cstdint>
#include <vector>

#include "render/overlay_control.h"

inline constexpr int32_t OverlayTranslateCode = 30;
inline constexpr int32_t OverlayRotateCode = 31;
inline constexpr int32_t OverlayScaleCode = 32;

// A shown button: its pick code and its top-left corner in window pixels (y downwards).
struct TOverlayButtonPlace {
  int32_t code = 0;
  int32_t left = 0;
  int32_t top = 0;
};

// Where the buttons of a square side stand in a w x h view. With the Select / Move tool
// (1) and a selection: Translate centred one side left of the middle, Rotate one side right
// of it. With the Digitizer (8) and a curve being digitized: Rotate two sides left of the
// middle, Translate in the middle, Scale two sides right. None otherwise.
std::vector<TOverlayButtonPlace> OverlayButtonPlaces(int32_t tool, bool hasSelection,
                                                     bool curveActive, int32_t w, int32_t h,
                                                     int32_t side);

class TOverlayButtons3D {
public:
  // Side of the square pictures, in pixels.
  static constexpr int32_t Side = 32;

  // Paints the three pictures; the cursors are those of moving, rotating and scaling.
  TOverlayButtons3D();

  // Draws the buttons at their places in a w x h viewport on top of everything: their
  // pictures, or flat in their pick colours in the picking pass.
  void Draw(const std::vector<TOverlayButtonPlace>& places, int32_t w, int32_t h);

private:
  std::array<TOGLOverlayControl, 3> buttons_;
};
