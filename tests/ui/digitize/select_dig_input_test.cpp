#include "ui/digitize/select_dig_input.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the dialog modally; `answer` acts on it once it shows. The result of exec.
int RunModal(TSelectDigInput& dialog, const std::function<void()>& answer)
{
  QTimer::singleShot(0, answer);
  return dialog.exec();
}

TEST(SelectDigInput, ASourceButtonClosesWithItsTagAndTheBoxStartsUncheckedEachTime)
{
  auto* dialog = CreateForm<TSelectDigInput>(nullptr);
  bool checkedAtShow = true;
  EXPECT_EQ(RunModal(*dialog,
                     [&] {
                       checkedAtShow = dialog->DefCB->isChecked();
                       dialog->DefCB->setChecked(true);
                       dialog->findChild<QPushButton*>("ImageBut")->click();
                     }),
            QDialog::Accepted);
  EXPECT_FALSE(checkedAtShow);
  EXPECT_EQ(dialog->theDevice, 3);
  EXPECT_TRUE(dialog->DefCB->isChecked());

  // Opened again after a use with the box checked, then closed without a source.
  dialog->theDevice = 0;
  EXPECT_EQ(RunModal(*dialog,
                     [&] {
                       checkedAtShow = dialog->DefCB->isChecked();
                       dialog->reject();
                     }),
            QDialog::Rejected);
  EXPECT_FALSE(checkedAtShow);
  EXPECT_EQ(dialog->theDevice, 0);

  // Each button carries its source's tag.
  const std::pair<const char*, int> buttons[] = {{"NoneBut", 1},    {"DigitizerBut", 2},
                                                 {"ScannerBut", 4}, {"MeshBut", 5},
                                                 {"CloudBut", 6},   {"VolumeBut", 7}};
  for (auto [name, tag] : buttons) {
    RunModal(*dialog, [&, name = name] { dialog->findChild<QPushButton*>(name)->click(); });
    EXPECT_EQ(dialog->theDevice, tag) << name;
  }
  delete dialog;
}

}  // namespace
