#pragma once

#include "platform/drawing_types.h"

// An affine 2D transform with row vectors: (x, y, 1) times
//   | M11 M12 0 |
//   | M21 M22 0 |
//   | DX  DY  1 |
class TGPMatrix {
public:
  TGPMatrix() = default;
  TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
      : m_{m11, m12, m21, m22, dx, dy}
  {}

  // M11, M12, M21, M22, DX, DY.
  const float* Elements() const { return m_; }

private:
  float m_[6] = {1, 0, 0, 1, 0, 0};
};
