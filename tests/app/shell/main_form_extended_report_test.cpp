// The extended report through the main window: "Extended Report" in the Windows menu
// shows the report window; it scrolls, chooses its datasets, opens its options and
// prints to a PDF file chosen as the printer, which poppler's tools read back.

// clang-format off
// Before Qt, whose keyword macros clash with the kinds table.
#include "document/measure/variable_kinds.h"
// clang-format on

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/automation/automation_model.h"
#include "app/commands/patient_open.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/display_mapping.h"
#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/shell/main_form_automation.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "print/widgets/report/gr_detail_options_form.h"
#include "print/widgets/report/graph_detail_form.h"
#include "support/outside_tool.h"
#include "support/tool_output.h"

namespace {

constexpr int kMeasurements = 12;

// The lines of a text.
std::vector<std::string> TextLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MainFormExtendedReportTest : public MainWindowTest {
protected:
  // Patient "Name 1" with two datasets of template "Ceph", ten years apart, whose analysis
  // has a label and twelve measurements: Vi, the x of landmark A, with the norm 10 + i
  // +- 1.5 for girls. Dataset 1 has A at x = 12.5, dataset 2 at x = 20.
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedLayout_ = ExtAnalysisSettings;
    type_ = std::make_unique<TXRayType>();
    type_->name = "Ceph";
    type_->AddElement("A", xrDigPoint);
    type_->RebuildWorkingCopies();
    type_->AddElement("Main", xrAnalysis);
    auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
    type_->AddElement("Skeletal", xrVariable);
    auto* label = static_cast<TXRVariable*>(type_->FindElement("Skeletal", xrVariable));
    label->SetKind(VarKindOfName("Label"));
    main->points.push_back(label);
    for (int i = 0; i < kMeasurements; ++i) {
      const std::string name = "V" + std::to_string(i);
      type_->AddElement(name, xrVariable);
      auto* v = static_cast<TXRVariable*>(type_->FindElement(name, xrVariable));
      v->SetKind(VarKindOfName("X Coordinate"));
      v->SetRef(0, type_->DigPointAt(0));
      v->numFormat = "0.0";
      v->femaleNormals.push_back(
          std::make_unique<TNormalValue>(TNormalValue{0, 100, 10.0 + i, 1.5}));
      main->points.push_back(v);
    }
    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    open.CurrentPatient->Sex = true;
    open.CurrentPatient->DateOfBirth = 30000;
    for (double x : {12.5, 20.0}) {
      auto* dataset = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
      dataset->xRType = type_.get();
      dataset->InitializeType();
      dataset->Points.at(0)->SetXYZ(x, 3, 0);
      dataset->currentAnalysis = main;
      dataset->DateTaken = 30000 + (x < 15 ? 8 : 10) * 365.2425;
      datasets_.push_back(dataset);
    }
    open.SetSelected(open.CurrentPatient, datasets_[0]);
    open.SetCurrent(datasets_[0]);
    pdf_ = folder_.File("report.pdf");
    PrinterChoice = {std::string(), pdf_};
    ProgramPrinter().setPageSize(QPageSize(QPageSize::A4));
    Form().UpdateActionsAndMenus();
  }
  void TearDown() override
  {
    PrinterChoice = {};
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
    type_.reset();
    ExtAnalysisSettings = savedLayout_;
  }
  // The report window shown through the Windows menu.
  TGraphDetailForm* ShowReport()
  {
    QAction* show = Form().Action(ActionId::ActionShowExtended);
    EXPECT_TRUE(Form().MenuWindows->actions().contains(show));
    EXPECT_TRUE(show->isEnabled());
    show->trigger();
    QApplication::processEvents();
    return Form().ExtendedReportWindow();
  }
  QAction* MenuAction(TGraphDetailForm& report, const char* menu, QAction* action)
  {
    auto* m = report.findChild<QMenu*>(QString::fromLatin1(menu));
    return m && m->actions().contains(action) ? action : nullptr;
  }
  std::string PdfText() const { return ToolOutput("/usr/bin/pdftotext -layout '" + pdf_ + "' -"); }
  std::string PdfInfo() const { return ToolOutput("/usr/bin/pdfinfo '" + pdf_ + "'"); }

