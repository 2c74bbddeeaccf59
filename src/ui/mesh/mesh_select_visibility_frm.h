#pragma once
// "Mesh Select by Visibility": the options of "Select by Visibility". Made once; the
// controls keep the last choices between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QPushButton;
class QSlider;

class TMeshSelectVisibilityFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 231;
  explicit TMeshSelectVisibilityFrm(QWidget* owner = nullptr);

  QSlider* VisibilityTB;  // percent of full visibility
  QCheckBox* RecalcOcclusionCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};
