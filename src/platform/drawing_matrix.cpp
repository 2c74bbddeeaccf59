/*
 * Builds and applies affine transforms held as six floats. Translation, scaling and rotation each
 * form an elementary matrix and pass it to one multiply routine, where the order argument decides
 * which factor reaches a point first.
 */
#include "platform/drawing_matrix.h"

#include <cmath>
#include <numbers>

namespace {

// a then b (row vectors: p * a * b).
TGPMatrix Product(const float* a, const float* b)
{
  return TGPMatrix(a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                   a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4],
                   a[4] * b[1] + a[5] * b[3] + b[5]);
}

}  // namespace

// Prepend lets other act on points before the present transform; otherwise it acts after. Product
// returns a new matrix before the assignment, so passing this same matrix as other works.
void TGPMatrix::Multiply(const TGPMatrix& other, Order order)
{
  *this = order == Order::Prepend ? Product(other.m_, m_) : Product(m_, other.m_);
}

void TGPMatrix::Translate(float dx, float dy, Order order)
{
  Multiply(TGPMatrix(1, 0, 0, 1, dx, dy), order);
}

void TGPMatrix::Scale(float sx, float sy, Order order)
{
  Multiply(TGPMatrix(sx, 0, 0, sy, 0, 0), order);
}

void TGPMatrix::Rotate(float angle, Order order)
{
  const double r = angle * std::numbers::pi / 180.0;
  const float c = float(std::cos(r)), s = float(std::sin(r));
  Multiply(TGPMatrix(c, s, -s, c, 0, 0), order);
}

bool TGPMatrix::Invert()
{
  const double det = double(m_[0]) * m_[3] - double(m_[1]) * m_[2];
  // A refusal leaves the matrix unchanged.
  if (det == 0 || !std::isfinite(det)) return false;
  const double a = m_[3] / det, b = -m_[1] / det, c = -m_[2] / det, d = m_[0] / det;
  // The inverse offset is the negated old offset run through the inverted linear part: scale 2
  // with DX 10 gives a = 0.5 and dx = -5.
  const double dx = -(m_[4] * a + m_[5] * c), dy = -(m_[4] * b + m_[5] * d);
  *this = TGPMatrix(float(a), float(b), float(c), float(d), float(dx), float(dy));
  return true;
}

TGPPointF TGPMatrix::TransformPoint(TGPPointF p) const
{
  return {p.X * m_[0] + p.Y * m_[2] + m_[4], p.X * m_[1] + p.Y * m_[3] + m_[5]};
}

bool TGPMatrix::IsIdentity() const
{
  return m_[0] == 1 && m_[1] == 0 && m_[2] == 0 && m_[3] == 1 && m_[4] == 0 && m_[5] == 0;
}
