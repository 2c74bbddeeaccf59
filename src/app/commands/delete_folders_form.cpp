#include "app/commands/delete_folders_form.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "app/commands/patient_file_delete.h"
#include "framework/program/services.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"

TDeleteFoldersForm::TDeleteFoldersForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("DeleteFoldersForm");
  setWindowTitle("Delete Folders");
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(
      "The following folders were associated with the deleted patients.\r\nTo delete the "
      "folders and all their contents, select them and click [Delete Selected].\r\nTo retain "
      "the folders and files click [Cancel].",
      this);
  label->setObjectName("Label1");
  label->setWordWrap(true);
  layout->addWidget(label);
  FoldersCheckLB = new QListWidget(this);
  FoldersCheckLB->setObjectName("FoldersCheckLB");
  FoldersCheckLB->setToolTip("Double-click to view the folder's content");
  layout->addWidget(FoldersCheckLB);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  connect(button("SelectAllBut", "Select All"), &QPushButton::clicked, this,
          [this] { SelectAll(true); });
  connect(button("DeselectBut", "Deselect All"), &QPushButton::clicked, this,
          [this] { SelectAll(false); });
  connect(button("DelBut", "Delete Selected"), &QPushButton::clicked, this,
          &TDeleteFoldersForm::DeleteSelected);
  connect(button("CancelBut", "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
  connect(button("HelpBut", "Help"), &QPushButton::clicked, this,
          [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
  connect(FoldersCheckLB, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const auto folder = std::filesystem::path(baseFolder) / item->text().toStdString();
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
  });
  confirmDelete = [this] {
    return ShowTaskMessage(this,
                           "Are you sure you want to delete the selected folders and all "
                           "their contents?",
                           QString(), tdiWarning, tcbYes | tcbNo, tcbNo) == mrYes;
  };
}

void TDeleteFoldersForm::FillList(const std::string& aBaseFolder,
                                  const std::vector<std::string>& folders)
{
  baseFolder = aBaseFolder;
  FoldersCheckLB->clear();
  for (const std::string& name : folders) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), FoldersCheckLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void TDeleteFoldersForm::SelectAll(bool checked)
{
  for (int i = 0; i < FoldersCheckLB->count(); ++i)
    FoldersCheckLB->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TDeleteFoldersForm::DeleteSelected()
{
  if (!confirmDelete()) return;
  for (int i = 0; i < FoldersCheckLB->count();) {
    QListWidgetItem* item = FoldersCheckLB->item(i);
    if (item->checkState() == Qt::Checked &&
        DeleteObjectsFolder(baseFolder, item->text().toStdString()))
      delete FoldersCheckLB->takeItem(i);
    else
      ++i;
  }
  if (FoldersCheckLB->count() == 0) reject();
}

void TDeleteFoldersForm::done(int result)
{
  FoldersCheckLB->clear();
  TBaseForm::done(result);
}
