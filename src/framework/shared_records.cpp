#include "framework/shared_records.h"

void FreeObjectUndoEntry(TObjectUndoStackStruct& entry)
{
  entry.hold1.reset();
  entry.hold2.reset();
  entry.hold3.reset();
  entry.hold4.reset();
  entry.hold5.reset();
  entry.caption.clear();
}

TFloatPoint MakeFloatPoint(double x, double y)
{
  return {x, y};
}

vector2 FloatPoint2SAdd(const vector2& a, const vector2& b)
{
  return {static_cast<float>(static_cast<double>(a[0]) + b[0]),
          static_cast<float>(static_cast<double>(a[1]) + b[1])};
}

TValidPoint3D MakeValidPoint3D(double x, double y, double z)
{
  return {x, y, z, true};
}

void InitImpulse(TImpulse& impulse)
{
  const int32_t vertex = impulse.vertex;
  impulse = TImpulse{};
  impulse.vertex = vertex;
}

T3DIntPoint Make3DIntPoint(int32_t x, int32_t y, int32_t z)
{
  return {x, y, z};
}
