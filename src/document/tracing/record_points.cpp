/*
 * Tells the two record kinds that own a point list apart by dynamic_cast, so callers can work on a
 * plain TRadiograph; a record of neither kind counts as having zero points. CheckPositions tests
 * against the same PointCount that bounds RecordPoint, so a position it accepts lies inside the
 * list RecordPoint reads.
 */
#include "document/tracing/record_points.h"

#include <stdexcept>

#include "document/patient/rad_dirty.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

bool HasPointList(TRadiograph& record)
{
  return dynamic_cast<TXRay*>(&record) || dynamic_cast<TXRayType*>(&record);
}

size_t PointCount(TRadiograph& record)
{
  if (auto* set = dynamic_cast<TXRay*>(&record)) return set->Points.size();
  if (auto* type = dynamic_cast<TXRayType*>(&record)) return type->DigPoints.size();
  return 0;
}

TDigPoint* RecordPoint(TRadiograph& record, size_t j)
{
  if (auto* set = dynamic_cast<TXRay*>(&record))
    return j < set->Points.size() ? set->Points[j].get() : nullptr;
  if (auto* type = dynamic_cast<TXRayType*>(&record))
    return j < type->DigPoints.size() ? type->DigPointAt(j) : nullptr;
  return nullptr;
}

// An empty positions list passes on any record. Parallel arrays may be longer than the list: with
// 3 positions, lengths 3 and 5 pass and 2 throws.
void CheckPositions(TRadiograph& record, const T1DIntegerArray& positions,
                    std::initializer_list<size_t> parallelLengths, const std::string& operation)
{
  for (size_t length : parallelLengths)
    if (length < positions.size())
      throw std::out_of_range(operation + ": an array is shorter than the landmark list");
  const size_t count = PointCount(record);
  for (int32_t j : positions)
    if (j < 0 || static_cast<size_t>(j) >= count)
      throw std::out_of_range(operation + ": landmark position " + std::to_string(j) +
                              " is outside the point list");
}

void FinishPointChange(TRadiograph& record)
{
  record.TransferTo();
  record.SetDirty(true, d_Radiograph_PointTransform, "");
  record.RefreshAfterChange();
}
