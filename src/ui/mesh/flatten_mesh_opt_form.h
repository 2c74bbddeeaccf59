#pragma once
// "Flatten Mesh": either the simple projection of the vertices onto a coordinate plane
// (optionally of the selected vertices only) or the flattening that keeps angles, with
// the preconditioner of its iterative solver.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TFlattenMeshToZOptForm : public TBaseForm {
  Q_OBJECT
public:
  // The help topic of the window's Help button.
  static constexpr int HelpContext = 321;
  explicit TFlattenMeshToZOptForm(QWidget* owner = nullptr);

  QRadioButton* Option1PlainProjectionRB;
  QGroupBox* PlainProjRB;  // "XY (z = 0)", "XZ (y = 0)", "YZ (x = 0)"
  QCheckBox* SimpleProjSelectedOnlyCB;
  QRadioButton* Option2BFFlattenRB;
  QGroupBox* MatrixSolverRG;  // "Iterative solver, SGS", "Iterative solver, ICholesky"
  QCheckBox* PreserveCB;  // kept hidden, read by nobody
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // Index of the checked item of a radio group of this form.
  static int ItemIndex(const QGroupBox* group);
};
