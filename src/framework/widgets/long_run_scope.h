#pragma once
// A long run on the user-interface thread as the window layer sees it.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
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
  // message (may be null) shows the caption of a TGaugeScope opened inside the run. A run
  // that changes nothing drawn but at its own steps, where it redraws, may let the other
  // windows draw (holdOthers false).
  TLongRunScope(QWidget* window, TProgressGauge* gauge, QLabel* message = nullptr,
                bool holdOthers = true);
  // The same with a pump of the window's own in place of LetEventsThrough.
  TLongRunScope(QWidget* window, TProgressGauge* gauge, QLabel* message, bool holdOthers,
                std::function<void()> letEventsThrough);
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
