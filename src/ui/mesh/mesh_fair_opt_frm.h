#pragma once
// "Mesh Fairing": the options of "Fair...". Made once; the controls keep the last choices
// between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TSmoothingEffectGroup;

class TMeshFairOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 203;
  explicit TMeshFairOptFrm(QWidget* owner = nullptr);

  QCheckBox* RespectBorderCB;
  QCheckBox* SelectionOnlyCB;
  QComboBox* FairIterationsCB;
  TSmoothingEffectGroup* SmoothingEffectRG;
  QCheckBox* RecalcNormalsCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // The chosen number of passes.
  int32_t Iterations() const;
};
