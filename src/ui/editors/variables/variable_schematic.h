#pragma once

#include "document/measure/variable.h"

class QPainter;

// The picture of a measurement kind (a reference kind draws its plain twin's; vk_None
// and kinds without a picture: the light grey ground alone). The 3D angle kinds turn by
// `angle` degrees about the vertical axis.
void PaintVariableSchematic(QPainter& painter, int width, int height, TVarKind kind, double angle);
