#pragma once
// The one runner of long operations. Logic code is handed a TLongProcessStruct whose
// gauge is the run's progress object and asks it, inside its heavy loops, whether to go
// on (LongProcessStep); the window layer installs the runner that shows the cancel
// window, and lets events through while a run is under way on its thread.

#include <functional>
#include <stop_token>
#include <string>

#include "framework/program/long_process.h"

// How a long operation is run.
struct TLongRunOptions {
  std::string message;  // shown above the bar
  std::string butCaption = "Stop";  // empty: no button; the run cannot be stopped
  // Run on a worker thread (std::jthread; Stop requests its stop token) while the window
  // shows progress. Only for work that touches no GL context, no widget and nothing
  // another thread changes; the caller applies its result after the run returns. Its
  // console lines are posted when it ends.
  bool offThread = false;
  // The operation redraws the displays itself at steps where what they show is whole
  // (DrawDisplay between passes): the displays do not hold their picture for this run.
  bool drawsAsItGoes = false;
};

// Runs a long operation under the installed runner and answers its parameter block as
// the operation left it (gauge cleared). LongProcessStop is cleared before and after.
// While any run is under way the displays hold their picture, idle work waits and no
// other command can start (the window is modal). A run asked while one is under way on
// the same thread runs inline, within it: same bar, same Stop, its exception passes to
// the outer run. Without an installed runner (no window) the operation runs on the
// calling thread (or its worker, joined) with the status bar's gauge and its exception
// passes to the caller; the cancel window reports an exception and the command goes on
// with the block as it was left.
TLongProcessStruct RunLongProcess(const TLongProcedure& operation, const TLongProcessStruct& params,
                                  const TLongRunOptions& options);

// Whether a run under way wants the displays to hold their picture (every run does but one
// that draws as it goes, such as an alignment that shows each pose it keeps).
bool LongProcessHoldsDisplays();
// Runs work on the calling thread once no run is under way any more: at once when none is,
// else when the outermost run ends (on the thread that started it). For what the window
// layer holds back during a run, such as a redraw.
void WhenLongRunEnds(std::function<void()> work);

// The runner of the window layer (the cancel window), installed at its creation.
class TLongProcessRunner {
public:
  virtual ~TLongProcessRunner() = default;
  // Shows progress, runs the operation (on this thread or a worker, as options say) and
  // answers its block once it has returned. Called only on the user-interface thread
  // while no run is under way there.
  virtual TLongProcessStruct Run(const TLongProcedure& operation, const TLongProcessStruct& params,
                                 const TLongRunOptions& options) = 0;
};
// Installs runner (nullptr: none). The caller keeps ownership.
void InstallLongProcessRunner(TLongProcessRunner* runner);

// Marks a run under way on the calling thread while it lives: steps go to gauge (a
// nested run's too), LongProcessStep calls letEventsThrough at most every ~50 ms (never
// when empty) and answers false once token's stop is requested; with holdDisplays the
// displays hold their picture meanwhile. The first frame of all clears LongProcessStop,
// and so does the end of the last. Runners make one per run.
class TLongRunFrame {
public:
  TLongRunFrame(TProgressGauge* gauge, std::function<void()> letEventsThrough,
                std::stop_token token = {}, bool holdDisplays = true);
  ~TLongRunFrame();
  TLongRunFrame(const TLongRunFrame&) = delete;
  TLongRunFrame& operator=(const TLongRunFrame&) = delete;

  // The frame of the run under way on the calling thread; null when there is none.
  static TLongRunFrame* Current();
  TProgressGauge* Gauge() const { return gauge_; }
  // Where the run's window takes a new message (a TGaugeScope opened inside the run shows
  // its caption there); none by default.
  void SetShowMessage(std::function<void(const std::string&)> showMessage)
  {
    showMessage_ = std::move(showMessage);
  }
  void ShowMessage(const std::string& message) const
  {
    if (showMessage_) showMessage_(message);
  }
  // Lets events through when ~50 ms have passed since they last were; answers whether
  // the run is to go on.
  bool GoOn();

private:
  TProgressGauge* gauge_;
  std::function<void()> letEventsThrough_;
  std::function<void(const std::string&)> showMessage_;
  std::stop_token token_;
  TLongRunFrame* outer_;
  int64_t lastPumpMs_;
  bool holdDisplays_;
};
