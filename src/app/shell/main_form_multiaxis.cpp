#include <QSocketNotifier>
#include <vector>

#include "app/shell/main_form.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "platform/input/multiaxis_input.h"

void TMainForm::RegisterRawInputDevice(std::unique_ptr<TMultiaxisDevice> device)
{
  multiaxisNotifier_.reset();
  multiaxis_ = std::move(device);
  if (!multiaxis_) {
    WriteLog(LogFileName, "FAIL: Raw Input Device not registered");
    return;
  }
  multiaxisNotifier_ =
      std::make_unique<QSocketNotifier>(multiaxis_->Handle(), QSocketNotifier::Read);
  connect(multiaxisNotifier_.get(), &QSocketNotifier::activated, this, &TMainForm::WMInput);
  WriteLog(LogFileName, "Raw Input Device - Registered");
}

void TMainForm::WMInput()
{
  if (!multiaxis_) return;
  // Everything that arrived is one sample: the latest state of the axes.
  const std::vector<TMultiaxisReport> reports = multiaxis_->ReadReports();
  if (!reports.empty() && MultiaxisReport) MultiaxisReport(reports.back());
  // An unplugged device stays readable for ever: stop watching it.
  if (multiaxis_->Ended()) {
    multiaxisNotifier_.reset();
    multiaxis_.reset();
  }
}
