#pragma once

class QColor;
class QWidget;

// Runs the shared colour dialog, transparency shown, starting from current; a completely
// transparent choice is taken but warned of in a balloon at panel. Invalid on Cancel.
QColor ChooseSharedColor(QWidget* panel, const QColor& current);
// The balloon at panel that warns of a completely transparent colour (icon: the balloon's).
void WarnOfTransparentColour(QWidget* panel, int icon = 0);
