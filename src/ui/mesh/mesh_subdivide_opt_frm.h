#pragma once
// "Mesh Subdivision": the options of "Subdivide...". Made once; the controls keep the last
// choices between showings.

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TMeshSubdivideOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 203;
  explicit TMeshSubdivideOptFrm(QWidget* owner = nullptr);

  QGroupBox* GB1;
  QRadioButton* SubTypeRBUniform;
  QRadioButton* SubTypeRBAdaptive;
  QComboBox* PercentCB;  // the percentile of edge lengths, 10 to 100
  QGroupBox* SelectAreaRG;  // where the percentile is taken
  QCheckBox* RepeatAdaptiveCB;
  QCheckBox* SubdivideBoundaryCB;
  QCheckBox* SwapEdgesCB;
  QGroupBox* SelectionOptRG;  // whole mesh or the current selection
  QCheckBox* SelectionOnlyCB;  // hidden, not read
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // The chosen item of a radio group, and choosing one.
  static int ItemIndex(const QGroupBox* group);
  // 10, 20, ... 100 for the chosen item of PercentCB.
  int32_t Percentile() const;
};
