// The Send To menu through the real window on a traced patient: "Microsoft Excel" and
// "Microsoft Word" write the shown measurements into a workbook or a word-processor document
// and hand it to the window's document opener, the next export adding to the active one;
// "Microsoft PowerPoint" writes the 2D display's grid and tracing as a group of native shapes,
// scaled and centred on the slide as the settings say; a document that cannot be written is
// reported and never handed on.

// clang-format off
// Before Qt, whose keyword macros clash with the kinds table.
#include "document/measure/variable_kinds.h"
// clang-format on

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/commands/patient_open.h"
#include "app/panels/object_tree.h"
#include "app/settings/settings_values.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/console_rows.h"
#include "app/shell/send_to_commands.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "math/geometry/matrix_ops.h"
#include "support/stop_clicker.h"
#include "support/tool_output.h"
#include "support/zip_entry.h"

namespace {

size_t Count(const std::string& text, const std::string& part)
{
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SendToTest : public MainWindowTest {
protected:
  // A patient with one dataset whose analysis shows the x (12.5) and y (3.0) of landmark "A".
  void SetUp() override
  {
    MainWindowTest::SetUp();
    OfficeExportSettings = TOfficeExportSettings{};
    type_ = std::make_unique<TXRayType>();
    type_->name = "Ceph";
    type_->AddElement("A", xrDigPoint);
    type_->RebuildWorkingCopies();
    std::vector<TXRayElement*> shown;
    for (const auto& [name, kind] : {std::pair{"SNA", "X Coordinate"}, {"Y of A", "Y Coordinate"}}) {
      type_->AddElement(name, xrVariable);
      auto* v = static_cast<TXRVariable*>(type_->FindElement(name, xrVariable));
      v->SetKind(VarKindOfName(kind));
      v->SetRef(0, type_->DigPointAt(0));
      v->numFormat = "0.0";
      shown.push_back(v);
    }
    type_->AddElement("Main", xrAnalysis);
    auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
    main->points = shown;

    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    auto* dataset = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
    dataset->xRType = type_.get();
    dataset->InitializeType();
    dataset->Points.at(0)->SetXYZ(12.5, 3, 0);
    dataset->currentAnalysis = main;
    open.SetSelected(open.CurrentPatient, dataset);
    open.SetCurrent(dataset);
    savedOpener_ = OpenSentDocument;
    OpenSentDocument = [this](const std::string& file) {
      opened_.push_back(file);
      return true;
    };
  }
  void TearDown() override
  {
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    for (const std::string& file : opened_) std::filesystem::remove(file);
    OpenSentDocument = savedOpener_;
    MainWindowTest::TearDown();
    type_.reset();
  }

  // Runs the Send To menu's item as the user picks it.
  void SendTo(const char* action)
  {
    auto* menu = Form().findChild<QMenu*>(QStringLiteral("MenuSendTo"));
    ASSERT_NE(menu, nullptr);
    Form().UpdateActionsAndMenus();
    for (QAction* item : menu->actions())
      if (item->objectName() == QLatin1String(action)) {
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
        return;
      }
    FAIL() << action << " is not in the Send To menu";
  }
  // An image record of w x h pixels of pixelSize data units with its top-left corner at
  // (x, y), its pixels a pattern that does not compress to nothing.
  TRawImage& AddImage(int w, int h, double pixelSize, double x, double y)
  {
    auto image = std::make_unique<TRawImage>();
    image->RI_bitmap = Bitmap(w, h, 0xFFFFFFFFu);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) image->RI_bitmap.SetPixel(c, r, 0xFF000000u | uint32_t(c * 7919 + r * 104729));
    image->theMatrix = MatrixIdentity4x4D();
    image->theMatrix[0] = pixelSize;
    image->theMatrix[5] = pixelSize;
    image->theMatrix[12] = x;
    image->theMatrix[13] = y;
    TRawImage& result = *image;
    Form().OpenPatients().CurrentPatient->InsertChildLastPos(std::move(image));
    return result;
  }
  std::string Opened(size_t i) const { return i < opened_.size() ? ReadWholeFile(opened_[i]) : ""; }

  std::unique_ptr<TXRayType> type_;
  std::vector<std::string> opened_;
  std::function<bool(const std::string&)> savedOpener_;
};

// One row per measurement from A1, names as text; the next export goes on below in the same
// workbook, a transposed one to the right of the last block; "Excel Start" 1 a new workbook.
TEST_F(SendToTest, ExcelWritesTheMeasurementsAndTheNextExportGoesOnInTheSameWorkbook)
{
  SendTo("ActionExcelConnect");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened_[0]).extension(), ".xlsx");
  SendTo("ActionExcelConnect");
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], opened_[0]);
  OfficeExportSettings.excelTranspose = true;
  SendTo("ActionExcelConnect");
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_EQ(opened_[2], opened_[0]);

  const std::string sheet = ZipEntry(Opened(0), "xl/worksheets/sheet1.xml");
  for (const char* cell : {"<c r=\"B1\"><v>12.5</v>", "<c r=\"B2\"><v>3</v>", "<c r=\"B3\"><v>12.5</v>",
                           "<c r=\"B4\"><v>3</v>", "<c r=\"A6\"><v>12.5</v>", "<c r=\"B6\"><v>3</v>"})
    EXPECT_NE(sheet.find(cell), std::string::npos) << cell << "\n" << sheet;
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") == 0) {
    EXPECT_EQ(ToolOutput("/usr/bin/python3 " + std::string(MORVANE_TEST_DATA) +
                         "/../tools/print_office_read.py xlsx '" + opened_[0] + "'"),
              "1\tstr:SNA\tfloat:12.5\n2\tstr:Y of A\tint:3\n3\tstr:SNA\tfloat:12.5\n"
              "4\tstr:Y of A\tint:3\n5\tstr:SNA\tstr:Y of A\n6\tfloat:12.5\tint:3\nformats\t@\n");
  }

  OfficeExportSettings.excelStart = 1;
  SendTo("ActionExcelConnect");
  ASSERT_EQ(opened_.size(), 4u);
  EXPECT_NE(opened_[3], opened_[0]);
}

