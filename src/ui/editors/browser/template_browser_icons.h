#pragma once

#include <QPixmap>

#include "document/elements/element_types.h"

class TXRayElement;

// The template browser's images, drawn (side BrowserIconSide): 200 a template, 201 to 213
// and 216 the element categories, 214 to 218 the sliding modes 0 to 4 of a sliding
// group's points (218 also for a point outside the group's list).
inline constexpr int BrowserIconSide = 20;
QPixmap BrowserIcon(int index);
// The image of the category of an element kind; 0 for a kind outside the categories.
int CategoryIconIndex(TElementType kind);
// The image of a point of a sliding group by its sliding mode.
int SlidingModeIconIndex(int mode);
