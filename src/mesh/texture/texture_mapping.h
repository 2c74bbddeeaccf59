#pragma once
// Texture coordinates from the shape.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Sets the style (tmapDefault keeps the current one) and applies it: the cube and
// sphere styles compute one coordinate per corner, scaled by texTileX and texTileY;
// the others keep the coordinates. The drawing rebuilds its texture data.
void SetTextureMapping(TMeshSurface& mesh, TTexMapStyle aMapStyle);

// Longitude and colatitude of each corner seen from the bounding box's centre, as
// fractions of a turn and of a half turn; a triangle across the seam is kept whole.
void ApplyPositionalSphericalMapping(TMeshSurface& mesh);

// Each triangle projected along the axis its centre lies farthest on: the corner's unit
// direction from the centre across that axis, plus 0.5.
void ApplyCubeMapping(TMeshSurface& mesh);
