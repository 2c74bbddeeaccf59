/*
 * Tests the dialog that deletes the checked folders of a list, by clicking its real buttons and
 * looking at the disk afterwards. Deletion depends on a replaceable confirmation, and the dialog
 * closes itself once its list is empty.
 */
#include "app/commands/delete_folders_form.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/help_and_f1.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(DeleteFoldersForm, DeletesOnlyCheckedFoldersAndClosesWhenNoneIsLeft)
{
  TempFolder base;
  // Each folder holds another one, so deleting it has to work on folders that are not empty.
  for (const char* name : {"a", "b"}) fs::create_directories(base.File(name) + "/inner");
  std::unique_ptr<TDeleteFoldersForm> form(CreateForm<TDeleteFoldersForm>());
  bool confirm = true;
  // Takes the place of the question to the user. It reads the variable by reference, so changing
  // confirm later changes the next answer.
  form->confirmDelete = [&] { return confirm; };
  form->FillList(base.Str(), {"a", "b"});
  form->show();
  EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the dialog cannot be resized";
  QListWidget* list = form->FoldersCheckLB;
  auto* del = form->findChild<QPushButton*>("DelBut");

  // "Select All" then "Deselect All": nothing checked.
  QTest::mouseClick(form->findChild<QPushButton*>("SelectAllBut"), Qt::LeftButton);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  QTest::mouseClick(form->findChild<QPushButton*>("DeselectBut"), Qt::LeftButton);
  for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
  // With nothing checked, Delete must keep both rows and leave the dialog open.
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(list->count(), 2);
  EXPECT_TRUE(form->isVisible());

  list->item(1)->setCheckState(Qt::Checked);
  // A refusal must leave the checked folder on disk; the same click succeeds once the answer is
  // yes.
  confirm = false;
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_TRUE(fs::exists(base.File("b")));
  confirm = true;
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(base.File("b")));
  EXPECT_TRUE(fs::exists(base.File("a")));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "a");

  QTest::mouseClick(form->findChild<QPushButton*>("SelectAllBut"), Qt::LeftButton);
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(base.File("a")));
  // Emptying the list ends the dialog with Rejected, not Accepted.
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(list->count(), 0);
}

TEST(DeleteFoldersForm, HelpButtonAndF1OpenTheDialogsTopic)
{
  TDeleteFoldersForm form;
  auto* help = form.findChild<QPushButton*>("HelpBut");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->text(), "Help");
  // One entry comes from the button and one from F1, and both must name the same topic.
  EXPECT_EQ(TopicsOfHelpAndF1(form, help), (std::vector<int32_t>{344, 344}));
}

}  // namespace
