/*
 * Asks for a folder, a prefix and an image type, and writes theVolume as a stack of image files.
 * Every change of these inputs ends in UpdateExample, which builds its name from the same folder
 * and prefix text that OKBtnClick hands to SaveImageStack. The owner has to set theVolume before
 * showing the form, since showEvent takes the progress range from it; without a volume the Save
 * button does nothing.
 */
#include "ui/volume/volume_save_stack_form.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "volume/record/raw_volume.h"

TVolumeSaveStackForm::TVolumeSaveStackForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("VolumeSaveStackForm"));
  setWindowTitle(QStringLiteral("Save Image Stack"));
  auto* layout = new QVBoxLayout(this);

  auto* prefixRow = new QHBoxLayout;
  prefixRow->addWidget(new QLabel(QStringLiteral("Filename Prefix:"), this));
  PrefixEd = new QLineEdit(this);
  PrefixEd->setObjectName(QStringLiteral("PrefixEd"));
  prefixRow->addWidget(PrefixEd);
  layout->addLayout(prefixRow);

  auto* folderRow = new QHBoxLayout;
  FolderBut = new QPushButton(QStringLiteral("Select Folder..."), this);
  FolderBut->setObjectName(QStringLiteral("FolderBut"));
  DirEd = new QLineEdit(this);
  DirEd->setObjectName(QStringLiteral("DirEd"));
  DirEd->setReadOnly(true);
  DirEd->setFocusPolicy(Qt::NoFocus);
  QPalette face = DirEd->palette();
  // The button colour and the missing focus mark the field as display only; its text comes from
  // FolderButClick.
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  DirEd->setPalette(face);
  folderRow->addWidget(FolderBut);
  folderRow->addWidget(DirEd, 1);
  layout->addLayout(folderRow);

  auto* types = new QGroupBox(QStringLiteral("File type:"), this);
  types->setObjectName(QStringLiteral("FileTypeRG"));
  auto* typeLayout = new QHBoxLayout(types);
  FileTypeRG = new QButtonGroup(this);
  // The ids follow the caption order, PNG 0 and BMP 1, and FileType() depends on that.
  int id = 0;
  for (const char* caption : {"PNG", "BMP"}) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), types);
    button->setObjectName(QStringLiteral("FileTypeRG") + QString::number(id));
    FileTypeRG->addButton(button, id++);
    typeLayout->addWidget(button);
  }
  FileTypeRG->button(0)->setChecked(true);
  layout->addWidget(types);

  auto* exampleRow = new QHBoxLayout;
  exampleRow->addWidget(new QLabel(QStringLiteral("Files will be saved as:"), this));
  ExampleLbl = new QLabel(this);
  ExampleLbl->setObjectName(QStringLiteral("ExampleLbl"));
  exampleRow->addWidget(ExampleLbl, 1);
  layout->addLayout(exampleRow);
  layout->addWidget(new QLabel(QStringLiteral("Existing files will not be overwritten."), this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(QStringLiteral("Save"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  layout->addWidget(ProgressBar1);

  connect(PrefixEd, &QLineEdit::textChanged, this, [this] { UpdateExample(); });
  connect(FileTypeRG, &QButtonGroup::idClicked, this, [this] { UpdateExample(); });
  connect(FolderBut, &QPushButton::clicked, this, [this] { FolderButClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TImageStackType TVolumeSaveStackForm::FileType() const
{
  // Any id other than 1 means PNG, including the -1 of a group with nothing checked.
  return FileTypeRG->checkedId() == 1 ? TImageStackType::Bmp : TImageStackType::Png;
}

void TVolumeSaveStackForm::UpdateExample()
{
  const int32_t digits = StackNumberDigits(theVolume ? theVolume->znum : 0);
  // Folder and prefix are simply joined, so the folder text has to end with a separator;
  // FolderButClick sees to that.
  const std::string base = DirEd->text().toStdString() + PrefixEd->text().toStdString();
  ExampleLbl->setText(QString::fromStdString(StackExampleName(base, digits, FileType())));
}

void TVolumeSaveStackForm::showEvent(QShowEvent* event)
{
  UpdateExample();
  // Set again at each showing, as the volume may be another one and the bar may still be full from
  // the last save. Without a volume the range is 0..0, which Qt shows as a busy bar.
  ProgressBar1->setRange(0, theVolume ? theVolume->znum : 0);
  ProgressBar1->setValue(0);
  TBaseForm::showEvent(event);
}

void TVolumeSaveStackForm::FolderButClick()
{
  QFileDialog dialog(this, QStringLiteral("Select Folder"), DirEd->text());
  dialog.setObjectName(QStringLiteral("SelectFolderDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // Cancelling keeps the folder chosen before.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  DirEd->setText(QString::fromStdString(FolderWithSeparator(dialog.selectedFiles().front().toStdString())));
  // With the cursor at the end, a long path shows its last folders.
  DirEd->setCursorPosition(int(DirEd->text().size()));
  // Called directly because the folder field has no connection to UpdateExample, unlike the prefix
  // and the type.
  UpdateExample();
}

void TVolumeSaveStackForm::OKBtnClick()
{
  if (!theVolume) return;
  // The files go to a folder the user chose, never to the process's current folder.
  if (DirEd->text().isEmpty()) {
    if (BalloonTip) BalloonTip->Show(FolderBut, 2, QStringLiteral("Save Image Stack"), QStringLiteral("Select a folder first."));
    return;
  }
  ProgressBar1->setRange(0, theVolume->znum);
  ProgressBar1->setValue(0);
  TImageStackReport report;
  {
    // The block ends the wait cursor before a message can appear.
    TWaitCursor wait;
    report = SaveImageStack(*theVolume, DirEd->text().toStdString() + PrefixEd->text().toStdString(),
                            FileType(), [this](int32_t done) { ProgressBar1->setValue(done); });
  }
  // File name and error go in through the two-text form of arg, which fills both places in one
  // pass, so a percent sign followed by a digit in a file name is not taken for a place marker.
  if (!report.error.empty())
    ShowTaskMessage(this, QStringLiteral("The image stack could not be saved completely."),
                    QStringLiteral("%1 files were written; %2 could not be written:\n%3")
                        .arg(report.written)
                        .arg(QString::fromStdString(report.failedFile), QString::fromStdString(report.error)),
                    tdiError, tcbOk);
  // The form closes after an incomplete save too, so an accepted result does not tell the caller
  // that every file was written.
  accept();
}
