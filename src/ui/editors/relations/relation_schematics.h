#pragma once

class QPainter;

// The flat pictures of the orientation and superimposition kinds, on light grey; a kind
// without a picture (or -1, no element) leaves the ground alone.
void PaintOrientSchematic(QPainter& painter, int width, int height, int kind);
void PaintSupimpSchematic(QPainter& painter, int width, int height, int kind);
