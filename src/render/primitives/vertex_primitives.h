#pragma once
// Drawing of caller-supplied vertex arrays in the style of immediate mode: set
// CurrentColor and the model-view stack, then call. In the picking pass every
// primitive but the text, dashed and disc ones draws with the picking program,
// which writes CurrentColor (the identifier colour) unchanged. Each call
// creates and deletes its own buffers and restores the program it found.
// mode is an OpenGL primitive mode; a negative count draws every vertex.
// Interleaved arrays hold two entries per vertex (position, then normal or
// texture coordinate) and draw Length div 2 vertices. Requires a current
// context; a program without "vertexPos" raises std::out_of_range.

#include <cstdint>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"

void GLDrawVertices(uint32_t mode, const TV3Array& vertices, int32_t first = 0, int32_t count = -1);
// Uniform colour with the pen's hatch pattern cut out of it.
void GLDrawHatchedVertices(uint32_t mode, const TV3Array& vertices, const TGraphicInfo& pen,
                           int32_t first = 0, int32_t count = -1);
// One RGBA colour per vertex (ignored in the picking pass).
void GLDrawColoredVertices(uint32_t mode, const TV3Array& vertices, const TV4ByteArray& colors);
// Texture on unit 0; xpixels * squares != 0 cuts a see-through checkerboard.
void GLDrawTexturedQuad(uint32_t mode, const TV3Array& vertices, int32_t xpixels, int32_t squares);
// As GLDrawTexturedQuad, with the selection texture on unit 1 tinting green.
void GLDrawTexturedQuadSelection(uint32_t mode, const TV3Array& vertices, float selAlpha,
                                 int32_t xpixels, int32_t squares);
// Distance-field glyph quads (x, y, s, t) in the plane z = 0; glyph texture on unit 0.
void GLDrawTextQuads(uint32_t mode, const TV4Array& vertices, const vector4& textColor,
                     const vector4& borderColor, float borderWidth);
// Position and normal pairs, lit (ShadingMode 0) or flat (1).
void GLDrawLitVertices(uint32_t mode, const TV3Array& vertices);
// Position and normal pairs with one RGB colour per vertex.
void GLDrawLitColoredVertices(uint32_t mode, const TV3Array& vertices, const TV3ByteArray& colors);
// Dashes and gaps of 10 model units along each segment, in CurrentColor.
void GLDrawDashedVertices(uint32_t mode, const TV3Array& vertices, int32_t first = 0,
                          int32_t count = -1);
// Round point sprites of the caller's point size (unused is not read).
void GLDrawDiscPoints(uint32_t mode, const TV3Array& vertices, const vector4& fillColor,
                      const vector4& borderColor, float unused, int32_t first = 0,
                      int32_t count = -1);
// A segment width units wide in the plane z = 0; nothing for equal ends.
void GLDrawThickLine2D(float x1, float y1, float x2, float y2, float width);
