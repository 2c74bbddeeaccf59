#pragma once

#include <cstdint>

#include "document/elements/xray_element.h"
#include "framework/shared_records.h"
#include "framework/vector_types.h"

// Integer screen coordinates.
struct TScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A 3D point with one validity flag per coordinate. Writing a coordinate makes it
// valid; the point reads valid only when all three are. Subclasses may compute on read.
class TXRPoint : public TXRayElement {
public:
  TXRPoint() = default;
  // A valid point with z = 0.
  static std::unique_ptr<TXRPoint> Build(double x, double y);
  static std::unique_ptr<TXRPoint> Build3D(double x, double y, double z);

  virtual double GetX();
  virtual double GetY();
  virtual double GetZ();
  virtual void SetX(double value);
  virtual void SetY(double value);
  virtual void SetZ(double value);
  virtual bool GetValid();
  virtual void SetValid(bool value);

  void SetXY(double newX, double newY);
  void SetXYZ(double newX, double newY, double newZ);
  // Integer screen coordinates, rounded half to even; (0, 0) when out of range or when a
  // computing getter fails.
  TScreenPoint AsTPoint();
  // (x, y) through the getters; (0, 0) when a computing getter fails.
  TFloatPoint AsFloatPoint();
  // Turns a valid point by theta radians about rotationPt in the x-y plane.
  void Rotate(double theta, TFloatPoint rotationPt);

  // From another point: coordinates through its getters, then all-or-nothing validity.
  void CopyFrom(TXRayElement* aElem) override;

  // The point's marker in its default colour.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  // A valid point's marker of radius 6 x MarkerNormalSize: on a canvas a black-edged disc
  // filled with aColor (0x00BBGGRR) and the name written up and to the right in the
  // canvas font, in OpenGL a sphere in aColor with the name as a 3D label. With useDefault the
  // colour is yellow for a derived point, aqua otherwise.
  void DrawHighlightColor(TShapeCanvas* aCanvas, uint32_t aColor, bool useDefault);

  // The stored values and flags, without computing.
  double StoredX() const { return Fx; }
  double StoredY() const { return Fy; }
  double StoredZ() const { return Fz; }
  bool StoredValidX() const { return FvalidX; }
  bool StoredValidY() const { return FvalidY; }
  bool StoredValidZ() const { return FvalidZ; }
  // Clears one coordinate's flag (a coordinate read from a file as unreadable text).
  void InvalidateX() { FvalidX = false; }
  void InvalidateY() { FvalidY = false; }
  void InvalidateZ() { FvalidZ = false; }

private:
  double Fx = 0, Fy = 0, Fz = 0;
  bool FvalidX = false, FvalidY = false, FvalidZ = false;
};

// A point given and valid.
inline bool UsablePoint(TXRPoint* p)
{
  return p && p->GetValid();
}

// The point's coordinates as its getters compute them.
inline vectord3 PointCoords(TXRPoint& p)
{
  return {p.GetX(), p.GetY(), p.GetZ()};
}

inline vectord3 PointCoords(TXRPoint* p)
{
  return PointCoords(*p);
}

// Coordinates into the x, y, z out-parameters of a construction.
inline void PutCoords(const vectord3& v, double& x, double& y, double& z)
{
  x = v[0];
  y = v[1];
  z = v[2];
}

enum TPointCurveType : uint8_t { ctLine, ctSpline, ctLineSpline };

// A sample of a spline through control points.
class TLinkedPoint : public TXRPoint {
public:
  int32_t preIdx = -1;
  int32_t postIdx = -1;
  TPointCurveType curveType = ctLine;
};

// A vertex of a curve; Owner is the curve, not owned.
class TXROwnedPoint : public TXRPoint {
public:
  // On a canvas only: an aqua disc of radius 2.5 x MarkerNormalSize, without label.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;

  TXRayElement* Owner = nullptr;
};
