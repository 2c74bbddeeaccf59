#pragma once

#include <QGroupBox>
#include <optional>
#include <string>

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

// A titled group of radio buttons; the checked row is its item index.
class TSaveRadioGroup : public QGroupBox {
public:
  TSaveRadioGroup(QWidget* parent, const char* name, const char* caption,
                  std::initializer_list<const char*> items);
  int ItemIndex() const;
  void SetItemIndex(int index);

private:
  QButtonGroup* group_;
};

// "STL Save Options": text or binary, and the unit of the file (UnitsRG: "0.1 mm", "mm",
// "cm", "m", "inches").
class TSTLSaveOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TSTLSaveOptions(QWidget* owner = nullptr);
  TSaveRadioGroup* FileFormatRG;
  TSaveRadioGroup* UnitsRG;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// "OBJ Save Options": what the file holds besides the triangles.
class TOBJSaveOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TOBJSaveOptions(QWidget* owner = nullptr);
  QCheckBox* IncludeNormalsCB;
  QCheckBox* IncludeTextureCB;
  QCheckBox* IncludeSelectionsCB;
  QCheckBox* SaveVertexColsCB;
  TSaveRadioGroup* VertexColorsFormat;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// "PLY Save Options": ASCII or binary, the unit, and the data the file holds.
class TPLYSaveOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TPLYSaveOptions(QWidget* owner = nullptr);
  TSaveRadioGroup* FileFormatRG;
  TSaveRadioGroup* UnitsRG;
  QCheckBox* SaveTextureCB;
  QCheckBox* SaveVertexAttrCB;
  QCheckBox* SaveVertexColsCB;
  QCheckBox* SaveVertexNormalsCB;
  QCheckBox* SaveVertexAoCB;
  QCheckBox* SaveSelectionsCB;
  QLabel* TexFileLbl;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};
