#pragma once
// "Mesh Intersection and Boolean Settings": the seam width and the two choices the
// intersection and boolean commands read (IntersectSeamWidth, IntersectSelectOnly,
// IntersectSelectSeams). Made once; shown before each of those commands and by "Settings...".

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

class TMeshIntersectOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 203;
  explicit TMeshIntersectOptFrm(QWidget* owner = nullptr);

  // Shows the dialog preset from the three settings; on Apply stores them back and answers
  // true, otherwise leaves them as they were.
  bool EditSettings();

  QLabel* Label2;
  QSlider* CutThicknessTB;  // seam width in world units, shown in millimetres
  QCheckBox* SelectOnlyBut;
  QCheckBox* SelectSeamsCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

private:
  void CutThicknessTBChange(int position);
};
