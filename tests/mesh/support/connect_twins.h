#pragma once

#include <cstdint>

#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

// Twins and first half-edges of a mesh built by hand, the helper array thrown away.
inline int32_t ConnectTwins(TMeshSurface& m)
{
  TMeshHelperArray helpers;
  return m.Consolidate(helpers);
}
