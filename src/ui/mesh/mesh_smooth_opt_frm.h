#pragma once
// "Mesh Smooth": the options of "Smooth..." and "Smooth Along Normals" (the commands set
// the caption and show "Aggressive" for the first only). Made once; the controls keep the
// last choices between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TSmoothingEffectGroup;

class TMeshSmoothOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 176;
  explicit TMeshSmoothOptFrm(QWidget* owner = nullptr);

  QCheckBox* RespectBorderCB;
  QCheckBox* SelectionOnlyCB;
  QCheckBox* AggresiveCB;
  QComboBox* RadAuxMeshSmoothIter;
  TSmoothingEffectGroup* SmoothingEffectRG;
  QCheckBox* RecalcNormalsCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // The chosen number of passes.
  int32_t Iterations() const;
};
