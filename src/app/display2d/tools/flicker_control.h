#pragma once

#include <QObject>
#include <cstdint>

#include "app/display2d/tools/flicker_links.h"
#include "framework/widgets/base_form.h"

class QSlider;
class QTimer;
class TOpenPatients;

// The flicker-rate window: one track bar from 0 (slow) to 10 (fast). Closing it stops
// flicker.
class TFlickerRateFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TFlickerRateFrm(QWidget* owner = nullptr);
  QSlider* TrackBar1;

Q_SIGNALS:
  // The user closed the window; sent once the close event is over.
  void Closed();

protected:
  void closeEvent(QCloseEvent* event) override;
};

// Tick interval in milliseconds of a flicker rate: 1000 - 100 x rate within 1 .. 1000.
int32_t FlickerInterval(int32_t rate);

// Flicker and checkerboard comparison of the current patient's selected image: flicker
// shows and hides it on a timer (FlickerPhase), the checkerboard draws it as squares
// (CheckerOn). The check marks and redraws go through links, which outlive the control.
class TFlickerControl : public QObject {
  Q_OBJECT
public:
  TFlickerControl(TOpenPatients& patients, TFlickerLinks& links, QWidget* owner = nullptr);
  ~TFlickerControl() override;

  // Starts flicker when the current patient has a visible selected object, placing the
  // rate window's top-left corner at topLeft (screen pixels); stops it when it runs.
  void ActionFlickerToggleExecute(QPoint topLeft);
  void TimerFlickerTimer();
  void ActionCheckerToggleExecute();

  bool Running() const;
  QTimer* TimerFlicker;
  TFlickerRateFrm* RateWindow = nullptr;
  int32_t FlickerRate = 5;

private:
  void StopFlicker();

  TOpenPatients& patients_;
  TFlickerLinks& links_;
  QWidget* owner_;
};
