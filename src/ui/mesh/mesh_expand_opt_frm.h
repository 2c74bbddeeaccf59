#pragma once
// "Mesh Expand/Contract Selection": the options of "Expand/Contract Selection...". Made
// once; the controls keep the last choices between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

class TMeshExpandOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 0;
  explicit TMeshExpandOptFrm(QWidget* owner = nullptr);

  QGroupBox* MainOptionRG;  // "Expand" or "Contract"
  QRadioButton* ExpandRB;
  QRadioButton* ContractRB;
  QSlider* RepeatsTB;
  QLabel* RepeatsNumLbl;  // RepeatsTB's position
  QCheckBox* OverwriteCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};
