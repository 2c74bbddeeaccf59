#pragma once

#include "ui/editors/base/template_form.h"
#include "ui/editors/relations/element_editor_helpers.h"

class QButtonGroup;
class QGroupBox;
class QTabWidget;
class TSchematicBox;
class TXROrient;

// "Orientations": the kind of the current orientation, its reference points or
// drawings, its angle or hot zone, and what part of the tracing it moves.
class TOrientForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TOrientForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;

  QTabWidget* PageControl1 = nullptr;
  QComboBox* OrientKindCB = nullptr;
  TSlotControls Slots;
  QLabel* DerLabelAux1 = nullptr;
  QLabel* DerLabelAux2 = nullptr;
  QLineEdit* DerAux1 = nullptr;
  QLineEdit* DerAux2 = nullptr;
  QGroupBox* AffectRG = nullptr;
  QButtonGroup* AffectButtons = nullptr;
  QComboBox* AreasCB = nullptr;
  // The kind's picture (PanelType, OpenGLPanel).
  TSchematicBox* OpenGLPaintBox = nullptr;

private:
  TXROrient* Current() const;
  void OrientKindCBChange(int index);
  void DerCB1234Change(int slot);
  void DerAuxChange();
  void AffectRGClick(int index);
  void AreasCBChange();
  bool updating_ = false;
};