// A workbook that cannot be written is reported; nothing is handed to the opener.
TEST_F(SendToTest, AWorkbookThatCannotBeWrittenIsReportedAndNotOpened)
{
  OfficeExportSettings.excelStart = 2;
  OfficeExportSettings.excelFile = folder_.File("no such folder/results.xlsx");
  std::string told;
  WhenModalShown([&](QWidget* dialog) {
    told = dialog->findChild<QLabel*>("MainInstruction")->text().toStdString();
    QMetaObject::invokeMethod(dialog->findChild<QAbstractButton*>("Close"), "click", Qt::QueuedConnection);
  });
  SendTo("ActionExcelConnect");
  EXPECT_EQ(told, "The workbook could not be written.");
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(std::filesystem::exists(OfficeExportSettings.excelFile));
}

// What the user saved into the active document since an export (another program's save) is
// never written over: the next export starts a new document and says so. For the workbook
// named in the settings too, even when the user's save kept its size and time.
TEST_F(SendToTest, ADocumentTheUserSavedIntoIsKeptAndTheNextExportStartsANewOne)
{
  for (const char* action : {"ActionExcelConnect", "ActionWordConnect", "ActionPPConnect"}) {
    const size_t first = opened_.size();
    SendTo(action);
    ASSERT_EQ(opened_.size(), first + 1) << action;
    const std::string file = opened_[first];
    WriteFileAtomically(file, "what the user added and saved");
    SendTo(action);
    ASSERT_EQ(opened_.size(), first + 2) << action;
    EXPECT_NE(opened_[first + 1], file) << action;
    EXPECT_EQ(ReadWholeFile(file), "what the user added and saved") << action;
    EXPECT_EQ(Opened(first + 1).substr(0, 2), "PK") << action;
  }
  bool told = false;
  for (const std::string& line : ConsoleLines(Form()))
    told = told || line.find("was changed since it was sent to") != std::string::npos;
  EXPECT_TRUE(told);

  OfficeExportSettings.excelStart = 2;
  OfficeExportSettings.excelFile = folder_.File("named.xlsx");
  const std::string named = OfficeExportSettings.excelFile;
  const size_t first = opened_.size();
  SendTo("ActionExcelConnect");
  SendTo("ActionExcelConnect");
  ASSERT_EQ(opened_.size(), first + 2);
  EXPECT_EQ(opened_[first], named);
  EXPECT_EQ(opened_[first + 1], named);
  // The user's save: one cell's bytes changed, size and time as the program left them.
  std::string saved = ReadWholeFile(named);
  const auto time = std::filesystem::last_write_time(named);
  saved[saved.size() / 2] = char(saved[saved.size() / 2] ^ 0x55);
  WriteFileAtomically(named, saved);
  std::filesystem::last_write_time(named, time);
  SendTo("ActionExcelConnect");
  ASSERT_EQ(opened_.size(), first + 3);
  EXPECT_NE(opened_[first + 2], named);
  EXPECT_EQ(ReadWholeFile(named), saved);
}

