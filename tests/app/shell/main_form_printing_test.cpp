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
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/commands/patient_open.h"
#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "print/page_setup.h"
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

// The words of each page of a PDF with their boxes in points from the page's top-left
// corner, as `pdftotext -bbox` reports them.
struct TWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<std::vector<TWord>> PageWords(const std::string& bbox)
{
  std::vector<std::vector<TWord>> pages;
  auto number = [&bbox](size_t at, const char* key) {
    return std::stod(bbox.substr(bbox.find(key, at) + std::strlen(key)));
  };
  for (size_t at = bbox.find('<'); at != std::string::npos; at = bbox.find('<', at + 1)) {
    if (bbox.compare(at, 6, "<page ") == 0) pages.emplace_back();
    if (bbox.compare(at, 6, "<word ") != 0 || pages.empty()) continue;
    const size_t text = bbox.find('>', at) + 1;
    pages.back().push_back({bbox.substr(text, bbox.find('<', text) - text), number(at, "xMin=\""),
                            number(at, "yMin=\""), number(at, "xMax=\""), number(at, "yMax=\"")});
  }
  return pages;
}

// The analysis' measurement names ("V0:" ...) among the words.
std::vector<TWord> NameWords(const std::vector<TWord>& words)
{
  std::vector<TWord> names;
  for (const TWord& w : words)
    if (w.text.size() > 2 && w.text[0] == 'V' && w.text.back() == ':') names.push_back(w);
  return names;
}

// The number of separate vertical lines (at least 3 pixels apart) of the greyscale page
// between the columns and rows given.
int LinesWithin(const std::string& pgm, int left, int right, int top, int bottom)
{
  int lines = 0, last = -10;
  for (int x : LineColumns(pgm, top, bottom))
    if (x >= left && x <= right) {
      if (x > last + 3) ++lines;
      last = x;
    }
  return lines;
}

// Pixels of a colour page (PPM from pdftoppm) in the deviation red of the default scheme
// (215, 25, 28), give or take anti-aliasing.
int RedPixels(const std::string& ppm)
{
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  in >> magic >> w >> h >> maxValue;
  in.get();
  int red = 0;
  for (size_t k = 0; k < size_t(w) * size_t(h); ++k) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) break;
    red += rgb[0] > 150 && rgb[1] < 90 && rgb[2] < 90;
  }
  return red;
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
  std::vector<std::vector<TWord>> PdfWords() const
  {
    return PageWords(ToolOutput("/usr/bin/pdftotext -bbox '" + pdf_ + "' -"));
  }
  std::string PdfPage(int page, const char* options) const
  {
    const std::string k = std::to_string(page);
    return ToolOutput("/usr/bin/pdftoppm -r 254 " + std::string(options) + " -f " + k + " -l " + k +
                      " '" + pdf_ + "'");
  }
  // Keeps the first `count` measurements of the analysis.
  void ShortenAnalysis(size_t count)
  {
    auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
    main->points.resize(count);
  }
  // The text analysis alone printed from the Print dialog, after `setUp` has filled its
  // options dialog (opened by "Page Setup..." of the same Print dialog).
  void PrintTextAfterSetup(const std::function<void(TPageSetupDlg&)>& setUp)
  {
    int printDialogShown = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionPrint)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* print = qobject_cast<TQXPrintDialog*>(dialog)) {
                     if (++printDialogShown == 1) {
                       QMetaObject::invokeMethod(print->findChild<QPushButton*>("PageSetupBut"), "click",
                                                 Qt::QueuedConnection);
                       return;
                     }
                     print->findChild<QToolButton*>("ToolButton_2D")->setChecked(false);
                     print->findChild<QToolButton*>("ToolButton_Txt")->setChecked(true);
                     print->findChild<QToolButton*>("ToolButton_Ext")->setChecked(false);
                     print->findChild<QToolButton*>("ToolButton_3D")->setChecked(false);
                     QMetaObject::invokeMethod(print->OKBut, "click", Qt::QueuedConnection);
                   } else if (auto* text = qobject_cast<TPageSetupDlg*>(dialog)) {
                     setUp(*text);
                     QMetaObject::invokeMethod(text->findChild<QPushButton*>("OKBtn"), "click",
                                               Qt::QueuedConnection);
                   }
                 });
    EXPECT_EQ(printDialogShown, 2);
  }
  // The text analysis printed after its options dialog put the tracing box (size typed in
  // centimetres) at a position of its list, over the text or not.
  void PrintTextWithBox(int position, bool overlap, const QString& width, const QString& height)
  {
    PrintTextAfterSetup([&](TPageSetupDlg& text) {
      text.ShowTracingCB->setChecked(true);
      text.TracingCB->setCurrentIndex(position);
      text.OverlapCB->setChecked(overlap);
      for (auto [edit, value] : {std::pair{text.TrWidthEd, width}, {text.TrHeightEd, height}}) {
        edit->setText(value);
        Q_EMIT edit->editingFinished();
      }
    });
  }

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
// carry the patient's data. At zoom 0.5 the ten steps measure 50 mm; a page offset of
// 5 mm along x moves the tracing 5 mm to the left.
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

  // The area starts half an inch (127 pixels) from the edge; grid line k (data x = 100 k)
  // lies at 127 + (100 k - offset) x zoom. The first line right of 180 pixels and the one
  // ten steps on.
  struct TCase {
    double zoom;
    int32_t offsetX;
    int first, tenSteps;
  };
  for (const TCase& c :
       {TCase{1, 0, 227, 1000}, TCase{0.5, 0, 227, 500}, TCase{1, 50, 277, 1000}}) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", offset " << c.offsetX);
    PrintSettings.tracingZoom = c.zoom;
    PrintSettings.tracingPage = {c.offsetX, 0};
    if (c.zoom != 1 || c.offsetX != 0) quick->trigger();
    const std::string pgm = ToolOutput("/usr/bin/pdftoppm -r 254 -gray '" + pdf_ + "'");
    // Rows between the margins.
    const std::vector<int> columns = LineColumns(pgm, 300, 1200);
    std::vector<int> lines;
    for (int x : columns)
      if (lines.empty() || x > lines.back() + 3) lines.push_back(x);
    ASSERT_GE(lines.size(), 12u) << "no grid on the page";
    const auto first = std::find_if(lines.begin(), lines.end(), [](int x) { return x > 180; });
    ASSERT_NE(first, lines.end());
    ASSERT_LT(first + 10, lines.end());
    EXPECT_NEAR(*first, c.first, 5);
    EXPECT_NEAR(*(first + 10) - *first, c.tenSteps, 5);
  }
}

