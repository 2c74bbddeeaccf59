#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/primitives/point_markers.h"
#include "render/shapes2d/my_shape.h"

class Bitmap;

// Marker settings of the "View" section: shape, fill and outline colours (0x00BBGGRR)
// and the base size of landmark markers.
extern TOGLMarkerType MarkerNormalShape;
extern uint32_t MarkerNormalFill;
extern uint32_t MarkerNormalLine;
extern double MarkerNormalSize;
// Limits of the marker sizes the user can set, in millimetres.
constexpr double MinMarkerSize = 0.01;
constexpr double MaxMarkerSize = 10;
// Pictures of image markers, all of one size (device pixels).
extern std::vector<Bitmap> ImageListMarkers;
// The program's own handle pictures, 16 pixels square: 0 move (a cross of arrows' shafts),
// 1 rotate (a ring), 6 previous and 7 next point (triangles pointing left and right),
// 12 scale (a square's corner); the others a dot. The curve handles need their extent.
std::vector<Bitmap> DrawnMarkerPictures();
enum : int32_t { MovePicture = 0, RotatePicture = 1 };

// A point marker centred on origin; size is half its extent in drawing units.
class TMarker : public TMyShape {
public:
  // Size, colours and shape from the marker settings; clear brush.
  TMarker();
  void Draw(const TShapeCanvas& canvas) override;
  // True when (ax, ay) lies on the marker: within the round extent for circles and the
  // no-shape marker, within the square extent for the others (boundary included).
  bool Contains(double ax, double ay, const TShapeCanvas& canvas) const;
  // Full extent of the marker in drawing units.
  void MarkerSize(double& ax, double& ay, const TShapeCanvas& canvas) const;

  TOGLMarkerType ShapeType() const { return FShapeType; }
  void SetShapeType(TOGLMarkerType value) { FShapeType = value; }

  TOGLMarkerType FShapeType = oglmSquare;
  double size = 3.0;
  int32_t imageIdx = 0;

private:
  // Size of the marker pictures in drawing units (0, 0 without pictures).
  TFloatPoint ImageExtent(const TShapeCanvas& canvas) const;
};

// A clickable marker: a cursor shown over it, an action name and the object it stands
// for (not owned).
class TMarkerExtended : public TMarker {
public:
  int32_t Cursor() const { return FCursor; }
  void SetCursor(int32_t value) { FCursor = value; }
  const std::string& Action() const { return FAction; }
  void SetAction(const std::string& value) { FAction = value; }
  void* Owner() const { return FOwner; }
  void SetOwner(void* value) { FOwner = value; }

  int32_t FCursor = 0;
  std::string FAction;
  void* FOwner = nullptr;
};