  std::unique_ptr<TXRayType> type_;
  std::vector<TXRay*> datasets_;
  std::string pdf_;
  TExtAnalysisSettings savedLayout_;
};

// The default report: headers and tracing, the measurements, the variable graph and the
// dataset graph on four pages; the window scrolls through them, takes the datasets its
// View menu asks for, and prints every measurement with its norm.
TEST_F(MainFormExtendedReportTest, TheReportShowsScrollsChoosesDatasetsAndPrints)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowTitle(), QStringLiteral("Extended Report"));
  EXPECT_EQ(report->DatasetCount(), 2);
  ASSERT_EQ(report->Data().size(), 13u);
  EXPECT_EQ(report->Data()[0].size(), size_t(kMeasurements + 1));
  EXPECT_EQ(report->PageCount(), 4);

  // The wheel turned towards the user scrolls down by twice the small step.
  QScrollBar* bar = report->ScrollBar1;
  ASSERT_GT(bar->maximum(), 200);  // four pages: some 300 %
  const QPointF at(report->GrDisplay->width() / 2.0, report->GrDisplay->height() / 2.0);
  QWheelEvent wheel(at, report->GrDisplay->mapToGlobal(at), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(report->GrDisplay, &wheel);
  EXPECT_EQ(bar->value(), 2 * bar->singleStep());

  // "Current Radiograph" reports the current dataset alone, and is stored.
  QAction* current = MenuAction(*report, "View1", report->ActionViewCurrent);
  ASSERT_NE(current, nullptr);
  current->trigger();
  EXPECT_EQ(ExtAnalysisSettings.viewOption, 0);
  EXPECT_EQ(report->DatasetCount(), 1);
  MenuAction(*report, "View1", report->ActionView4)->trigger();
  EXPECT_EQ(ExtAnalysisSettings.viewOption, 1);
  EXPECT_EQ(report->DatasetCount(), 2);

  // The current dataset changing refreshes the visible window.
  datasets_[1]->SetVisible(false);
  Form().OpenPatients().UpdateAllOpenWindows();
  EXPECT_EQ(report->DatasetCount(), 1);
  datasets_[1]->SetVisible(true);
  Form().OpenPatients().UpdateAllOpenWindows();
  EXPECT_EQ(report->DatasetCount(), 2);

  QAction* print = MenuAction(*report, "File1", report->ActionPrint);
  ASSERT_NE(print, nullptr);
  const QPageLayout::Orientation before = ProgramPrinter().pageLayout().orientation();
  print->trigger();
  EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), before);
  const std::string info = PdfInfo();
  EXPECT_NE(info.find("Title:           Morvane Extended Analysis"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           4\n"), std::string::npos) << info;
  const std::string text = PdfText();
  EXPECT_NE(text.find("Orthodontic O"), std::string::npos) << text;
  EXPECT_NE(text.find("Page: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page: 4"), std::string::npos) << text;
  EXPECT_NE(text.find("Name: Name 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Time di"), std::string::npos) << text;
  // Every measurement's table row holds both values and its norm (mean, deviation).
  const std::vector<std::string> lines = TextLines(text);
  for (int i = 0; i < kMeasurements; ++i) {
    const std::string name = "V" + std::to_string(i) + " ";
    char mean[16];
    std::snprintf(mean, sizeof mean, "%.1f", 10.0 + i);
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(name) != std::string::npos && line.find("12.5") != std::string::npos &&
             line.find("20.0") != std::string::npos && line.find(mean) != std::string::npos &&
             line.find("1.5") != std::string::npos;
    });
    EXPECT_TRUE(found) << name << " with norm " << mean << " +- 1.5 missing in\n" << text;
  }
}

