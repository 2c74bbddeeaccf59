#pragma once
// "Mesh Decimate": the options of "Decimate...". Made once; the controls keep the last
// choices between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QPushButton;
class QSlider;

class TMeshDecimateOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 171;
  explicit TMeshDecimateOptFrm(QWidget* owner = nullptr);

  QSlider* MeshDecimateTrackBar;  // percent of the vertices to remove
  QCheckBox* RecalcNormalsCB;
  QCheckBox* RespectBorderCB;
  QCheckBox* PreventFlipCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};
