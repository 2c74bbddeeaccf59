#pragma once

#include "ui/editors/base/template_form.h"
#include "ui/editors/relations/element_editor_helpers.h"

class TSchematicBox;
class TXRSupimp;

// "Superimpositions": the kind of the current superimposition and its reference points,
// drawing or shape.
class TSupimpsForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TSupimpsForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;

  QComboBox* SupimpKindCB = nullptr;
  TSlotControls Slots;
  // The kind's picture (PanelType, OpenGLPanel).
  TSchematicBox* OpenGLPaintBox = nullptr;

private:
  TXRSupimp* Current() const;
  void SupimpKindCBChange(int index);
  void PointChange(int slot);
};
