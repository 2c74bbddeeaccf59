/*
 * Routes upward calls to whichever services apply to the calling thread, with do-nothing defaults
 * behind them. MainServices picks the target at each call, and the scope classes pair an opening
 * call in the constructor with a closing one in the destructor. Installed objects are held by bare
 * pointer, so they must stay alive until replaced.
 */
#include "framework/program/services.h"

#include "framework/program/long_run.h"
#include "framework/program/progress_gauge.h"

void TMainServices::PostToConsole(const std::string&, uint8_t, int32_t) {}
void TMainServices::DrawDisplay() {}

TProgressGauge* TMainServices::InitializeGauge(const std::string&, int32_t)
{
  return nullptr;
}

void TMainServices::CloseGauge() {}
void TMainServices::UpdateActionsAndMenus() {}
void TMainServices::UpdateIconArea() {}
void TMainServices::ShowErrorMessage(const std::string&) {}
void TMainServices::ShowHelpTopic(int32_t) {}
void TMainServices::ShowHelpKeyword(const std::string&) {}
void TMainServices::BeginSearchSegments() {}
void TMainServices::ShowSearchSegment(double, double, double, double, TSearchSegmentStyle) {}
void TMainServices::EndSearchSegments() {}
void TMainServices::SetWaitCursor(bool) {}

namespace {
TMainServices defaultServices;
TMainServices* installedServices = &defaultServices;
// Each thread has its own copy, starting null, so a worker's services never affect another thread.
thread_local TMainServices* threadServices = nullptr;
}  // namespace

TGaugeScope::TGaugeScope(const std::string& caption, int32_t max)
{
  if (const TLongRunFrame* run = TLongRunFrame::Current()) {
    // The bar belongs to the run, so the destructor must not close it; it can be null.
    inRun_ = true;
    bar_ = run->Gauge();
    run->ShowMessage(caption);
    if (bar_) {
      bar_->SetMax(max);
      bar_->SetPosition(0);
    }
    return;
  }
  bar_ = MainServices().InitializeGauge(caption, max);
}

TGaugeScope::~TGaugeScope()
{
  if (!inRun_) MainServices().CloseGauge();
}

TSearchSegmentsShown::TSearchSegmentsShown()
{
  MainServices().BeginSearchSegments();
}

TSearchSegmentsShown::~TSearchSegmentsShown()
{
  MainServices().EndSearchSegments();
}

TMainServices& MainServices()
{
  return threadServices ? *threadServices : *installedServices;
}

void InstallMainServices(TMainServices* services)
{
  // Never stores null, so MainServices can dereference without a test.
  installedServices = services ? services : &defaultServices;
}

void InstallThreadServices(TMainServices* services)
{
  threadServices = services;
}