// One paragraph per measurement, the whole results line; the next export adds its
// paragraphs to the same document, without the names when "Word Var Names" is off.
TEST_F(SendToTest, WordTypesOneParagraphPerMeasurementIntoTheActiveDocument)
{
  SendTo("ActionWordConnect");
  OfficeExportSettings.wordVarNames = false;
  SendTo("ActionWordConnect");
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], opened_[0]);
  EXPECT_EQ(std::filesystem::path(opened_[0]).extension(), ".docx");
  const std::string body = ZipEntry(Opened(0), "word/document.xml");
  EXPECT_EQ(Count(body, "<w:p>"), 4u);
  for (const char* text : {"<w:t xml:space=\"preserve\">SNA:</w:t><w:tab/><w:t xml:space=\"preserve\">12.5</w:t>",
                           "<w:t xml:space=\"preserve\">Y of A:</w:t><w:tab/><w:t xml:space=\"preserve\">3.0</w:t>",
                           "<w:p><w:r><w:t xml:space=\"preserve\">12.5</w:t></w:r></w:p>"})
    EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
}

// A label is typed as a paragraph of its own unless "Word Skip Labels" is on.
TEST_F(SendToTest, WordSkipLabelsLeavesTheLabelsOut)
{
  type_->AddElement("Heading", xrVariable);
  auto* label = static_cast<TXRVariable*>(type_->FindElement("Heading", xrVariable));
  label->SetKind(VarKindOfName("Label"));
  auto* main = static_cast<TXRAnalysis*>(type_->FindElement("Main", xrAnalysis));
  main->points.insert(main->points.begin(), label);
  SendTo("ActionWordConnect");
  OfficeExportSettings.wordSkipLabels = true;
  SendTo("ActionWordConnect");
  ASSERT_EQ(opened_.size(), 2u);
  const std::string body = ZipEntry(Opened(1), "word/document.xml");
  EXPECT_EQ(Count(body, "<w:p>"), 5u) << body;
  EXPECT_EQ(Count(body, "Heading"), 1u) << body;
}

// The grid every 10 mm (31 lines each way) and the tracing's shapes form one group that
// "PPT Scale" brings to 95 % of the slide's height (the grid is square) and "PPT Align
// Middle" centres; the next export with "PPT Slide" beyond the slides draws on the same one.
TEST_F(SendToTest, PowerPointDrawsTheDisplayAsOneGroupOfNativeShapes)
{
  // The landmark in the middle of the work area, so that its marks lie within the grid.
  static_cast<TXRay*>(Form().OpenPatients().CurrentRadiograph)->Points.at(0)->SetXYZ(1500, 1500, 0);
  ViewSettings.viewGrid = true;
  ViewSettings.gridDensity = 10;
  const TColor gridColor = ViewSettings.gridColor;
  ViewSettings.gridColor = 0xFF8040;  // red 40, green 80, blue FF
  OfficeExportSettings.pptScale = true;
  OfficeExportSettings.pptAlignMiddle = true;
  SendTo("ActionPPConnect");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened_[0]).extension(), ".pptx");
  const std::string slide = ZipEntry(Opened(0), "ppt/slides/slide1.xml");
  EXPECT_EQ(Count(slide, "<p:grpSp>"), 1u);
  EXPECT_GE(Count(slide, "<p:cxnSp>"), 62u);
  // The grid lines: dotted in the grid colour, of width 0.
  const std::string gridLine =
      "<a:ln w=\"0\"><a:solidFill><a:srgbClr val=\"4080FF\"/></a:solidFill>"
      "<a:prstDash val=\"sysDot\"/>";
  EXPECT_EQ(Count(slide, gridLine), 62u) << slide.substr(0, 3000);
  // 513 points high, (540 - 513) / 2 points from the slide's top.
  EXPECT_NE(slide.find("y=\"171450\"/><a:ext cx=\""), std::string::npos) << slide.substr(0, 1500);
  EXPECT_NE(slide.find("cy=\"6515100\"/><a:chOff"), std::string::npos)
      << slide.substr(0, 1500);

  OfficeExportSettings.pptSlide = 3;
  SendTo("ActionPPConnect");
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], opened_[0]);
  EXPECT_EQ(Count(ZipEntry(Opened(0), "ppt/slides/slide1.xml"), "<p:grpSp>"), 2u);
  EXPECT_TRUE(ZipEntry(Opened(0), "ppt/slides/slide2.xml").empty());
  ViewSettings.viewGrid = false;
  ViewSettings.gridColor = gridColor;
}

