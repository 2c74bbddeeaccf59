#pragma once

#include <memory>

#include "ui/tablet/digitizer.h"

class QTimer;
class TOpenPatients;
class TRadChild;
class TTracingQuestions;

// Digitizing from a tablet: one open tablet at a time, shared by every dataset that
// digitizes from it (input source 2), polled every 10 ms while one does. The main
// window owns the one instance; the tablet closes when it goes.
class TTabletDigitizing {
public:
  explicit TTabletDigitizing(TOpenPatients& open);
  ~TTabletDigitizing();
  TTabletDigitizing(const TTabletDigitizing&) = delete;
  TTabletDigitizing& operator=(const TTabletDigitizing&) = delete;

  // Opens the tablet named by the settings for the current dataset (or resumes polling
  // an open one); a tablet that is not defined or does not open is reported and stays
  // shut.
  void StartDigitizer(TTracingQuestions& ask);
  // Stops polling and closes the tablet unless a dataset other than the current one
  // (and than `ending`, whose digitizing ends) still digitizes from it.
  void StopDigitizer(const TRadChild* ending = nullptr);
  // One poll: a decoded position is digitized into the current dataset; a tablet error
  // (already reported by the tablet) stops the tablet.
  void TimerDigTimer();

  // How the tablets opened from now on report their failures (error dialogs at first).
  void SetMessageFunction(TDigitizer::TMessage messages) { messages_ = messages; }

  // The open tablet; null while none is.
  TDigitizer* TheDigitizer() const { return digitizer_.get(); }

private:
  void SetPolling(bool on);

  TOpenPatients& open_;
  TDigitizer::TMessage messages_ = TDigitizer::ErrorDialog;
  std::unique_ptr<TDigitizer> digitizer_;
  std::unique_ptr<QTimer> timer_;
};
