/*
 * Runs one long operation at a time, on this thread or in a worker, and shows a modal window with
 * progress and a stop button once it has lasted ShowAfterMs. Run starts the operation itself and
 * returns the resulting block; SetUp only prepares it, and showing the window then starts it
 * through a queued WMRunProcess. Both ways meet in Start and end in Finished, reached from RunHere
 * or from the timer that watches the worker. A stop request travels through LongProcessStop and,
 * for a worker, RequestStop.
 */
#include "app/shell/cancel_long_process_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/shell/exception_barrier.h"
#include "framework/program/long_worker.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"

TCancelLongProcessForm* CancelLongProcessForm = nullptr;

namespace {
const ResourceString SCaption{"cancel_long_process_form.SCaption", "Morvane 4"};
// How often a worker's progress is shown and its end looked for.
constexpr int kWatchMs = 50;
}  // namespace

TCancelLongProcessForm::TCancelLongProcessForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("CancelLongProcessForm"));
  // A title bar without a close button, so stopping goes through CancelBut.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(360, 120);
  MessageLbl = new QLabel(this);
  MessageLbl->setObjectName(QStringLiteral("MessageLbl"));
  MessageLbl->setAlignment(Qt::AlignCenter);
  MessageLbl->setGeometry(16, 12, 328, 24);
  MyGauge = new QProgressBar(this);
  MyGauge->setObjectName(QStringLiteral("MyGauge"));
  MyGauge->setTextVisible(false);
  MyGauge->setGeometry(16, 44, 328, 18);
  CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBut->setObjectName(QStringLiteral("CancelBut"));
  CancelBut->setGeometry(142, 78, 76, 26);
  connect(CancelBut, &QPushButton::clicked, this, &TCancelLongProcessForm::CancelButClick);
  // theStruct holds a plain pointer to this gauge during a run, so it has to outlive the run.
  gauge_ = std::make_unique<TProgressBarGauge>(MyGauge);
  watch_ = new QTimer(this);
  watch_->setInterval(kWatchMs);
  connect(watch_, &QTimer::timeout, this, &TCancelLongProcessForm::WatchWorker);
  InstallLongProcessRunner(this);
}

TCancelLongProcessForm::~TCancelLongProcessForm()
{
  // Withdraws the pointer given in the constructor, so that no later long process is sent to a
  // destroyed form.
  InstallLongProcessRunner(nullptr);
}

void TCancelLongProcessForm::FormCreate()
{
  TBaseForm::FormCreate();
  setWindowTitle(QString::fromStdString(SCaption.str()));
}

void TCancelLongProcessForm::SetUp(TLongProcedure aCallBack, const TLongProcessStruct& aStruct,
                                   const QString& theMessage, const QString& butCaption)
{
  theCallBack = std::move(aCallBack);
  theStruct = aStruct;
  // Replaces whatever gauge the caller's block carried, so progress goes to this window's bar.
  theStruct.gauge = gauge_.get();
  MessageLbl->setText(theMessage);
  MessageLbl->setFixedWidth(MyGauge->width());
  CancelBut->setText(butCaption);
  // An empty caption means a run without a stop button; Start then keeps the hourglass to the end.
  CancelBut->setVisible(!butCaption.isEmpty());
  MyGauge->setRange(0, 100);
  MyGauge->setValue(0);
  offThread_ = false;
  holdDisplays_ = true;
  // Lets the next showing of the window start the operation.
  runPending_ = true;
}

