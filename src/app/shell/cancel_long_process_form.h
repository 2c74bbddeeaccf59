#pragma once

#include <QString>
#include <exception>
#include <memory>

#include "framework/program/long_run.h"
#include "framework/widgets/base_form.h"

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TLongRunScope;
class TLongWorker;
class TProgressBarGauge;

// The modal window of long operations and the program's runner of them
// (RunLongProcess): it starts the operation once it is shown and painted, hands it its
// bar, offers the stop button (which sets LongProcessStop and stops a worker) and closes
// when the operation returns. An operation on the user-interface thread lets events
// through at its steps; one on a worker thread is watched every 50 ms. The user cannot
// close the window while the operation runs. An exception of the operation ends it: the
// window closes and the exception is reported (ReportException); the command goes on
// with the parameter block as the operation left it.
class TCancelLongProcessForm : public TBaseForm, public TLongProcessRunner {
  Q_OBJECT
public:
  // Installs itself as the program's runner until it is destroyed.
  explicit TCancelLongProcessForm(QWidget* owner = nullptr);
  ~TCancelLongProcessForm() override;

  // Prepares one run: the operation, a copy of its parameters (whose gauge becomes
  // this window's bar), the message and the button's caption (empty: no button, the
  // operation cannot be stopped by the user).
  void SetUp(TLongProcedure aCallBack, const TLongProcessStruct& aStruct, const QString& theMessage,
             const QString& butCaption);
  // Runs the operation prepared by SetUp (the start message; once per SetUp).
  void WMRunProcess();
  void CancelButClick();
  // SetUp, then shows the window modally until the operation has returned.
  TLongProcessStruct Run(const TLongProcedure& operation, const TLongProcessStruct& params,
                         const TLongRunOptions& options) override;

  QLabel* MessageLbl;
  QProgressBar* MyGauge;
  QPushButton* CancelBut;

  TLongProcedure theCallBack;
  TLongProcessStruct theStruct;  // the window's copy; the results after the run

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void RunHere();
  void StartWorker();
  void WatchWorker();
  void Finished();

  std::unique_ptr<TProgressBarGauge> gauge_;
  std::unique_ptr<TLongRunScope> scope_;
  std::unique_ptr<TLongWorker> worker_;
  QTimer* watch_;
  QEventLoop* loop_ = nullptr;
  std::exception_ptr error_;
  bool offThread_ = false;
  bool runPending_ = false;
  bool running_ = false;
};

// The one cancel window, created at start.
extern TCancelLongProcessForm* CancelLongProcessForm;
