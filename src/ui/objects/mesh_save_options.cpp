/*
 * Builds the option dialogs for saving STL, OBJ and PLY and keeps dependent controls in step.
 * Small helpers create named controls in a given parent and layout, and the radio group maps its
 * rows to indexes from 0. The OBJ dialog works out its texture, colour and selection choices from
 * theObject and theFileName at every showing, so both must be set before it is shown. The STL and
 * PLY dialogs get their presets once, in the constructor. Nothing here writes a file; the buttons
 * merely end the dialog with accept or reject.
 */
#include "ui/objects/mesh_save_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/widgets/help_key.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

// The checked state is set before a caller can connect a signal, so building a dialog runs no
// click handler.
QCheckBox* CheckBox(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                   bool checked)
{
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  layout->addWidget(box);
  return box;
}

// The parent is passed explicitly because a row layout may not yet be attached to a widget when
// its labels are added, as with the texture file row of the PLY dialog.
QLabel* Label(QWidget* parent, QLayout* layout, const char* name, const char* caption = "")
{
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  layout->addWidget(label);
  return label;
}

// OK and Cancel below the options; OK is the default button.
void AddButtons(QDialog& dialog, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(QStringLiteral("OKBut"));
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(QStringLiteral("CancelBut"));
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

// The position of a caption is its item index, so inserting or reordering entries changes what an
// index means: 1 is "mm", the preset of both dialogs that use this list.
constexpr std::initializer_list<const char*> UnitCaptions = {"0.1 mm", "mm", "cm", "m", "inches"};

}  // namespace

// Row ids count up from 0 in caption order, and a button is named after the group plus its id, so
// the "mm" row of UnitsRG is UnitsRG1. Row 0 is checked at the end to give the group a valid
// index.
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

// Gives -1 when no button is checked, which the constructor's preset leaves possible only for a
// group without captions.
int TSaveRadioGroup::ItemIndex() const
{
  return group_->checkedId();
}

// An index without a button, such as -1 or 5 in the units list, is ignored and the current choice
// stays.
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
  FileFormatRG->SetItemIndex(1);
  UnitsRG = new TSaveRadioGroup(this, "UnitsRG", "Units", UnitCaptions);
  UnitsRG->SetItemIndex(1);
  layout->addWidget(FileFormatRG);
  layout->addWidget(UnitsRG);
  AddButtons(*this, layout, OKBut, CancelBut);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  AddHelpKey(this, HelpContext);
}

TOBJSaveOptions::TOBJSaveOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("OBJSaveOptions"));
  setWindowTitle(QStringLiteral("OBJ Save Options"));
  AddHelpKey(this, HelpContext);
  auto* layout = new QVBoxLayout(this);
  IncludeNormalsCB = CheckBox(this, layout, "IncludeNormalsCB", "Include Normals", false);
  TextureGroupBox = new QGroupBox(QStringLiteral("Texture"), this);
  TextureGroupBox->setObjectName(QStringLiteral("TextureGroupBox"));
  auto* texture = new QVBoxLayout(TextureGroupBox);
  IncludeTextureCB = CheckBox(TextureGroupBox, texture, "IncludeTextureCB", "Save Texture", true);
  Label1 = Label(TextureGroupBox, texture, "Label1",
                 "CAUTION: The following files will be overwritten:");
  Label2 = Label(TextureGroupBox, texture, "Label2");
  Label3 = Label(TextureGroupBox, texture, "Label3");
  layout->addWidget(TextureGroupBox);
  SaveVertexColsCB = CheckBox(this, layout, "SaveVertexColsCB", "Include Vertex Colours", true);
  VertexColorsFormat =
      new TSaveRadioGroup(this, "VertexColorsFormat", "Colour value format",
                          {"0.0 - 1.0 (floating point values)", "0 - 255 (integer values)"});
  VertexColorsFormat->SetItemIndex(1);
  layout->addWidget(VertexColorsFormat);
  IncludeSelectionsCB = CheckBox(this, layout, "IncludeSelectionsCB", "Include Selections", true);
  AddButtons(*this, layout, OKBut, CancelBut);
  // The window follows the layout's size hint, so it grows and shrinks with the three texture
  // labels that FormShow shows or hides.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // SaveVertexColsCBClick, also when the showing changes the box.
  connect(SaveVertexColsCB, &QCheckBox::toggled, this, [this] { SaveVertexColsCBClick(); });
}

void TOBJSaveOptions::showEvent(QShowEvent* event)
{
  FormShow();
  TBaseForm::showEvent(event);
  // Every showing opens over the centre of the main window, at the size the choices give.
  CenterInOwner();
}

