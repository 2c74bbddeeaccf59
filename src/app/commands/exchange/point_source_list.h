#pragma once

#include <QIcon>

#include "document/elements/element_types.h"

class QComboBox;

// The icon of an element kind in lists of point sources: a curve (xrDigSnake), a drawing
// (xrDrawing), a shape (xrAllPoints) or a digitized point (xrDigPoint, the default).
QIcon ElementKindIcon(TElementType kind);

// Draws the items of a list of point sources on white, a selected one on the selection
// fill RGB(198, 211, 239), each with its icon centred at the left edge and its text beside
// it, and widens the list's drop-down to its longest item whenever it opens.
void MakePointSourceList(QComboBox& list);
