#pragma once
// The picture of a recorded text label: the coloured pieces written one after
// another with the platform's default label font, scaled so the text is about
// width pixels wide, as a PNG whose alpha is opaque on the letters and clear
// on the background.

#include <vector>

#include "framework/files/streams.h"
#include "framework/vector_types.h"

struct TColorString;

// Writes the PNG into png and its size into dims; false (nothing written) for
// a text that has no width or a width that is not positive.
bool RenderLabelTexture(const std::vector<TColorString>& pieces, float width, MemoryStream& png,
                        vectori2& dims);