// An image of 1000 pixels of 0.1 data units is 100 units, 28.346 points, wide (360000 EMU)
// at its place: (50, 60) units are 14.173 and 17.008 points.
TEST_F(SendToTest, PowerPointPastesAnImageAtItsPlaceAndSize)
{
  AddImage(1000, 20, 0.1, 50, 60);
  SendTo("ActionPPConnect");
  ASSERT_EQ(opened_.size(), 1u);
  const std::string pptx = Opened(0);
  const std::string slide = ZipEntry(pptx, "ppt/slides/slide1.xml");
  EXPECT_NE(slide.find("<a:off x=\"180000\" y=\"216000\"/><a:ext cx=\"3599"), std::string::npos) << slide;
  EXPECT_NE(slide.find("cy=\"7200\"/></a:xfrm><a:prstGeom prst=\"rect\">"),
            std::string::npos)
      << slide;
  EXPECT_EQ(ZipEntry(pptx, "ppt/media/image1.png").substr(1, 3), "PNG");
}

// Pictures are pasted from the other visible patients first, then from the current one, each
// patient's last record first. A turned image keeps its centre where the display shows it:
// 200 x 100 units turned by 90 degrees at (1000, 500) has its centre at (950, 600), so its
// unturned box starts at (850, 550), that is 3060000 and 1980000 EMU (3600 EMU a unit),
// 720000 x 360000 EMU large and turned by 5400000 sixty-thousandths of a degree.
TEST_F(SendToTest, PicturesComeInPasteOrderAndATurnedOneKeepsItsCentre)
{
  TOpenPatients& open = Form().OpenPatients();
  TQXPatient* first = open.CurrentPatient;
  TRadiograph* dataset = open.CurrentRadiograph;
  ASSERT_GE(NewPatientByCommand(open, "2", "Name 2"), 0);
  ASSERT_NE(open.CurrentPatient, first);
  AddImage(30, 10, 1, 0, 0);
  open.SetSelected(first, dataset);
  open.SetCurrent(dataset);
  ASSERT_EQ(open.CurrentPatient, first);
  AddImage(40, 10, 1, 0, 0);
  TRawImage& turned = AddImage(200, 100, 1, 1000, 500);
  turned.theMatrix[0] = 0;
  turned.theMatrix[1] = 1;
  turned.theMatrix[4] = -1;
  turned.theMatrix[5] = 0;
  SendTo("ActionPPConnect");
  ASSERT_EQ(opened_.size(), 1u);
  const std::string slide = ZipEntry(Opened(0), "ppt/slides/slide1.xml");
  struct TPicture {
    long long rot, x, y, cx, cy;
  };
  std::vector<TPicture> pictures;
  const std::regex picture(
      R"re(<p:pic>.*?<a:xfrm(?: rot="(-?\d+)")?><a:off x="(-?\d+)" y="(-?\d+)"/><a:ext cx="(\d+)" cy="(\d+)"/>)re");
  for (auto it = std::sregex_iterator(slide.begin(), slide.end(), picture);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    pictures.push_back({m[1].matched ? std::stoll(m[1]) : 0, std::stoll(m[2]), std::stoll(m[3]),
                        std::stoll(m[4]), std::stoll(m[5])});
  }
  ASSERT_EQ(pictures.size(), 3u) << slide.substr(0, 3000);
  EXPECT_EQ(pictures[0].cx, 30 * 3600);
  EXPECT_EQ(pictures[1].cx, 200 * 3600);
  EXPECT_EQ(pictures[2].cx, 40 * 3600);
  const TPicture& t = pictures[1];
  EXPECT_EQ(t.rot, 5400000);
  EXPECT_NEAR(double(t.x), 3060000, 2);
  EXPECT_NEAR(double(t.y), 1980000, 2);
  EXPECT_NEAR(double(t.cy), 360000, 2);
}

// Stop on the cancel window ends the export within a second; nothing is written or opened.
TEST_F(SendToTest, StopEndsThePresentationExportWithinASecondWithoutADocument)
{
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  CancelLongProcessForm->ShowAfterMs = 0;
  for (int i = 0; i < 40; ++i) AddImage(1200, 1200, 0.1, i, i);
  // The object tree has shown the images before the user sends them.
  auto* tree = Form().findChild<TObjectTree*>();
  ASSERT_NE(tree, nullptr);
  tree->UpdateIconArea();
  tree->grab();
  {
    StopClicker user;
    SendTo("ActionPPConnect");
    EXPECT_TRUE(user.clicked);
    EXPECT_GE(user.SinceClick(), 0);
    EXPECT_LT(user.SinceClick(), 1000);
  }
  EXPECT_TRUE(opened_.empty());
  bool told = false;
  for (const std::string& line : ConsoleLines(Form()))
    told = told || line.find("Sending to PowerPoint was stopped") != std::string::npos;
  EXPECT_TRUE(told);
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
}

}  // namespace
