#pragma once
// "Set Vertex Attributes": sets the attributes of all or the selected vertices of a mesh
// to a value, to their minimum or maximum, or removes them, and may recompute the
// isolines afterwards.

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMeshSurface;

class TMeshVAttrSetFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMeshVAttrSetFrm(QWidget* owner = nullptr);

  QGroupBox* ValueOptionRG;
  QRadioButton* SetValueRB;
  QRadioButton* SetMinRB;
  QRadioButton* SetMaxRB;
  QRadioButton* RemoveRB;
  QLineEdit* AttributeEd;
  QGroupBox* ApplyRG;
  QRadioButton* AllVerticesRB;
  QRadioButton* SelectedOnlyRB;
  QCheckBox* RecalcIsolinesCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};

// The mesh command: shows the dialog modally ("Apply to:" disabled on "All Vertices"
// without a selected vertex, else on "Selected Vertices Only") and on OK sets the
// attributes; a value that does not parse in the user's regional format sets nothing.
// With the check box set the isolines are recomputed from the mesh's own thresholds and
// switched on. True when OK was chosen.
bool ExecuteSetVertexAttributes(TMeshSurface& mesh, QWidget* owner = nullptr);
