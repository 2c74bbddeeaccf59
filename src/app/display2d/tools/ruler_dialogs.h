#pragma once
// The two dialogs that turn a ruler measurement into a size: the magnification of a
// radiograph from a ruler laid along its millimetre scale, and the factor that resizes
// the selected object so that the last ruler length becomes a typed distance. Numbers
// are written and read in the user's regional format.

#include "framework/widgets/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Magnification": the measured length, the proposed life size and the magnification in
// percent (the excess of the measured length over the life size).
class TRulerMagnDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TRulerMagnDlg(QWidget* owner = nullptr);
  // Shows the dialog modally for a measured length text; true with the magnification
  // in percent when the user confirmed. calibrationOffset shifts the proposed life size
  // (millimetres).
  bool Execute(const QString& measured, double calibrationOffset, double& magnification);

  // Proposes the life size: the measured length cut to a multiple of 5 plus the offset.
  void FormShow();
  // MeasuredEd or LifesizeEd changed: the magnification is computed again.
  void LifesizeEdChange();
  // OKBut is enabled exactly for a number from -1000 to 1000.
  void MagnEdChange();
  void HelpButClick();

  static constexpr int HelpContext = 168;
  double CalibrationOffset = 0;
  QLabel* MeasuredLbl;
  QLineEdit* MeasuredEd;
  QLabel* LifesizeLbl;
  QLineEdit* LifesizeEd;
  QLabel* MagnLbl;
  QLineEdit* MagnEd;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
};

// "Resize Object": the distance the ruler measured and the wanted distance.
class TRulerScaleDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TRulerScaleDlg(QWidget* owner = nullptr);
  // Shows the dialog modally; true with the wanted distance (millimetres) on OK.
  bool Execute(double rulerDistance, double calibrationOffset, double& wanted);

  void FormShow();
  // OKBut is enabled exactly for a number >= 0.
  void MagnEdChange();
  void HelpButClick();

  static constexpr int HelpContext = 161;
  double RulerDistance = 0;
  double CalibrationOffset = 0;
  QLabel* MeasuredLbl;
  QLabel* Label1;
  QLineEdit* MagnEd;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
};

// The factor that resizes the selected object so that a ruler length (data units)
// becomes wantedMM; 0 when nothing is to be done (no length or a wanted 0).
double RulerResizeFactor(double rulerLength, double wantedMM);
