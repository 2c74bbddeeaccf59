// Printing and pictures through the main window's commands: the printouts go to a PDF
// file chosen as the printer and are read back with poppler's tools; the pictures of the
// 2D display are checked with rsvg-convert and the clipboard.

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
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/commands/patient_open.h"
#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "print/widgets/page_options.h"
#include "print/widgets/print_dialog.h"
#include "support/outside_tool.h"
#include "support/tool_output.h"

namespace {

// The menu's item of that action; null when the menu does not list it.
QAction* MenuItem(QMenu* menu, QAction* action)
{
  return menu->actions().contains(action) ? action : nullptr;
}

// Columns of a greyscale page (PGM from pdftoppm) that hold a vertical dotted line: at
// least a fifth of the rows from top to bottom are darker than 200 there.
std::vector<int> LineColumns(const std::string& pgm, int top, int bottom)
{
  std::istringstream in(pgm);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  in >> magic >> w >> h >> maxValue;
  in.get();
  std::vector<unsigned char> pixels(size_t(w) * size_t(h));
  in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
  std::vector<int> columns;
  for (int x = 0; x < w; ++x) {
    int dark = 0;
    for (int y = top; y < bottom && y < h; ++y) dark += pixels[size_t(y) * w + x] < 200;
    if (dark * 5 >= bottom - top) columns.push_back(x);
  }
  return columns;
}

class MainFormPrintingTest : public MainWindowTest {
protected:
  // A patient "Name 1" with one dataset whose analysis shows lines many measurements.
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedPrint_ = PrintSettings;
    savedView_ = ViewSettings;
    type_ = std::make_unique<TXRayType>();
    type_->name = "Ceph";
    type_->AddElement("A", xrDigPoint);
    type_->RebuildWorkingCopies();
    type_->AddElement("Main", xrAnalysis);
    auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
    for (int i = 0; i < 60; ++i) {
      const std::string name = "V" + std::to_string(i);
      type_->AddElement(name, xrVariable);
      auto* v = static_cast<TXRVariable*>(type_->FindElement(name, xrVariable));
      v->SetKind(VarKindOfName("X Coordinate"));
      v->SetRef(0, type_->DigPointAt(0));
      v->numFormat = "0.0";
      main->points.push_back(v);
    }
    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    dataset_ = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
    dataset_->xRType = type_.get();
    dataset_->InitializeType();
    dataset_->Points.at(0)->SetXYZ(12.5, 3, 0);
    dataset_->currentAnalysis = main;
    open.SetSelected(open.CurrentPatient, dataset_);
    open.SetCurrent(dataset_);
    pdf_ = folder_.File("printed.pdf");
    PrinterChoice = {std::string(), pdf_};
    ProgramPrinter().setPageSize(QPageSize(QPageSize::A5));
    Form().UpdateActionsAndMenus();
  }
  void TearDown() override
  {
    PrinterChoice = {};
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
    type_.reset();
    PrintSettings = savedPrint_;
    ViewSettings = savedView_;
  }
  std::string PdfText() const { return ToolOutput("/usr/bin/pdftotext -layout '" + pdf_ + "' -"); }
  std::string PdfInfo() const { return ToolOutput("/usr/bin/pdfinfo '" + pdf_ + "'"); }

  std::unique_ptr<TXRayType> type_;
  TXRay* dataset_ = nullptr;
  std::string pdf_;
  TPrintSettings savedPrint_;
  QString boxShown;
  TViewSettings savedView_;
};

// "Print" from the File menu prints the 2D display at life size on the chosen sheet: the
// millimetre grid, every 10 mm, measures 100 mm over ten steps on the page rendered at
// 254 dots per inch (one pixel a tenth of a millimetre), and the header and footer
// carry the patient's data.
TEST_F(MainFormPrintingTest, QuickPrintPutsTheTracingOnPaperAtLifeSize)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  ViewSettings.viewGrid = true;
  ViewSettings.gridDensity = 10;
  ViewSettings.gridColor = 0;
  PrintSettings.tracingPortrait = false;
  PrintSettings.tracingZoom = 1;
  PrintSettings.tracingPage = {0, 0};
  PrintSettings.tracingHeader = "Head @i @n";
  PrintSettings.tracingFooter = "Foot \\@p @s";
  QAction* quick = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionQuickPrint));
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(quick->isEnabled());
  const QPageLayout::Orientation before = ProgramPrinter().pageLayout().orientation();
  quick->trigger();
  EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), before);

  const std::string info = PdfInfo();
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 420 pts (A5)"), std::string::npos) << info;
  const std::string text = PdfText();
  EXPECT_NE(text.find("Head 1 Name 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Foot @p Female"), std::string::npos) << text;

  const std::string pgm = ToolOutput("/usr/bin/pdftoppm -r 254 -gray '" + pdf_ + "'");
  // Rows between the margins; the area starts half an inch (127 pixels) from the edge.
  const std::vector<int> columns = LineColumns(pgm, 300, 1200);
  std::vector<int> lines;
  for (int x : columns)
    if (lines.empty() || x > lines.back() + 3) lines.push_back(x);
  ASSERT_GE(lines.size(), 12u) << "no grid on the page";
  // Line k lies at 127 + 100 k; ten steps from the first full one measure 100 mm.
  const auto first = std::find_if(lines.begin(), lines.end(), [](int x) { return x > 180; });
  ASSERT_NE(first, lines.end());
  ASSERT_LT(first + 10, lines.end());
  EXPECT_NEAR(*first, 227, 5);
  EXPECT_NEAR(*(first + 10) - *first, 1000, 5);
}

