#pragma once

#include <QStringList>

class QWidget;

// Moves a top-level window into the work area of its nearest monitor (left edge, then
// right edge, then top, then bottom).
void KeepFormInWorkArea(QWidget* form);

// The distinct names of the displays (model, else connector name), in screen order.
QStringList GetDisplayAdapterNames();

