/*
 * Operates the real dialogs of the tracing questions and checks what they return and what the
 * commands then store. Each test first queues a callback with WhenShown and only then makes the
 * call that opens the dialog, since that call does not return until the dialog is closed. The
 * callback finds the widgets by object name, fills them in and presses a button. The coordinates
 * and new-dataset tests carry the result on into the command, so dialog and command are checked
 * together.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/patient_open.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/panels/prop_edits.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form_tracing_questions.h"
#include "app/shell/shell_steps.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "framework/text/date_time.h"
#include "mesh/model/mesh_surface.h"
#include "tracing_test_support.h"

namespace {

using ::testing::ElementsAre;

// Runs act on the dialog of that object name once it shows.
void WhenShown(const char* name, std::function<void(QDialog&)> act)
{
  // A timer of zero waits for the next event loop, which is the one the dialog runs while it is
  // open. So WhenShown has to come before the call that opens the dialog, and act has to close the
  // dialog or that call never returns. Only the pointer to name is captured, which is enough for
  // string literals.
  QTimer::singleShot(0, [name, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && w->objectName() == name) {
        act(*dialog);
        return;
      }
    FAIL() << name << " did not show";
  });
}

TEST_F(TracingCommandTest, TheWindowsOwnDialogsReturnWhatTheUserChose)
{
  TMainFormTracingQuestions dialogs(*form);

  WhenShown("SelectDigInput", [](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("DefCB")->setChecked(true);
    // The button is found by its caption, including the "&" that marks its shortcut letter.
    // Clicking it closes the dialog with answer 3.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "&Image") button->click();
  });
  bool same = false;
  EXPECT_EQ(dialogs.AskInputSource(same), 3);
  EXPECT_TRUE(same);

  WhenShown("SelectArea", [](QDialog& dialog) {
    auto* points = dialog.findChild<QListWidget*>("PointsLB");
    // The list is sorted, so row 0 is "N" although "S" was offered first. It starts selected
    // because points came in holding "N".
    EXPECT_TRUE(points->item(0)->isSelected()) << "the current selection is chosen";
    points->item(1)->setSelected(true);
    dialog.findChild<QPushButton*>("OKBut")->click();
  });
  // points is both input and output: the current selection goes in and the choice comes back in
  // its place.
  std::vector<std::string> areas, points{"N"};
  ASSERT_TRUE(dialogs.AskSelectArea({"Face"}, {"S", "N"}, areas, points));
  EXPECT_TRUE(areas.empty());
  EXPECT_THAT(points, ElementsAre("N", "S")) << "in the order of the sorted list";
}

TEST_F(TracingCommandTest, TheInputSourceDialogOpensItsHelpByItsButtonAndOnF1)
{
  TMainFormTracingQuestions dialogs(*form);
  std::vector<std::string> pages;
  form->OpenHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
  WhenShown("SelectDigInput", [](QDialog& dialog) {
    dialog.findChild<QPushButton*>("HelpBut")->click();
    // The F1 key goes to the widget with the focus, and a window has one reliably only while it is
    // active; hence the wait, with the dialog itself as fallback.
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_F1);
    dialog.reject();
  });
  bool same = false;
  EXPECT_EQ(dialogs.AskInputSource(same), std::nullopt);
  // The button and the key each opened the page once, and it is the same page.
  EXPECT_EQ(pages, (std::vector<std::string>{HelpPageFor(129), HelpPageFor(129)}));
}

// The coordinates window shows millimetres (tenths of the data units) and writes what
// was typed; the command keeps it as one undo step.
TEST_F(TracingCommandTest, TheCoordinatesWindowWritesTypedMillimetresAsOneUndoStep)
{
  TMainFormTracingQuestions dialogs(*form);
  // Only the first landmark gets a position, so the other rows start out empty.
  TXRay& dataset = NewDataset(NewPatient("1"), EveryKind, {{10, 20}});
  open->CurrentRadiograph = &dataset;
  WhenShown("PointCoordsFrm", [](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
    // The data value 10 is shown as 1 mm.
    EXPECT_EQ(grid->item(0, 1)->text(), "1");
    EXPECT_EQ(grid->item(0, 2)->text(), "2");
    // Typed in the format of the current locale, which may use a comma. 0.15 mm must come back as
    // 1.5 data units, which shows that fractions are kept.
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
  // Three cells were typed, yet there is one step for the whole window.
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  // Calls the step directly, which does not take it off the list. That is why the count at the end
  // of the test is still 1.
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
  // The typed 7 would be 70 in data units. Cancel brought back 10 even though Apply had already
  // written, and no second undo step was added.
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
  EXPECT_EQ(dataset.TotalUndo.size(), 1u);
}

// The window's mesh: the selected record when it is a surface mesh, else the reference
// object when it is one.
TEST_F(TracingCommandTest, TheCoordinatesWindowWorksOnTheSelectedOrTheReferenceMesh)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}});
  open->CurrentRadiograph = &dataset;
  EXPECT_EQ(CoordinatesMesh(*open), nullptr);
  auto owned = std::make_unique<TMeshSurface>();
  // The plain pointer is taken before the ownership moves to the patient, and it stays good as
  // long as the patient keeps the mesh.
  TMeshSurface* mesh = owned.get();
  patient.InsertChildLastPos(std::move(owned));
  open->ReferenceObject = mesh;
  EXPECT_EQ(CoordinatesMesh(*open), mesh);
  open->ReferenceObject = &dataset;
  EXPECT_EQ(CoordinatesMesh(*open), nullptr) << "a dataset as reference is no mesh";
  // The reference is still the dataset here, so the mesh can only come from the selection.
  open->SetSelected(&patient, mesh);
  EXPECT_EQ(CoordinatesMesh(*open), mesh);
  // Leaves no reference into the patient behind when TearDown removes it.
  open->ReferenceObject = nullptr;
}

TEST_F(TracingCommandTest, TheNewDatasetDialogGivesTheTemplateAndTheDateItAccepted)
{
  NewPatient("5").DateOfBirth = EncodeDate(1990, 1, 1);
  TMainFormTracingQuestions dialogs(*form);
  // The date is written in the user's own short format, the one the dialog has to read back, so
  // the test does not depend on the regional settings.
  const QString taken = UserShortDate(EncodeDate(2011, 4, 5));
  WhenShown("XRayPropDlg", [taken](QDialog& dialog) {
    auto* combo = dialog.findChild<QComboBox*>("TypeNamesCB");
    ASSERT_NE(combo, nullptr);
    // findText gives -1 for a name that is not listed, which would leave the box without a choice.
    combo->setCurrentIndex(combo->findText(QString::fromStdString(Ceph)));
    dialog.findChild<QLineEdit*>("DateTakenEd")->setText(taken);
    dialog.findChild<QLineEdit*>("MagnEd")->setText(QStringLiteral("8"));
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  TNewPatientFields fields;
  ASSERT_TRUE(dialogs.AskNewDataset(fields));
  EXPECT_EQ(fields.templateName, Ceph);
  EXPECT_EQ(std::filesystem::path(fields.templateFile).filename(), "ceph.qxrx");

  // Hands the dialog's fields unchanged to the real command. A negative result means that no
  // dataset was made.
  ASSERT_GE(NewDatasetFromFields(*open, fields), 0);
  auto* dataset = static_cast<TXRay*>(open->CurrentPatient->CurrentRad);
  EXPECT_DOUBLE_EQ(dataset->DateTaken, EncodeDate(2011, 4, 5))
      << "the date the dialog accepted is the date stored";
  EXPECT_DOUBLE_EQ(dataset->Magn, 8);
}

}  // namespace
