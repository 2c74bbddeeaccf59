#pragma once
// "Mesh Remeshing": the options of "Remesh...". Made once; the controls keep the last
// choices between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;

class TMeshRemeshOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 203;
  explicit TMeshRemeshOptFrm(QWidget* owner = nullptr);

  QComboBox* IterationsCB;
  QSlider* LengthTB;  // target length, percent of the average edge length
  QCheckBox* SelectionOnlyCB;
  QCheckBox* DoNotTouchBorderCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  int32_t Iterations() const;
};
