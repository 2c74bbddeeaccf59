#pragma once

#include <array>

#include "ui/editors/base/template_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class TNormGrid;
class TSchematicBox;
class TXRVariable;

// The editor of a template's measurements ("Variables"): the kind and the elements a
// variable is computed from, how its value is displayed, and its female and male norms.
// A picture illustrates the kind. While it is the template's last active editor, a
// digitizer click on the display places the current variable's text (SetAnchorPtOffset).
class TVariablesForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TVariablesForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  // The offset of the current variable's text from its anchor, as a digitizer click
  // gives it; stored as if typed.
  void SetAnchorPtOffset(int32_t X, int32_t Y) override;
  // The variable MainCB names; null when none.
  TXRVariable* CurrentVariable() const;

  // The event handlers.
  void VarKindCBChange();
  void PointChange(int slot);
  void Aux1EdChange();
  void AnchorPtCBChange();
  void OffsetChange();
  void AlignRGClick();
  void ShowNameClick();
  void ShowInButClick();
  void FormatCBChange();
  void TextBefAftEditChange();
  void VarStyleCBChange();
  void OpenGLPaintBoxClick();
  void Timer1Timer();

  // The animation angle of the kind picture, in degrees; one for every variables editor,
  // so the pictures of several templates turn together.
  static inline float AnimationAngle = 0;

  QTabWidget* PgCtrl = nullptr;
  QComboBox* VarKindCB = nullptr;
  std::array<QComboBox*, 6> VarCB{};
  std::array<QLabel*, 6> VarLabel{};
  QLabel* Aux1Lbl = nullptr;
  QLineEdit* Aux1Ed = nullptr;
  TSchematicBox* OpenGLPaintBox = nullptr;
  QComboBox* AnchorPtCB = nullptr;
  QLineEdit* OffsetX = nullptr;
  QLineEdit* OffsetY = nullptr;
  QLineEdit* OffsetZ = nullptr;
  QGroupBox* AlignRG = nullptr;
  QButtonGroup* AlignButtons = nullptr;
  QCheckBox* ShowName = nullptr;
  QComboBox* FormatCB = nullptr;
  QLineEdit* TextBefEdit = nullptr;
  QLineEdit* TextAftEdit = nullptr;
  QComboBox* VarStyleCB = nullptr;
  QCheckBox* ShowIn2DBut = nullptr;
  QCheckBox* ShowIn3DBut = nullptr;
  QCheckBox* ShowInTextBut = nullptr;
  TNormGrid* GridFemale = nullptr;
  TNormGrid* GridMale = nullptr;
  QTimer* Timer1 = nullptr;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildDefinitionPage();
  QWidget* BuildDisplayPage();
  QWidget* BuildNormalsPage();
  void LoadSlots(TXRVariable& v);
  void Redraw();

  bool updating_ = false;
  // The parameter Aux1Ed was last written from, kept exactly while the edit shows it.
  double shownAux1_ = 0;
};
