#pragma once
// The point list of a tracing record as the operations that move many points at once
// see it: a dataset's own points, a template's digitized points (parallel lists).

#include <cstddef>
#include <initializer_list>
#include <string>

#include "framework/vector_types.h"

class TDigPoint;
class TRadiograph;

// True for a template or a dataset.
bool HasPointList(TRadiograph& record);
size_t PointCount(TRadiograph& record);
// The record's point at position j; null past the end or for another record.
TDigPoint* RecordPoint(TRadiograph& record, size_t j);
// Raises std::out_of_range, naming the operation, unless every position lies in the
// record's point list and each parallel array length is at least positions.size().
void CheckPositions(TRadiograph& record, const T1DIntegerArray& positions,
                    std::initializer_list<size_t> parallelLengths, const std::string& operation);
// The closing steps after points moved: TransferTo, the record marked
// d_Radiograph_PointTransform, RefreshAfterChange.
void FinishPointChange(TRadiograph& record);
