// The text analysis windows reached from the main window: the Windows menu's dataset
// entries open them, the automation print prints the current dataset's, and a closed
// dataset takes its window with it. "Copy Results" and "Save Results..." hand the
// dataset's shown values to other programs as plain text.

// clang-format off
// Before Qt, whose keyword macros clash with the kinds table.
#include "document/measure/variable_kinds.h"
// clang-format on

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QTextEdit>
#include <cstdio>
#include <filesystem>

#include "app/automation/automation_model.h"
#include "app/commands/patient_open.h"
#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form_automation.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/elements/movement.h"
#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "support/outside_tool.h"
#include "support/tool_output.h"
#include "ui/editors/reports/detailed_form.h"

namespace {

// The text analysis window on screen; null when none is.
TDetailedForm* AnalysisWindow()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TDetailedForm*>(widget)) return form;
  return nullptr;
}

class MainFormTextAnalysisTest : public MainWindowTest {
protected:
  // A patient with one dataset of a template measuring the x of landmark "A" (12.5).
  void SetUp() override
  {
    MainWindowTest::SetUp();
    type_ = std::make_unique<TXRayType>();
    type_->name = "Ceph";
    type_->AddElement("A", xrDigPoint);
    type_->RebuildWorkingCopies();
    type_->AddElement("SNA", xrVariable);
    auto* sna = static_cast<TXRVariable*>(type_->FindElement("SNA", xrVariable));
    sna->SetKind(VarKindOfName("X Coordinate"));
    sna->SetRef(0, type_->DigPointAt(0));
    sna->numFormat = "0.0";
    type_->AddElement("Main", xrAnalysis);
    auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
    main->points = {sna};

    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    dataset_ = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
    dataset_->xRType = type_.get();
    dataset_->InitializeType();
    dataset_->Points.at(0)->SetXYZ(12.5, 3, 0);
    dataset_->currentAnalysis = main;
    open.SetSelected(open.CurrentPatient, dataset_);
    open.SetCurrent(dataset_);
    Form().UpdateActionsAndMenus();
  }
  void TearDown() override
  {
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
    type_.reset();
  }

  // The analysis shows SNA (12.5), the y of "A" (3) and a variable without its landmark;
  // a fourth variable is kept out of the text analysis.
  void ShowFourVariables()
  {
    auto add = [this](const char* name, const char* kind, bool withLandmark) {
      type_->AddElement(name, xrVariable);
      auto* v = static_cast<TXRVariable*>(type_->FindElement(name, xrVariable));
      v->SetKind(VarKindOfName(kind));
      if (withLandmark) v->SetRef(0, type_->DigPointAt(0));
      v->numFormat = "0.0";
      return v;
    };
    TXRVariable* y = add("Y of A", "Y Coordinate", true);
    TXRVariable* hidden = add("Hidden", "X Coordinate", true);
    hidden->displayMode &= ~4;
    TXRVariable* broken = add("Broken", "X Coordinate", false);
    auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
    main->points = {type_->FindElement("SNA", xrVariable), hidden, y, broken};
  }
  // "Save Results...", the file chosen in its dialog.
  void SaveResultsTo(const std::string& file)
  {
    WhenModalShown([file](QWidget* dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(chooser, nullptr);
      ChooseFile(*chooser, QString::fromStdString(file));
    });
    Form().Action(ActionId::ActionSaveResults)->trigger();
  }

  std::unique_ptr<TXRayType> type_;
  TXRay* dataset_ = nullptr;
};

// The values alone, as displayed, each followed by the delimiter of the settings.
TEST_F(MainFormTextAnalysisTest, CopyResultsPutsTheShownValuesOnTheClipboard)
{
  ShowFourVariables();
  struct Case {
    int32_t delimiter;
    const char* text;
  };
  for (const Case& c : {Case{0, "12.5\t3.0\tN/A\t"}, Case{1, "12.5,3.0,N/A,"},
                        Case{2, "12.5 3.0 N/A "}, Case{3, "12.5\r\n3.0\r\nN/A\r\n"}}) {
    GeneralSettings.resultsDelimiter = c.delimiter;
    QApplication::clipboard()->clear();
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(Form().Action(ActionId::ActionCopyResults)->isEnabled());
    Form().Action(ActionId::ActionCopyResults)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.text) << c.delimiter;
  }

  // Without a dataset there is nothing to copy.
  TOpenPatients& open = Form().OpenPatients();
  open.RemovePatient(open.Slot(0));
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(Form().Action(ActionId::ActionCopyResults)->isEnabled());
  EXPECT_FALSE(Form().Action(ActionId::ActionSaveResults)->isEnabled());
}

// An automation client's CopyResults runs "Copy Results" of the program's own window.
TEST_F(MainFormTextAnalysisTest, AutomationCopyResultsPutsTheValuesOnTheClipboard)
{
  GeneralSettings.resultsDelimiter = 0;
  QApplication::clipboard()->clear();
  TMainFormAutomation automation(Form());
  TAutomationModel model(automation);
  model.CopyResults();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "12.5\t");
}