// A PDF file is replaced whole: printed over an older file it holds the new printout and
// nothing is left beside it; where no file can be written (a folder of that name) the
// message names the file and the system's reason, and the folder stays as it was.
TEST_F(MainFormPrintingTest, APrintedPdfFileIsCompleteOrLeftAsItWas)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  const std::filesystem::path out = folder_.File("out");
  std::filesystem::create_directory(out);
  pdf_ = (out / "printed.pdf").string();
  PrinterChoice = {std::string(), pdf_};
  std::ofstream(pdf_) << "an older file";
  QAction* quick = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionQuickPrint));
  ASSERT_NE(quick, nullptr);
  quick->trigger();
  EXPECT_NE(PdfInfo().find("Pages:           1\n"), std::string::npos) << PdfInfo();
  std::vector<std::string> beside;
  for (const auto& entry : std::filesystem::directory_iterator(out))
    beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"printed.pdf"});

  const std::filesystem::path folderTarget = out / "folder.pdf";
  std::filesystem::create_directory(folderTarget);
  PrinterChoice = {std::string(), folderTarget.string()};
  QString shown;
  AnswerModals([quick] { quick->trigger(); },
               [&shown](QWidget* dialog) {
                 if (const auto* content = dialog->findChild<QLabel*>(QStringLiteral("Content")))
                   shown = content->text();
                 if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OK")))
                   QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
               });
  EXPECT_TRUE(shown.contains(QStringLiteral("folder.pdf"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromUtf8(std::strerror(EISDIR)))) << shown.toStdString();
  EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
  EXPECT_TRUE(std::filesystem::is_empty(folderTarget));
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
    // "Print" right of the group box, "Close" above "Help" at the bottom right, each
    // options button centred under its quarter of the tool bar.
    const QRect group = form->GB->geometry();
    EXPECT_GT(form->OKBut->x(), group.right());
    EXPECT_EQ(form->CancelBut->x(), form->OKBut->x());
    EXPECT_EQ(form->HelpBut->x(), form->OKBut->x());
    EXPECT_LT(form->CancelBut->geometry().bottom(), form->HelpBut->y());
    EXPECT_EQ(form->HelpBut->geometry().bottom() + 1 + 8, form->height());
    EXPECT_TRUE(form->HelpBut->isEnabled());
    const QRect bar = form->ToolBar1->geometry();
    for (int i = 0; i < 4; ++i) {
      const QRect button = form->OptionButtons[size_t(i)]->geometry();
      EXPECT_NEAR(button.center().x(), bar.x() + bar.width() * (2 * i + 1) / 8, 2) << i;
      EXPECT_GT(button.y(), bar.bottom());
    }
    QMetaObject::invokeMethod(form->CancelBut, "click", Qt::QueuedConnection);
  });
  print->trigger();
  EXPECT_TRUE(toggles);
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// The 2D display and the text analysis printed to the PDF file chosen in the Print
// dialog: two jobs, the 2D display first into the chosen file; the text analysis asks for
// a file of its own rather than replace it, and a cancelled choice prints it nowhere.
TEST_F(MainFormPrintingTest, TwoPrintoutsToAPdfFileKeepBothJobs)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  const std::string second = folder_.File("text.pdf");
  const auto printBoth = [&](bool chooseSecond) {
    QStringList captions;
    AnswerModals([this] { Form().Action(ActionId::ActionPrint)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* form = qobject_cast<TQXPrintDialog*>(dialog)) {
                     const bool kinds[] = {true, true, false, false};
                     for (size_t i = 0; i < 4; ++i) form->ToolButtons[i]->setChecked(kinds[i]);
                     QMetaObject::invokeMethod(form->OKBut, "click", Qt::QueuedConnection);
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     captions << chooser->windowTitle();
                     if (chooseSecond)
                       ChooseFile(*chooser, QString::fromStdString(second));
                     else
                       QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
                   }
                 });
    return captions;
  };
  EXPECT_EQ(printBoth(true), QStringList{QStringLiteral("PDF File for the Text Analysis")});
  EXPECT_NE(PdfInfo().find("Title:           Morvane Tracing"), std::string::npos) << PdfInfo();
  const std::string text = ToolOutput("/usr/bin/pdfinfo '" + second + "'");
  EXPECT_NE(text.find("Title:           Morvane Text"), std::string::npos) << text;
  EXPECT_EQ(PrinterChoice.pdfFile, pdf_) << "the chosen file stays the printer";

  std::filesystem::remove(pdf_);
  std::filesystem::remove(second);
  printBoth(false);
  EXPECT_NE(PdfInfo().find("Morvane Tracing"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(second));
}

