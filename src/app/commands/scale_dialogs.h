#pragma once
// The two dialogs of "Resize...": how a dataset is resized, and the factors that resize
// any other record. Numbers are read in the user's regional format.

#include <array>

#include "framework/widgets/base_form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "Scale by...": reduce a dataset to life size, enlarge it to its image size, or a typed
// factor.
class TScaleDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TScaleDlg(QWidget* owner = nullptr);
  // Shows the dialog modally; true on OK, with the factor of the chosen item for a dataset
  // of this magnification (percent).
  bool Execute(double magnification, double& factor);
  // The factor of the chosen item: 100 / (magnification + 100), its inverse, or the number
  // in Edit1 (1 when the text is not a number).
  double Factor(double magnification) const;

  // Choosing "&Scaling factor:" enables Edit1 and moves the focus there.
  void RadioGroup1Click();
  void HelpButClick();

  static constexpr int HelpContext = 224;
  QGroupBox* RadioGroup1;
  std::array<QRadioButton*, 3> RadioItems;
  QLineEdit* Edit1;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
};

// How "Object Resize" scales: by the uniform factor, by the three axis factors, or to a
// size of the reference mesh.
enum class TObjectScaleChoice { Uniform, NonUniform, RefCentroidSize, RefVolumeSize, RefAreaSize };

// "Object Resize": a uniform factor, three axis factors or (in extended mode, for meshes)
// one of the sizes of the reference.
class TScaleObjectDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TScaleObjectDlg(QWidget* owner = nullptr);
  // Shows the dialog modally; true when OK closed it with valid factors.
  bool Execute(bool extended);
  TObjectScaleChoice Choice() const;
  // The factors the choice scales by, each in single precision: the uniform factor three
  // times or the three axis factors. Valid after Execute answered true for these choices.
  std::array<float, 3> Factors() const;

  // Hides the reference options unless in extended mode; a hidden option that is checked
  // gives way to uniform scaling.
  void FormShow();
  // Every factor the choice needs must be a number greater than 0; the first that is not
  // gets a balloon tip and the dialog stays open.
  void OKButClick();
  void HelpButClick();

  static constexpr int HelpContext = 224;
  bool extendedMode = false;
  QRadioButton* UniformScaleRB;
  QLineEdit* UniScaleEd;
  QRadioButton* NonuniformScaleRB;
  QLineEdit* XScaleEd;
  QLineEdit* YScaleEd;
  QLineEdit* ZScaleEd;
  QWidget* ReferencePanel;
  QRadioButton* SetToRefCentroidSizeRB;
  QRadioButton* SetToRefVolumeSizeRB;
  QRadioButton* SetToRefAreaSizeRB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

protected:
  // Entering an edit checks the radio button it belongs to.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The balloon tip closes when the application is left.
  void changeEvent(QEvent* event) override;
};
