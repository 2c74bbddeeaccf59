#pragma once
// What an image record answers to tracing operations that fit points to it: where it
// lies in the world and what its display bitmap shows. The image record implements it
// next to TRadChild; tracings find it with ImagePlaneOf and treat a record without it as
// no image.

#include "framework/vector_types.h"

class TRadChild;

class TImagePlane {
public:
  virtual ~TImagePlane() = default;
  // The placement of the image: image coordinates (column x, row y from the top, z 0)
  // as a row vector times it give world coordinates.
  virtual TMatrix4d Placement() const = 0;
  // The orthogonal projection of the world point onto the image plane.
  virtual void ProjectPtOnPlane(double x, double y, double z, vectord3& foundPt) const = 0;
  // The corners (0, 0), (width, 0), (width, height), (0, height) of the display bitmap
  // in world coordinates.
  virtual void CornerCoords(T2DSingleArray& theCorners) const = 0;
  // 0.3 R + 0.59 G + 0.11 B of the display bitmap at image coordinates (x, y), sampled
  // bilinearly between pixel centres; past the border the outermost pixels repeat. 0 for
  // an empty bitmap.
  virtual double DisplayGreyAt(double x, double y) const = 0;
};

// The record as an image; null when it is not one (or is null).
TImagePlane* ImagePlaneOf(TRadChild* aChild);