// Without a system printer and without a PDF file chosen, "Print..." and "Print" stay
// enabled and "PDF File" is the Print dialog's printer: "Print" there asks for the PDF
// file, which qpdf finds sound and whose text pdftotext reads back; a cancelled file
// choice prints nothing, and "Print" of the File menu asks too.
TEST_F(MainFormPrintingTest, WithoutAPrinterThePrintoutsGoToAPdfFileNamedOnPrinting)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/qpdf");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  PrinterChoice = {};
  Form().UpdateActionsAndMenus();
  QAction* print = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionPrint));
  QAction* quick = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionQuickPrint));
  ASSERT_NE(print, nullptr);
  ASSERT_NE(quick, nullptr);
  EXPECT_TRUE(print->isEnabled());
  EXPECT_TRUE(quick->isEnabled());

  const auto printText = [this, print](const std::string& file) {
    QStringList printers;
    AnswerModals([print] { print->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* form = qobject_cast<TQXPrintDialog*>(dialog)) {
                     for (int i = 0; i < form->PrintersCB->count(); ++i) printers << form->PrintersCB->itemText(i);
                     form->findChild<QToolButton*>("ToolButton_2D")->setChecked(false);
                     form->findChild<QToolButton*>("ToolButton_Txt")->setChecked(true);
                     form->findChild<QToolButton*>("ToolButton_Ext")->setChecked(false);
                     form->findChild<QToolButton*>("ToolButton_3D")->setChecked(false);
                     QMetaObject::invokeMethod(form->OKBut, "click", Qt::QueuedConnection);
                   } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     if (file.empty())
                       QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
                     else
                       ChooseFile(*chooser, QString::fromStdString(file));
                   }
                 });
    return printers;
  };
  const std::string text = folder_.File("text.pdf");
  EXPECT_EQ(printText(text), QStringList{QStringLiteral("PDF File")});
  ASSERT_TRUE(std::filesystem::exists(text));
  EXPECT_EQ(std::system(("/usr/bin/qpdf --check '" + text + "' > /dev/null 2>&1").c_str()), 0);
  const std::string read = ToolOutput("/usr/bin/pdftotext -layout '" + text + "' -");
  EXPECT_NE(read.find("V0:"), std::string::npos) << read;
  EXPECT_NE(read.find("V59:"), std::string::npos) << read;
  EXPECT_NE(read.find("12.5"), std::string::npos) << read;
  // The file was this printout's only: the next one asks again.
  EXPECT_TRUE(PrinterChoice.pdfFile.empty());

  std::filesystem::remove(text);
  printText(std::string());
  EXPECT_FALSE(std::filesystem::exists(text));

  const std::string tracing = folder_.File("tracing.pdf");
  AnswerModals([quick] { quick->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
                   ChooseFile(*chooser, QString::fromStdString(tracing));
               });
  EXPECT_EQ(std::system(("/usr/bin/qpdf --check '" + tracing + "' > /dev/null 2>&1").c_str()), 0);
}

