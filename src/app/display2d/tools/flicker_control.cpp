/*
 * A repeating timer flips FlickerPhase and redraws the display on each tick, while a small slider
 * window supplies the rate. The toggle starts the timer and opens the window; toggling again,
 * closing the window or losing the selected object all end in StopFlicker, which clears the flag,
 * the check mark, the timer and the window together. The checkerboard is a separate flag that
 * needs no timer.
 */
#include "app/display2d/tools/flicker_control.h"

#include <QCloseEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/display2d/image_layer.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"

TFlickerRateFrm::TFlickerRateFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("FlickerRateFrm");
  setWindowTitle("Flicker Rate");
  setWindowFlags(Qt::Tool);
  setModal(false);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(0, 10);
  TrackBar1->setTickPosition(QSlider::TicksAbove);
  TrackBar1->setFocusPolicy(Qt::NoFocus);
  TrackBar1->setToolTip(QStringLiteral("Adjust Flicker Rate"));
  // The client area is exactly the track bar.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(TrackBar1);
  AfterConstruction();
}

void TFlickerRateFrm::closeEvent(QCloseEvent* event)
{
  event->accept();
  // The signal waits for the event loop because its receiver disposes of this window, which must
  // not happen inside the window's own close event.
  QTimer::singleShot(0, this, [this] { Q_EMIT Closed(); });
}

int32_t FlickerInterval(int32_t rate)
{
  // Rate 0 gives 1000 ms and rate 5 gives 500; rate 10 gives 0, which the lower bound raises to 1.
  return std::clamp(1000 - 100 * rate, 1, 1000);
}

TFlickerControl::TFlickerControl(TOpenPatients& patients, TFlickerLinks& links, QWidget* owner)
    : QObject(owner), patients_(patients), links_(links), owner_(owner)
{
  TimerFlicker = new QTimer(this);
  TimerFlicker->setInterval(50);
  connect(TimerFlicker, &QTimer::timeout, this, &TFlickerControl::TimerFlickerTimer);
}

TFlickerControl::~TFlickerControl()
{
  FlickerOn = false;
  delete RateWindow;
}

bool TFlickerControl::Running() const
{
  return FlickerOn;
}

void TFlickerControl::ActionFlickerToggleExecute(QPoint topLeft)
{
  if (FlickerOn) {
    StopFlicker();
    return;
  }
  TQXPatient* patient = patients_.CurrentPatient;
  if (!patient || !patient->SelectedChild || !patient->SelectedChild->visible()) return;
  FlickerOn = true;
  links_.ShowFlickerChecked(true);
  RateWindow = new TFlickerRateFrm(owner_);
  connect(RateWindow, &TFlickerRateFrm::Closed, this, [this] {
    if (FlickerOn) StopFlicker();
  });
  RateWindow->TrackBar1->setValue(FlickerRate);
  RateWindow->move(topLeft);
  RateWindow->show();
  TimerFlicker->setInterval(FlickerInterval(FlickerRate));
  TimerFlicker->start();
}

void TFlickerControl::StopFlicker()
{
  FlickerOn = false;
  links_.ShowFlickerChecked(false);
  TimerFlicker->stop();
  if (RateWindow) {
    // Disconnecting keeps a Closed signal still on its way from this window from stopping a
    // flicker that has been started again since.
    RateWindow->disconnect(this);
    RateWindow->deleteLater();
    RateWindow = nullptr;
  }
  links_.UpdateActions();
  links_.DrawDisplay();
}

void TFlickerControl::TimerFlickerTimer()
{
  if (!FlickerOn) return;
  TQXPatient* patient = patients_.CurrentPatient;
  if (!patient || !patient->SelectedChild) {
    StopFlicker();
    return;
  }
  // The slider is read once per tick, so a new rate takes effect at the next tick and is kept for
  // the next start.
  if (RateWindow) FlickerRate = std::clamp(RateWindow->TrackBar1->value(), 0, 10);
  TimerFlicker->setInterval(FlickerInterval(FlickerRate));
  FlickerPhase = !FlickerPhase;
  links_.DrawDisplay();
}

void TFlickerControl::ActionCheckerToggleExecute()
{
  CheckerOn = !CheckerOn;
  links_.ShowCheckerChecked(CheckerOn);
  links_.DrawDisplay();
}
