// The documents of the Send To commands: the measurement table laid out on a sheet, the
// word-processor paragraphs and the presentation shapes, checked against what outside
// programs read from them (openpyxl, python-docx and LibreOffice, saved by
// tests/tools/print_office_fixtures.sh), and the fitting of a drawing to the slide.

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/shared_records.h"
#include "print/office/presentation_file.h"
#include "print/office/sheet_export.h"
#include "print/office/word_document.h"
#include "print/office/zip_writer.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "support/tool_output.h"
#include "support/zip_entry.h"

namespace {

const std::string Fixtures = std::string(MORVANE_TEST_DATA) + "/print/office/";

bool ReadNumber(const std::string& text, double& value)
{
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

// SNA with a norm, SNB without, a value shown as text, a label and a name like a number.
const std::vector<TMeasurementLine> Table{
    {"SNA", "SNA:\t82.3\t82\t3.5"},
    {"SNB", "SNB:\t80.1"},
    {"ANB", "ANB:\tN/A\t2\t2\t--"},
    {"Label", "Skeletal"},
    {"1.5", "1.5:\t7\t6\t1\t*"},
};

std::string CellsText(const std::vector<TSheetCell>& cells)
{
  std::string text;
  for (const TSheetCell& c : cells)
    text += std::to_string(c.row) + "," + std::to_string(c.column) + "=" +
            (c.textFormat ? "@" : "") + (c.isNumber ? "#" : "") + c.text + " ";
  return text;
}

// Where the documents of a fixture run go (tests/tools/print_office_fixtures.sh).
void KeepForFixtures(const std::string& name, const std::string& bytes)
{
  if (const char* folder = std::getenv("MORVANE_OFFICE_FIXTURE_DIR"))
    WriteFileAtomically(std::string(folder) + "/" + name, bytes);
}

// The five measurements written from a start cell, as the Part's examples give them: the
// name as text, numbers as numbers, a norm's mean and deviation after the value, a missing
// mean keeping its place, a value shown as text staying text, a label giving its name.
TEST(OfficeDocuments, MeasurementsLayOutOnTheSheetByTheSettings)
{
  struct Case {
    const char* what;
    TSheetLayout layout;
    int32_t row, column;
    const char* cells;
  };
  const Case cases[] = {
      {"defaults", {}, 2, 3,
       "2,3=@SNA 2,4=#82.3 2,5=#82 2,6=#3.5 3,3=@SNB 3,4=#80.1 4,3=@ANB 4,4=N/A 4,5=#2 "
       "4,6=#2 5,3=@Label 6,3=@1.5 6,4=#7 6,5=#6 6,6=#1 "},
      {"transposed", {true, true, true}, 1, 1,
       "1,1=@SNA 2,1=#82.3 3,1=#82 4,1=#3.5 1,2=@SNB 2,2=#80.1 1,3=@ANB 2,3=N/A 3,3=#2 "
       "4,3=#2 1,4=@Label 1,5=@1.5 2,5=#7 3,5=#6 4,5=#1 "},
      {"no names", {false, true, false}, 1, 1,
       "1,1=#82.3 1,2=#82 1,3=#3.5 2,1=#80.1 3,1=N/A 3,2=#2 3,3=#2 5,1=#7 5,2=#6 5,3=#1 "},
      {"no norms", {true, false, false}, 1, 1,
       "1,1=@SNA 1,2=#82.3 2,1=@SNB 2,2=#80.1 3,1=@ANB 3,2=N/A 4,1=@Label 5,1=@1.5 5,2=#7 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellsText(SheetCells(Table, c.row, c.column, c.layout, ReadNumber)), c.cells) << c.what;
}

// The workbook read back by openpyxl equals the table: the fixture saved from it and, where
// openpyxl is installed, the file written now.
TEST(OfficeDocuments, TheWorkbookReadsBackAsTheMeasurementTable)
{
  TempFolder folder;
  TWorkbookContent workbook;
  workbook.Put(SheetCells(Table, 1, 1, {}, ReadNumber));
  const std::string file = folder.File("measurements.xlsx");
  WriteWorkbookFile(workbook, file);
  KeepForFixtures("measurements.xlsx", ReadWholeFile(file));
  EXPECT_EQ(ReadWholeFile(file).substr(0, 2), "PK");

  const std::string expected = ReadWholeFile(Fixtures + "measurements.xlsx.txt");
  EXPECT_EQ(expected,
            "1\tstr:SNA\tfloat:82.3\tint:82\tfloat:3.5\n"
            "2\tstr:SNB\tfloat:80.1\n"
            "3\tstr:ANB\tstr:N/A\tint:2\tint:2\n"
            "4\tstr:Label\n"
            "5\tstr:1.5\tint:7\tint:6\tint:1\n"
            "formats\t@\n");
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-openpyxl is not installed";
  EXPECT_EQ(ToolOutput("/usr/bin/python3 " + std::string(MORVANE_TEST_DATA) +
                       "/../tools/print_office_read.py xlsx '" + file + "'"),
            expected);
}

// A workbook that cannot be written leaves nothing behind and says why.
TEST(OfficeDocuments, AWorkbookThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
  TempFolder folder;
  TWorkbookContent workbook;
  workbook.Put(SheetCells(Table, 1, 1, {}, ReadNumber));
  const std::string missing = folder.File("no such folder/book.xlsx");
  EXPECT_THROW(WriteWorkbookFile(workbook, missing), EWriteError);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(missing).parent_path()));

  // A cell beyond the sheet's last row is refused before anything is written.
  TWorkbookContent tall;
  tall.Put({TSheetCell{1048577, 1, "x"}});
  const std::string file = folder.File("tall.xlsx");
  EXPECT_THROW(WriteWorkbookFile(tall, file), EWriteError);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// Infinite and NaN values read as numbers, but a number cell cannot hold them (openpyxl
// refused the whole workbook for "<v>NAN</v>"): they are written as the text shown, the
// other values staying numbers.
TEST(OfficeDocuments, InfiniteAndNaNValuesAreWrittenAsTheirText)
{
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-openpyxl is not installed";
  TempFolder folder;
  TWorkbookContent workbook;
  workbook.Put(SheetCells({{"Ratio", "Ratio:\tINF\tNAN\t-INF"}, {"SNA", "SNA:\t82.3\tnan"}}, 1, 1,
                          {}, ReadNumber));
  const std::string file = folder.File("infinite.xlsx");
  WriteWorkbookFile(workbook, file);
  EXPECT_EQ(ToolOutput("/usr/bin/python3 " + std::string(MORVANE_TEST_DATA) +
                       "/../tools/print_office_read.py xlsx '" + file + "' 2>&1"),
            "1\tstr:Ratio\tstr:INF\tstr:NAN\tstr:-INF\n"
            "2\tstr:SNA\tfloat:82.3\tstr:nan\n"
            "formats\t@\n");
}

// An existing workbook that is read-only is refused with the reason and keeps its bytes;
// nothing else is left in its folder.
TEST(OfficeDocuments, AReadOnlyWorkbookIsRefusedAndKept)
{
  TempFolder folder;
  const std::string file = folder.File("kept.xlsx");
  WriteFileAtomically(file, "the user's workbook");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  TWorkbookContent workbook;
  workbook.Put(SheetCells(Table, 1, 1, {}, ReadNumber));
  try {
    WriteWorkbookFile(workbook, file);
    ADD_FAILURE() << "a read-only workbook was replaced";
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(file), "the user's workbook");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// The word-processor document keeps the results lines with their tabs, one paragraph each;
// leaving out names or norms keeps the other fields tab-separated. python-docx and
// LibreOffice's PDF read the same text.
TEST(OfficeDocuments, TheDocumentHoldsOneParagraphPerMeasurement)
{
  struct Case {
    TWordLayout layout;
    const char* paragraph;
  };
  for (const Case& c : {Case{{true, true}, "ANB:\tN/A\t2\t2\t--"}, Case{{false, true}, "N/A\t2\t2\t--"},
                        Case{{true, false}, "ANB:\tN/A"}, Case{{false, false}, "N/A"}})
    EXPECT_EQ(WordParagraph(Table[2], c.layout), c.paragraph);
  EXPECT_EQ(WordParagraph(Table[3], {false, false}), "Skeletal");

  std::vector<std::string> paragraphs;
  for (const TMeasurementLine& m : Table) paragraphs.push_back(WordParagraph(m, {}));
  paragraphs.push_back("<&> \"quoted\"");
  const std::string docx = WordDocumentPackage(paragraphs);
  KeepForFixtures("measurements.docx", docx);
  EXPECT_EQ(docx, ReadWholeFile(Fixtures + "measurements.docx")) << "run tests/tools/print_office_fixtures.sh";
  EXPECT_EQ(ReadWholeFile(Fixtures + "measurements.docx.txt"),
            "SNA:\t82.3\t82\t3.5\nSNB:\t80.1\nANB:\tN/A\t2\t2\t--\nSkeletal\n1.5:\t7\t6\t1\t*\n"
            "<&> \"quoted\"\n");
  const std::string pdf = ReadWholeFile(Fixtures + "measurements.docx.pdf.txt");
  for (const char* text : {"SNA:", "82.3", "3.5", "SNB:", "80.1", "Skeletal", "<&> \"quoted\""})
    EXPECT_NE(pdf.find(text), std::string::npos) << text;
}

// Control characters a text may hold (U+000B is pasted for a manual line break) cannot stand
// in XML: line breaks become the document's break element and the others U+FFFD, so that
// the document parses (python-docx, or the XML as python-docx reads it) with its text.
TEST(OfficeDocuments, LineBreaksInTheDocumentAreBreaksAndOtherControlCharactersAreReplaced)
{
  TempFolder folder;
  const std::string file = folder.File("controls.docx");
  WriteFileAtomically(file,
                      WordDocumentPackage({"Line one\vline two", "bell\x07 and\x1F unit\x01\tend",
                                           "cr\r\nlf\ncr\rend", "\x0C"}));
  const std::string body = ZipEntry(ReadWholeFile(file), "word/document.xml");
  EXPECT_NE(body.find("Line one</w:t><w:br/><w:t xml:space=\"preserve\">line two"),
            std::string::npos)
      << body;
  EXPECT_EQ(ToolOutput("/usr/bin/python3 " + std::string(MORVANE_TEST_DATA) +
                       "/../tools/print_office_read.py docx '" + file + "' 2>&1"),
            "Line one\nline two\nbell\uFFFD and\uFFFD unit\uFFFD\tend\ncr\nlf\ncr\nend\n\uFFFD\n");
}

// The same in a text box of a slide: U+000B and a lone CR are line breaks within the
// paragraph, a newline starts the next; the shape after the text box is still there.
TEST(OfficeDocuments, LineBreaksInATextBoxAreBreaksAndOtherControlCharactersAreReplaced)
{
  TPresentationSlide slide;
  TSlideShape& text = slide.AddTextbox(1, 60, 250, 60, 14).shape;
  PPTSetTextFrame(text, {"Ari\x02" "al", 10, 0, false, false},
                  "first\vsecond\x01 third\rfourth\r\nnext\x1B");
  text.TextFrame->Font.Size = 10;
  slide.AddLine(72, 72, 144, 36);
  TPresentationContent presentation;
  presentation.slides.resize(1);
  presentation.slides[0].drawings.push_back({{slide.Shapes.front()}});
  presentation.slides[0].drawings.push_back({{slide.Shapes.back()}});
  TempFolder folder;
  const std::string file = folder.File("controls.pptx");
  WriteFileAtomically(file, PresentationPackage(presentation));
  EXPECT_EQ(ToolOutput("/usr/bin/python3 " + std::string(MORVANE_TEST_DATA) +
                       "/../tools/print_office_read.py slides '" + file + "' 2>&1"),
            "ppt/slides/slide1.xml: 2 shapes\n"
            "first<br>second\uFFFD third<br>fourth\n"
            "next\uFFFD\n");
  EXPECT_NE(ZipEntry(ReadWholeFile(file), "ppt/slides/slide1.xml")
                .find("typeface=\"Ari\uFFFD" "al\""),
            std::string::npos);
}

// Texts holding what XML 1.0 cannot (bytes that are not UTF-8, an encoded surrogate, the
// non-characters U+FFFE and U+FFFF) are written with U+FFFD in their place: every part of the
// three documents is well-formed for xmllint, and openpyxl and the XML readers give the text.
TEST(OfficeDocuments, TextsXmlCannotHoldAreWrittenWithReplacementCharacters)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-openpyxl is not installed";
  const std::string r = "\uFFFD";
  const struct {
    std::string text, read;
  } cases[] = {{"not UTF-8 [\xFF\xFE] end", "not UTF-8 [" + r + r + "] end"},
               {"lone surrogate [\xED\xA0\x80] end", "lone surrogate [" + r + r + r + "] end"},
               {"nonchar [\xEF\xBF\xBE\xEF\xBF\xBF] end", "nonchar [" + r + r + "] end"}};
  TempFolder folder;
  const auto wellFormed = [&](const std::string& package, const std::string& entry) {
    const std::string part = folder.File("part.xml");
    WriteFileAtomically(part, ZipEntry(package, entry));
    return std::system(("/usr/bin/xmllint --noout '" + part + "' 2>/dev/null").c_str()) == 0;
  };
  const auto read = [](const char* kind, const std::string& file) {
    return ToolOutput("/usr/bin/python3 " + std::string(MORVANE_TEST_DATA) +
                      "/../tools/print_office_read.py " + kind + " '" + file + "' 2>&1");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    const std::string docx = folder.File("t.docx");
    WriteFileAtomically(docx, WordDocumentPackage({c.text}));
    EXPECT_TRUE(wellFormed(ReadWholeFile(docx), "word/document.xml"));
    EXPECT_EQ(read("docx", docx), c.read + "\n");

    TPresentationSlide slide;
    TSlideShape& text = slide.AddTextbox(1, 60, 250, 60, 14).shape;
    PPTSetTextFrame(text, {c.text, 10, 0, false, false}, c.text);
    TPresentationContent presentation;
    presentation.slides.resize(1);
    presentation.slides[0].drawings.push_back({slide.Shapes});
    const std::string pptx = folder.File("t.pptx");
    WriteFileAtomically(pptx, PresentationPackage(presentation));
    EXPECT_TRUE(wellFormed(ReadWholeFile(pptx), "ppt/slides/slide1.xml"));
    EXPECT_EQ(read("slides", pptx), "ppt/slides/slide1.xml: 1 shapes\n" + c.read + "\n");

    TWorkbookContent workbook;
    workbook.Put({TSheetCell{1, 1, c.text}});
    const std::string xlsx = folder.File("t.xlsx");
    WriteWorkbookFile(workbook, xlsx);
    EXPECT_TRUE(wellFormed(ReadWholeFile(xlsx), "xl/sharedStrings.xml"));
    EXPECT_EQ(read("xlsx", xlsx), "1\tstr:" + c.read + "\nformats\n");
  }
}

// A slide of every kind of shape: one drawing of several shapes (a group) and one of a single
// text box. LibreOffice reads back the group with its six kinds of shape and the texts, and
// its PDF of the slides shows the texts.
TEST(OfficeDocuments, ThePresentationHoldsTheShapesAsNativeShapes)
{
  TPresentationSlide slide;
  TSlideEntry& line = slide.AddLine(72, 72, 144, 36);
  line.shape.Line.ForeColorRGB = 0xFF0000FF;  // red
  line.shape.Line.DashStyle = msoLineSquareDot;
  TSlideEntry& triangle = slide.AddPolyline(
      {MakeFloatPoint(100, 100), MakeFloatPoint(200, 100), MakeFloatPoint(150, 180), MakeFloatPoint(100, 100)});
  triangle.shape.Fill->Patterned(msoPatternCross);
  TSlideEntry& oval = slide.AddShape(msoShapeOval, 300, 100, 50, 30);
  oval.shape.Fill->Visible = false;
  slide.AddShape(msoShapeArc, 300, 200, 40, 40).adjustments = {{1, -90.0}, {2, 0.0}};
  TSlideShape& text = slide.AddTextbox(1, 60, 250, 60, 14).shape;
  PPTSetTextFrame(text, {"Arial", 10, 0x00FF00, false, true}, "SNA 82.3°");
  text.TextFrame->Font.Size = 10;
  // A 2 x 1 picture: a red and a blue pixel.
  const std::string png = ReadWholeFile(Fixtures + "two_pixels.png");
  slide.AddPicture(png, 400, 300, 80, 40, 30);

  TPresentationSlide label;
  TSlideShape& alone = label.AddTextbox(1, 20, 20, 70, 16).shape;
  PPTSetTextFrame(alone, {"Arial", 12, 0, true, false}, "Alone <&>");
  alone.TextFrame->Font.Size = 12;

  TPresentationContent presentation;
  presentation.slides.resize(2);
  presentation.slides[0].drawings.push_back({slide.Shapes});
  presentation.slides[1].drawings.push_back({label.Shapes});
  const std::string pptx = PresentationPackage(presentation);
  KeepForFixtures("drawing.pptx", pptx);
  EXPECT_EQ(pptx, ReadWholeFile(Fixtures + "drawing.pptx")) << "run tests/tools/print_office_fixtures.sh";
  EXPECT_EQ(ZipEntry(pptx, "ppt/media/image1.png"), png);

  EXPECT_EQ(ReadWholeFile(Fixtures + "drawing.pptx.txt"),
            "slide 1: 1 shapes\n"
            "group 6\n"
            "  connector \n"
            "  custom-shape:ooxml-non-primitive \n"
            "  custom-shape:ooxml-ellipse \n"
            "  custom-shape:ooxml-arc \n"
            "  custom-shape:ooxml-rect SNA 82.3\u00B0\n"
            "  frame:image \n"
            "slide 2: 1 shapes\n"
            "custom-shape:ooxml-rect Alone <&>\n");
  const std::string pdf = ReadWholeFile(Fixtures + "drawing.pptx.pdf.txt");
  for (const char* text : {"SNA 82.3°", "Alone <&>"}) EXPECT_NE(pdf.find(text), std::string::npos) << text;
}

// Scaling to the slide keeps the aspect and brings the larger side to 95 % of the slide's;
// centring puts the middle of the drawing on the middle of the slide; a drawing of one text
// box scales its font too.
TEST(OfficeDocuments, ADrawingFitsTheSlideAsTheSettingsSay)
{
  const auto bounds = [](std::deque<TSlideEntry> shapes, bool scale, bool middle) {
    PlaceDrawing(shapes, 720, 540, scale, middle);
    return ShapesBounds(shapes);
  };
  TPresentationSlide wide;
  wide.AddLine(100, 50, 1540, 410);  // 1440 x 360 points
  TSlideBounds b = bounds(wide.Shapes, true, false);
  EXPECT_FLOAT_EQ(b.right - b.left, 684);  // 0.95 x 720
  EXPECT_FLOAT_EQ(b.bottom - b.top, 171);
  EXPECT_FLOAT_EQ(b.left, 100);
  EXPECT_FLOAT_EQ(b.top, 50);

  TPresentationSlide small;
  small.AddShape(msoShapeRectangle, 10, 20, 30, 60);  // height is the larger share
  b = bounds(small.Shapes, true, true);
  EXPECT_FLOAT_EQ(b.bottom - b.top, 513);  // 0.95 x 540
  EXPECT_FLOAT_EQ(b.right - b.left, 256.5);
  EXPECT_FLOAT_EQ((b.left + b.right) / 2, 360);
  EXPECT_FLOAT_EQ((b.top + b.bottom) / 2, 270);

  TPresentationSlide text;
  TSlideEntry& box = text.AddTextbox(1, 0, 0, 36, 27);
  PPTSetTextFrame(box.shape, {"Arial", 10, 0, false, false}, "x");
  box.width = 36;
  box.height = 27;
  const float size = box.shape.TextFrame->Font.Size;
  PlaceDrawing(text.Shapes, 720, 540, true, false);
  EXPECT_FLOAT_EQ(box.width, 684);
  EXPECT_NEAR(box.shape.TextFrame->Font.Size, size * 19, 1e-3);
}

// The archive's entries come back whole, stored or deflated.
TEST(OfficeDocuments, TheZipArchiveHoldsItsEntries)
{
  TZipWriter zip;
  const std::string repeated(5000, 'a');
  zip.Add("folder/repeated.txt", repeated);
  zip.Add("one.bin", "\x01");
  const std::string archive = zip.Finish();
  EXPECT_LT(archive.size(), repeated.size());
  EXPECT_EQ(ZipEntry(archive, "folder/repeated.txt"), repeated);
  EXPECT_EQ(ZipEntry(archive, "one.bin"), "\x01");
}

// A name added twice is refused (a reader would find one of the two). 70,000 entries are
// more than the classic end record counts (it said 4,464): python's zipfile finds every one
// through the Zip64 records and reads the first and the last back, their CRCs checked.
TEST(OfficeDocuments, TheZipArchiveRefusesARepeatedNameAndCountsPastItsClassicLimits)
{
  TZipWriter twice;
  twice.Add("word/document.xml", "one");
  EXPECT_THROW(twice.Add("word/document.xml", "two"), std::invalid_argument);
  EXPECT_EQ(ZipEntry(twice.Finish(), "word/document.xml"), "one");

  TZipWriter many;
  for (int i = 0; i < 70000; ++i) many.Add("part/" + std::to_string(i), std::to_string(i));
  TempFolder folder;
  const std::string file = folder.File("many.zip");
  WriteFileAtomically(file, many.Finish());
  EXPECT_EQ(
      ToolOutput("/usr/bin/python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                 "n = z.namelist(); print(len(n), len(set(n)), z.read(\"part/0\").decode(), "
                 "z.read(\"part/69999\").decode())' '" +
                 file + "' 2>&1"),
      "70000 70000 0 69999\n");
}

}  // namespace
