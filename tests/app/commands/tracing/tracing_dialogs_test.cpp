#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/patient_open.h"
#include "app/panels/prop_edits.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form_tracing_questions.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "framework/text/date_time.h"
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

  TXRay& dataset = NewDataset(NewPatient("1"), EveryKind, {{10, 20}});
  WhenShown("PointCoordsFrm", [](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>("CoordsGrid");
    grid->item(2, 0)->setText(QLocale().toString(1.5));
    grid->item(2, 1)->setText("2");
    grid->item(2, 2)->setText("3");
    PressOk(dialog);
  });
  ASSERT_TRUE(dialogs.EditPointCoordinates(dataset, nullptr));
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
  EXPECT_EQ(XY(dataset, 2), (std::array<double, 2>{1.5, 2}));
  EXPECT_EQ(dataset.Points[2]->GetZ(), 3) << "Me is a 3D landmark";
  EXPECT_FALSE(dataset.Points[3]->GetValid()) << "empty cells leave the point";
}

TEST_F(TracingCommandTest, TheNewDatasetDialogGivesTheTemplateAndTheDateItAccepted)
{
  NewPatient("5").DateOfBirth = EncodeDate(1990, 1, 1);
  TMainFormTracingQuestions dialogs(*form);
  const QString taken = UserShortDate(EncodeDate(2011, 4, 5));
  WhenShown("XRayPropDlg", [taken](QDialog& dialog) {
    auto* combo = dialog.findChild<QComboBox*>("TypeNamesCB");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QString::fromStdString(Ceph)));
    dialog.findChild<QLineEdit*>("DateTakenEd")->setText(taken);
    dialog.findChild<QLineEdit*>("MagnEd")->setText(QStringLiteral("8"));
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  TNewPatientFields fields;
  ASSERT_TRUE(dialogs.AskNewDataset(fields));
  EXPECT_EQ(fields.templateName, Ceph);
  EXPECT_EQ(std::filesystem::path(fields.templateFile).filename(), "ceph.qxrx");

  ASSERT_GE(NewDatasetFromFields(*open, fields), 0);
  auto* dataset = static_cast<TXRay*>(open->CurrentPatient->CurrentRad);
  EXPECT_DOUBLE_EQ(dataset->DateTaken, EncodeDate(2011, 4, 5))
      << "the date the dialog accepted is the date stored";
  EXPECT_DOUBLE_EQ(dataset->Magn, 8);
}

}  // namespace
