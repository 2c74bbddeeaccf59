#pragma once

class QEvent;
class QLineEdit;

// The editors' number edits: a text that is not a valid number turns its edit red (with
// white text when asked) and the stored value stays; a valid one restores the colours.
void MarkEditValid(QLineEdit* edit, bool valid, bool whiteText = false);
// True while the edit shows the invalid colour.
bool EditMarkedInvalid(const QLineEdit* edit);

// A press of Enter or Return, which the editors' edits swallow to redraw the display.
bool IsEnterKey(const QEvent* event);
