/*
 * Applies a matrix to the points in a list of elements, reaching a curve's vertices through its
 * activePoints.
 */
#include "document/traced/element_transform.h"

#include "document/construct/point_lists.h"
#include "document/elements/xray_point.h"
#include "document/traced/dig_snake.h"

namespace {

void TransformPoint(TXRPoint* p, const TMatrix4d& M)
{
  // An invalid point has no position to transform, and SetXYZ is not called for it.
  if (!p->GetValid()) return;
  const vector3 r = MatrixTransformToSingle(p->GetX(), p->GetY(), p->GetZ(), M);
  p->SetXYZ(r[0], r[1], r[2]);
}

}  // namespace

void TransformElementPoints(const TElementList& list, const TMatrix4d& M)
{
  for (TXRayElement* e : list) {
    if (auto* p = dynamic_cast<TXRPoint*>(e)) {
      TransformPoint(p, M);
    } else if (auto* curve = dynamic_cast<TDigSnake*>(e)) {
      for (TXROwnedPoint* v : curve->activePoints) TransformPoint(v, M);
    }
  }
}