// The Print dialog prints the toggled printouts when "Print" is clicked: here only the
// text analysis, which runs over pages numbered in their footers; "Close" prints nothing
// and the toggles keep their state for the next showing.
TEST_F(MainFormPrintingTest, ThePrintDialogPrintsTheChosenPrintoutsOnly)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  PrintSettings.textPortrait = true;
  PrintSettings.pageHeader = "@n - @a";
  PrintSettings.pageFooter = "Morvane   -   Page: @p";
  QAction* print = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionPrint));
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isEnabled());

  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TQXPrintDialog*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PrintersCB->currentText(), QStringLiteral("PDF File"));
    form->findChild<QToolButton*>("ToolButton_2D")->setChecked(false);
    form->findChild<QToolButton*>("ToolButton_Txt")->setChecked(true);
    form->findChild<QToolButton*>("ToolButton_Ext")->setChecked(false);
    form->findChild<QToolButton*>("ToolButton_3D")->setChecked(false);
    QMetaObject::invokeMethod(form->OKBut, "click", Qt::QueuedConnection);
  });
  print->trigger();
  const std::string info = PdfInfo();
  EXPECT_NE(info.find("Title:           Morvane Text"), std::string::npos) << info;
  EXPECT_NE(info.find("(A5)"), std::string::npos) << info;
  const std::string text = PdfText();
  EXPECT_NE(text.find("Name 1 - "), std::string::npos) << text;
  EXPECT_NE(text.find("V0:"), std::string::npos) << text;
  EXPECT_NE(text.find("V59:"), std::string::npos) << text;
  EXPECT_NE(text.find("12.5"), std::string::npos) << text;
  EXPECT_NE(text.find("Page: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page: 2"), std::string::npos) << text;
  EXPECT_EQ(text.find("Page: @p"), std::string::npos) << text;

  std::filesystem::remove(pdf_);
  bool toggles = false;
  WhenModalShown([&toggles](QWidget* dialog) {
    auto* form = qobject_cast<TQXPrintDialog*>(dialog);
    ASSERT_NE(form, nullptr);
    toggles = !form->findChild<QToolButton*>("ToolButton_2D")->isChecked() &&
              form->findChild<QToolButton*>("ToolButton_Txt")->isChecked();
    QMetaObject::invokeMethod(form->CancelBut, "click", Qt::QueuedConnection);
  });
  print->trigger();
  EXPECT_TRUE(toggles);
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// The Print dialog's options buttons open the printouts' page dialogs: the margins show
// in centimetres, a tracing box larger than the sheet is cut to it, and the settings
// change on OK only.
TEST_F(MainFormPrintingTest, TheOptionsDialogsEditThePrintSettingsOnOkOnly)
{
  PrintSettings.tracingLeftMargin = 1;
  PrintSettings.textPortrait = true;
  PrintSettings.topMargin = PrintSettings.bottomMargin = 1;
  int printDialogShown = 0;
  QString shownLeft;
  AnswerModals([this] { Form().Action(ActionId::ActionPrint)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* print = qobject_cast<TQXPrintDialog*>(dialog)) {
                   ++printDialogShown;
                   const char* next = printDialogShown == 1   ? "TracOptBut"
                                      : printDialogShown == 2 ? "PageSetupBut"
                                                              : "CancelBut";
                   QMetaObject::invokeMethod(print->findChild<QPushButton*>(next), "click",
                                             Qt::QueuedConnection);
                 } else if (auto* tracing = qobject_cast<TTracPageOptDlg*>(dialog)) {
                   shownLeft = tracing->LeftEd->text();
                   tracing->LeftEd->setText(QStringLiteral("3.81"));
                   Q_EMIT tracing->LeftEd->editingFinished();
                   tracing->ZoomTB->setValue(50);
                   tracing->DrawRotPt->setChecked(true);
                   QMetaObject::invokeMethod(tracing->findChild<QPushButton*>("OKBtn"), "click",
                                             Qt::QueuedConnection);
                 } else if (auto* text = qobject_cast<TPageSetupDlg*>(dialog)) {
                   text->TrHeightEd->setText(QStringLiteral("100"));
                   Q_EMIT text->TrHeightEd->editingFinished();
                   text->ShowTracingCB->setChecked(true);
                   text->HeaderEd->setText(QStringLiteral("changed"));
                   QMetaObject::invokeMethod(text->findChild<QPushButton*>("CancelBut"), "click",
                                             Qt::QueuedConnection);
                   boxShown = text->TrHeightEd->text();
                 }
               });
  EXPECT_EQ(printDialogShown, 3);
  EXPECT_EQ(shownLeft, QStringLiteral("2.54"));
  EXPECT_NEAR(PrintSettings.tracingLeftMargin, 1.5, 1e-9);
  EXPECT_DOUBLE_EQ(PrintSettings.tracingZoom, 0.5);
  EXPECT_TRUE(PrintSettings.tracingRotationPoint);
  // A5 portrait is 21 cm high: less the two 2.54 cm margins the box may be 15.92 cm.
  EXPECT_NEAR(boxShown.toDouble(), 15.92, 0.02) << boxShown.toStdString();
  EXPECT_NE(PrintSettings.pageHeader, "changed");
  EXPECT_FALSE(PrintSettings.tracingShow);
}

