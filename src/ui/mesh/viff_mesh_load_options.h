#pragma once
// "VIFF Load Options": how a VIFF or XV depth image becomes a mesh: depth units per
// millimetre, whether samples at depth zero are left out, and whether over-long triangles
// are dropped. Made once; the controls keep the choices of the last load while the
// program runs.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct TVIFFLoadChoices;

class TVIFFMeshLoadOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TVIFFMeshLoadOptions(QWidget* owner = nullptr);

  // Shows the dialog modally; on OK writes the controls' choices into choices (a depth
  // scale that is not a number in the user's format, or is 0, counts as "1000").
  // False when it was cancelled.
  bool Execute(TVIFFLoadChoices& choices);

  QLabel* ZLbl;
  QLineEdit* ZEd;
  QCheckBox* IgnoreZeroZCB;
  QGroupBox* GroupBox1;
  QRadioButton* TriThresholdNoneRB;
  QRadioButton* TriThresholdYesRB;
  QComboBox* TriThresholdList;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};
