#include "app/shell/cancel_long_process_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <exception>
#include <optional>

#include "app/shell/exception_barrier.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"

TCancelLongProcessForm* CancelLongProcessForm = nullptr;

namespace {
const ResourceString SCaption{"cancel_long_process_form.SCaption", "Morvane 4"};
}  // namespace

TCancelLongProcessForm::TCancelLongProcessForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("CancelLongProcessForm"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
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
  gauge_ = std::make_unique<TProgressBarGauge>(MyGauge);
}

TCancelLongProcessForm::~TCancelLongProcessForm() = default;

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
  theStruct.gauge = gauge_.get();
  MessageLbl->setText(theMessage);
  MessageLbl->setFixedWidth(MyGauge->width());
  CancelBut->setText(butCaption);
  CancelBut->setVisible(!butCaption.isEmpty());
  MyGauge->setValue(0);
  runPending_ = true;
}

void TCancelLongProcessForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  CenterInOwner();
  QMetaObject::invokeMethod(this, &TCancelLongProcessForm::WMRunProcess, Qt::QueuedConnection);
}

void TCancelLongProcessForm::WMRunProcess()
{
  // Activations during or after the run (a message box of the operation) start nothing.
  if (!runPending_) return;
  runPending_ = false;
  MessageLbl->repaint();
  LongProcessStop = false;
  std::exception_ptr error;
  {
    std::optional<TWaitCursor> wait;
    if (!CancelBut->isVisibleTo(this)) wait.emplace();
    try {
      if (theCallBack) theCallBack(theStruct);
    } catch (...) {
      error = std::current_exception();
    }
  }
  LongProcessStop = true;
  done(QDialog::Accepted);
  // Told once the window is gone; the command then goes on with what the parameter
  // block holds.
  if (error) ReportException(error);
}

void TCancelLongProcessForm::CancelButClick()
{
  LongProcessStop = true;
}

void TCancelLongProcessForm::closeEvent(QCloseEvent* event)
{
  if (!LongProcessStop) {
    event->ignore();
    return;
  }
  TBaseForm::closeEvent(event);
}

void TCancelLongProcessForm::reject()
{
  if (LongProcessStop) TBaseForm::reject();
}

TLongProcessStruct RunLongProcess(TLongProcedure aCallBack, const TLongProcessStruct& aStruct,
                                  const QString& theMessage, const QString& butCaption)
{
  CancelLongProcessForm->SetUp(std::move(aCallBack), aStruct, theMessage, butCaption);
  CancelLongProcessForm->exec();
  TLongProcessStruct result = CancelLongProcessForm->theStruct;
  result.gauge = nullptr;
  return result;
}
