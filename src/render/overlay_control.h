#pragma once
// A small icon button drawn over a 3D view: textured in the normal pass,
// a plain rectangle in the caller's picking colour in the picking pass.

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/shared_records.h"

class Bitmap;

// Delivers image `index` of an image list; false when the list has no such image.
using TOverlayImageList = std::function<bool(int32_t index, Bitmap& image)>;

class TOGLOverlayControl {
public:
  // Empty image, default cursor.
  TOGLOverlayControl() = default;

  // Copies image Index of the list (reduced to 24-bit colour); unchanged when
  // the list cannot deliver it.
  void Assign(const TOverlayImageList& aImList, int32_t Index);
  // Draws the image as a textured rectangle (0, 0)-(w, h) over the scene, its
  // top row at y = 0. Leaves the depth function GL_LEQUAL and culling off.
  void DrawSimple(float w, float h);
  // The same rectangle filled with CurrentColor (the picking identifier).
  void DrawSimpleNoTexture(float w, float h);

  std::vector<tagRGBTRIPLE> theBits;  // rows from the top, blue-green-red
  int32_t width = 0;
  int32_t height = 0;
  int32_t cursor = 0;  // cursor shown over the control
};
