/*
 * Runs an operation on its own thread and carries its results back to the thread that calls
 * Finish. Work gives the thread private services and a long-run frame, so progress goes to the
 * atomic gauge, captions go to a message behind a mutex, and console lines pile up in a plain
 * vector. The vector, the block and the exception have no lock: they belong to the worker until
 * Finish has joined it.
 */
#include "framework/program/long_worker.h"

#include <utility>

#include "framework/program/long_run.h"
#include "framework/program/services.h"

// The worker's own services: console lines are kept for Finish, the gauge is the worker's,
// and nothing reaches the windows.
class TLongWorker::TWorkerServices : public TMainServices {
public:
  TWorkerServices(TLongWorker& worker, float contrastGrey)
      : worker_(worker), contrastGrey_(contrastGrey)
  {}
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override
  {
    worker_.lines_.push_back({text, priority, imIdx});
  }
  TProgressGauge* InitializeGauge(const std::string&, int32_t max) override
  {
    worker_.gauge_.SetMax(max);
    worker_.gauge_.SetPosition(0);
    return &worker_.gauge_;
  }
  float GetBackgroundContrastGrey() override { return contrastGrey_; }

private:
  TLongWorker& worker_;
  float contrastGrey_;
};

TLongWorker::TLongWorker(TLongProcedure operation, const TLongProcessStruct& params)
    : block_(params),
      contrastGrey_(MainServices().GetBackgroundContrastGrey()),
      thread_([this, operation = std::move(operation)](std::stop_token token) {
        Work(std::move(token), operation);
      })
{}

TLongWorker::~TLongWorker() = default;

void TLongWorker::Work(std::stop_token token, const TLongProcedure& operation)
{
  TWorkerServices services(*this, contrastGrey_);
  InstallThreadServices(&services);
  {
    // The inner scope ends the frame before the thread's services are taken away.
    TLongRunFrame frame(&gauge_, {}, std::move(token));
    frame.SetShowMessage([this](const std::string& message) {
      const std::lock_guard<std::mutex> lock(messageLock_);
      message_ = message;
      messageChanged_ = true;
    });
    block_.gauge = &gauge_;
    try {
      operation(block_);
    } catch (...) {
      // An exception leaving a thread function would end the program, so it is kept for Error.
      error_ = std::current_exception();
    }
    block_.gauge = nullptr;
  }
  // The services object is local to this function, so the thread's pointer to it is cleared before
  // it dies.
  InstallThreadServices(nullptr);
  done_ = true;
}

bool TLongWorker::TakeMessage(std::string& message)
{
  const std::lock_guard<std::mutex> lock(messageLock_);
  if (!messageChanged_) return false;
  messageChanged_ = false;
  message = message_;
  return true;
}

TLongProcessStruct TLongWorker::Finish()
{
  // The join makes the unlocked members readable here.
  if (thread_.joinable()) thread_.join();
  TMainServices& services = MainServices();
  for (const TConsoleLine& line : lines_)
    services.PostToConsole(line.text, line.priority, line.imIdx);
  lines_.clear();
  return block_;
}