// A double-click on the display switches between whole page and page width, and the View
// menu shows the matching check mark when it opens; with the page width filling the
// display a large scroll step is the visible height in percent of a page, a small one a
// tenth of that.
TEST_F(MainFormExtendedReportTest, DoubleClickTogglesPageWidthAndTheViewMenuFollows)
{
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  report->resize(400, 700);
  QApplication::processEvents();
  ASSERT_FALSE(report->PageWidthView());
  const int wholeMaximum = report->ScrollBar1->maximum();
  auto* view = report->findChild<QMenu*>(QStringLiteral("View1"));
  ASSERT_NE(view, nullptr);

  QTest::mouseDClick(report->GrDisplay, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_TRUE(report->PageWidthView());
  report->ActionViewWholePage->setChecked(true);  // stale until the menu opens
  QMetaObject::invokeMethod(view, "aboutToShow");
  EXPECT_TRUE(report->ActionViewPageWidth->isChecked());
  EXPECT_FALSE(report->ActionViewWholePage->isChecked());

  // A portrait A4 sheet: 210 by 297 mm.
  const double visible =
      double(report->GrDisplay->height()) * 210 / report->GrDisplay->width() / 297 * 100;
  EXPECT_NEAR(report->ScrollBar1->pageStep(), visible, 1);
  EXPECT_EQ(report->ScrollBar1->singleStep(), report->ScrollBar1->pageStep() / 10);
  EXPECT_GT(report->ScrollBar1->maximum(), wholeMaximum);

  QTest::mouseDClick(report->GrDisplay, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_FALSE(report->PageWidthView());
  QMetaObject::invokeMethod(view, "aboutToShow");
  EXPECT_TRUE(report->ActionViewWholePage->isChecked());
}

// The report's pages come from its page breaks: no section gives one page of header and
// footer alone, two breaks in a row an empty page between. Every "@p" of the footer is the
// page's own number, "@P" stays; a landscape report leaves the printer's orientation.
TEST_F(MainFormExtendedReportTest, PageBreaksMakeThePagesAndTheFooterNumbersEach)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  QAction* print = MenuAction(*report, "File1", report->ActionPrint);
  ASSERT_NE(print, nullptr);
  ExtAnalysisSettings.pageFooter = "@p/@p @P";
  ExtAnalysisSettings.pageOrientation = false;
  const struct {
    std::vector<int32_t> sections;
    int pages;
  } cases[] = {{{}, 1}, {{0, 0}, 3}, {{1, 0, 0, 3}, 3}};
  const QPageLayout::Orientation before = ProgramPrinter().pageLayout().orientation();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    ExtAnalysisSettings.sections = c.sections;
    std::filesystem::remove(pdf_);
    print->trigger();
    EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), before);
    const std::string info = PdfInfo();
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Page size:       842 x 595 pts"), std::string::npos) << "landscape\n"
                                                                              << info;
    const std::string text = PdfText();
    const std::string last = std::to_string(c.pages);
    EXPECT_NE(text.find(last + "/" + last + " @P"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::to_string(c.pages + 1) + "/"), std::string::npos) << text;
  }
}

// Without a system printer and a PDF file chosen, the report's File > Print asks for the
// PDF file and writes the report there: qpdf finds it sound, pdftotext reads it back.
TEST_F(MainFormExtendedReportTest, WithoutAPrinterTheReportPrintsToAPdfFileNamedOnPrinting)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/qpdf");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  PrinterChoice = {};
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  QAction* print = MenuAction(*report, "File1", report->ActionPrint);
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isEnabled());
  pdf_ = folder_.File("named.pdf");
  AnswerModals([print] { print->trigger(); },
               [this](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
                   ChooseFile(*chooser, QString::fromStdString(pdf_));
               });
  ASSERT_TRUE(std::filesystem::exists(pdf_));
  EXPECT_EQ(std::system(("/usr/bin/qpdf --check '" + pdf_ + "' > /dev/null 2>&1").c_str()), 0);
  const std::string text = PdfText();
  EXPECT_NE(text.find("Name: Name 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page: 4"), std::string::npos) << text;
  EXPECT_TRUE(PrinterChoice.pdfFile.empty());
}

