#pragma once

#include <memory>

class TDigitizer;
class TOpenPatients;
class TTracingQuestions;

// Digitizing from a tablet: one open tablet at a time, shared by every dataset that
// digitizes from it (input source 2), polled every 10 ms while one does.

// Opens the tablet named by the settings for the current dataset (or resumes polling an
// open one); a tablet that is not defined or does not open is reported and stays shut.
void StartDigitizer(TOpenPatients& open, TTracingQuestions& ask);
// Stops polling and closes the tablet unless another dataset still digitizes from it.
void StopDigitizer(TOpenPatients& open);
// One poll: a decoded position is digitized into the current dataset; a tablet error
// (already reported by the tablet) stops the tablet.
void TimerDigTimer(TOpenPatients& open);

// The open tablet; null while none is.
TDigitizer* TheDigitizer();
bool DigitizerPolling();