// The text analysis' tracing box set in its options dialog, on an A5 sheet (5.83 x 8.27
// inches; text margins 1 inch at the top and bottom, 0.4 inch at the sides). At the top
// left (2 x 2 inches) the first sheet's text starts below the box, which shows the 10 mm
// grid clipped to it, and later sheets start at the top margin; every line is printed
// once, whole, in order. At the middle left the first sheet's text starts right of the
// box, while later sheets start at the margin.
TEST_F(MainFormPrintingTest, TheTracingBoxOnTheFirstSheetMovesItsText)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  ViewSettings.viewGrid = true;
  ViewSettings.gridDensity = 10;
  ViewSettings.gridColor = 0;
  PrintSettings.textPortrait = true;
  PrintSettings.topMargin = PrintSettings.bottomMargin = 1;
  PrintSettings.leftMargin = PrintSettings.rightMargin = 0.4;
  PrintSettings.textTracingZoom = 1;
  PrintSettings.tracingTextPage = {0, 0};
  const double paperHeight = 210 / 25.4 * 72, textBottom = paperHeight - 72;  // points

  PrintTextWithBox(0, false, QStringLiteral("5.08"), QStringLiteral("5.08"));
  ASSERT_TRUE(PrintSettings.tracingShow);
  auto pages = PdfWords();
  ASSERT_GE(pages.size(), 2u);
  std::vector<std::string> printed;
  for (size_t page = 0; page < pages.size(); ++page) {
    const std::vector<TWord> names = NameWords(pages[page]);
    ASSERT_FALSE(names.empty()) << "sheet " << page + 1;
    // The box's bottom lies 3 inches (216 points) down; later sheets start at the margin.
    if (page == 0) {
      EXPECT_GE(names.front().yMin, 216 - 1);
      EXPECT_LT(names.front().yMin, 216 + 20);
    } else {
      EXPECT_NEAR(names.front().yMin, 72, 6) << "sheet " << page + 1;
    }
    for (const TWord& name : names) {
      EXPECT_LE(name.yMax, textBottom + 1) << name.text << " on sheet " << page + 1;
      printed.push_back(name.text);
    }
  }
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) expected.push_back("V" + std::to_string(i) + ":");
  EXPECT_EQ(printed, expected);
  // At 254 dots per inch the box spans columns 102 to 610 and rows 254 to 762; the grid's
  // lines lie 100 pixels apart from its left edge. Columns 250 to 584 hold no text on any
  // sheet; right of the box, the first sheet's rows beside it stay blank.
  const std::string first = PdfPage(1, "-gray");
  EXPECT_EQ(LinesWithin(first, 250, 584, 300, 720), 3);
  EXPECT_EQ(LinesWithin(first, 640, 1400, 300, 720), 0);
  EXPECT_EQ(LinesWithin(PdfPage(2, "-gray"), 250, 584, 300, 720), 0);

  // At the middle left (1.5 inches wide) the first sheet's names start at the box's right
  // edge, 1.9 inches (136.8 points) from the paper's; the second sheet's at the margin.
  PrintTextWithBox(3, false, QStringLiteral("3.81"), QStringLiteral("5.08"));
  pages = PdfWords();
  ASSERT_GE(pages.size(), 2u);
  const std::vector<TWord> firstNames = NameWords(pages[0]), secondNames = NameWords(pages[1]);
  ASSERT_FALSE(firstNames.empty());
  ASSERT_FALSE(secondNames.empty());
  for (const TWord& name : firstNames) EXPECT_NEAR(name.xMin, 136.8, 2) << name.text;
  EXPECT_NEAR(secondNames.front().xMin, 28.8, 2);
}

