#pragma once
// "Adjust Levels": black point, white point and gamma of an image over its histogram,
// either as the image's own window levels on its samples ("Original") or as a lookup
// table on its display bitmap as it was when the dialog opened ("Current (8-bit)").
// Every change shows at once; OK keeps it with an undo step, Cancel puts back the display
// bitmap, the window levels and the gamma.

#include "framework/widgets/base_form.h"
#include "image/widgets/histogram_painting.h"
#include "image/widgets/image_preview.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TPaintBox;
class TRawImage;

class THistoAdjDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit THistoAdjDlg(QWidget* owner = nullptr);

  // Shows the dialog modally on the image (the current patient's selected image). True
  // when it closed with OK (the state before is then the image's undo step and the image
  // is marked changed); otherwise the image is as it was.
  bool Execute(TRawImage* image);

  QPushButton* OKBut;
  QPushButton* CancelBut;
  QGroupBox* ImageRG;
  QRadioButton* OriginalRB;
  QRadioButton* CurrentRB;
  QWidget* SmallPanel;
  QLabel* Label1;
  QLabel* MaxLbl;
  TPaintBox* DisplaySmall;
  TPaintBox* DisplayArrowsSmall;
  QPushButton* AutoBracketBut;
  QLabel* ExtLeftLbl;
  QLabel* ExtCenterLbl;
  QLabel* ExtRightLbl;
  QWidget* LargePanel;
  TPaintBox* Display;
  TPaintBox* DisplayArrows;
  QLabel* FExtLeftLbl;
  QLabel* FExtCenterLbl;
  QLabel* FExtRightLbl;
  QCheckBox* AxisScale;
  QLabel* Label2;
  QLineEdit* GammaEd;

  // Levels on a 0..255 scale: black < white, the overview range low < high.
  int32_t LevelsBlack = 0;
  int32_t LevelsWhite = 255;
  double LevelsGamma = 1;
  int32_t LevelsGammaPos = 127;
  int32_t LevelsDragArrow = 0;  // 0 black, 1 gamma, 2 white
  int32_t LevelsSmallLow = 0;
  int32_t LevelsSmallHigh = 255;
  bool LevelsSmallDrag = false;  // false low, true high
  // The overview range in sample values.
  int32_t LevelsRangeLow = 0;
  int32_t LevelsRangeHigh = 255;
  TLevelHistogram LevelsHistogram{};
  TLevelHistogram LevelsFullHistogram{};
  int32_t LevelsChannels = 1;

  // Event handlers, positions in logical units of their strips (256 wide).
  void FormShow();
  void SetSource();
  void OriginalRBClick();
  void ArrowMouseUpBusiness();
  void ArrowMouseDown(int x);
  void ArrowMouseMove(int x);
  void DisplayArrowsDblClick();
  void GammaEdKeyPress();
  void DisplayArrowsSmallMouseDown(int x);
  void DisplayArrowsSmallMouseMove(int x);
  void DisplayArrowsSmallMouseUp();
  void DisplayArrowsSmallDblClick();
  // Sample value of black (white) in "Original" mode.
  int32_t BlackValue() const { return LevelValue(LevelsBlack); }
  int32_t WhiteValue() const { return LevelValue(LevelsWhite); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Original() const;
  int32_t MaxValue() const;
  int32_t LevelValue(int32_t level) const;
  void SetRangeHistogram();
  void SetGammaArrow();
  void UpdateLabels();
  void ShowGamma();
  void DrawDisplayArrows(QPainter& canvas);
  void DrawDisplayArrowsSmall(QPainter& canvas);
  void FormClose(bool ok);

  TRawImage* image_ = nullptr;
  TImagePreview preview_;
  int32_t savedWinMin_ = 0;
  int32_t savedWinMax_ = 0;
  double savedGamma_ = 1;
};