TLongProcessStruct TCancelLongProcessForm::Run(const TLongProcedure& operation,
                                               const TLongProcessStruct& params,
                                               const TLongRunOptions& options)
{
  SetUp(operation, params, QString::fromStdString(options.message),
        QString::fromStdString(options.butCaption));
  // These three lines must follow SetUp, which resets the same fields. runPending_ is cleared
  // because ShowIfLong may show the window during the run, and the WMRunProcess queued by that
  // must not start the operation again.
  offThread_ = options.offThread;
  holdDisplays_ = !options.drawsAsItGoes;
  runPending_ = false;
  // Without a worker this returns after the operation has ended, and the loop below is skipped.
  // With one, the loop handles events until Finished clears running_; the watch timer wakes it
  // every 50 ms.
  Start();
  // Waits for a worker; automation and second starts wait for the end, as the steps of a
  // run on this thread make them.
  while (running_)
    QCoreApplication::processEvents(
        QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeSocketNotifiers |
        (isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
  TLongProcessStruct result = theStruct;
  // The gauge belongs to this form, so its pointer is not handed out with the result.
  result.gauge = nullptr;
  // Told once the window is gone; the command then goes on with what the block holds.
  if (error_) ReportException(std::exchange(error_, nullptr));
  return result;
}

void TCancelLongProcessForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  CenterInOwner();
  // Queued, so the operation starts after the show event has been handled and not inside it.
  QMetaObject::invokeMethod(this, &TCancelLongProcessForm::WMRunProcess, Qt::QueuedConnection);
}

void TCancelLongProcessForm::WMRunProcess()
{
  // Activations during or after the run (a message box of the operation) start nothing.
  if (!runPending_) return;
  // Cleared before Start, because events handled during the run may bring a second WMRunProcess.
  runPending_ = false;
  Start();
}

void TCancelLongProcessForm::Start()
{
  running_ = true;
  error_ = nullptr;
  sinceStart_.start();
  // The hourglass until the window shows its button, for the whole run without one.
  waitCursor_ = !isVisible() || !CancelBut->isVisibleTo(this);
  if (waitCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lives from here to Finished. It gets LetEventsThrough as its callback, which keeps the window
  // responsive while the operation occupies this thread.
  scope_ = std::make_unique<TLongRunScope>(this, gauge_.get(), MessageLbl, holdDisplays_,
                                           [this] { LetEventsThrough(); });
  ShowIfLong();
  if (!offThread_) {
    RunHere();
    return;
  }
  worker_ = std::make_unique<TLongWorker>(theCallBack, theStruct);
  watch_->start();
}

// An exception is kept rather than passed on, so Finished always restores the cursor and closes
// the window. Run reports it afterwards.
void TCancelLongProcessForm::RunHere()
{
  try {
    if (theCallBack) theCallBack(theStruct);
  } catch (...) {
    error_ = std::current_exception();
  }
  Finished();
}

void TCancelLongProcessForm::ShowIfLong()
{
  if (isVisible() || sinceStart_.elapsed() < ShowAfterMs) return;
  show();
  if (CancelBut->isVisibleTo(this)) {
    // Takes off only the cursor that Start pushed. waitCursor_ is cleared before the arrow may be
    // pushed, so at most one cursor of this form is on Qt's stack.
    if (waitCursor_) QApplication::restoreOverrideCursor();
    waitCursor_ = false;
    // Under the command's own wait cursor Stop still has the normal one.
    if (QApplication::overrideCursor()) {
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      arrowCursor_ = true;
    }
  }
  // Drawn at once, so that the user sees what runs and where to stop it.
  repaint();
}

// While the window is hidden, user input is held back, because nothing modal yet keeps clicks from
// other windows. Once it is visible, input is let in so that the button works.
void TCancelLongProcessForm::LetEventsThrough()
{
  ShowIfLong();
  QCoreApplication::processEvents(
      QEventLoop::ExcludeSocketNotifiers |
      (isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
}

void TCancelLongProcessForm::WatchWorker()
{
  if (!worker_) return;
  ShowIfLong();
  const TAtomicGauge& progress = worker_->Gauge();
  std::string message;
  if (worker_->TakeMessage(message)) MessageLbl->setText(QString::fromStdString(message));
  if (MyGauge->maximum() != progress.Max()) MyGauge->setMaximum(progress.Max());
  // QProgressBar ignores a value above its maximum, so a position of 120 with a maximum of 100 is
  // shown as 100.
  MyGauge->setValue(std::min(progress.Position(), progress.Max()));
  if (!worker_->Done()) return;
  watch_->stop();
  // The result and the error must both be taken before the worker is destroyed. Finish replaces
  // the whole block, which is why Finished sets the gauge pointer again.
  theStruct = worker_->Finish();
  error_ = worker_->Error();
  worker_.reset();
  Finished();
}

void TCancelLongProcessForm::Finished()
{
  theStruct.gauge = gauge_.get();
  scope_.reset();
  // One restore is enough, since the two flags are never set together.
  if (waitCursor_ || arrowCursor_) QApplication::restoreOverrideCursor();
  waitCursor_ = false;
  arrowCursor_ = false;
  // Ends the waiting loop in Run and lets closeEvent and reject through again.
  running_ = false;
  done(QDialog::Accepted);
}

// Only asks for the stop: the window stays until the operation itself ends. The flag also allows
// the window to be closed from now on.
void TCancelLongProcessForm::CancelButClick()
{
  LongProcessStop = true;
  if (worker_) worker_->RequestStop();
}

void TCancelLongProcessForm::closeEvent(QCloseEvent* event)
{
  if (running_ && !LongProcessStop) {
    event->ignore();
    return;
  }
  TBaseForm::closeEvent(event);
}

// Escape reaches a QDialog here without a close event, so the rule of closeEvent is repeated: no
// closing during a run until a stop was requested.
void TCancelLongProcessForm::reject()
{
  if (!running_ || LongProcessStop) TBaseForm::reject();
}
