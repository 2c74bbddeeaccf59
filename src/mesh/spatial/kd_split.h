#pragma once
// The split axis shared by the point and triangle kd-trees.

#include <cstdint>

#include "framework/vector_types.h"

// The axis of the largest extent; ties go to the lower axis (x before y before z).
inline uint8_t KdSplitAxis(const vector3& extent)
{
  if (extent[0] >= extent[1]) return extent[2] > extent[0] ? 2 : 0;
  return extent[2] > extent[1] ? 2 : 1;
}
