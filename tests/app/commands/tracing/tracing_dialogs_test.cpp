#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/tracing/dataset_commands.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form_tracing_questions.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "tracing_test_support.h"

namespace {

using ::testing::ElementsAre;

// Runs act on the dialog of that object name once it shows.
void WhenShown(const char* name, std::function<void(QDialog&)> act)
{
  QTimer::singleShot(0, [name, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && w->objectName() == name) {
        act(*dialog);
        return;
      }
    FAIL() << name << " did not show";
  });
}

void PressOk(QDialog& dialog)
{
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

TEST_F(TracingCommandTest, TheWindowsOwnDialogsReturnWhatTheUserChose)
{
  TMainFormTracingQuestions dialogs(*form);

  WhenShown("SelectDigInput", [](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("DefCB")->setChecked(true);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "&Image") button->click();
  });
  bool same = false;
  EXPECT_EQ(dialogs.AskInputSource(same), 3);
  EXPECT_TRUE(same);

  WhenShown("SelectArea", [](QDialog& dialog) {
    auto* points = dialog.findChild<QListWidget*>("PointsLB");
    EXPECT_TRUE(points->item(1)->isSelected()) << "the current selection is chosen";
    points->item(0)->setSelected(true);
    PressOk(dialog);
  });
  std::vector<std::string> areas, points{"N"};
  ASSERT_TRUE(dialogs.AskSelectArea({"Face"}, {"S", "N"}, areas, points));
  EXPECT_TRUE(areas.empty());
  EXPECT_THAT(points, ElementsAre("S", "N"));
}

// The coordinates window shows millimetres (tenths of the data units) and writes what
// was typed; the command keeps it as one undo step.
TEST_F(TracingCommandTest, TheCoordinatesWindowWritesTypedMillimetresAsOneUndoStep)
{
  TMainFormTracingQuestions dialogs(*form);
  TXRay& dataset = NewDataset(NewPatient("1"), EveryKind, {{10, 20}});
  open->CurrentRadiograph = &dataset;
  WhenShown("PointCoordsFrm", [](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
    EXPECT_EQ(grid->item(0, 1)->text(), "1");
    EXPECT_EQ(grid->item(0, 2)->text(), "2");
    grid->item(2, 1)->setText(QLocale().toString(0.15));
    grid->item(2, 2)->setText("2");
    grid->item(2, 3)->setText("3");
    dialog.findChild<QPushButton*>("OKBut")->click();
  });
  ActionDigCoordsExecute(*open, dialogs, nullptr);
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
  EXPECT_EQ(XY(dataset, 2), (std::array<double, 2>{1.5, 20}));
  EXPECT_EQ(dataset.Points[2]->GetZ(), 30) << "Me is a 3D landmark";
  EXPECT_FALSE(dataset.Points[3]->GetValid()) << "empty cells leave the point undigitized";
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  dataset.TotalUndo.back()->Undo(dataset);
  EXPECT_FALSE(dataset.Points[2]->GetValid()) << "undo takes the typed point back";

  // Apply writes at once; Cancel of the whole window takes it back.
  WhenShown("PointCoordsFrm", [](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
    grid->item(0, 1)->setText("7");
    dialog.findChild<QPushButton*>("ApplyBut")->click();
    dialog.findChild<QPushButton*>("CancelBut")->click();
  });
  ActionDigCoordsExecute(*open, dialogs, nullptr);
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
  EXPECT_EQ(dataset.TotalUndo.size(), 1u);
}

TEST_F(TracingCommandTest, TheNewDatasetDialogOffersTheTemplatesOfTheTemplatesFolder)
{
  TMainFormTracingQuestions dialogs(*form);
  RadiographSettings.defaultType = EveryKind;
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* input = qobject_cast<QInputDialog*>(w)) {
        EXPECT_THAT(input->comboBoxItems(),
                    ::testing::UnorderedElementsAre(QString::fromStdString(EveryKind),
                                                    QString::fromStdString(Ceph)));
        EXPECT_EQ(input->textValue().toStdString(), EveryKind) << "the default template first";
        input->accept();
        return;
      }
    FAIL() << "no template list";
  });
  TNewPatientFields fields;
  ASSERT_TRUE(dialogs.AskNewDataset(fields));
  EXPECT_EQ(fields.templateName, EveryKind);
  EXPECT_EQ(std::filesystem::path(fields.templateFile).filename(), "every.qxrx");
  EXPECT_EQ(fields.magnification, RadiographSettings.defaultMagnification);
}

}  // namespace