// With a decimal comma every delimiter still gives values that Python's csv reader splits
// back: the comma delimiter quotes them.
TEST_F(MainFormTextAnalysisTest, ResultsWithADecimalCommaStaySeparableForEveryDelimiter)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  ShowFourVariables();
  const char saved = ValueFormatSettings.DecimalSeparator;
  ValueFormatSettings.DecimalSeparator = ',';
  // The fourth delimiter puts one value on a line: any other delimiter reads it back.
  const char* separators[] = {"\\t", ",", " ", "\\t"};
  for (int32_t delimiter = 0; delimiter < 4; ++delimiter) {
    GeneralSettings.resultsDelimiter = delimiter;
    const std::string file = folder_.File("results" + std::to_string(delimiter) + ".txt");
    SaveResultsTo(file);
    const std::string values = ToolOutput(
        "/usr/bin/python3 -c \"import csv,sys; rows=csv.reader(open(sys.argv[1], "
        "encoding='utf-8-sig', newline=''), delimiter='" +
        std::string(separators[delimiter]) +
        "'); print('|'.join(v for r in rows for v in r if v))\" '" + file + "'");
    EXPECT_EQ(values, "12,5|3,0|N/A\n") << delimiter << ": " << ReadWholeFile(file);
  }
  ValueFormatSettings.DecimalSeparator = saved;
}

TEST_F(MainFormTextAnalysisTest, SaveResultsWritesAUtf8TextFileWholeOrNotAtAll)
{
  ShowFourVariables();
  GeneralSettings.resultsDelimiter = 1;
  const std::string file = folder_.File("results.txt");
  SaveResultsTo(file);
  EXPECT_EQ(ReadWholeFile(file),
            "\xEF\xBB\xBF"
            "12.5,3.0,N/A,");

  // A file that may not be written: asked to replace it, the user says yes; the write is
  // refused with the message and the file keeps what it held.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  bool asked = false, told = false;
  AnswerModals([this] { Form().Action(ActionId::ActionSaveResults)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                   ChooseFile(*chooser, QString::fromStdString(file));
                 } else if (auto* question = qobject_cast<QMessageBox*>(dialog)) {
                   asked = true;
                   QMetaObject::invokeMethod(question->button(QMessageBox::Yes), "click",
                                             Qt::QueuedConnection);
                 } else if (auto* close = dialog->findChild<QAbstractButton*>("Close")) {
                   // The title carries the message; the box has no text of its own.
                   told =
                       dialog->findChild<QLabel*>("MainInstruction")->text() ==
                           QStringLiteral("File error. File may be in use by another programme") &&
                       !dialog->findChild<QLabel*>("Content");
                   QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
                 }
               });
  EXPECT_TRUE(asked);
  EXPECT_TRUE(told);
  EXPECT_EQ(ReadWholeFile(file),
            "\xEF\xBB\xBF"
            "12.5,3.0,N/A,");
}

// An analysis showing none of its variables gives an empty text: nothing on the clipboard,
// and a file of the byte-order mark alone.
TEST_F(MainFormTextAnalysisTest, AnAnalysisShowingNothingGivesAnEmptyText)
{
  ShowFourVariables();
  auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
  for (TXRayElement* e : main->points) static_cast<TXRVariable*>(e)->displayMode &= ~4;
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Form().Action(ActionId::ActionCopyResults)->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
  const std::string file = folder_.File("nothing.txt");
  SaveResultsTo(file);
  EXPECT_EQ(ReadWholeFile(file), "\xEF\xBB\xBF");
}

TEST_F(MainFormTextAnalysisTest,
       TheWindowsMenuOpensTheDatasetsTextAnalysisAndClosingTheDatasetFreesIt)
{
  const QList<QAction*> items = Form().MenuWindows->actions();
  const qsizetype start = items.indexOf(Form().MenuSepWinAnalysisStart);
  ASSERT_GE(start, 0);
  items[start + 1]->trigger();
  TDetailedForm* window = AnalysisWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->RichEdit1->toPlainText(), QStringLiteral("SNA:\t\t12.5"));

  TOpenPatients& open = Form().OpenPatients();
  open.RemovePatient(open.Slot(0));
  EXPECT_EQ(AnalysisWindow(), nullptr);
}

// A shown window follows its dataset's moves, and their undo and redo from the Object menu.
TEST_F(MainFormTextAnalysisTest, TheShownWindowFollowsMovesUndoAndRedo)
{
  Form().ActionWinAnalExecute(dataset_);
  TDetailedForm* window = AnalysisWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->RichEdit1->toPlainText(), QStringLiteral("SNA:\t\t12.5"));

  auto move = TMovement::BuildTranslation(mTransAll, nullptr, 10, 0, 0);
  Form().DoTheMovement(*move, *dataset_);
  EXPECT_EQ(window->RichEdit1->toPlainText(), QStringLiteral("SNA:\t\t22.5"));
  QAction* undo = Form().Action(ActionId::ActionUndoLast);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(window->RichEdit1->toPlainText(), QStringLiteral("SNA:\t\t12.5"));
  QAction* redo = Form().Action(ActionId::ActionRedoLast);
  ASSERT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_EQ(window->RichEdit1->toPlainText(), QStringLiteral("SNA:\t\t22.5"));
}

TEST_F(MainFormTextAnalysisTest, AutomationPrintsTheCurrentDatasetsTextAnalysis)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  const std::string pdf = folder_.File("analysis.pdf");
  PrinterChoice = {std::string(), pdf};
  TMainFormAutomation automation(Form());
  automation.PrintTextAnalysis();
  PrinterChoice = {};
  const std::string text = ToolOutput("/usr/bin/pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("12.5"), std::string::npos) << text;
  EXPECT_NE(text.find("SNA:"), std::string::npos) << text;
}

}  // namespace
