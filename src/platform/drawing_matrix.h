#pragma once

#include "platform/drawing_types.h"

// An affine 2D transform with row vectors: (x, y, 1) times
//   | M11 M12 0 |
//   | M21 M22 0 |
//   | DX  DY  1 |
// The operations prepend (the new step applies to points first) unless asked to append.
class TGPMatrix {
public:
  TGPMatrix() = default;
  TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
      : m_{m11, m12, m21, m22, dx, dy}
  {}

  enum class Order { Prepend, Append };
  void Translate(float dx, float dy, Order order = Order::Prepend);
  void Scale(float sx, float sy, Order order = Order::Prepend);
  // Turns by the angle in degrees, clockwise on a y-down device.
  void Rotate(float angle, Order order = Order::Prepend);
  void Multiply(const TGPMatrix& other, Order order = Order::Prepend);
  // False (and unchanged) when the matrix is singular.
  bool Invert();

  TGPPointF TransformPoint(TGPPointF p) const;
  // M11, M12, M21, M22, DX, DY.
  const float* Elements() const { return m_; }
  bool IsIdentity() const;

private:
  float m_[6] = {1, 0, 0, 1, 0, 0};
};
