#pragma once
// A long run on the user-interface thread as the window layer sees it.

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QWidget;
class QWindow;
class TLongRunFrame;
class TProgressGauge;

// While it lives, a long run shown by `window` (the cancel window, or a window with its
// own bar and Stop button) is under way on this thread: LongProcessStop is cleared,
// LongProcessStep steps gauge and lets events through at most every ~50 ms, and the other
// windows that are showing hold their picture (their repaints wait until the run ends),
// so nothing draws records a run has half changed. Events of sockets (automation, a second
// start, input devices) wait for the end too; the window should be modal, so no other
// command can start.
class TLongRunScope : public QObject {
public:
  TLongRunScope(QWidget* window, TProgressGauge* gauge);
  ~TLongRunScope() override;

  // Processes waiting events but those of sockets (what LongProcessStep calls).
  static void LetEventsThrough();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Held(QObject* watched) const;

  std::vector<QPointer<QWidget>> others_;  // the windows holding their picture
  std::unique_ptr<TLongRunFrame> frame_;
};
