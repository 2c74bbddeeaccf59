#pragma once
// The small 3D view of the volume-open window: the box of the volume to build, scaled so
// that its longest side is 1300 units, and the selected slice inside it, seen from the
// eye direction (200, 500, 200) with z up in an orthographic view of -1000..1000.

#include <array>
#include <cstdint>

#include "ui/volume_open/volume_geometry.h"

struct TPoint3 {
  double x = 0, y = 0, z = 0;
};

struct TPreviewBox {
  bool valid = false;
  std::array<TPoint3, 8> box{};    // corners; bit 0 of the index +x, bit 1 +y, bit 2 +z
  std::array<TPoint3, 4> slice{};  // top-left, top-right, bottom-left, bottom-right
};

// The box of g and the slice at fraction f (0 first .. 1 past the last) of the slice
// axis, placed by the directions the image's top and right edges face; reversed puts
// the first slice at the far end.
TPreviewBox PreviewBox(const TVolumeGeometry& g, int32_t orientTop, int32_t orientRight,
                       double f, bool reversed);
// A point of the view in the view's units (-1000..1000, y up).
void ProjectPreview(const TPoint3& p, double& u, double& v);