// The text analysis' options: "All Analyses" prints every analysis of the template in its
// order, "Use Default Printing Style" sets every line in text style 11 (the measurements
// keep their own styles), and unchecking "Print Normal Values" and "Print Text Graph"
// stores no format bit at all, the higher ones included.
TEST_F(MainFormPrintingTest, TheTextOptionsChooseTheAnalysesAndTheStyleOfTheLines)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  const struct TStylesBack {
    std::array<TMyStyles, 12> saved = TextStyles;
    ~TStylesBack() { TextStyles = saved; }
  } stylesBack;
  ShortenAnalysis(3);
  type_->AddElement("Second", xrAnalysis);
  auto* second = static_cast<TXRAnalysis*>(type_->FindElement("Second", xrAnalysis));
  for (const char* name : {"W0", "W1"}) {
    type_->AddElement(name, xrVariable);
    auto* v = static_cast<TXRVariable*>(type_->FindElement(name, xrVariable));
    v->SetKind(VarKindOfName("Y Coordinate"));
    v->SetRef(0, type_->DigPointAt(0));
    v->numFormat = "0.0";
    second->points.push_back(v);
  }
  auto* v1 = static_cast<TXRVariable*>(type_->FindElement("V1", xrVariable));
  v1->textStyle = 2;
  TextStyles[0].Size = 8;
  TextStyles[1].Size = 10;
  TextStyles[10].Size = 20;
  PrintSettings.textPortrait = true;
  PrintSettings.tracingShow = false;
  PrintSettings.textFormat = 7;

  PrintTextAfterSetup([](TPageSetupDlg& text) {
    EXPECT_TRUE(text.PrintNormalValuesCB->isChecked() && text.PrintGraphCB->isChecked());
    text.AllAnalysesRB->setChecked(true);
    text.UseDefaultStyleCB->setChecked(true);
    text.PrintNormalValuesCB->setChecked(false);
    text.PrintGraphCB->setChecked(false);
  });
  EXPECT_EQ(PrintSettings.textFormat, 0);
  EXPECT_TRUE(PrintSettings.allAnalyses);
  EXPECT_TRUE(PrintSettings.useDefaultStyle);

  const auto pages = PdfWords();
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> names;
  std::vector<double> heights;
  for (const TWord& w : pages[0])
    if (w.text.size() > 2 && (w.text[0] == 'V' || w.text[0] == 'W') && w.text.back() == ':') {
      names.push_back(w.text);
      heights.push_back(w.yMax - w.yMin);
    }
  EXPECT_EQ(names, (std::vector<std::string>{"V0:", "V1:", "V2:", "W0:", "W1:"}));
  // Style 11 is 20 points, the measurements' own styles 8 and 10 points.
  for (size_t k = 0; k < heights.size(); ++k) {
    EXPECT_GT(heights[k], 15) << names[k];
    EXPECT_NEAR(heights[k], heights[0], 0.5) << names[k];
  }
  EXPECT_EQ(v1->textStyle, 2);
}

// A box of the bottom row with a short analysis (five lines) on A5: without overlap it
// follows the text, or takes a second sheet at the top margin, with its header and
// footer, when it does not fit below the text; with overlap it rests on the bottom
// margin of the one sheet, over the text.
TEST_F(MainFormPrintingTest, ABottomTracingBoxFollowsTheTextOrTakesASheetOfItsOwn)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdfinfo");
  ViewSettings.viewGrid = true;
  ViewSettings.gridDensity = 10;
  ViewSettings.gridColor = 0;
  ShortenAnalysis(5);
  PrintSettings.textPortrait = true;
  PrintSettings.topMargin = PrintSettings.bottomMargin = 1;
  PrintSettings.leftMargin = PrintSettings.rightMargin = 0.4;
  PrintSettings.textTracingZoom = 1;
  PrintSettings.tracingTextPage = {0, 0};
  PrintSettings.pageFooter = "Sheet @p";
  // A 2-inch box, centred: columns 486 to 994 at 254 dots per inch.
  const int boxLeft = 486, boxRight = 994;

  // Below the text: its rows start where the last line ends.
  PrintTextWithBox(7, false, QStringLiteral("5.08"), QStringLiteral("5.08"));
  EXPECT_NE(PdfInfo().find("Pages:           1\n"), std::string::npos) << PdfInfo();
  auto pages = PdfWords();
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<TWord> names = NameWords(pages[0]);
  ASSERT_EQ(names.size(), 5u);
  const int textEnd = int(names.back().yMax / 72 * 254);
  std::string sheet = PdfPage(1, "-gray");
  // Grid lines at 100-pixel steps from the box's left edge: 586, 686, 786 and 886.
  EXPECT_EQ(LinesWithin(sheet, boxLeft + 10, boxRight - 20, textEnd + 25, textEnd + 483), 4);
  EXPECT_EQ(LinesWithin(sheet, boxLeft + 10, boxRight - 10, textEnd + 650, 1830), 0);

  // 6 inches do not fit below the text: a second sheet, the box at the top margin.
  PrintTextWithBox(7, false, QStringLiteral("5.08"), QStringLiteral("15.24"));
  EXPECT_NE(PdfInfo().find("Pages:           2\n"), std::string::npos) << PdfInfo();
  pages = PdfWords();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(NameWords(pages[1]).empty());
  EXPECT_NE(PdfText().find("Sheet 2"), std::string::npos) << PdfText();
  EXPECT_GE(LinesWithin(PdfPage(2, "-gray"), boxLeft + 10, boxRight - 10, 300, 1700), 4);
  EXPECT_EQ(LinesWithin(PdfPage(1, "-gray"), boxLeft + 10, boxRight - 10, 750, 1700), 0);

  // Over the text, resting on the bottom margin: 1.27 to 7.27 inches down.
  PrintTextWithBox(7, true, QStringLiteral("5.08"), QStringLiteral("15.24"));
  EXPECT_NE(PdfInfo().find("Pages:           1\n"), std::string::npos) << PdfInfo();
  sheet = PdfPage(1, "-gray");
  EXPECT_GE(LinesWithin(sheet, boxLeft + 10, boxRight - 10, 750, 1800), 4);
  EXPECT_EQ(LinesWithin(sheet, boxLeft + 10, boxRight - 10, 1880, 2000), 0);
}

