#pragma once

#include <cstdint>

#include "framework/vector_types.h"

// The mapping of the 2D display between its device pixels and the data coordinates of
// tracings and images (data units of 0.1 mm). The canvas works in logical units, data
// units times drawScale; the window extent is the paint box size in millimetres on the
// monitor times unitsPerMM and drawScale, divided by the zoom, so that at zoom 1000 one
// millimetre of data is one millimetre on a monitor of ppmm pixels per millimetre. The
// window origin is the scroll position, the data point at the top-left pixel corner.
// Device pixels have their centres on whole coordinates: pixel (0, 0) covers -0.5..0.5.
class TDisplayMapping {
public:
  int32_t width = 0;  // paint box size in pixels
  int32_t height = 0;
  double ppmm = 2.8346;  // monitor pixels per millimetre
  int32_t unitsPerMM = 10;  // data units per millimetre
  int32_t drawScale = 10;  // logical units per data unit
  int32_t zoom = 1000;  // per mille, 1000 = life size
  int32_t scrollX = 0;  // data units: the view's top-left corner
  int32_t scrollY = 0;

  // Logical units across the paint box, rounded half to even.
  int32_t WindowExtentX() const;
  int32_t WindowExtentY() const;
  int32_t WindowOriginX() const { return scrollX * drawScale; }
  int32_t WindowOriginY() const { return scrollY * drawScale; }

  TFloatPoint DeviceToLogical(double x, double y) const;
  TFloatPoint LogicalToDevice(double x, double y) const;
  TFloatPoint DeviceToData(double x, double y) const;
  TFloatPoint DataToDevice(double x, double y) const;
  // Logical units per device pixel along x (the canvases size fixed-pixel parts by it).
  double LogicalPerPixel() const;
};
