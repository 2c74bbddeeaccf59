#pragma once
// Signed distance field of a rendered glyph: the glyph is placed in a work
// image of SDFRenderSize rows with a margin of SDFSpread pixels, the chamfer
// distances inside and outside are computed and the image is sampled down by
// SDFRenderSize / SDFGlyphSize. Values are texels, positive inside, 0 on the
// outermost inside pixels, negative outside, +-1000/8 far away.

#include <cstdint>
#include <vector>

#include "platform/gl/glyph_font.h"

// Rows of the image a glyph is rendered into.
extern int32_t SDFRenderSize;
// Empty margin around the glyph and reach of the field, in render pixels.
extern int32_t SDFSpread;
// Rows of a glyph texture; also the pixel height of the metric font.
extern int32_t SDFGlyphSize;

// The field of a glyph bitmap (rows from the top, SDFGlyphSize rows of
// textureWidth values). ascent: of the render font. An empty bitmap gives
// -1000 everywhere.
std::vector<float> GlyphDistanceField(const TGlyphBitmap& bitmap, int32_t ascent,
                                      int32_t& textureWidth);