// The print setting "Deviation from Mean" decides how a printed tracing marks a
// measurement three deviations above its norm, whatever the screen shows, and the
// screen's mode is back afterwards: asterisks alone print "***" in black, colours alone
// print the value in the scheme's red without asterisks.
TEST_F(MainFormPrintingTest, PrintedTracingsMarkDeviationsAsThePrintSettingSays)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftotext");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  auto* v0 = static_cast<TXRVariable*>(type_->FindElement("V0", xrVariable));
  v0->anchor = type_->DigPointAt(0);
  v0->femaleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{0, 100, 200, 20}));
  Form().OpenPatients().CurrentPatient->Sex = true;
  dataset_->Points.at(0)->SetXYZ(300, 200, 0);  // 300: five deviations, shown as three
  PrintSettings.tracingZoom = 1;
  PrintSettings.tracingPage = {0, 0};
  ViewSettings.viewGrid = false;
  QAction* quick = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionQuickPrint));
  ASSERT_NE(quick, nullptr);
  const int32_t savedMode = DeviationDisplayMode;

  struct TCase {
    int32_t printed, screen;
    bool asterisks, red;
  };
  for (const TCase c : {TCase{1, 0, true, false}, TCase{0, 2, false, true}, TCase{2, 1, true, true}}) {
    SCOPED_TRACE("printed mode " + std::to_string(c.printed));
    PrintSettings.deviationFromMean = c.printed;
    DeviationDisplayMode = c.screen;
    std::filesystem::remove(pdf_);
    quick->trigger();
    EXPECT_EQ(DeviationDisplayMode, c.screen);
    const std::string text = PdfText();
    EXPECT_NE(text.find("300.0"), std::string::npos) << text;
    EXPECT_EQ(text.find("300.0***") != std::string::npos, c.asterisks) << text;
    EXPECT_EQ(text.find('*') != std::string::npos, c.asterisks) << text;
    EXPECT_EQ(RedPixels(PdfPage(1, "")) > 20, c.red);
  }
  DeviationDisplayMode = savedMode;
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