// The options dialog from the report's View menu: sections and header items edited there
// change the report on OK (headers and the table alone fit one page); Cancel leaves every
// setting as it was.
TEST_F(MainFormExtendedReportTest, TheOptionsDialogChangesTheReportOnOkOnly)
{
  TextStyles[11].Size = 24;
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  // F1 opens the report window's help page.
  std::string helpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  report->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(report));
  QTest::keyClick(report, Qt::Key_F1);
  EXPECT_EQ(helpPage, HelpPageFor(261));
  QAction* options = MenuAction(*report, "View1", report->ActionOptions);
  ASSERT_NE(options, nullptr);
  AnswerModals([options] { options->trigger(); },
               [](QWidget* dialog) {
                 auto* form = qobject_cast<TGrDetailOptionsForm*>(dialog);
                 ASSERT_NE(form, nullptr);
                 ASSERT_EQ(form->SectionsLB->count(), 8);
                 // A section row is 8 pixels higher than the taller of its icon and its
                 // text; the list shows whole rows within 220 pixels.
                 QListWidget* sections = form->SectionsLB;
                 const int row = sections->sizeHintForRow(0);
                 EXPECT_EQ(row, std::max(16, sections->fontMetrics().height()) + form->MulDivDPI(8));
                 const int inside = sections->height() - 2 * sections->frameWidth();
                 EXPECT_EQ(inside % row, 0);
                 EXPECT_LE(inside, form->MulDivDPI(220));
                 EXPECT_GT(inside + row, form->MulDivDPI(220));
                 // "Style 12" in its 24-point font, in an item 48 pixels high.
                 QComboBox* styles = form->MeasStyleCB;
                 const QModelIndex style12 = styles->model()->index(11, 0);
                 EXPECT_EQ(styles->itemText(11), QStringLiteral("Style 12"));
                 EXPECT_EQ(qvariant_cast<QFont>(style12.data(Qt::FontRole)).pointSize(), 24);
                 EXPECT_EQ(styles->view()->sizeHintForIndex(style12).height(), 48);
                 // A heading's style list ("1" ... "12") shows its styles as the section's
                 // does, open and closed.
                 QComboBox* heading = form->PHStyleCB[2];
                 EXPECT_EQ(heading->itemText(2), QStringLiteral("3"));
                 const auto drawnItem = [](QComboBox* box, int row) {
                   QImage image(160, 48, QImage::Format_ARGB32);
                   image.fill(Qt::white);
                   QPainter painter(&image);
                   QStyleOptionViewItem option;
                   option.initFrom(box->view());
                   option.rect = image.rect();
                   box->view()->itemDelegate()->paint(&painter, option,
                                                      box->model()->index(row, 0));
                   return image;
                 };
                 EXPECT_EQ(drawnItem(heading, 2), drawnItem(styles, 2));
                 EXPECT_NE(drawnItem(heading, 2), drawnItem(styles, 3));
                 heading->setCurrentIndex(2);
                 styles->setCurrentIndex(2);
                 heading->setFixedSize(160, 30);
                 styles->setFixedSize(160, 30);
                 form->PageControl->setCurrentWidget(styles->parentWidget());
                 QApplication::processEvents();
                 ASSERT_FALSE(heading->grab().isNull());
                 EXPECT_EQ(heading->grab().toImage(), styles->grab().toImage());
                 styles->setCurrentIndex(3);
                 EXPECT_NE(heading->grab().toImage(), styles->grab().toImage());
                 // Everything but the headers goes, then "Measurements" is appended.
                 for (int k = 0; k < 7; ++k) {
                   form->SectionsLB->setCurrentRow(1);
                   form->RemoveSectBut->click();
                 }
                 form->SectionsLB->setCurrentRow(-1);
                 form->findChild<QAction*>(QStringLiteral("MenuSection3"))->trigger();
                 // "Sex" hidden.
                 form->HeadersLB->item(2)->setCheckState(Qt::Unchecked);
                 form->VarStDevUD->setValue(5);
                 QMetaObject::invokeMethod(form->findChild<QPushButton*>("OKBtn"), "click",
                                           Qt::QueuedConnection);
               });
  EXPECT_EQ(ExtAnalysisSettings.sections, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(ExtAnalysisSettings.headerData[2], -3);
  EXPECT_EQ(ExtAnalysisSettings.variablesStDev, 5);
  EXPECT_EQ(report->PageCount(), 1);

  const TExtAnalysisSettings before = ExtAnalysisSettings;
  AnswerModals([options] { options->trigger(); },
               [](QWidget* dialog) {
                 auto* form = qobject_cast<TGrDetailOptionsForm*>(dialog);
                 ASSERT_NE(form, nullptr);
                 EXPECT_EQ(form->HeadersLB->item(2)->checkState(), Qt::Unchecked);
                 // The caption of "Title" moves with it.
                 form->HeadersLB->setCurrentRow(4);
                 form->HeadersCaption->setText(QStringLiteral("Film: "));
                 Q_EMIT form->HeadersCaption->editingFinished();
                 form->findChild<QPushButton*>("MoveUpHeadBut")->click();
                 EXPECT_EQ(form->HeadersLB->item(3)->text(), QStringLiteral("Title"));
                 EXPECT_EQ(form->HeadersCaption->text(), QStringLiteral("Film: "));
                 // The hints of the two kinds of colour panel, the page tab's captions.
                 EXPECT_EQ(form->findChild<QFrame*>(QStringLiteral("RadColor0"))->toolTip(),
                           QStringLiteral("Click here to change the colour"));
                 EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("BackP0"))
                                 ->toolTip()
                                 .contains(QStringLiteral("Right-click")));
                 bool topCaption = false;
                 for (QLabel* label : form->findChildren<QLabel*>())
                   topCaption = topCaption || (label->buddy() == form->TopEd &&
                                               label->text() == QStringLiteral("T&op:"));
                 EXPECT_TRUE(topCaption);
                 EXPECT_FALSE(form->SectionsLB->item(0)->icon().isNull());
                 // The headers list is eight and a half items high: all eight in view.
                 form->PageControl->setCurrentWidget(form->HeadersLB->parentWidget());
                 QApplication::processEvents();
                 EXPECT_TRUE(form->HeadersLB->viewport()->rect().contains(
                     form->HeadersLB->visualItemRect(form->HeadersLB->item(7))));
                 EXPECT_LT(form->HeadersLB->viewport()->height(),
                           9 * form->HeadersLB->sizeHintForRow(0));
                 // The page tab previews the text lines, the tracing tab the tracing box.
                 const auto greyPixels = [](QWidget& preview) {
                   const QImage picture = preview.grab().toImage();
                   int count = 0;
                   for (int y = 0; y < picture.height(); ++y)
                     for (int x = 0; x < picture.width(); ++x)
                       count += picture.pixelColor(x, y) == QColor(192, 192, 192);
                   return count;
                 };
                 form->PageControl->setCurrentIndex(0);
                 QWidget* preview = form->findChild<QWidget*>(QStringLiteral("TextPB"));
                 ASSERT_NE(preview, nullptr);
                 EXPECT_GT(greyPixels(*preview), 1000);
                 for (int tab = 0; tab < form->PageControl->count(); ++tab)
                   if (form->PageControl->tabText(tab) == QStringLiteral("&Tracing"))
                     form->PageControl->setCurrentIndex(tab);
                 EXPECT_EQ(preview->objectName(), QStringLiteral("TracingPB"));
                 EXPECT_EQ(greyPixels(*preview), 0);
                 form->PageControl->setCurrentIndex(0);
                 // Any button opens the colour dialog; a transparent choice is taken with a warning.
                 WhenModalShown([](QWidget* shown) {
                   auto* colours = qobject_cast<QColorDialog*>(shown);
                   ASSERT_NE(colours, nullptr);
                   colours->setOption(QColorDialog::ShowAlphaChannel, true);
                   colours->setCurrentColor(QColor(10, 20, 30, 0));
                   colours->accept();
                 });
                 auto* panel = form->findChild<QFrame*>(QStringLiteral("RadColor0"));
                 ASSERT_NE(panel, nullptr);
                 QTest::mouseClick(panel, Qt::RightButton);
                 if (SharedColorDialog) SharedColorDialog->setOption(QColorDialog::ShowAlphaChannel, false);
                 EXPECT_EQ(panel->palette().color(QPalette::Window).rgb(), qRgb(10, 20, 30));
                 ASSERT_NE(BalloonTip, nullptr);
                 EXPECT_EQ(BalloonTip->ti.text,
                           QStringLiteral("Colour is completely transparent and may not show."));
                 EXPECT_EQ(BalloonTip->ti.hwnd, panel);
                 BalloonTip->Close();
                 form->SectionsLB->setCurrentRow(0);
                 form->RemoveSectBut->click();
                 form->XRStDevUD->setValue(6);
                 QMetaObject::invokeMethod(form->findChild<QPushButton*>("CancelBut"), "click",
                                           Qt::QueuedConnection);
               });
  EXPECT_EQ(ExtAnalysisSettings.sections, before.sections);
  EXPECT_EQ(ExtAnalysisSettings.xraysStDev, before.xraysStDev);
  EXPECT_EQ(ExtAnalysisSettings.cephColors, before.cephColors);
}

