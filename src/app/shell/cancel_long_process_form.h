#pragma once

#include <QString>
#include <memory>

#include "framework/program/long_process.h"
#include "framework/widgets/base_form.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TProgressBarGauge;

// The modal window that runs a long operation on the user-interface thread: it starts
// the operation once it is shown, hands it its progress bar, offers Cancel (which sets
// LongProcessStop) and closes when the operation returns. The user cannot close it
// while the operation runs. An exception of the operation ends it: the window closes
// and the exception is reported (ReportException); the command goes on with the
// parameter block as the operation left it.
class TCancelLongProcessForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TCancelLongProcessForm(QWidget* owner = nullptr);
  ~TCancelLongProcessForm() override;

  // Prepares one run: the operation, a copy of its parameters (whose gauge becomes
  // this window's bar), the message and the Cancel caption (empty: no Cancel button,
  // the operation cannot be stopped by the user).
  void SetUp(TLongProcedure aCallBack, const TLongProcessStruct& aStruct, const QString& theMessage,
             const QString& butCaption);
  // Runs the operation prepared by SetUp (the start message; once per SetUp).
  void WMRunProcess();
  void CancelButClick();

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
  std::unique_ptr<TProgressBarGauge> gauge_;
  bool runPending_ = false;
};

// The one cancel window, created at start.
extern TCancelLongProcessForm* CancelLongProcessForm;

// Runs a long operation through the cancel window and answers its parameter block as
// the operation left it.
TLongProcessStruct RunLongProcess(TLongProcedure aCallBack, const TLongProcessStruct& aStruct,
                                  const QString& theMessage, const QString& butCaption);