// The 2D display's page dialog: the orientation picture follows the buttons, the tracing
// follows a drag in the preview (10 mm on paper at zoom 0.50 is 200 tenths of a
// millimetre of the tracing), a double click puts it back, and Cancel keeps the stored
// offset.
TEST_F(MainFormPrintingTest, ThePreviewDragsTheTracingAndCancelKeepsTheStoredOffset)
{
  PrintSettings.tracingPortrait = true;
  PrintSettings.tracingZoom = 0.5;
  PrintSettings.tracingPage = {30, 40};
  int printDialogShown = 0;
  std::array<int32_t, 2> dragged{}, draggedBack{}, afterDoubleClick{1, 1};
  int32_t expectedX = 0;
  int pictureBefore = -1, pictureAfter = -1;
  bool helpEnabled = false;
  AnswerModals([this] { Form().Action(ActionId::ActionPrint)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* print = qobject_cast<TQXPrintDialog*>(dialog)) {
                   ++printDialogShown;
                   const char* next = printDialogShown == 1 ? "TracOptBut" : "CancelBut";
                   QMetaObject::invokeMethod(print->findChild<QPushButton*>(next), "click",
                                             Qt::QueuedConnection);
                 } else if (auto* tracing = qobject_cast<TTracPageOptDlg*>(dialog)) {
                   helpEnabled = tracing->findChild<QPushButton*>("HelpBut")->isEnabled();
                   pictureBefore = tracing->OrientationImage->property("pageImage").toInt();
                   tracing->LandscapeRB->click();
                   pictureAfter = tracing->OrientationImage->property("pageImage").toInt();
                   tracing->PortraitRB->click();
                   QWidget* preview = tracing->PreviewPB;
                   const TPageMetrics& page = tracing->Metrics();
                   const double scale =
                       PreviewMapping(page, preview->width(), preview->height()).scale;
                   // 10 mm of paper in preview pixels, a whole number of them.
                   const int dx = int(std::lround(10 / 25.4 * page.resolutionX * scale));
                   const QPoint from = preview->rect().center();
                   QTest::mousePress(preview, Qt::LeftButton, {}, from);
                   QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx, 0)),
                                    preview->mapToGlobal(QPointF(from + QPoint(dx, 0))),
                                    Qt::NoButton, Qt::LeftButton, {});
                   QApplication::sendEvent(preview, &move);
                   QTest::mouseRelease(preview, Qt::LeftButton, {}, from + QPoint(dx, 0));
                   // The preview's own rounding of 10 mm: dx pixels back to tenths of a mm.
                   const double tenths = dx / scale / page.resolutionX * 254 / 0.5;
                   dragged = tracing->Working().pageOffset;
                   expectedX = 30 - int32_t(std::lround(tenths));
                   EXPECT_NEAR(tenths, 200, 254 / 0.5 / page.resolutionX / scale);
                   // The same length dragged back pixel by pixel: the tracing keeps to the
                   // mouse, whatever the rounding of each step.
                   QTest::mousePress(preview, Qt::LeftButton, {}, from + QPoint(dx, 0));
                   for (int x = dx - 1; x >= 0; --x) {
                     QMouseEvent step(QEvent::MouseMove, QPointF(from + QPoint(x, 0)),
                                      preview->mapToGlobal(QPointF(from + QPoint(x, 0))),
                                      Qt::NoButton, Qt::LeftButton, {});
                     QApplication::sendEvent(preview, &step);
                   }
                   QTest::mouseRelease(preview, Qt::LeftButton, {}, from);
                   draggedBack = tracing->Working().pageOffset;
                   QTest::mouseDClick(preview, Qt::LeftButton, {}, from);
                   afterDoubleClick = tracing->Working().pageOffset;
                   QMetaObject::invokeMethod(tracing->findChild<QPushButton*>("CancelBut"),
                                             "click", Qt::QueuedConnection);
                 }
               });
  EXPECT_EQ(printDialogShown, 2);
  EXPECT_TRUE(helpEnabled);
  EXPECT_EQ(pictureBefore, 0);
  EXPECT_EQ(pictureAfter, 1);
  // Whole tracing points at both ends of the drag: within one of the length's rounding.
  EXPECT_NEAR(dragged[0], expectedX, 1) << "the offset moves against the drag by its length";
  EXPECT_EQ(draggedBack, (std::array<int32_t, 2>{30, 40}));
  EXPECT_LT(dragged[0], -150);
  EXPECT_EQ(dragged[1], 40);
  EXPECT_EQ(afterDoubleClick, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(PrintSettings.tracingPage, (std::array<int32_t, 2>{30, 40}));
}

// The 2D display printout's sheet turned from landscape to portrait in its options dialog:
// on OK the setting follows and the tracing page's outline in the display turns with it
// (equal margins all round: its width and height swap); OK again without a change leaves
// it as it is.
TEST_F(MainFormPrintingTest, TurningTheTracingSheetTurnsItsPageOutline)
{
  PrintSettings.tracingPortrait = false;
  PrintSettings.tracingZoom = 1;
  PrintSettings.tracingLeftMargin = PrintSettings.tracingRightMargin = 0.5;
  PrintSettings.tracingTopMargin = PrintSettings.tracingBottomMargin = 0.5;
  Form().Display2D->UpdatePrinterData();
  const TPageArea landscape = Form().Display2D->PrinterLayout().pages[0];
  ASSERT_TRUE(Form().Display2D->PrinterLayout().printerPresent);
  ASSERT_GT(landscape.width, landscape.height);

  const auto okInTracingOptions = [this](bool turnToPortrait) {
    int printDialogShown = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionPrint)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* print = qobject_cast<TQXPrintDialog*>(dialog)) {
                     const char* next = ++printDialogShown == 1 ? "TracOptBut" : "CancelBut";
                     QMetaObject::invokeMethod(print->findChild<QPushButton*>(next), "click",
                                               Qt::QueuedConnection);
                   } else if (auto* tracing = qobject_cast<TTracPageOptDlg*>(dialog)) {
                     if (turnToPortrait) tracing->findChild<QRadioButton*>("TracingP")->click();
                     QMetaObject::invokeMethod(tracing->findChild<QPushButton*>("OKBtn"), "click",
                                               Qt::QueuedConnection);
                   }
                 });
    EXPECT_EQ(printDialogShown, 2);
  };
  okInTracingOptions(true);
  EXPECT_TRUE(PrintSettings.tracingPortrait);
  const TPageArea portrait = Form().Display2D->PrinterLayout().pages[0];
  EXPECT_EQ(portrait.width, landscape.height);
  EXPECT_EQ(portrait.height, landscape.width);
  okInTracingOptions(false);
  EXPECT_TRUE(PrintSettings.tracingPortrait);
  EXPECT_EQ(Form().Display2D->PrinterLayout().pages[0].width, portrait.width);
  EXPECT_EQ(Form().Display2D->PrinterLayout().pages[0].height, portrait.height);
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