// A printer that cannot start the job: the error is reported, nothing is written and the
// printer keeps its orientation.
TEST_F(MainFormPrintingTest, AFailedJobIsReportedAndRestoresTheOrientation)
{
  pdf_ = folder_.File("missing/folder/printed.pdf");
  PrinterChoice = {std::string(), pdf_};
  PrintSettings.tracingPortrait = false;
  ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
  bool told = false;
  AnswerModals([this] { Form().Action(ActionId::ActionQuickPrint)->trigger(); },
               [&told](QWidget* dialog) {
                 told = true;
                 // The error box has no Cancel: only its OK closes it.
                 if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OK")))
                   QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
               });
  EXPECT_TRUE(told);
  EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// "Export as Vector File..." writes the 30 x 30 cm display as SVG or PDF; rsvg-convert
// renders the SVG at its size; a file that cannot be written is reported, not claimed.
TEST_F(MainFormPrintingTest, VectorPicturesAreWrittenWholeOrReported)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/rsvg-convert");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  ViewSettings.viewGrid = true;
  QAction* save = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionSaveVector));
  ASSERT_NE(save, nullptr);
  auto saveAs = [save](const std::string& file) {
    WhenModalShown([file](QWidget* dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(chooser, nullptr);
      ChooseFile(*chooser, QString::fromStdString(file));
    });
    save->trigger();
  };
  const std::string svg = folder_.File("display.svg");
  saveAs(svg);
  ASSERT_TRUE(std::filesystem::exists(svg));
  const std::string png = folder_.File("display.png");
  // 300 mm square: 3000 pixels at 254 dots an inch.
  EXPECT_EQ(
      std::system(
          ("/usr/bin/rsvg-convert --dpi-x 254 --dpi-y 254 -o '" + png + "' '" + svg + "'").c_str()),
      0);
  const std::string size = ToolOutput(
      "/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(24); "
      "print(*struct.unpack('>II', d[16:24]))\" '" +
      png + "'");
  EXPECT_EQ(size, "3000 3000\n");

  const std::string pdf = folder_.File("display.pdf");
  saveAs(pdf);
  pdf_ = pdf;
  // 300 mm is 850.39 points; Qt keeps a page size in whole points.
  EXPECT_NE(PdfInfo().find("850 x 850 pts"), std::string::npos) << PdfInfo();

  // A folder that does not exist: the message, and no file.
  const std::string bad = folder_.File("missing/display.svg");
  bool told = false;
  AnswerModals([save] { save->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                   chooser->setFileMode(QFileDialog::AnyFile);
                   chooser->selectFile(QString::fromStdString(bad));
                   QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
                 } else if (auto* close = dialog->findChild<QAbstractButton*>("Close")) {
                   told = dialog->findChild<QLabel*>("MainInstruction")->text() ==
                          QStringLiteral("The picture could not be written");
                   QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
                 }
               });
  EXPECT_TRUE(told);
  EXPECT_FALSE(std::filesystem::exists(bad));
}

// "Copy 2D as Vector Image" offers the display as SVG and as a bitmap.
TEST_F(MainFormPrintingTest, CopyPictureGivesSvgAndABitmap)
{
  QApplication::clipboard()->clear();
  QAction* copy = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionCopyPicture));
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).startsWith("<?xml"));
  const QImage image = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(image.size(), QSize(1500, 1500));
}

// Without a 3D rendering the 3D printout reports it and starts no job.
TEST_F(MainFormPrintingTest, The3DPrintoutWithoutARenderingPrintsNothing)
{
  Form().Print3DDisplay();
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

}  // namespace
