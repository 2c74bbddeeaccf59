#include "ui/objects/mesh_save_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QCheckBox* CheckBox(QWidget* parent, QLayout* layout, const char* name, const char* caption)
{
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  layout->addWidget(box);
  return box;
}

// OK and Cancel below the options; OK is the default button.
void AddButtons(QDialog& dialog, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

constexpr std::initializer_list<const char*> UnitCaptions = {"0.1 mm", "mm", "cm", "m", "inches"};

}  // namespace

TSaveRadioGroup::TSaveRadioGroup(QWidget* parent, const char* name, const char* caption,
                                 std::initializer_list<const char*> items)
    : QGroupBox(QString::fromUtf8(caption), parent), group_(new QButtonGroup(this))
{
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  int id = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(QString::fromUtf8(item), this);
    button->setObjectName(QString::fromLatin1(name) + QString::number(id));
    group_->addButton(button, id++);
    layout->addWidget(button);
  }
  SetItemIndex(0);
}

int TSaveRadioGroup::ItemIndex() const
{
  return group_->checkedId();
}

void TSaveRadioGroup::SetItemIndex(int index)
{
  if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
}

TSTLSaveOptions::TSTLSaveOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("STLSaveOptions"));
  setWindowTitle(QStringLiteral("STL Save Options"));
  auto* layout = new QVBoxLayout(this);
  FileFormatRG =
      new TSaveRadioGroup(this, "FileFormatRG", "File format", {"Text", "Binary (smaller size)"});
  UnitsRG = new TSaveRadioGroup(this, "UnitsRG", "Units", UnitCaptions);
  layout->addWidget(FileFormatRG);
  layout->addWidget(UnitsRG);
  AddButtons(*this, layout, OKBtn, CancelBtn);
}

TOBJSaveOptions::TOBJSaveOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("OBJSaveOptions"));
  setWindowTitle(QStringLiteral("OBJ Save Options"));
  auto* layout = new QVBoxLayout(this);
  IncludeNormalsCB = CheckBox(this, layout, "IncludeNormalsCB", "Include Normals");
  IncludeTextureCB = CheckBox(this, layout, "IncludeTextureCB", "Save Texture");
  IncludeSelectionsCB = CheckBox(this, layout, "IncludeSelectionsCB", "Include Selections");
  SaveVertexColsCB = CheckBox(this, layout, "SaveVertexColsCB", "Include Vertex Colours");
  VertexColorsFormat =
      new TSaveRadioGroup(this, "VertexColorsFormat", "Colour value format",
                          {"0.0 - 1.0 (floating point values)", "0 - 255 (integer values)"});
  layout->addWidget(VertexColorsFormat);
  AddButtons(*this, layout, OKBtn, CancelBtn);
}

TPLYSaveOptions::TPLYSaveOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("PLYSaveOptions"));
  setWindowTitle(QStringLiteral("PLY Save Options"));
  auto* layout = new QVBoxLayout(this);
  FileFormatRG = new TSaveRadioGroup(this, "FileFormatRG", "File format",
                                     {"ASCII (readable text)", "Binary (smaller size)"});
  UnitsRG = new TSaveRadioGroup(this, "UnitsRG", "Units", UnitCaptions);
  layout->addWidget(FileFormatRG);
  layout->addWidget(UnitsRG);
  SaveTextureCB = CheckBox(this, layout, "SaveTextureCB", "Texture");
  TexFileLbl = new QLabel(this);
  TexFileLbl->setObjectName(QStringLiteral("TexFileLbl"));
  layout->addWidget(TexFileLbl);
  SaveVertexAttrCB = CheckBox(this, layout, "SaveVertexAttrCB", "Vertex Attributes");
  SaveVertexColsCB = CheckBox(this, layout, "SaveVertexColsCB", "Vertex Colours");
  SaveVertexNormalsCB = CheckBox(this, layout, "SaveVertexNormalsCB", "Normals");
  SaveVertexAoCB = CheckBox(this, layout, "SaveVertexAoCB", "Ambient Occlusion");
  SaveSelectionsCB = CheckBox(this, layout, "SaveSelectionsCB", "Save Selections");
  AddButtons(*this, layout, OKBtn, CancelBtn);
}
