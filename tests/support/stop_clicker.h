#pragma once
// The user who presses Stop on the cancel window of a long run: once the window shows and
// its button has been drawn, a real click on the button.

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/shell/cancel_long_process_form.h"

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Clicks CancelLongProcessForm's button once the window shows, the button has been painted
// and ready() holds; sinceClick runs from the click. Gives up after ten seconds. Before the
// click the user tries to close the window; stayedOpen tells whether it stayed.
class StopClicker {
public:
  explicit StopClicker(std::function<bool()> ready = [] { return true; })
      : painted_(CancelLongProcessForm->CancelBut)
  {
    QObject::connect(&timer_, &QTimer::timeout, [this, ready] {
      if (++ticks_ > 1000 || clicked) return timer_.stop();
      if (!CancelLongProcessForm->isVisible() || painted_.paints == 0 || !ready()) return;
      CancelLongProcessForm->close();
      stayedOpen = CancelLongProcessForm->isVisible();
      clicked = true;
      sinceClick.start();
      QTest::mouseClick(CancelLongProcessForm->CancelBut, Qt::LeftButton);
    });
    timer_.start(10);
  }
  // Milliseconds since the click; -1 when there was none.
  qint64 SinceClick() const { return clicked ? sinceClick.elapsed() : -1; }

  bool clicked = false;
  bool stayedOpen = false;
  QElapsedTimer sinceClick;

private:
  PaintCounter painted_;
  QTimer timer_;
  int ticks_ = 0;
};
