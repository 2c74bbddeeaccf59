/*
 * Converts between device pixels, logical units and data units. Both directions take their scale
 * from the same rounded window extent, so they undo each other; the data conversions only add the
 * drawScale factor.
 */
#include "app/display2d/display_mapping.h"

#include <cmath>

namespace {

int32_t Extent(int32_t pixels, const TDisplayMapping& m)
{
  // For 1000 pixels at ppmm 4, with 10 units per mm, drawScale 10 and zoom 2000: 250 mm becomes
  // 25000 logical units, halved by the zoom to 12500.
  const double e = pixels / m.ppmm * m.unitsPerMM * m.drawScale / (m.zoom / 1000.0);
  return static_cast<int32_t>(std::nearbyint(e));
}

}  // namespace

int32_t TDisplayMapping::WindowExtentX() const
{
  return Extent(width, *this);
}

int32_t TDisplayMapping::WindowExtentY() const
{
  return Extent(height, *this);
}

TFloatPoint TDisplayMapping::DeviceToLogical(double x, double y) const
{
  // A box without width gets scale 0, so every x maps to the window origin.
  const double sx = width > 0 ? double(WindowExtentX()) / width : 0.0;
  const double sy = height > 0 ? double(WindowExtentY()) / height : 0.0;
  return {WindowOriginX() + x * sx, WindowOriginY() + y * sy};
}

TFloatPoint TDisplayMapping::LogicalToDevice(double x, double y) const
{
  const double sx = double(width) / WindowExtentX();
  const double sy = double(height) / WindowExtentY();
  return {(x - WindowOriginX()) * sx, (y - WindowOriginY()) * sy};
}

TFloatPoint TDisplayMapping::DeviceToData(double x, double y) const
{
  const TFloatPoint l = DeviceToLogical(x, y);
  return {l.x / drawScale, l.y / drawScale};
}

TFloatPoint TDisplayMapping::DataToDevice(double x, double y) const
{
  return LogicalToDevice(x * drawScale, y * drawScale);
}

double TDisplayMapping::LogicalPerPixel() const
{
  return width > 0 ? double(WindowExtentX()) / width : 1.0;
}