// Pictures of the report: "Save as Metafile..." writes one sheet as SVG; "Copy Section"
// puts a section alone on the clipboard; a file or a print that cannot be written is
// reported and leaves nothing behind.
TEST_F(MainFormExtendedReportTest, PicturesAndPrintsAreWrittenWholeOrReported)
{
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  const std::string svg = folder_.File("report.svg");
  WhenModalShown([svg](QWidget* dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    ChooseFile(*chooser, QString::fromStdString(svg));
  });
  report->ActionSaveMetafile->trigger();
  std::ifstream in(svg);
  const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(picture.find("<svg"), std::string::npos);
  EXPECT_NE(picture.find("Orthodontic Office"), std::string::npos);

  QApplication::clipboard()->clear();
  report->CopySectionActions[2]->trigger();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray section = data->data(QStringLiteral("image/svg+xml"));
  EXPECT_TRUE(section.contains("V11"));
  EXPECT_FALSE(section.contains("Orthodontic Office"));
  EXPECT_FALSE(qvariant_cast<QImage>(data->imageData()).isNull());

  // A folder holding only folders, where no file can be made, even by root.
  const std::string bad = "/sys/report.svg";
  bool told = false;
  QString unexpected;
  AnswerModals([report] { report->ActionSaveMetafile->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                   ChooseFile(*chooser, QString::fromStdString(bad));
                 } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                   unexpected = box->text();
                   QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
                 } else if (auto* close = dialog->findChild<QAbstractButton*>("Close")) {
                   told = dialog->findChild<QLabel*>("MainInstruction")->text() ==
                          QStringLiteral("The picture could not be written");
                   QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
                 }
               });
  EXPECT_TRUE(told);
  EXPECT_EQ(unexpected, QString());
  EXPECT_FALSE(std::filesystem::exists(bad));

  pdf_ = folder_.File("missing/folder/report.pdf");
  PrinterChoice = {std::string(), pdf_};
  bool printTold = false;
  AnswerModals([report] { report->ActionPrint->trigger(); },
               [&printTold](QWidget* dialog) {
                 printTold = true;
                 if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OK")))
                   QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
               });
  EXPECT_TRUE(printTold);
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// The tracing section draws the report's datasets alone: with "Current Radiograph" the
// first dataset's measurement values (x of A 12.5) show in it and the second's (20.0) do
// not; with the first four datasets both do ("Analysis On", every dataset's values).
TEST_F(MainFormExtendedReportTest, TheTracingSectionDrawsOnlyTheReportsDatasets)
{
  const TGeneralSettings saved = GeneralSettings;
  GeneralSettings.analysisOn = true;
  GeneralSettings.analysisMode = 2;
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  const auto tracing = [report] {
    QApplication::clipboard()->clear();
    report->CopySectionActions[1]->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data ? data->data(QStringLiteral("image/svg+xml")) : QByteArray();
  };
  MenuAction(*report, "View1", report->ActionViewCurrent)->trigger();
  ASSERT_EQ(report->DatasetCount(), 1);
  const QByteArray one = tracing();
  EXPECT_TRUE(one.contains("12.5"));
  EXPECT_FALSE(one.contains("20.0"));
  MenuAction(*report, "View1", report->ActionView4)->trigger();
  ASSERT_EQ(report->DatasetCount(), 2);
  const QByteArray both = tracing();
  EXPECT_TRUE(both.contains("12.5"));
  EXPECT_TRUE(both.contains("20.0"));
  // The grid lies under the tracings.
  const TViewSettings savedView = ViewSettings;
  ViewSettings.viewGrid = true;
  ViewSettings.gridColor = 0x123456;
  const QByteArray gridded = tracing();
  ViewSettings = savedView;
  const qsizetype grid = gridded.indexOf("#563412");
  ASSERT_GE(grid, 0);
  EXPECT_LT(grid, gridded.indexOf("12.5"));
  GeneralSettings = saved;
}

