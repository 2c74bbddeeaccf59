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

struct TTabletState {
  std::unique_ptr<TDigitizer> digitizer;
  std::unique_ptr<QTimer> timer;
  TOpenPatients* open = nullptr;
};

TTabletState& Tablet()
{
  static TTabletState state;
  return state;
}

void SetPolling(TOpenPatients& open, bool on)
{
  TTabletState& tablet = Tablet();
  tablet.open = &open;
  if (!tablet.timer) {
    tablet.timer = std::make_unique<QTimer>();
    tablet.timer->setInterval(10);
    QObject::connect(tablet.timer.get(), &QTimer::timeout, [] {
      if (Tablet().open) TimerDigTimer(*Tablet().open);
    });
  }
  if (on)
    tablet.timer->start();
  else
    tablet.timer->stop();
}

bool DigitizesFromTablet(const TRadiograph* dataset)
{
  return dataset && dataset->Digitizing && dataset->DigDevice == TabletSource;
}

}  // namespace

TDigitizer* TheDigitizer()
{
  return Tablet().digitizer.get();
}

bool DigitizerPolling()
{
  return Tablet().timer && Tablet().timer->isActive();
}

void StartDigitizer(TOpenPatients& open, TTracingQuestions& ask)
{
  if (!open.CurrentRadiograph || open.CurrentRadiograph->DigDevice != TabletSource) return;
  TTabletState& tablet = Tablet();
  if (tablet.digitizer && tablet.digitizer->IsOpen()) {
    SetPolling(open, true);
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
  tablet.digitizer = std::make_unique<TDigitizer>();
  tablet.digitizer->SetProperties(entry->definition);
  tablet.digitizer->Name = DigitizerInUse;
  if (tablet.digitizer->Open()) {
    SetPolling(open, true);
    return;
  }
  ask.ShowMessage("Error opening Digitizer.\r\n\r\nDigitizer cannot be used.", "",
                  TMessageIcon::Error);
  StopDigitizer(open);
}

void StopDigitizer(TOpenPatients& open)
{
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = open.Slot(slot);
    if (!patient) continue;
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      auto* dataset = dynamic_cast<TRadiograph*>(patient->Child(i));
      if (dataset != open.CurrentRadiograph && DigitizesFromTablet(dataset)) return;
    }
  }
  SetPolling(open, false);
  Tablet().digitizer.reset();
}

void TimerDigTimer(TOpenPatients& open)
{
  auto* dataset = dynamic_cast<TXRay*>(open.CurrentRadiograph);
  TDigitizer* digitizer = TheDigitizer();
  if (!DigitizesFromTablet(dataset) || !digitizer) return;
  const int32_t result = digitizer->Read();
  if (result == 0) {
    dataset->DigitizePoint(digitizer->x, digitizer->y, 0.0, nullptr, false);
    MainServices().DrawDisplay();
  } else if (result < 0) {
    StopDigitizer(open);
  }
}
