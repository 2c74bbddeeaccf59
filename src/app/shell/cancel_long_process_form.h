#pragma once

#include <QElapsedTimer>
#include <QString>
#include <exception>
#include <memory>

#include "framework/program/long_run.h"
#include "framework/widgets/base_form.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TLongRunScope;
class TLongWorker;
class TProgressBarGauge;

// The modal window of long operations and the program's runner of them
// (RunLongProcess): it hands the operation its bar, offers the stop button (which sets
// LongProcessStop and stops a worker) and closes when the operation returns. A run that
// ends within 0.4 s shows no window; a longer one shows it, drawn, for the rest of the
// run. An operation on the user-interface thread lets events through at its steps (user
// input only once the window shows); one on a worker thread is watched every 50 ms. The
// user cannot close the window while the operation runs. An exception of the operation
// ends it: the window closes and the exception is reported (ReportException); the
// command goes on with the parameter block as the operation left it.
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
  // Runs the operation prepared by SetUp once the window shows (the start message; once
  // per SetUp).
  void WMRunProcess();
  void CancelButClick();
  // SetUp, then runs the operation at once, showing the window if it takes long; answers
  // when the operation has returned.
  TLongProcessStruct Run(const TLongProcedure& operation, const TLongProcessStruct& params,
                         const TLongRunOptions& options) override;

  QLabel* MessageLbl;
  QProgressBar* MyGauge;
  QPushButton* CancelBut;
  // A run shorter than this shows no window (milliseconds).
  int ShowAfterMs = 400;

  TLongProcedure theCallBack;
  TLongProcessStruct theStruct;  // the window's copy; the results after the run

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void Start();
  void RunHere();
  void WatchWorker();
  void Finished();
  // The run's pump: shows the window once the run has lasted long enough, then lets
  // events through (user input only while the window shows).
  void LetEventsThrough();
  void ShowIfLong();

  std::unique_ptr<TProgressBarGauge> gauge_;
  std::unique_ptr<TLongRunScope> scope_;
  std::unique_ptr<TLongWorker> worker_;
  QTimer* watch_;
  QElapsedTimer sinceStart_;
  std::exception_ptr error_;
  bool offThread_ = false;
  bool holdDisplays_ = true;  // the other windows hold their picture during the run
  bool runPending_ = false;
  bool running_ = false;
  bool waitCursor_ = false;   // the run's own hourglass, until Stop shows
  bool arrowCursor_ = false;  // the normal cursor over Stop inside a caller's wait cursor
};

// The one cancel window, created at start.
extern TCancelLongProcessForm* CancelLongProcessForm;