// The options' tracing preview draws the current patient's visible datasets whatever the
// report's datasets: the same picture for "Current dataset" and the first four, the
// second dataset gone once hidden, and another open patient's dataset left out.
TEST_F(MainFormExtendedReportTest, TheOptionsTracingPreviewShowsTheCurrentPatientAlone)
{
  const TGeneralSettings saved = GeneralSettings;
  GeneralSettings.analysisOn = true;
  GeneralSettings.analysisMode = 2;
  // The landmarks 30 mm inside the box at twice life size.
  ExtAnalysisSettings.tracingExtPage = {-300, -300};
  ExtAnalysisSettings.tracingZoom = 2;
  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  TOpenPatients& open = Form().OpenPatients();
  TQXPatient* first = open.CurrentPatient;
  ASSERT_GE(NewPatientByCommand(open, "2", "Name 2"), 0);
  auto* other = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
  other->xRType = type_.get();
  other->InitializeType();
  other->Points.at(0)->SetXYZ(40, 3, 0);
  other->currentAnalysis = datasets_[0]->currentAnalysis;
  open.SetSelected(first, datasets_[0]);
  open.SetCurrent(datasets_[0]);
  QAction* options = MenuAction(*report, "View1", report->ActionOptions);
  ASSERT_NE(options, nullptr);
  AnswerModals([options] { options->trigger(); },
               [this](QWidget* dialog) {
                 auto* form = qobject_cast<TGrDetailOptionsForm*>(dialog);
                 ASSERT_NE(form, nullptr);
                 for (int tab = 0; tab < form->PageControl->count(); ++tab)
                   if (form->PageControl->tabText(tab) == QStringLiteral("&Tracing"))
                     form->PageControl->setCurrentIndex(tab);
                 QWidget* preview = form->findChild<QWidget*>(QStringLiteral("TracingPB"));
                 ASSERT_NE(preview, nullptr);
                 const auto picture = [preview](int32_t viewOption) {
                   ExtAnalysisSettings.viewOption = viewOption;
                   return preview->grab().toImage();
                 };
                 const QImage both = picture(1);
                 EXPECT_EQ(picture(0), both);
                 EXPECT_EQ(picture(2), both);
                 datasets_[1]->SetVisible(false);
                 EXPECT_NE(picture(1), both);
                 datasets_[1]->SetVisible(true);
                 QMetaObject::invokeMethod(form->findChild<QPushButton*>("CancelBut"), "click",
                                           Qt::QueuedConnection);
               });
  GeneralSettings = saved;
}

