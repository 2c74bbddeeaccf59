/*
 * Turns the directions that an image's top and right edges face into axes, fill directions and
 * voxel counts of the volume, and parses a typed slice range. The axis work rests on AxisOf, whose
 * 0 for an unknown code lets OrientationUsable refuse it before VolumeGeometry subtracts 1 to
 * index its arrays.
 */
#include "ui/volume_open/volume_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {


// Axis of a code: Anterior/Posterior y, Right/Left x, Superior/Inferior z.
int32_t AxisOf(int32_t code)
{
  switch (code) {
    case 1:
    case 2:
      return 2;
    case 3:
    case 4:
      return 1;
    case 5:
    case 6:
      return 3;
    default:
      return 0;
  }
}

// Anterior, Right and Superior are the positive ends of their axes.
bool Positive(int32_t code) { return code == 1 || code == 3 || code == 5; }

bool ParseCount(const std::string& s, int64_t& value)
{
  // At most nine digits, so the value stays below 1000000000 and cannot overflow.
  if (s.empty() || s.size() > 9) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

const char* OrientationName(int32_t code)
{
  static const char* names[] = {"", "Anterior", "Posterior", "Right", "Left", "Superior", "Inferior"};
  return code >= 1 && code <= 6 ? names[code] : "";
}

bool OrientationUsable(int32_t orientTop, int32_t orientRight)
{
  const int32_t a = AxisOf(orientTop), b = AxisOf(orientRight);
  return a != 0 && b != 0 && a != b;
}

int32_t RowDirection(int32_t orientRight)
{
  return Positive(orientRight) ? AxisOf(orientRight) : -AxisOf(orientRight);
}

// Row 0 lies at the top edge, so the sign is the reverse of RowDirection's: a top facing Anterior
// gives -2, and the first row takes the highest y.
int32_t ColumnDirection(int32_t orientTop)
{
  return Positive(orientTop) ? -AxisOf(orientTop) : AxisOf(orientTop);
}

bool ParseSliceRange(const std::string& text, int32_t count, int32_t& first, int32_t& last)
{
  // Split at "-" and blanks; a double-quoted group is one part without its quotes.
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false, started = false;
  // The added blank closes the last part. An unclosed quote swallows it, so 3 - "10 yields one
  // part and is refused.
  for (char c : text + " ") {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (!quoted && (c == '-' || c == ' ' || c == '\t')) {
      if (started) parts.push_back(part);
      part.clear();
      started = false;
    } else {
      part += c;
      started = true;
    }
  }
  int64_t a = 0, b = 0;
  if (parts.size() != 2 || !ParseCount(parts[0], a) || !ParseCount(parts[1], b)) return false;
  const int64_t top = std::max<int64_t>(count, 1);
  first = int32_t(std::clamp<int64_t>(a, 1, top));
  // With 50 slices, 40 - 99 becomes 40 to 50, and 30 - 10 becomes 30 to 30.
  last = std::max(first, int32_t(std::clamp<int64_t>(b, 1, top)));
  return true;
}

TVolumeGeometry VolumeGeometry(int32_t cropRows, int32_t cropColumns, int32_t sliceCount,
                               double pixelSizeX, double pixelSizeY, double spacing,
                               int32_t orientTop, int32_t orientRight)
{
  TVolumeGeometry g;
  if (!OrientationUsable(orientTop, orientRight)) return g;
  const int32_t rowAxis = AxisOf(orientRight) - 1, columnAxis = AxisOf(orientTop) - 1;
  const int32_t sliceAxis = 3 - rowAxis - columnAxis;
  g.counts[rowAxis] = cropColumns;
  g.sizes[rowAxis] = pixelSizeX;
  g.counts[columnAxis] = cropRows;
  g.sizes[columnAxis] = pixelSizeY;
  g.counts[sliceAxis] = sliceCount;
  g.sizes[sliceAxis] = spacing;
  return g;
}
