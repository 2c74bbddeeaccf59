/*
 * Feeds positions read from a tablet into the current dataset. StartDigitizer opens the device and
 * starts the timer, each tick reads once and hands a position on, and StopDigitizer ends both when
 * no other dataset needs them.
 */
#include "app/commands/tracing/tablet_digitizing.h"

#include <QTimer>
#include <algorithm>

#include "app/commands/tracing/tracing_questions.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"
#include "framework/program/services.h"
#include "ui/tablet/digitizer.h"

namespace {

constexpr int32_t TabletSource = 2;

bool DigitizesFromTablet(const TRadiograph* dataset)
{
  // A null dataset gives false, so callers can pass the result of a failed cast.
  return dataset && dataset->Digitizing && dataset->DigDevice == TabletSource;
}

}  // namespace

TTabletDigitizing::TTabletDigitizing(TOpenPatients& open)
    : open_(open), timer_(std::make_unique<QTimer>())
{
  timer_->setInterval(10);
  // The callback holds a bare this. The connection ends with timer_, which this object owns and,
  // being declared last, destroys before the tablet.
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { TimerDigTimer(); });
}

TTabletDigitizing::~TTabletDigitizing() = default;

void TTabletDigitizing::SetPolling(bool on)
{
  if (on)
    timer_->start();
  else
    timer_->stop();
}

void TTabletDigitizing::StartDigitizer(TTracingQuestions& ask)
{
  if (!open_.CurrentRadiograph || open_.CurrentRadiograph->DigDevice != TabletSource) return;
  // An open tablet is reused without looking at DigitizerInUse again, so a changed setting takes
  // effect only after the tablet has been closed.
  if (digitizer_ && digitizer_->IsOpen()) {
    SetPolling(true);
    return;
  }
  const auto entry =
      std::find_if(Digitizers.begin(), Digitizers.end(),
                   [](const TDigitizerEntry& d) { return d.name == DigitizerInUse; });
  if (entry == Digitizers.end()) {
    ask.ShowMessage(
        "Could not initialize Digitizer data from .INI file.\r\n\r\n"
        "Digitizer cannot be used.",
        "", TMessageIcon::Error);
    return;
  }
  digitizer_ = std::make_unique<TDigitizer>(messages_);
  digitizer_->SetProperties(entry->definition);
  digitizer_->Name = DigitizerInUse;
  if (digitizer_->Open()) {
    SetPolling(true);
    return;
  }
  ask.ShowMessage("Error opening Digitizer.\r\n\r\nDigitizer cannot be used.", "",
                  TMessageIcon::Error);
  StopDigitizer();
}

void TTabletDigitizing::StopDigitizer(const TRadChild* ending)
{
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = open_.Slot(slot);
    if (!patient) continue;
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      auto* dataset = dynamic_cast<TRadiograph*>(patient->Child(i));
      // With datasets A (current) and B both digitizing from the tablet, B keeps it open; if B is
      // passed as ending, the tablet closes.
      if (dataset != open_.CurrentRadiograph && dataset != ending && DigitizesFromTablet(dataset))
        return;
    }
  }
  SetPolling(false);
  digitizer_.reset();
}

void TTabletDigitizing::TimerDigTimer()
{
  auto* dataset = dynamic_cast<TXRay*>(open_.CurrentRadiograph);
  if (!DigitizesFromTablet(dataset) || !digitizer_) return;
  const int32_t result = digitizer_->Read();
  // Zero is a position and a negative result an error; a positive one does nothing and the next
  // tick reads again.
  if (result == 0) {
    dataset->DigitizePoint(digitizer_->x, digitizer_->y, 0.0, nullptr, false);
    MainServices().DrawDisplay();
  } else if (result < 0) {
    StopDigitizer();
  }
}
