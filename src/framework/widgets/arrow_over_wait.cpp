/*
 * Pushes an arrow over an override cursor already set; the destructor pops only what was pushed.
 */
#include "framework/widgets/arrow_over_wait.h"

#include <QGuiApplication>

TArrowOverWait::TArrowOverWait() : pushed_(QGuiApplication::overrideCursor() != nullptr)
{
  if (pushed_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

TArrowOverWait::~TArrowOverWait()
{
  if (pushed_) QGuiApplication::restoreOverrideCursor();
}
