#pragma once
// The rays of a software stage cast on all cores while the calling thread waits, so a
// stage still runs within the call that asked for it; every ray
// writes only its own pixel, so the picture does not depend on how the rays are shared.

#include <cstddef>

#include "framework/program/work_crew.h"

// Calls cast(i) once for every i in [0, count), rays taken in blocks by whichever thread
// is free; serial when asked (a march whose result depends on the order of the rays).
template <class Cast>
void CastRays(size_t count, bool serial, Cast&& cast)
{
  if (serial) {
    for (size_t i = 0; i < count; ++i) cast(i);
    return;
  }
  ShareWork(count, 64, {}, [&cast](int32_t, size_t i) { cast(i); });
}
