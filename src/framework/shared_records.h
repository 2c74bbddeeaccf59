#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "framework/files/streams.h"
#include "framework/vector_types.h"

// What a mesh undo entry holds.
enum TUndoActionType : uint8_t {
  uatMeshCoordsNorms,
  uatMeshVertices,
  uatMeshEdges,
  uatMeshGroups,
  uatMeshTextVertices,
  uatMeshVertexColors,
  uatMeshAll,
};

// A set of TUndoActionType, one bit per value.
class TUndoActionTypes {
public:
  TUndoActionTypes() = default;
  TUndoActionTypes(std::initializer_list<TUndoActionType> types)
  {
    for (TUndoActionType t : types) Include(t);
  }
  void Include(TUndoActionType t) { bits_ |= Bit(t); }
  void Exclude(TUndoActionType t) { bits_ &= static_cast<uint8_t>(~Bit(t)); }
  bool Contains(TUndoActionType t) const { return (bits_ & Bit(t)) != 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TUndoActionTypes&) const = default;

private:
  static uint8_t Bit(TUndoActionType t) { return static_cast<uint8_t>(1u << t); }
  uint8_t bits_ = 0;
};

// One entry of an object's undo stack; it owns its streams (null where not needed).
struct TObjectUndoStackStruct {
  TUndoActionTypes actionTypes;
  std::string caption;  // name of the action shown for undo
  std::unique_ptr<MemoryStream> hold1, hold2, hold3, hold4, hold5;
};
// Frees the five streams and clears the caption.
void FreeObjectUndoEntry(TObjectUndoStackStruct& entry);

// Camera metadata of a photograph: make and model, the pixel size, the focal length and
// the focal-plane resolutions with their unit (as the Exif tags give them).
struct TExifStruct {
  std::string make, model;
  int32_t px = 0, py = 0;
  double f = 0, fpx = 0, fpy = 0;
  int32_t fru = 0;
};

// A 3D box, also an orthographic view volume.
struct TRect3D {
  double Left = 0.0, Right = 0.0, Top = 0.0, Bottom = 0.0, ZNear = 0.0, ZFar = 0.0;
};

struct T3DIntPoint {
  int32_t x = 0, y = 0, z = 0;
};

// Coordinates with a validity flag, for constructions that work on plain coordinates.
struct TValidPoint3D {
  double x = 0.0, y = 0.0, z = 0.0;
  bool valid = false;
};

// The blue-green-red triple of colour tables, in this byte order.
struct tagRGBTRIPLE {
  uint8_t rgbtBlue = 0;
  uint8_t rgbtGreen = 0;
  uint8_t rgbtRed = 0;
};

// Three bytes stored in the order given.
using TByteTriple = std::array<uint8_t, 3>;

// One rigid-body contact of a mesh.
struct TImpulse {
  vectord3 cpoint{};
  vectord3 cnormal{};
  vectord3 r1{};
  double penetration = 0.0;
  double kmass = 0.0;
  double Pn = 0.0;
  double bias = 0.0;
  int32_t vertex = 0;
};

TFloatPoint MakeFloatPoint(double x, double y);
T3DIntPoint Make3DIntPoint(int32_t x, int32_t y, int32_t z);
// Component sums, added in double and stored as float.
vector2 FloatPoint2SAdd(const vector2& a, const vector2& b);
// The point with valid set.
TValidPoint3D MakeValidPoint3D(double x, double y, double z);
// Zeroes every field but vertex, which the caller sets.
void InitImpulse(TImpulse& impulse);