// The 2D display's outline of the report's tracing box follows the options dialog: a box
// of 4 x 3 inches at zoom 1 spans 1016 x 762 data units, at zoom 0.5 twice that (2032 x
// 1524), its right edge moving on OK.
TEST_F(MainFormExtendedReportTest, TheDisplaysReportOutlineFollowsTheOptions)
{
  const TViewSettings savedView = ViewSettings;
  ExtAnalysisSettings.tracingWidth = 4;
  ExtAnalysisSettings.tracingHeight = 3;
  ExtAnalysisSettings.tracingZoom = 1;
  ExtAnalysisSettings.tracingExtPage = {0, 0};
  ViewSettings.viewPage = {false, false, true};
  ViewSettings.viewGrid = false;
  TDisplay2D& display = *Form().Display2D;
  display.UpdatePrinterData();
  ASSERT_TRUE(display.PrinterLayout().printerPresent);
  Form().Action(ActionId::ActionFitAll)->trigger();
  // Pixels off white in the columns about the data x, over data rows 300 .. 700 (inside
  // both boxes, away from their top and bottom edges and from the landmarks).
  const auto inkAt = [&display](double dataX) {
    const QImage picture = display.PaintBox()->grab().toImage();
    const TDisplayMapping& m = display.Navigation().Mapping();
    const int x = int(std::lround(m.DataToDevice(dataX, 0).x));
    const int y0 = int(std::lround(m.DataToDevice(0, 300).y));
    const int y1 = int(std::lround(m.DataToDevice(0, 700).y));
    int n = 0;
    for (int c = x - 1; c <= x + 1; ++c)
      for (int y = y0; y <= y1; ++y) n += (picture.pixel(c, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  };
  ASSERT_GT(inkAt(1016), 0);
  ASSERT_EQ(inkAt(2032), 0);

  TGraphDetailForm* report = ShowReport();
  ASSERT_NE(report, nullptr);
  QAction* options = MenuAction(*report, "View1", report->ActionOptions);
  ASSERT_NE(options, nullptr);
  AnswerModals([options] { options->trigger(); },
               [](QWidget* dialog) {
                 auto* form = qobject_cast<TGrDetailOptionsForm*>(dialog);
                 ASSERT_NE(form, nullptr);
                 ASSERT_NE(form->ZoomTB, nullptr);
                 form->ZoomTB->setValue(50);
                 QMetaObject::invokeMethod(form->findChild<QPushButton*>("OKBtn"), "click",
                                           Qt::QueuedConnection);
               });
  ASSERT_EQ(ExtAnalysisSettings.tracingZoom, 0.5);
  EXPECT_EQ(inkAt(1016), 0);
  EXPECT_GT(inkAt(2032), 0);
  ViewSettings = savedView;
}

// The Print dialog with only "Extended " toggled prints the extended report.
TEST_F(MainFormExtendedReportTest, ThePrintDialogPrintsTheExtendedReportAlone)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  WhenModalShown([](QWidget* dialog) {
    for (const char* name : {"ToolButton_2D", "ToolButton_Txt", "ToolButton_Ext", "ToolButton_3D"})
      if (auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        button->setChecked(std::string(name) == "ToolButton_Ext");
    QMetaObject::invokeMethod(dialog->findChild<QPushButton*>("OKBut"), "click",
                              Qt::QueuedConnection);
  });
  Form().Action(ActionId::ActionPrint)->trigger();
  const std::string info = PdfInfo();
  EXPECT_NE(info.find("Title:           Morvane Extended Analysis"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           4\n"), std::string::npos) << info;
}

// An automation client's Print with flag 4 prints the extended report of the program's own
// window on the current printer, as File > Print of the report does.
TEST_F(MainFormExtendedReportTest, AutomationPrintWithFlagFourPrintsTheExtendedReport)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  TMainFormAutomation automation(Form());
  TAutomationModel model(automation);
  model.Print(4);
  const std::string info = PdfInfo();
  EXPECT_NE(info.find("Title:           Morvane Extended Analysis"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           4\n"), std::string::npos) << info;
}

}  // namespace
