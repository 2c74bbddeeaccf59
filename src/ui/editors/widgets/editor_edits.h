#pragma once

class QEvent;

// A press of Enter or Return, which the editors' edits swallow to redraw the display.
bool IsEnterKey(const QEvent* event);
