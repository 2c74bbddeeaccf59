#pragma once
// "Image Threshold": turns an image into two colours, previewing every change on the
// image itself. OK keeps the result as one undoable step; Cancel restores the image.

#include "framework/widgets/base_form.h"
#include "image/widgets/histogram_painting.h"
#include "image/widgets/image_preview.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TColorPanel;
class TPaintBox;
class TRawImage;

class TThresholdDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TThresholdDlg(QWidget* owner = nullptr);

  // Shows the dialog modally on the image (the current patient's selected image). True
  // when it closed with OK: the image then holds the result, its undo step the state
  // before, and it is marked changed. Otherwise the image is as it was.
  bool Execute(TRawImage* image);

  TPaintBox* Display;
  QCheckBox* AxisScale;
  QLineEdit* ThresholdEd;
  TPaintBox* DisplayArrows;
  QLabel* FExtLeftLbl;
  QLabel* FExtCenterLbl;
  QLabel* FExtRightLbl;
  QGroupBox* ThresholdMethodRG;
  QRadioButton* FilledRB;
  QRadioButton* OutlineRB;
  QGroupBox* AutoGB;
  QComboBox* AutoCB;
  QLabel* AutoLbl;
  TColorPanel* ColorP;
  TColorPanel* BackColorP;
  QCheckBox* TransparentCB;
  QCheckBox* OverlayCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  int32_t Threshold() const { return threshold_; }

  // Event handlers (public so that windows and tests reach them alike).
  void FormShow();
  void ArrowMouseDown(int logicalX);
  void ArrowMouseMove(int logicalX);
  void ArrowMouseUpBusiness();
  void DisplayArrowsDblClick();
  void ThresholdEdChange();
  void AutoCBChange();
  void ColorPClick(TColorPanel* panel);
  void DisplayMouseMove(QPoint position);

protected:
  void FormCreate() override;

private:
  void SetSource();
  void RunMethod(bool overlay);
  void UpdateLabels();
  void SetManual();
  void DrawDisplayArrows(QPainter& canvas);
  void FormClose(bool ok);

  TRawImage* image_ = nullptr;
  TImagePreview preview_;
  int32_t threshold_ = 127;
  TLevelHistogram histogram_{};
  int32_t channels_ = 3;
  bool updating_ = false;
  bool dragging_ = false;
};
