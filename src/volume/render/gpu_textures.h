#pragma once
// Textures of the GPU draws of all volumes, made and freed by every draw.

#include <cstdint>

#include "render/gl_names.h"
#include "volume/record/raw_volume.h"

extern TGLTexture JitterTextureId;
extern TGLTexture DepthTextureId;

// A nearest-filtered 1D or 2D texture on the texture unit, uploaded from data.
TGLTexture MakeDrawTexture(uint32_t target, int32_t unit, int32_t width, int32_t height,
                         int32_t internalFormat, uint32_t format, uint32_t type, const void* data,
                         int32_t wrap);
