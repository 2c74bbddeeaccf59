#pragma once

#include <QList>

class QWidget;

// Qt keeps no stacking order of the program's own windows, so the program keeps one: a
// top-level window comes to the front of it when it is shown or activated.
// Starts watching the application's windows (once; later calls do nothing). Every
// TBaseForm starts it when it is made.
void TrackWindowOrder();
// The existing top-level windows seen coming forward since tracking started, front first.
QList<QWidget*> WindowsFrontToBack();
