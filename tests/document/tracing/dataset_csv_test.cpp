/*
 * Checks that a traced dataset survives being written as one line of comma-separated text and read
 * back. A hand-made line serves both as the writer's expected output and as the reader's input, so
 * a change of format must show up in that constant too. The fixture redirects the global template
 * and image folders, builds the dataset that matches the line and reads lines back through a
 * temporary file. Further tests replace, append and find lines in whole files, where a dataset is
 * recognised by its fixed 112-character head. The last test has Python split a written line into
 * fields.
 */
#include "document/tracing/dataset_csv.h"

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "../patient/file_test_support.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "support/outside_tool.h"
#include "ui/editors/support/outside_text.h"

namespace {

// The head of a line laid out column by column: name 30, birth 10, sex 2, taken 10,
// magnification 5, comments 30, template 20, with the commas between.
const std::string kCsvHeader =
    "Doe, Jane                     "
    ",3/7/1990  ,F,12/1/2020 ,10.  ,"
    "has, comma                    "
    ",Ceph & <Test>       ";
// Rotation, an empty field, the image, position and scaling; then S, N (3D, not valid), Me.
const std::string kCsvDatasetLine =
    kCsvHeader + ",0.5,,\"\\sub\\a.bmp\",1,2,0.5,0.25,110,220,nil,nil,nil,1.5,2.5\r\n";

// An image record standing in for the image a patient's dataset was traced on.
class TStandInImage : public TRadChild {
public:
  std::string NameTemplate() const override { return "Image %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  bool IsImageRecord() const override { return true; }
};

// Holds the global state these tests depend on: the two folders, the life-size switch and the list
// of loaded templates. SetUp replaces it and TearDown puts it back, so a test may change it freely
// and return early on a failed ASSERT.
class CsvDatasets : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedTemplates = TemplatePath;
    savedImages = ImagePath;
    TemplatePath = templates.Path().string();
    // Image names are handled purely as text here, so this folder need not exist.
    ImagePath = "/images";
    // Emptied before the template file is written, so that the type comes from this test's own
    // folder and not from one loaded earlier. One test edits the template file, which a type left
    // in the list would hide.
    LoadedTypes().clear();
    WriteBytes(templates.File("ceph.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  }
  void TearDown() override
  {
    TemplatePath = savedTemplates;
    ImagePath = savedImages;
    // Not saved in SetUp: one test turns it on, and the others rely on it being off for their
    // coordinates to come back as written.
    ShowLifeSize = false;
    LoadedTypes().clear();
  }
  // The dataset kCsvDatasetLine describes.
  std::unique_ptr<TXRay> Sample()
  {
    // The template's three points take two, three and two values. Points[1] is left unset and is
    // therefore written as three nil fields. Dates go out day first, so EncodeDate(1990, 7, 3)
    // becomes 3/7/1990, and a true OV_Sex becomes F.
    auto x = std::make_unique<TXRay>();
    x->xRType = GetOrLoadType("Ceph & <Test>", "", true);
    x->InitializeType();
    x->name = "Doe, Jane";
    x->OV_DateOfBirth = EncodeDate(1990, 7, 3);
    x->OV_Sex = true;
    x->DateTaken = EncodeDate(2020, 1, 12);
    x->Magn = 10;
    x->Comments = "has, comma";
    x->OV_ImageRotation = 0.5;
    x->OV_ImageFileName = "/images/sub/a.bmp";
    x->OV_ImagePos = {1, 2};
    x->OV_ImageScaling = {0.5, 0.25};
    x->Points[0]->SetXYZ(110, 220, 0);
    x->Points[2]->SetXYZ(1.5, 2.5, 0);
    return x;
  }
  // Overwrites d.csv with the given text and loads one line of it. Without a result pointer a
  // non-zero return fails the test; with one the code is handed to the caller unchecked, and the
  // dataset returned may be only partly filled.
  std::unique_ptr<TXRay> Read(const std::string& line, int32_t index = 1, int32_t* result = nullptr)
  {
    const std::string file = work.File("d.csv");
    WriteBytes(file, line);
    auto x = std::make_unique<TXRay>();
    const int32_t r = LoadDatasetFromCsvFile(*x, file, index, true);
    if (result)
      *result = r;
    else
      EXPECT_EQ(r, 0);
    return x;
  }

  // The first folder becomes TemplatePath; the second receives the csv files, so they never lie
  // among the templates.
  TempFolder templates;
  TempFolder work;
  std::string savedTemplates, savedImages;
};

TEST_F(CsvDatasets, WritesTheHandMadeLineByteForByte)
{
  auto x = Sample();
  // The other tests cut lines at 112 and at fixed columns, so the length of the constant is
  // checked first: 30 + 10 + 1 + 10 + 5 + 30 + 20 characters and six commas.
  ASSERT_EQ(kCsvHeader.size(), 112u);
  EXPECT_EQ(CsvDatasetLine(*x), kCsvDatasetLine);
  EXPECT_EQ(CsvDatasetLine(*x).substr(0, 112), kCsvHeader);
}

TEST_F(CsvDatasets, ReadsTheHandMadeLineWithCommasInNameAndComments)
{
  // The name and the comments hold unquoted commas, so splitting at commas would shift the later
  // fields; the fixed column widths keep them whole.
  auto x = Read(kCsvDatasetLine);
  EXPECT_EQ(x->name, "Doe, Jane");
  EXPECT_EQ(x->OV_DateOfBirth, EncodeDate(1990, 7, 3));
  EXPECT_TRUE(x->OV_Sex);
  EXPECT_EQ(x->DateTaken, EncodeDate(2020, 1, 12));
  EXPECT_EQ(x->Magn, 10);
  EXPECT_EQ(x->Comments, "has, comma");
  ASSERT_NE(x->xRType, nullptr);
  EXPECT_FLOAT_EQ(x->OV_ImageRotation, 0.5f);
  EXPECT_EQ(x->OV_ImageFileName, "/images/sub/a.bmp");
  EXPECT_FLOAT_EQ(x->OV_ImagePos[1], 2);
  EXPECT_FLOAT_EQ(x->OV_ImageScaling[1], 0.25f);
  EXPECT_EQ(x->Points[0]->GetX(), 110);
  EXPECT_EQ(x->Points[0]->GetY(), 220);
  EXPECT_FALSE(x->Points[1]->GetValid());
  EXPECT_EQ(x->Points[2]->GetY(), 2.5);
  EXPECT_FALSE(x->lifeSize);
  // Writing the dataset just read must give the same bytes, which also covers fields not compared
  // one by one above.
  EXPECT_EQ(CsvDatasetLine(*x), kCsvDatasetLine);
}

TEST_F(CsvDatasets, ImageNamesRelativeToTheImagesFolder)
{
  auto x = Sample();
  // Covers a file directly in the images folder, one outside it and one two folders down; each
  // must come back as the same full path.
  for (const std::string name : {"/images/a.bmp", "/elsewhere/b.bmp", "/images/s/t/c.bmp"}) {
    x->OV_ImageFileName = name;
    EXPECT_EQ(Read(CsvDatasetLine(*x))->OV_ImageFileName, name);
  }
  x->OV_ImageFileName = "/images/a.bmp";
  // Directly in the images folder the name is stored bare, while a file in a subfolder gets a
  // leading backslash, as in \sub\a.bmp.
  EXPECT_NE(CsvDatasetLine(*x).find(",\"a.bmp\","), std::string::npos);
}

TEST_F(CsvDatasets, APatientWritesItsIdentityAndItsSelectedImage)
{
  TQXPatient patient;
  patient.SetName("Roe");
  patient.Sex = false;
  patient.DateOfBirth = EncodeDate(1980, 12, 31);
  auto* image = static_cast<TStandInImage*>(patient.AddChild(&NewRecord<TStandInImage>));
  image->fileName = "/images/sub/a.bmp";
  // Turned by 0.5 radians about z, pixels of 2 units, moved to (3, 4).
  const double c = 2 * std::cos(0.5), s = 2 * std::sin(0.5);
  // The writer has to recover the parts from this matrix: the length of the first axis, sqrt(c*c +
  // s*s), is the scale 2, its direction atan2(s, c) is the rotation 0.5, and the last four entries
  // start with the position 3, 4.
  image->theMatrix = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 2, 0, 3, 4, 0, 1};
  auto* x = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
  x->xRType = GetOrLoadType("Ceph & <Test>", "", true);
  x->InitializeType();
  patient.SelectedChild = image;
  const std::string line = CsvDatasetLine(*x);
  EXPECT_EQ(line.substr(0, 44), "Roe                           ,31/12/1980,M,");
  // With a patient's image the block has no empty field after the rotation, unlike the hand-made
  // line. The reading at the end of this test shows that both forms are accepted.
  EXPECT_EQ(line.substr(112), ",0.5,\"\\sub\\a.bmp\",3,4,2,2,nil,nil,nil,nil,nil,nil,nil\r\n");
  // Once the selected child is no longer the image, the block falls back to neutral values: no
  // rotation, an empty name, position 0, 0 and scaling 1, 1.
  patient.SelectedChild = x;
  EXPECT_EQ(CsvDatasetLine(*x).substr(112), ",0,\"\",0,0,1,1,nil,nil,nil,nil,nil,nil,nil\r\n");

  auto back = Read(line);
  EXPECT_FLOAT_EQ(back->OV_ImageRotation, 0.5f);
  EXPECT_EQ(back->OV_ImageFileName, "/images/sub/a.bmp");
  EXPECT_FLOAT_EQ(back->OV_ImagePos[0], 3);
  EXPECT_FLOAT_EQ(back->OV_ImageScaling[1], 2);
}

TEST_F(CsvDatasets, MagnificationColumn)
{
  auto x = Sample();
  for (const auto& [magn, text] : {std::pair{0.0, "0.   "},
                                   {10.0, "10.  "},
                                   {8.25, "8.25 "},
                                   {12.5, "12.5 "},
                                   {-3.0, "-3.  "}}) {
    x->Magn = magn;
    // The column starts at 55, after 30 + 10 + 1 + 10 characters and four commas. Whole numbers
    // keep a bare decimal point, and the text is filled up with blanks to five characters.
    EXPECT_EQ(CsvDatasetLine(*x).substr(55, 5), text) << magn;
  }
}

TEST_F(CsvDatasets, LongNamesAreCutAndLifeSizeIsStoredAsImageCoordinates)
{
  auto x = Sample();
  x->name = std::string(40, 'A');
  x->lifeSize = true;
  // At a magnification of 10 percent a life-size 100, 200 is written as 100 * 1.1 and 200 * 1.1,
  // that is 110, 220.
  x->Points[0]->SetXYZ(100, 200, 0);
  const std::string line = CsvDatasetLine(*x);
  EXPECT_EQ(line.substr(0, 31), std::string(30, 'A') + ",");
  EXPECT_NE(line.find("\",1,2,0.5,0.25,110,220,nil"), std::string::npos) << line;
}

TEST_F(CsvDatasets, LineWithoutImageBlockAndShownLifeSize)
{
  ShowLifeSize = true;
  // The reverse conversion: with ShowLifeSize on, 110, 220 is divided by 1.1 on reading. The
  // coordinates follow the head directly, and the line ends before the third point, which stays
  // invalid.
  auto x = Read(kCsvHeader + ",110,220,nil,nil,nil");
  EXPECT_TRUE(x->lifeSize);
  EXPECT_DOUBLE_EQ(x->Points[0]->GetX(), 100);
  EXPECT_DOUBLE_EQ(x->Points[0]->GetY(), 200);
  EXPECT_FALSE(x->Points[2]->GetValid());
}

// Points beyond the last one on the line take the template's place when they are preset
// or placed at random on an object; a line that ends with its image block holds no point,
// so every such point takes it.
TEST_F(CsvDatasets, PresetPointsBeyondTheLineTakeTheTemplatesPlace)
{
  // N placed at random on an object at (30, 40, 5); Me preset at (7, 8).
  std::string text = ReadBytes(kTracingFixtures + "sample_template.qxrx");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"z=\"5\"/>\n\t\t\t<type>Normal",
                                            "z=\"5\"/>\n\t\t\t<type>Obj Random"},
        {"x=\"nil\" y=\"nil\"/>\n\t\t\t<type>Normal", "x=\"7\" y=\"8\"/>\n\t\t\t<type>Preset"}}) {
    // Without this check a changed fixture file would leave the template unedited, and the failure
    // would only appear later among the coordinates.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  // Must come before the first Read, since that is what loads the template.
  WriteBytes(templates.File("ceph.qxrx"), text);
  const struct {
    const char* name;
    std::string rest;
    bool firstValid;
  } cases[] = {{"one point", ",110,220", true}, {"image block only", ",0,,\"\",0,0,1,1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto x = Read(kCsvHeader + c.rest);
    EXPECT_EQ(x->Points[0]->GetValid(), c.firstValid);  // a plain landmark stays as read
    EXPECT_DOUBLE_EQ(x->Points[1]->GetZ(), 5);
    EXPECT_DOUBLE_EQ(x->Points[2]->GetX(), 7);
    EXPECT_DOUBLE_EQ(x->Points[2]->GetY(), 8);
    EXPECT_TRUE(x->Points[2]->GetValid());
  }
}

TEST_F(CsvDatasets, LineIndexIsOneBasedAndStartsAtTheFirstLine)
{
  // The name is filled up to 30 characters so that the rest of the head keeps its columns.
  const std::string second = "Second" + std::string(24, ' ') + kCsvHeader.substr(30);
  const std::string file = work.File("two.csv");
  WriteBytes(file, kCsvDatasetLine + second + ",1,2,nil,nil,nil\r\n");
  for (int32_t index : {0, 1}) {
    TXRay x;
    EXPECT_EQ(LoadDatasetFromCsvFile(x, file, index, true), 0);
    EXPECT_EQ(x.name, "Doe, Jane");
  }
  TXRay x;
  EXPECT_EQ(LoadDatasetFromCsvFile(x, file, 2, true), 0);
  EXPECT_EQ(x.name, "Second");
  // Positions count from 0 whereas the loading index counts from 1: the dataset loaded with index
  // 2 is at position 1. A missing file gives -1.
  EXPECT_EQ(DatasetPositionInCsvFile(x, file), 1);
  EXPECT_EQ(DatasetPositionInCsvFile(*Sample(), file), 0);
  EXPECT_EQ(DatasetPositionInCsvFile(x, work.File("none.csv")), -1);
}

TEST_F(CsvDatasets, ReadFailuresGiveTheStepNumber)
{
  // Keeps the first 92 characters and changes just the 20-character template column, so the
  // earlier steps still succeed.
  const std::string other = kCsvHeader.substr(0, 92) + "Unknown template    ";
  // These two lines have no column padding, so their fields are found by their commas alone.
  const std::string noSex = "Doe,3/7/1990,,12/1/2020,10,c,Ceph & <Test>,1,2";
  const std::string badMagn = "Doe,3/7/1990,F,12/1/2020,ten,c,Ceph & <Test>,1,2";
  // The last line offers nine values to points that take only seven.
  for (const auto& [line, step] : {std::pair{noSex, 5},
                                   {badMagn, 7},
                                   {other + ",1,2", 9},
                                   {kCsvHeader + ",1,2,3,4,5,6,7,8,9", 11}}) {
    int32_t r = -1;
    Read(line, 1, &r);
    EXPECT_EQ(r, step) << line;
  }
  TXRay x;
  EXPECT_EQ(LoadDatasetFromCsvFile(x, work.File("missing.csv"), 1, true), 1);
  EXPECT_EQ(x.FileName, "");
  // A file that is there but holds no such line, or cannot be read, fails the reading
  // of the line; the dataset already names its file.
  const std::string one = work.File("one.csv");
  WriteBytes(one, kCsvDatasetLine);
  const std::string folder = work.File("folder.csv");
  std::filesystem::create_directory(folder);
  for (const auto& [file, index] : {std::pair{one, 2}, {folder, 1}}) {
    TXRay y;
    EXPECT_EQ(LoadDatasetFromCsvFile(y, file, index, true), 2) << file;
    EXPECT_EQ(y.FileName, file);
  }
}

TEST_F(CsvDatasets, ReplaceRewritesOnlyTheMatchingLine)
{
  const std::string file = work.File("d.csv");
  // Has the same length and layout as the matching head and differs only in its first five
  // characters. It stands on both sides of the target to show that neither neighbour is touched.
  const std::string other = "Other" + kCsvHeader.substr(5) + ",1,2,3,4,5,6,7\r\n";
  WriteBytes(file, other + kCsvDatasetLine + other);
  auto x = Sample();
  // Coordinates lie outside the head, so the changed dataset still matches its old line.
  x->Points[0]->SetXYZ(7, 8, 0);
  const TReturnStruct r = SaveDatasetToCsvFileReplace(*x, file);
  ASSERT_EQ(r.returnType, rtOK) << r.subtitle;
  EXPECT_EQ(ReadBytes(file), other + CsvDatasetLine(*x) + other);
}

TEST_F(CsvDatasets, ReplaceRefusesAmbiguousOrMissingHeadsAndLeavesTheFile)
{
  const std::string file = work.File("d.csv");
  // Two equal heads leave the target undecided and a foreign line offers none; both must fail
  // before anything is written.
  for (const std::string& bytes : {kCsvDatasetLine + kCsvDatasetLine, std::string("Other,1\r\n")}) {
    WriteBytes(file, bytes);
    const TReturnStruct r = SaveDatasetToCsvFileReplace(*Sample(), file);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.title, "Error saving Dataset.");
    EXPECT_EQ(ReadBytes(file), bytes);
  }
  EXPECT_EQ(SaveDatasetToCsvFileReplace(*Sample(), work.File("none.csv")).title, "No file name");
  EXPECT_EQ(SaveDatasetToCsvFileReplace(*Sample(), "").title, "No file name");
  // A file that is there but cannot be read is a failed save, not a missing name.
  EXPECT_EQ(SaveDatasetToCsvFileReplace(*Sample(), work.Str()).title, "Error saving Dataset.");
}

