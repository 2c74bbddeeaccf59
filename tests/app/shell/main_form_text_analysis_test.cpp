// The text analysis windows reached from the main window: the Windows menu's dataset
// entries open them, the automation print prints the current dataset's, and a closed
// dataset takes its window with it.

// clang-format off
// Before Qt, whose keyword macros clash with the kinds table.
#include "document/measure/variable_kinds.h"
// clang-format on

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QTextEdit>
#include <cstdio>

#include "app/commands/patient_open.h"
#include "app/shell/main_form_automation.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "main_window_fixture.h"
#include "support/outside_tool.h"
#include "ui/editors/detailed_form.h"
#include "ui/editors/text_analysis_windows.h"

namespace {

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

  std::unique_ptr<TXRayType> type_;
  TXRay* dataset_ = nullptr;
};

TEST_F(MainFormTextAnalysisTest,
       TheWindowsMenuOpensTheDatasetsTextAnalysisAndClosingTheDatasetFreesIt)
{
  const QList<QAction*> items = Form().MenuWindows->actions();
  const qsizetype start = items.indexOf(Form().MenuSepWinAnalysisStart);
  ASSERT_GE(start, 0);
  items[start + 1]->trigger();
  TDetailedForm* window = Form().TextAnalysisWindows().Find(*dataset_);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->RichEdit1->toPlainText(), QStringLiteral("SNA:\t\t12.5"));

  TOpenPatients& open = Form().OpenPatients();
  open.RemovePatient(open.Slot(0));
  EXPECT_EQ(Form().TextAnalysisWindows().Find(*dataset_), nullptr);
}

TEST_F(MainFormTextAnalysisTest, AutomationPrintsTheCurrentDatasetsTextAnalysis)
{
  TMainFormAutomation automation(Form());
  bool asked = false;
  Form().TextAnalysisPrinter = [&asked](QPrinter&) { return asked = true, false; };
  automation.PrintTextAnalysis();
  EXPECT_TRUE(asked);

  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  const std::string pdf = folder_.File("analysis.pdf");
  Form().TextAnalysisPrinter = [&pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  automation.PrintTextAnalysis();
  std::string text;
  if (FILE* pipe = popen(("/usr/bin/pdftotext '" + pdf + "' -").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  EXPECT_NE(text.find("12.5"), std::string::npos) << text;
  EXPECT_NE(text.find("SNA:"), std::string::npos) << text;
}

}  // namespace
