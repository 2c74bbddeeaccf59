#pragma once
// "Morphing": runs one landmark warp of the Morph Source Image into the new image with
// progress and Cancel. The run starts once the dialog is on screen; Cancel stops it at
// its next checkpoint (rows not reached keep the copied source), or closes the dialog at
// once before the run has started.

#include <memory>

#include "framework/widgets/base_form.h"
#include "image/analysis/image_morph.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TProgressBarGauge;
class TRawImage;

class TMorphCancelDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TMorphCancelDlg(QWidget* owner = nullptr);
  ~TMorphCancelDlg() override;

  // Shows the dialog modally and warps source into target's display bitmap (target a
  // copy of the source); the lists are the landmarks in source pixels, not owned. True
  // when the warp ran to its end.
  bool Execute(const Bitmap& source, TRawImage* target, const TMorphPoints& start,
               const TMorphPoints& end, const TMorphSettings& settings);

  QLabel* Label1;
  QLabel* MainLbl;
  QLabel* MainLbl2;
  QPushButton* CancelBtn;
  QProgressBar* ProgressBar1;
  QTimer* Timer1;

  void FormShow();
  void Timer1Timer();
  void CancelBtnClick();

  bool MorphStopFlag = false;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  std::unique_ptr<TProgressBarGauge> gauge_;
  const Bitmap* source_ = nullptr;
  TRawImage* MorphTargetImage = nullptr;
  const TMorphPoints* startPoints = nullptr;
  const TMorphPoints* endPoints = nullptr;
  TMorphSettings settings_;
  bool running_ = false;
  bool completed_ = false;
};
