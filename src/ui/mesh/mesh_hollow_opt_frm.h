#pragma once
// "Inset / Offset": the options of "Inset / Offset Surface...". Made once; the controls keep
// the last choices between showings.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

class TMeshHollowOptFrm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 203;
  explicit TMeshHollowOptFrm(QWidget* owner = nullptr);

  QSlider* ThicknessTB;  // the offset distance in tenths of a millimetre
  QLabel* ThicknessLbl;  // ThicknessTB in millimetres
  QSlider* DetailTB;  // the field's resolution: the longest side spans DetailTB - 3 voxels
  QGroupBox* SurfaceDirection;  // "Inset (hollow)" or "Offset"
  QRadioButton* InsetRB;
  QRadioButton* OffsetRB;
  QCheckBox* SelectCB;  // only when joining: enabled while CreateNewCB is not ticked
  QCheckBox* CreateNewCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // 0 inset, 1 offset.
  int32_t Direction() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Refresh();
};