TEST_F(CsvDatasets, AppendAndBlocks)
{
  const std::string file = work.File("new.csv");
  auto x = Sample();
  ASSERT_EQ(SaveDatasetToCsvFileAppend(*x, file).returnType, rtOK);
  ASSERT_EQ(SaveDatasetToCsvFileAppend(*x, file).returnType, rtOK);
  EXPECT_EQ(ReadBytes(file), kCsvDatasetLine + kCsvDatasetLine);
  EXPECT_EQ(SaveDatasetToCsvFileAppend(*x, "").title, "No file name");

  ASSERT_EQ(SaveCsvBlockCreate(file, kCsvDatasetLine).returnType, rtOK);
  // Create discards the two lines already there and adds its own line break after the block, so a
  // block that already ends in one leaves an empty line at the end.
  EXPECT_EQ(ReadBytes(file), kCsvDatasetLine + "\r\n");
}

// A block is appended ended by one line break, the file made when missing; the two
// line helpers find lines by number and by a dataset's head.
TEST_F(CsvDatasets, BlockAppendAndLineLookups)
{
  const std::string file = work.File("block.csv");
  const std::string first = kCsvDatasetLine.substr(0, kCsvDatasetLine.size() - 2);
  const std::string other = "Z" + first.substr(1);
  // The file does not exist yet, which counts as not found (0) and not as a failure to read (-1).
  EXPECT_EQ(FindLineInTextFile(file, first.substr(0, 112)), 0);
  std::string s;
  EXPECT_FALSE(ReadTextFileLine(file, 1, s));

  ASSERT_EQ(SaveCsvBlockAppend(file, first).returnType, rtOK);
  ASSERT_EQ(SaveCsvBlockAppend(file, first + "\r\n" + other).returnType, rtOK);
  EXPECT_EQ(ReadBytes(file), kCsvDatasetLine + kCsvDatasetLine + other + "\r\n");
  EXPECT_EQ(SaveCsvBlockAppend("", first).title, "No file name");

  struct LineCase {
    int32_t n;
    bool found;
    std::string text;
  };
  // Number 0 reads the first line just as 1 does, and a number past the end fails with the text
  // left empty.
  for (const LineCase& c : {LineCase{0, true, first}, LineCase{1, true, first},
                            LineCase{3, true, other}, LineCase{4, false, ""}}) {
    s.clear();
    EXPECT_EQ(ReadTextFileLine(file, c.n, s), c.found) << c.n;
    EXPECT_EQ(s, c.text) << c.n;
  }
  EXPECT_EQ(FindLineInTextFile(file, other.substr(0, 112)), 3);
  EXPECT_EQ(FindLineInTextFile(file, first.substr(0, 112)), 1);
  EXPECT_EQ(FindLineInTextFile(file, first.substr(0, 111)), 0);  // the whole head must agree
  EXPECT_EQ(FindLineInTextFile(work.Str(), first.substr(0, 112)), -1);  // a folder cannot be read
}

}  // namespace

// Python's csv module, an outside reader of comma-separated text, reads the fields of a
// written line: the head's columns, the quoted image name, the coordinates and "nil".
TEST_F(CsvDatasets, PythonCsvReadsTheWrittenFields)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  auto x = Sample();
  // The head is written without quotes, so a comma in the name or comments would split that column
  // in two for a general csv reader.
  x->name = "Doe Jane";
  x->Comments = "plain";
  const std::string file = work.File("outside.csv");
  ASSERT_EQ(SaveDatasetToCsvFileAppend(*x, file).returnType, rtOK);
  const std::string script =
      "import csv, sys\n"
      "for row in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"cp1252\")):\n"
      "    print(\"|\".join(f.strip() for f in row))\n";
  const std::string scriptFile = work.File("fields.py");
  WriteBytes(scriptFile, script);
  // The reader removes the quotes around the image name and the script strips the column padding;
  // the double bar is the empty field after the rotation.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 '" + scriptFile + "' '" + file + "'"),
            "Doe Jane|3/7/1990|F|12/1/2020|10.|plain|Ceph & <Test>|0.5||\\sub\\a.bmp|1|2|0.5|"
            "0.25|110|220|nil|nil|nil|1.5|2.5\n");
}
