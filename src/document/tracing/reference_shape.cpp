/*
 * Looks up points and curves of a reference by position, in a dataset's own lists or in a
 * template's DigPointsTmpl and DigSnakesTmpl, so callers need not know which kind they hold.
 */
#include "document/tracing/reference_shape.h"

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

const TXRayType* ReferenceTemplate(TRadiograph& record)
{
  if (auto* t = dynamic_cast<TXRayType*>(&record)) return t;
  // May be null when the record has no template set.
  return record.xRType;
}

TXRPoint* ReferencePoint(TRadiograph& ref, size_t j)
{
  if (auto* set = dynamic_cast<TXRay*>(&ref))
    return j < set->Points.size() ? set->Points[j].get() : nullptr;
  auto* type = dynamic_cast<TXRayType*>(&ref);
  if (!type || j >= type->DigPointsTmpl.size()) return nullptr;
  // The template list holds a more general element type, so an entry that is no TXRPoint also
  // gives null.
  return dynamic_cast<TXRPoint*>(type->DigPointsTmpl[j].get());
}

TDigSnake* ReferenceCurve(TRadiograph& ref, size_t j)
{
  if (auto* set = dynamic_cast<TXRay*>(&ref))
    return j < set->Snakes.size() ? set->Snakes[j].get() : nullptr;
  auto* type = dynamic_cast<TXRayType*>(&ref);
  if (!type || j >= type->DigSnakesTmpl.size()) return nullptr;
  return dynamic_cast<TDigSnake*>(type->DigSnakesTmpl[j].get());
}
