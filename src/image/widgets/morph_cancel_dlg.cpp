/*
 * Runs one warp inside a modal dialog and reports whether it reached its end. Execute stores the
 * inputs and enters exec(); showEvent fills the labels and starts a one-shot timer, whose handler
 * does the whole warp and then closes the dialog. MorphStopFlag links the parts: Cancel raises it,
 * the progress callback reads it to stop the warp, and closeEvent lets the window go once it is
 * up.
 */
#include "image/widgets/morph_cancel_dlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "framework/program/long_process.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "image/record/raw_image.h"

namespace {

const ResourceString SWarping{"morph_cancel_dlg.SWarping", "Warping function: "};
const ResourceString SQuality{"morph_cancel_dlg.SQuality", "Quality: "};
const ResourceString SStandard{"morph_cancel_dlg.SStandard", "Standard"};
const ResourceString SLow{"morph_cancel_dlg.SLow", "Low"};
const ResourceString SMedium{"morph_cancel_dlg.SMedium", "Medium"};
const ResourceString SHigh{"morph_cancel_dlg.SHigh", "High"};

// An index outside the list gives an empty text: with three names, 1 picks the second and 3 picks
// nothing.
QString Pick(int32_t index, std::initializer_list<const ResourceString*> names)
{
  if (index < 0 || index >= static_cast<int32_t>(names.size())) return {};
  return Q((*(names.begin() + index))->str());
}

}  // namespace

TMorphCancelDlg::TMorphCancelDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MorphCancelDlg"));
  setWindowTitle(QStringLiteral("Morphing"));
  setFixedSize(300, 150);
  Label1 = Named(new QLabel(QStringLiteral("Morphing..."), this), "Label1");
  Label1->setGeometry(12, 10, 276, 16);
  MainLbl = Named(new QLabel(this), "MainLbl");
  MainLbl->setGeometry(12, 32, 276, 16);
  MainLbl2 = Named(new QLabel(this), "MainLbl2");
  MainLbl2->setGeometry(12, 52, 276, 16);
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setGeometry(12, 76, 276, 18);
  ProgressBar1->setTextVisible(false);
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  CancelBtn->setGeometry(112, 108, 76, 26);
  connect(CancelBtn, &QPushButton::clicked, this, &TMorphCancelDlg::CancelBtnClick);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1);
  // One shot, so the warp runs once per showing, from the event loop after showEvent has returned.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TMorphCancelDlg::Timer1Timer);
  gauge_ = std::make_unique<TProgressBarGauge>(ProgressBar1);
}

// Defined here because the unique_ptr member needs the complete TProgressBarGauge, which the
// header only declares.
TMorphCancelDlg::~TMorphCancelDlg() = default;

bool TMorphCancelDlg::Execute(const Bitmap& source, TRawImage* target, const TMorphPoints& start,
                              const TMorphPoints& end, const TMorphSettings& settings)
{
  // Plain pointers to the caller's objects are enough, as exec() does not return before the run is
  // over.
  source_ = &source;
  MorphTargetImage = target;
  startPoints = &start;
  endPoints = &end;
  settings_ = settings;
  MorphStopFlag = false;
  completed_ = false;
  exec();
  return completed_;
}

void TMorphCancelDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  FormShow();
}

void TMorphCancelDlg::FormShow()
{
  MainLbl->setText(Q(SWarping.str()) + Q(WarpFunctionName(settings_.warpFunction)));
  MainLbl2->setText(Q(SQuality.str()) + (settings_.warpFunction == 3
                                             ? Q(SStandard.str())
                                             : Pick(settings_.quality, {&SLow, &SMedium, &SHigh})));
  Timer1->start();
}

void TMorphCancelDlg::Timer1Timer()
{
  if (!isVisible() || MorphStopFlag || !MorphTargetImage) return;
  MorphStopFlag = false;
  running_ = true;
  ProgressBar1->setValue(0);
  {
    // The warp is a long run shown by this dialog: its steps let Cancel through.
    const TLongRunScope run(this, gauge_.get());
    completed_ = MorphBitmap(*source_, MorphTargetImage->RI_bitmap, *startPoints, *endPoints,
                             settings_, [this](int32_t position, int32_t max) {
                               if (gauge_->Max() != max) gauge_->SetMax(max);
                               // The step comes first because a Cancel click can be handled inside
                               // it; the flag read afterwards then stops the warp at this same
                               // step.
                               return LongProcessStep(gauge_.get(), position) && !MorphStopFlag;
                             });
  }
  running_ = false;
  // Raised before done() so that closeEvent does not refuse the close.
  MorphStopFlag = true;
  done(QDialog::Accepted);
}

void TMorphCancelDlg::CancelBtnClick()
{
  MorphStopFlag = true;
  // During the run the dialog is not closed from here: the warp is still on the call stack, and
  // Timer1Timer closes the dialog once MorphBitmap has returned.
  if (running_) LongProcessStop = true;
  if (!running_) done(QDialog::Rejected);
}

void TMorphCancelDlg::reject()
{
  CancelBtnClick();
}

void TMorphCancelDlg::closeEvent(QCloseEvent* event)
{
  if (!MorphStopFlag) {
    event->ignore();
    return;
  }
  TBaseForm::closeEvent(event);
}
