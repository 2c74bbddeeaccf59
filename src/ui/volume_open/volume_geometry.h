#pragma once
// The volume a build will make from the chosen slices: voxel counts and sizes along the
// volume's axes (patient's right +x, anterior +y, superior +z), placed by the directions
// the image's top and right edges face.

#include <cstdint>
#include <string>

// Orientation codes of an image edge: 1 Anterior, 2 Posterior, 3 Right, 4 Left,
// 5 Superior, 6 Inferior.
const char* OrientationName(int32_t code);
// True when both codes are known and name directions on two different axes.
bool OrientationUsable(int32_t orientTop, int32_t orientRight);
// The axis code (1 x, 2 y, 3 z; negative: filled from the last index down) of the row
// direction for the right edge's code, and of the column direction for the top edge's.
int32_t RowDirection(int32_t orientRight);
int32_t ColumnDirection(int32_t orientTop);

// The slice range typed as "a - b" (or "a b", either number may be double-quoted):
// 1-based, clamped to 1..count, last not below first. False, leaving first and last, for
// any other text. Digits only: the user's locale plays no part.
bool ParseSliceRange(const std::string& text, int32_t count, int32_t& first, int32_t& last);

struct TVolumeGeometry {
  int32_t counts[3] = {0, 0, 0};
  double sizes[3] = {0, 0, 0};  // millimetres
};

// cropRows x cropColumns pixels of pixelSizeX (along a row) by pixelSizeY (along a
// column), sliceCount slices spacing apart. All zero when the orientation is unusable.
TVolumeGeometry VolumeGeometry(int32_t cropRows, int32_t cropColumns, int32_t sliceCount,
                               double pixelSizeX, double pixelSizeY, double spacing,
                               int32_t orientTop, int32_t orientRight);
