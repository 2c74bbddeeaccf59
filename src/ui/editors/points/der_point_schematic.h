#pragma once

#include "document/derived/der_point.h"

class QPainter;

// The picture of a derived point construction (ek_None: the background alone): sample
// source points numbered by the slots they stand for, the construction lines and the
// resulting point, turned by `angle` degrees about the vertical axis. The curve kinds
// compute their result on a fixed sample curve with the routines real derived points
// use.
void PaintDerPointSchematic(QPainter& painter, int width, int height, TDerPointKind kind,
                            double angle);
