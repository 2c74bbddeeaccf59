#pragma once
// A long operation on a worker thread: what RunLongProcess uses for work that can leave
// the user-interface thread.

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"

// A progress bar kept in atomic counters: set by a worker, read by the window that shows
// it.
class TAtomicGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position_; }
  void SetPosition(int32_t position) override { position_ = position; }
  int32_t Max() const override { return max_; }
  void SetMax(int32_t max) override { max_ = max; }

private:
  std::atomic<int32_t> position_{0};
  std::atomic<int32_t> max_{100};
};

// Runs operation on a std::jthread with its own copy of params, whose gauge is this
// worker's TAtomicGauge. On that thread LongProcessStep answers false once Stop was asked
// (the thread's stop token or LongProcessStop), and the console lines the operation posts
// through MainServices are kept for Finish; its other upward calls do nothing there.
class TLongWorker {
public:
  TLongWorker(TLongProcedure operation, const TLongProcessStruct& params);
  // Asks the thread to stop and waits for it.
  ~TLongWorker();
  TLongWorker(const TLongWorker&) = delete;
  TLongWorker& operator=(const TLongWorker&) = delete;

  // The operation has returned (or raised).
  bool Done() const { return done_; }
  void RequestStop() { thread_.request_stop(); }
  const TAtomicGauge& Gauge() const { return gauge_; }
  // The message the operation showed last (a TGaugeScope's caption) when it changed since
  // the last call; false when it did not.
  bool TakeMessage(std::string& message);
  // Waits for the operation, posts the console lines it posted (in order, on the calling
  // thread) and answers its block as it left it, gauge cleared. Once only.
  TLongProcessStruct Finish();
  // The exception that ended the operation (null when none), once Finish has returned.
  std::exception_ptr Error() const { return error_; }

private:
  struct TConsoleLine {
    std::string text;
    uint8_t priority;
    int32_t imIdx;
  };
  class TWorkerServices;

  void Work(std::stop_token token, const TLongProcedure& operation);

  TAtomicGauge gauge_;
  TLongProcessStruct block_;
  std::vector<TConsoleLine> lines_;
  std::exception_ptr error_;
  float contrastGrey_;  // the window's answer, for the worker's services
  std::mutex messageLock_;
  std::string message_;
  bool messageChanged_ = false;
  std::atomic<bool> done_{false};
  std::jthread thread_;  // last: started once everything it uses exists
};
