#pragma once

#include <cstdint>

class TProgressGauge;

// Moves a progress bar to `position` so that it is drawn there at once (stepping one
// past and back defeats the animated catch-up of progress bars). Past the maximum the
// maximum grows to `position`, ending with position = maximum. Nothing for a null bar.
// Inside a long run on this thread it also lets waiting events through (at most every
// ~50 ms), so that a loop that only steps keeps the window alive; loops that can stop
// ask LongProcessStep instead. Logic code calls it, also from worker threads, with the
// gauge its caller gives.
void ProgressBarStep(TProgressGauge* bar, int32_t position);
