#pragma once
// "Ball Pivoting Options": the radius of the rolling ball in millimetres and the side of
// the mesh it rolls on. Apply closes only for a radius above 0 and at most 1000.

#include "framework/widgets/base_form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TBallPivotOptForm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 319;
  explicit TBallPivotOptForm(QWidget* owner = nullptr);

  QLineEdit* RadiusEd;
  QRadioButton* FrontRB;
  QRadioButton* BackRB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // The radius typed, in millimetres; 0 while it is no valid entry.
  double Radius() const;

protected:
  void changeEvent(QEvent* event) override;

private:
  void OKButClick();
};