// Starts with the texture, colour and selection boxes off and disabled, so nothing is left over
// from the object shown before. IncludeNormalsCB and the chosen colour format row are not touched
// and keep the user's last choice. A null theObject fails both casts and leaves the three boxes
// off.
void TOBJSaveOptions::FormShow()
{
  for (QWidget* control : {static_cast<QWidget*>(TextureGroupBox),
                           static_cast<QWidget*>(IncludeTextureCB),
                           static_cast<QWidget*>(SaveVertexColsCB),
                           static_cast<QWidget*>(IncludeSelectionsCB)})
    control->setEnabled(false);
  for (QCheckBox* box : {IncludeTextureCB, SaveVertexColsCB, IncludeSelectionsCB})
    box->setChecked(false);
  for (QLabel* label : {Label1, Label2, Label3}) label->hide();
  if (const auto* mesh = dynamic_cast<const TMeshSurface*>(theObject)) {
    if (mesh->HasTexture()) {
      // Both need enabling: a child disabled by itself stays disabled when its group box is
      // enabled again.
      TextureGroupBox->setEnabled(true);
      IncludeTextureCB->setEnabled(true);
      IncludeTextureCB->setChecked(true);
      for (QLabel* label : {Label1, Label2, Label3}) label->show();
      Label2->setText(QString::fromStdString(CompanionFileName(theFileName, ".mtl")));
      Label3->setText(QString::fromStdString(CompanionFileName(theFileName, ".png")));
    }
    // For a mesh the box only reflects whether its colours vary and stays disabled; a point cloud
    // gets it enabled and checked.
    SaveVertexColsCB->setChecked(mesh->HasVariousVertexColors());
    if (mesh->ContainsSelection(0)) {
      IncludeSelectionsCB->setEnabled(true);
      IncludeSelectionsCB->setChecked(true);
    }
  } else if (dynamic_cast<const TPointCloud*>(theObject)) {
    SaveVertexColsCB->setEnabled(true);
    SaveVertexColsCB->setChecked(true);
  }
  // toggled is sent only on a change, so this call sets the format group even when the box ends up
  // as it was.
  SaveVertexColsCBClick();
}

void TOBJSaveOptions::SaveVertexColsCBClick()
{
  VertexColorsFormat->setEnabled(SaveVertexColsCB->isChecked());
}

TPLYSaveOptions::TPLYSaveOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("PLYSaveOptions"));
  setWindowTitle(QStringLiteral("PLY Save Options"));
  auto* layout = new QVBoxLayout(this);
  FileFormatRG = new TSaveRadioGroup(this, "FileFormatRG", "File format",
                                     {"ASCII (readable text)", "Binary (smaller size)"});
  FileFormatRG->SetItemIndex(1);
  UnitsRG = new TSaveRadioGroup(this, "UnitsRG", "Units", UnitCaptions);
  UnitsRG->SetItemIndex(1);
  layout->addWidget(FileFormatRG);
  layout->addWidget(UnitsRG);
  IncludeGB = new QGroupBox(QStringLiteral("Output"), this);
  IncludeGB->setObjectName(QStringLiteral("IncludeGB"));
  auto* output = new QVBoxLayout(IncludeGB);
  SaveVertexNormalsCB = CheckBox(IncludeGB, output, "SaveVertexNormalsCB", "Normals", true);
  SaveVertexColsCB = CheckBox(IncludeGB, output, "SaveVertexColsCB", "Vertex Colours", true);
  SaveVertexAttrCB = CheckBox(IncludeGB, output, "SaveVertexAttrCB", "Vertex Attributes", true);
  SaveSelectionsCB = CheckBox(IncludeGB, output, "SaveSelectionsCB", "Save Selections", true);
  SaveVertexAoCB = CheckBox(IncludeGB, output, "SaveVertexAoCB", "Ambient Occlusion", true);
  SaveTextureCB = CheckBox(IncludeGB, output, "SaveTextureCB", "Texture", true);
  TexWarnLbl = Label(IncludeGB, output, "TexWarnLbl",
                     "The following texture file will also be saved:");
  auto* fileRow = new QHBoxLayout;
  TexFileLbl = Label(IncludeGB, fileRow, "TexFileLbl");
  WarningImObj = Label(IncludeGB, fileRow, "WarningImObj");
  WarningImObj->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  WarningImObj->setToolTip(QStringLiteral(
      "Non-ASCII characters detected. Using this file name may not allow loading on another "
      "computer."));
  WarningImObj->hide();
  fileRow->addStretch();
  output->addLayout(fileRow);
  layout->addWidget(IncludeGB);
  AddButtons(*this, layout, OKBut, CancelBut);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // clicked is sent for a user's click but not for setChecked, so a box preset by the program does
  // not update the labels by itself; FormShow does that at the next showing.
  connect(SaveTextureCB, &QCheckBox::clicked, this, [this] { SaveTextureCBClick(); });
  AddHelpKey(this, HelpContext);
}

void TPLYSaveOptions::showEvent(QShowEvent* event)
{
  FormShow();
  TBaseForm::showEvent(event);
}

void TPLYSaveOptions::FormShow()
{
  SaveTextureCBClick();
}

void TPLYSaveOptions::SaveTextureCBClick()
{
  const bool on = SaveTextureCB->isChecked();
  TexWarnLbl->setEnabled(on);
  TexFileLbl->setEnabled(on);
  // One UTF-16 unit outside 32 to 127 is enough for the warning: "skull.png" gives none,
  // "schädel.png" does because ä is 228. An empty name gives none, and with the box off the name
  // is not examined and the warning is hidden.
  bool foreign = false;
  if (on)
    for (const QChar c : TexFileLbl->text()) foreign = foreign || c.unicode() < 32 || c.unicode() > 127;
  WarningImObj->setVisible(foreign);
}
