#pragma once
// Tool windows whose place the settings file keeps ("Window ..." keys of section
// "General"): a window opens where the setting says, and the setting follows the window
// whenever it is moved, resized or hidden, so that a save writes where it was last shown.

#include "app/settings/window_positions.h"

class QWidget;

// Place and size from rect, kept in rect from now on.
void KeepToolWindowPlace(QWidget& window, TWindowRect& rect);
// Left and top from rect when placed is set (else the window keeps its designed place);
// from now on the window's left and top are kept in rect and placed is set.
void KeepToolWindowPosition(QWidget& window, TWindowRect& rect, bool& placed);
