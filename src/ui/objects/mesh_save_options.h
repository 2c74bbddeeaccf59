#pragma once
// The option dialogs of saving a mesh or a point cloud as STL, OBJ or PLY. Each is made
// once per owner window and keeps the user's choices from one use to the next; the saving
// command presets what depends on the object, shows it and reads the choices on OK.

#include <QGroupBox>
#include <optional>
#include <string>

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class TRadChild;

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
  static constexpr int HelpContext = 167;
  TSaveRadioGroup* FileFormatRG;
  TSaveRadioGroup* UnitsRG;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};

// "OBJ Save Options": what the file holds besides the triangles. The caller sets
// theFileName and theObject (a mesh or a point cloud) before showing it; the showing sets
// the texture, colour and selection choices from the object.
class TOBJSaveOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TOBJSaveOptions(QWidget* owner = nullptr);
  static constexpr int HelpContext = 167;
  QCheckBox* IncludeNormalsCB;
  QGroupBox* TextureGroupBox;
  QCheckBox* IncludeTextureCB;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QCheckBox* SaveVertexColsCB;
  TSaveRadioGroup* VertexColorsFormat;
  QCheckBox* IncludeSelectionsCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  std::string theFileName;
  const TRadChild* theObject = nullptr;

  // Texture and selections only for a mesh that has them, colours as the object has them.
  void FormShow();
  // The colour format can be chosen exactly while colours are saved.
  void SaveVertexColsCBClick();

protected:
  void showEvent(QShowEvent* event) override;
};

// "PLY Save Options": ASCII or binary, the unit, and the data the file holds.
class TPLYSaveOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TPLYSaveOptions(QWidget* owner = nullptr);
  static constexpr int HelpContext = 167;
  TSaveRadioGroup* FileFormatRG;
  TSaveRadioGroup* UnitsRG;
  QGroupBox* IncludeGB;
  QCheckBox* SaveVertexNormalsCB;
  QCheckBox* SaveVertexColsCB;
  QCheckBox* SaveVertexAttrCB;
  QCheckBox* SaveSelectionsCB;
  QCheckBox* SaveVertexAoCB;
  QCheckBox* SaveTextureCB;
  QLabel* TexWarnLbl;
  QLabel* TexFileLbl;
  // Shown while the texture file's name holds a character outside printable ASCII.
  QLabel* WarningImObj;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  void FormShow();
  // The texture labels follow "Texture"; the warning follows the texture file's name.
  void SaveTextureCBClick();

protected:
  void showEvent(QShowEvent* event) override;
};
