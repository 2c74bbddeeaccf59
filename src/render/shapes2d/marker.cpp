/*
 * Draws point markers and answers hit tests and size queries for them. Vector shapes take size as
 * half their extent, while image markers take their full extent from the first entry of
 * ImageListMarkers, converted to drawing units. The colour, shape and size settings are copied
 * when a marker is constructed, so later changes reach only new markers; the picture list is read
 * at each call.
 */
#include "render/shapes2d/marker.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/plain_drawing.h"

TOGLMarkerType MarkerNormalShape = oglmSquare;
uint32_t MarkerNormalFill = 0x0000FF;
uint32_t MarkerNormalLine = 0x008000;
double MarkerNormalSize = 3.0;
std::vector<Bitmap> ImageListMarkers;

std::vector<Bitmap> DrawnMarkerPictures()
{
  constexpr int kSide = 16;
  constexpr uint32_t kInk = 0xFF202020u;
  std::vector<Bitmap> pictures;
  // The index is the picture's place in the list, so the unused numbers get a dot to keep 6, 7 and
  // 12 in position.
  for (int index = 0; index < 16; ++index) {
    Bitmap b(kSide, kSide, 0);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // The centre of 16 pixels lies between 7 and 8, hence 7.5 and the two-pixel-wide strokes.
        const double dx = x - 7.5, dy = y - 7.5, r = std::hypot(dx, dy);
        bool ink = false;
        switch (index) {
          case 0: ink = (x >= 7 && x <= 8) || (y >= 7 && y <= 8); break;
          case 1: ink = r >= 5 && r <= 7; break;
          case 6: ink = x >= 3 && std::abs(dy) <= (x - 3) * 0.6; break;
          case 7: ink = x <= 12 && std::abs(dy) <= (12 - x) * 0.6; break;
          case 12: ink = (x >= 2 && x <= 3 && y >= 2) || (y >= 12 && y <= 13 && x <= 13); break;
          default: ink = r <= 3; break;
        }
        if (ink) b.SetPixel(x, y, kInk);
      }
    pictures.push_back(std::move(b));
  }
  return pictures;
}

TMarker::TMarker()
{
  size = MarkerNormalSize;
  pen.color = MarkerNormalLine;
  brush.color = MarkerNormalFill;
  // The fill colour stays unseen until the caller sets clear to false.
  brush.clear = true;
  FShapeType = MarkerNormalShape;
}

TFloatPoint TMarker::ImageExtent(const TShapeCanvas& canvas) const
{
  if (ImageListMarkers.empty()) return {};
  // Device pixels become logical units, then drawing units: 16 pixels at 5 logical units per pixel
  // and a scale of 10 give 8.
  const double k = canvas.logicalPerPixel / CanvasUnitScale;
  return {ImageListMarkers.front().Width() * k, ImageListMarkers.front().Height() * k};
}

void TMarker::Draw(const TShapeCanvas& canvas)
{
  if (FShapeType == oglmNone || FShapeType == oglFlag) return;
  const double x = origin.x, y = origin.y;
  int32_t w, h;
  if (FShapeType == oglmImage) {
    const TFloatPoint e = ImageExtent(canvas);
    w = int32_t(std::nearbyint(e.x));
    h = int32_t(std::nearbyint(e.y));
  } else {
    w = h = int32_t(std::nearbyint(size));
  }
  // Small sizes can round to 0; at least 1 keeps the marker visible.
  w = std::max(w, 1);
  h = std::max(h, 1);
  TShapePen p = pen;
  // The stroke is one drawing unit wide whatever the marker's own pen width; the copy leaves pen
  // unchanged.
  p.width = CanvasUnitScale;
  auto at = [](double px, double py) { return TPlainPoint{ShapeL(px), ShapeL(py)}; };
  switch (FShapeType) {
    case oglmCross:
      PlainLine(canvas, p, at(x, y - h), at(x, y + h));
      PlainLine(canvas, p, at(x - w, y), at(x + w, y));
      break;
    case oglmSquare: PlainRectangle(canvas, p, brush, at(x - w, y - h), at(x + w, y + h)); break;
    case oglmCircle: PlainEllipse(canvas, p, brush, at(x - w, y - h), at(x + w, y + h)); break;
    case oglmDiamond:
      PlainPolygon(canvas, p, brush, {at(x, y - h), at(x + w, y), at(x, y + h), at(x - w, y)});
      break;
    case oglmTriangle:
    case oglmInvTriangle: {
      const double s = FShapeType == oglmTriangle ? 1.0 : -1.0;
      // 0.87 approximates half the square root of 3, for a nearly equilateral triangle: with w = h
      // = 10 the apex is 10 from the origin, the base 5 beyond it and 9 to either side.
      const double dx = std::nearbyint(0.87 * w), dy = std::nearbyint(h / 2.0);
      PlainPolygon(canvas, p, brush,
                   {at(x, y - s * h), at(x + dx, y + s * dy), at(x - dx, y + s * dy)});
      break;
    }
    case oglmDot:
      PlainEllipse(canvas, p, brush, at(x - w / 2, y - h / 2), at(x + w / 2, y + h / 2));
      break;
    case oglmImage:
      // Pictures go straight into the bitmap in device pixels, so without a bitmap or with an
      // index out of range nothing is drawn.
      if (canvas.bitmap && imageIdx >= 0 && imageIdx < int32_t(ImageListMarkers.size()))
        BlendPicture(*canvas.bitmap, ImageListMarkers[size_t(imageIdx)],
                     ShapeL(x - w / 2) / canvas.logicalPerPixel,
                     ShapeL(y - h / 2) / canvas.logicalPerPixel,
                     double(w) * CanvasUnitScale / canvas.logicalPerPixel,
                     double(h) * CanvasUnitScale / canvas.logicalPerPixel);
      break;
    default: break;
  }
}

// Uses the unrounded size. With size 3, the offset (3, 3) hits a square but not a circle, being
// 4.24 away. The no-shape marker can be hit although Draw skips it, and a dot is hit over twice
// its drawn extent.
bool TMarker::Contains(double ax, double ay, const TShapeCanvas& canvas) const
{
  double a = size, c = size;
  if (FShapeType == oglmImage) {
    const TFloatPoint e = ImageExtent(canvas);
    a = e.x / 2;
    c = e.y / 2;
  }
  if (FShapeType == oglmCircle || FShapeType == oglmNone)
    return std::hypot(origin.x - ax, origin.y - ay) <= (a + c) / 2;
  return std::abs(origin.x - ax) <= a && std::abs(origin.y - ay) <= c;
}

void TMarker::MarkerSize(double& ax, double& ay, const TShapeCanvas& canvas) const
{
  if (FShapeType == oglmImage) {
    const TFloatPoint e = ImageExtent(canvas);
    ax = e.x;
    ay = e.y;
    return;
  }
  ax = 2 * size;
  ay = 2 * size;
}