// "Save as Metafile..." of the File menu saves the same vector picture.
TEST_F(MainFormPrintingTest, TheMetafileCommandSavesTheVectorPicture)
{
  QAction* save = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionSaveMetafile));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), QStringLiteral("Save as Metafile..."));
  const std::string svg = folder_.File("metafile.svg");
  WhenModalShown([svg](QWidget* dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    ChooseFile(*chooser, QString::fromStdString(svg));
  });
  save->trigger();
  std::ifstream in(svg);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("300mm"), std::string::npos) << "the 30 x 30 cm display area";
}

// "Copy 2D as Vector Image" offers the display as SVG and as a bitmap.
TEST_F(MainFormPrintingTest, CopyPictureGivesSvgAndABitmap)
{
  ViewSettings.viewGrid = true;
  ViewSettings.gridColor = 0x123456;
  QApplication::clipboard()->clear();
  QAction* copy = MenuItem(Form().MenuFile, Form().Action(ActionId::ActionCopyPicture));
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
  EXPECT_TRUE(svg.startsWith("<?xml"));
  // The grid lies under the tracing: the dataset's value is drawn after its last line.
  const qsizetype lastGrid = svg.lastIndexOf("#563412");
  ASSERT_GE(lastGrid, 0);
  EXPECT_GT(svg.indexOf(">12.5<"), lastGrid);
  const QImage image = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(image.size(), QSize(1500, 1500));
}

// Without a 3D rendering the 3D printout reports it and starts no job.
TEST_F(MainFormPrintingTest, The3DPrintoutWithoutARenderingPrintsNothing)
{
  Form().Print3DDisplay();
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}


// The grid button's "Grid Options": the four 3D grids, each toggled by its item, and
// "Settings..." opening the options dialog at its third page; the picture and print
// commands carry their hints and Ctrl+E exports a picture.
TEST_F(MainFormPrintingTest, GridOptionsMenuAndThePictureCommandsHints)
{
  auto* button = Form().findChild<QToolButton*>("ToolButtonGrid");
  ASSERT_NE(button, nullptr);
  QMenu* menu = button->menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), QStringLiteral("Grid Options"));
  QStringList items;
  for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(items, (QStringList{"Grid on Screen", "Grid on X-Y", "Grid on X-Z", "Grid on Y-Z", "-",
                                "Settings..."}));
  // Each item turns its own grid on or off: X-Z twice over X-Y leaves X-Y alone.
  ViewSettings.axisGrid = 0;
  QAction* xy = menu->actions().at(1);
  QAction* xz = menu->actions().at(2);
  xy->trigger();
  xz->trigger();
  EXPECT_EQ(ViewSettings.axisGrid, 2 | 4);
  EXPECT_TRUE(xy->isChecked());
  EXPECT_TRUE(xz->isChecked());
  xz->trigger();
  EXPECT_EQ(ViewSettings.axisGrid, 2) << "twice leaves the grids as they were";
  EXPECT_TRUE(xy->isChecked());
  EXPECT_FALSE(xz->isChecked());

  menu->actions().last()->trigger();
  auto* options = Form().findChild<QDialog*>("QXOptions");
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  auto* tree = options->findChild<QTreeWidget*>("TreeView1");
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItemIterator third(tree);
  ++third;
  ++third;
  EXPECT_EQ(tree->currentItem(), *third);
  options->close();

  EXPECT_EQ(Form().Action(ActionId::ActionSaveBitmap)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(Form().Action(ActionId::ActionSaveBitmap)->statusTip(),
            QStringLiteral("Save display as a bitmap image."));
  EXPECT_EQ(Form().Action(ActionId::ActionPrint)->statusTip(), QStringLiteral("Print."));
}

}  // namespace
