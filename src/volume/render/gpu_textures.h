#pragma once
// Textures shared by the GPU draws of all volumes, recreated by every draw.

#include <cstdint>

#include "volume/record/raw_volume.h"

extern uint32_t JitterTextureId;
extern uint32_t DepthTextureId;

// A nearest-filtered 1D or 2D texture on the texture unit, uploaded from data.
uint32_t MakeDrawTexture(uint32_t target, int32_t unit, int32_t width, int32_t height,
                         int32_t internalFormat, uint32_t format, uint32_t type, const void* data,
                         int32_t wrap);
