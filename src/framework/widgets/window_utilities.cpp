#include "framework/widgets/window_utilities.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "framework/widgets/screen_placement.h"

void KeepFormInWorkArea(QWidget* form)
{
  const QRect bounds = WindowBounds(form);
  const QRect kept =
      KeepInWorkAreaBounds(bounds, NearestMonitor(CurrentMonitors(), bounds).workArea);
  if (kept != bounds) form->move(kept.topLeft());
}

QStringList GetDisplayAdapterNames()
{
  QStringList names;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QString name = screen->model().isEmpty() ? screen->name() : screen->model();
    if (!names.contains(name, Qt::CaseSensitive)) names.append(name);
  }
  return names;
}
