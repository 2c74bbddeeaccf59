#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/gdiplus_enums.h"

// Types of the anti-aliased 2D drawing classes (TGPGraphics and its pens, brushes,
// paths). Enumerations keep the order, and so the values, of the classic flat drawing
// interface these classes follow.

// Result of every drawing operation.
enum Status : int32_t {
  Ok,
  GenericError,
  InvalidParameter,
  OutOfMemory,
  ObjectBusy,
  InsufficientBuffer,
  NotImplemented,
  Win32Error,
  WrongState,
  Aborted,
  FileNotFound,
  ValueOverflow,
  AccessDenied,
  UnknownImageFormat,
  FontFamilyNotFound,
  FontStyleNotFound,
  NotTrueTypeFont,
  UnsupportedGdiplusVersion,
  GdiplusNotInitialized,
  PropertyNotFound,
  PropertyNotSupported,
};

// The last failure of a drawing object's calls, which GetLastStatus reads and resets.
class TGPLastStatus {
public:
  // The last failure status, reset to Ok by the call.
  Status GetLastStatus()
  {
    const Status s = lastResult_;
    lastResult_ = Ok;
    return s;
  }

protected:
  explicit TGPLastStatus(Status initial = Ok) : lastResult_(initial) {}
  // Keeps a failure as the last result; answers the status.
  Status Record(Status status)
  {
    if (status != Ok) lastResult_ = status;
    return status;
  }

  Status lastResult_;
};

// Page units; UnitDisplay and UnitPixel are device pixels (96 per inch on bitmaps).
enum Unit_ : int32_t {
  UnitWorld,
  UnitDisplay,
  UnitPixel,
  UnitPoint,
  UnitInch,
  UnitDocument,
  UnitMillimeter
};

enum FillMode : int32_t { FillModeAlternate, FillModeWinding };

enum LineJoin : int32_t { LineJoinMiter, LineJoinBevel, LineJoinRound, LineJoinMiterClipped };

// Line caps handed to TGPPen::SetStartCap / SetEndCap (Integer values).
enum LineCap : int32_t {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3
};

// Smoothing modes of TGPGraphics; 2, 4 and 5 draw anti-aliased.
enum SmoothingMode : int32_t {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5,
};

struct TGPPointF {
  float X = 0;
  float Y = 0;
};
using PGPPointF = TGPPointF*;
using TPointFDynArray = std::vector<TGPPointF>;

// Colours are ARGB: 0xAARRGGBB.
inline uint8_t ARGBGetAlpha(uint32_t color)
{
  return uint8_t(color >> 24);
}
inline uint8_t ARGBGetRed(uint32_t color)
{
  return uint8_t(color >> 16);
}
inline uint8_t ARGBGetGreen(uint32_t color)
{
  return uint8_t(color >> 8);
}
inline uint8_t ARGBGetBlue(uint32_t color)
{
  return uint8_t(color);
}
inline uint32_t MakeARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
