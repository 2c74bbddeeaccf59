#pragma once
// The few vertex drawing calls the text, overlay and camera code need: each
// binds its program (the picking program in the picking pass), uploads the
// vertices into a temporary buffer with the model-view-projection of the
// global stacks, draws and restores the previous program.

#include "framework/vector_types.h"

#include <cstdint>

// Uniform colour CurrentColor; count < 0 draws all vertices.
void DrawVertices(uint32_t mode, const TV3Array& vertices, int32_t first = 0, int32_t count = -1);
// One RGBA byte colour per vertex.
void DrawColoredVertices(uint32_t mode, const TV3Array& vertices, const TV4ByteArray& colors);
// Alternating position and texture coordinate; texture unit 0; output alpha
// = texel alpha * CurrentColor alpha; xpixels * squares != 0 cuts a checkerboard.
void DrawTexturedQuad(uint32_t mode, const TV3Array& vertices, int32_t xpixels, int32_t squares);
// Segment p1-p2 in CurrentColor and, when headSize is not 0, a flat arrowhead
// at p2 facing the viewing direction eye (tip on p2 unless centredHead).
void DrawArrowLine3D(float x1, float y1, float z1, float x2, float y2, float z2, float headSize, const vector3& eye,
                     bool centredHead);
// The 12 edges of the box with centre c and half extents h in CurrentColor
// with the flat program; also recorded into vdCanvas while vdRecording.
void DrawWireBox(float cx, float cy, float cz, float hx, float hy, float hz);
// Distance-field glyph quads (x, y, s, t) in the plane z = 0; texture unit 0.
void DrawSDFQuads(uint32_t mode, const TV4Array& vertices, const TVector4f& fillColor, const TVector4f& borderColor,
                  float borderWidth);
