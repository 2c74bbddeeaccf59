/*
 * Exports points and measurements of datasets as delimited text and compares the output with exact
 * strings or fixture bytes. A run needs options, a TTextExportWriter and a source:
 * ExportFromOpenPatients walks the patients in memory, ExportFromPatientFile reads chosen records
 * of a patients or old datasets file. Both feed the writer, whose text is taken with Text() or
 * written to disk with Finish(). Headers are a separate call that has to come before the data.
 * TRunFeedback carries the gauge, the status callback and the question whether to go on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "app/commands/exchange/export_points.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/exchange/export_writer.h"
#include "document/elements/value_text.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "exchange_test_support.h"
#include "framework/program/progress_gauge.h"
#include "support/outside_tool.h"
#include "support/recording_gauge.h"

class ExportTest : public ExchangeTest {
protected:
  static std::string Fixture(const std::string& name)
  {
    return ReadFile(std::string(MORVANE_TEST_DATA) + "/app/exchange/" + name);
  }
  // The text of a run over the open patients.
  std::string ExportOpen(const TExportOptions& o)
  {
    TTextExportWriter w(o);
    if (o.headers) w.WriteHeaders(&Template());
    ExportFromOpenPatients(open, o, w, {});
    return w.Text();
  }
  // The text of a run over records of a patient file.
  std::string ExportFile(const TExportOptions& o, const std::string& file,
                         const std::vector<int32_t>& records, int32_t* count = nullptr,
                         const TRunFeedback& feedback = {})
  {
    TTextExportWriter w(o);
    if (o.headers) w.WriteHeaders(&Template());
    std::string error;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A run
    // that is stopped early must therefore still report success to pass through this helper.
    EXPECT_TRUE(ExportFromPatientFile(file, records, o, w, feedback, error)) << error;
    if (count) *count = w.Count();
    return w.Text();
  }
};

TEST_F(ExportTest, WorkedExampleComesOutByteForByteFromOpenPatientsAndFromAFile)
{
  TQXPatient& p = OpenWorkedExample();
  // The same patient is saved so that both routes export identical data and can be held against
  // one fixture.
  ASSERT_EQ(p.SaveToXMLEmptyFile(patientsFile), EC_NoError);
  struct Case {
    bool lines;
    const char* fixture;
  };
  for (const Case c : {Case{false, "worked_example.txt"}, Case{true, "worked_example_lines.txt"}}) {
    SCOPED_TRACE(c.fixture);
    TExportOptions o = ExampleOptions();
    o.newLineAfterPoint = c.lines;
    for (bool fromFile : {false, true}) {
      TTextExportWriter w(o);
      w.WriteHeaders(&Template());
      std::string error;
      if (fromFile)
        ASSERT_TRUE(ExportFromPatientFile(patientsFile, {1}, o, w, {}, error)) << error;
      else
        ExportFromOpenPatients(open, o, w, {});
      const std::string out = work.File("out.txt");
      w.Finish(out);
      EXPECT_EQ(Read(out), Fixture(c.fixture));
      // The count stays 1 even when newLineAfterPoint spreads the dataset over several lines.
      EXPECT_EQ(w.Count(), 1);
    }
  }
}

TEST_F(ExportTest, FieldsHoldingDelimiterQuoteOrLineBreakReadBackWithPythonsCsvModule)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  TQXPatient& p = Open("A,1\t2", "Smith, \"Jo\"\nJunior");
  // A NAN pair marks a missing point, which the export writes as "nil" for both coordinates.
  TXRay& x = AddDataset(p, {{1.5, 2}, {NAN, NAN}, {-3, 4.25}});
  x.Comments = "tab\there, comma; \"quoted\"\r\nnext line";
  // The ID and the comment hold both a tab and a comma, so each delimiter meets fields that must
  // be quoted.
  for (const char* delimiter : {"\t", ","}) {
    SCOPED_TRACE(delimiter);
    TExportOptions o = ExampleOptions();
    o.age = o.sex = false;
    o.comments = true;
    o.delimiter = delimiter;
    TTextExportWriter w(o);
    w.WriteHeaders(&Template());
    ExportFromOpenPatients(open, o, w, {});
    const std::string out = work.File("csv.txt");
    w.Finish(out);
    // newline='' keeps Python from translating the line breaks inside quoted fields, and utf-8-sig
    // drops a byte order mark that would otherwise stick to the first header. On a mismatch the
    // script prints the rows it read, so they appear in the failure message.
    const std::string script =
        "import csv\n"
        "rows = list(csv.reader(open(r'" +
        out + "', newline='', encoding='utf-8-sig'), delimiter='" +
        (delimiter[0] == '\t' ? std::string("\\t") : std::string(",")) +
        "'))\n"
        "expected = [['ID', 'Name', 'Comments', 'X S', 'Y S', 'X N', 'Y N', 'X Ar', 'Y Ar'],\n"
        "  ['A,1\\t2', 'Smith, \"Jo\"\\nJunior', 'tab\\there, comma; \"quoted\"\\r\\nnext line',\n"
        "   '1.5', '2', 'nil', 'nil', '-3', '4.25']]\n"
        "print('same' if rows == expected else repr(rows))\n";
    EXPECT_EQ(RunPython(script), "same\n");
  }
}

TEST_F(ExportTest, PreparedPointsAreReflectedResizedAndCentred)
{
  // S (10.25, -3.5), Ar (1.23456, 7): reflection across y = 1.75 swaps their Y.
  TXRay& x = static_cast<TXRay&>(*OpenWorkedExample().Child(0));
  TExportOptions o = ExampleOptions();
  TPreparedPoints pts;
  // The third argument turns the reflection on. The axis lies midway between the lowest and
  // highest Y, (-3.5 + 7) / 2 = 1.75, so S moves to 7 mm and Ar to -3.5 mm, or 70 and -35 in
  // tenths of a millimetre. The missing N is left out of coords, which therefore has two entries,
  // not three.
  ASSERT_TRUE(PreparePoints(x, o, true, pts));
  ASSERT_EQ(pts.coords.size(), 2u);
  EXPECT_DOUBLE_EQ(pts.coords[0][1], 70);
  EXPECT_DOUBLE_EQ(pts.coords[1][1], -35);

  // Resize alone scales about the origin: both points keep their direction.
  o.resize = true;
  o.centroidSize = 20;
  ASSERT_TRUE(PreparePoints(x, o, false, pts));
  // The ratio X / Y is unchanged by scaling about the origin but would change if the points were
  // shifted as well.
  EXPECT_DOUBLE_EQ(pts.coords[0][0] / pts.coords[0][1], 10.25 / -3.5);
  EXPECT_DOUBLE_EQ(pts.coords[1][0] / pts.coords[1][1], 1.23456 / 7);

  // With centring too: centroid at the origin, centroid size 20 mm (200 units).
  o.centroidAtOrigin = true;
  ASSERT_TRUE(PreparePoints(x, o, false, pts));
  double cx = 0, cy = 0, size = 0;
  for (const auto& c : pts.coords) {
    cx += c[0];
    cy += c[1];
    size += c[0] * c[0] + c[1] * c[1];
  }
  EXPECT_NEAR(cx, 0, 1e-9);
  EXPECT_NEAR(cy, 0, 1e-9);
  // Centroid size is the square root of the summed squared distances from the centroid. With two
  // points at equal distance r, 2 * r * r = 200 * 200 gives r of about 141.4.
  EXPECT_NEAR(std::sqrt(size), 200, 1e-9);
  // Two points lie symmetric about their centroid, each at 200 / sqrt(2).
  EXPECT_NEAR(std::hypot(pts.coords[0][0], pts.coords[0][1]), 200 / std::sqrt(2.0), 1e-9);
}

TEST_F(ExportTest, NoValidPointWritesEveryPointAsMissing)
{
  TQXPatient& p = Open("P02", "Empty");
  AddDataset(p, {});
  TExportOptions o = ExampleOptions();
  o.id = o.name = o.age = o.sex = false;
  o.headers = false;
  // Without a valid point there is neither a centroid to move nor a size to divide by. Both steps
  // must be passed over, and the line still comes out with two "nil" for each of the three points.
  o.resize = o.centroidAtOrigin = true;
  o.centroidSize = 10;
  EXPECT_EQ(ExportOpen(o), "nil\tnil\tnil\tnil\tnil\tnil\r\n");
}

TEST_F(ExportTest, SkipRuleFollowsThePointSource)
{
  TQXPatient& p = Open("P03", "Skip");
  AddDataset(p, {{1, 2}, {3, 4}, {NAN, NAN}});  // Ar missing
  struct Case {
    const char* source;
    TElementType kind;
    const char* expected;
  };
  // Only the points of the chosen source decide. An empty name takes all the template's points and
  // Triangle also includes Ar, so both drop the dataset; the S-N line needs just S and N, which
  // are present.
  for (const Case c : {Case{"", xrNone, ""}, Case{"S-N line", xrDrawing, "1\t2\t3\t4\r\n"},
                       Case{"Triangle", xrPCA, ""}}) {
    SCOPED_TRACE(c.source);
    TExportOptions o = ExampleOptions();
    o.id = o.name = o.age = o.sex = o.headers = false;
    o.skipMissingPoints = true;
    o.pointsName = c.source;
    o.pointsKind = c.kind;
    EXPECT_EQ(ExportOpen(o), c.expected);
  }
}

TEST_F(ExportTest, MeasurementsUseTheChosenDecimalSeparatorAndVariableFilter)
{
  TQXPatient& p = Open("P04", "Measured");
  AddDataset(p, {{0, 0}, {30, 40.5}, {0, 12}});
  // S-N = sqrt(30^2 + 40.5^2) = 50.4008928492343 mm; S-Ar = 12 mm.
  struct Case {
    bool all;
    bool full;
    char decimal;
    const char* expected;
  };
  // Without allVariables the S-Ar column disappears from the header and the data alike. Normal
  // output shortens 50.4008928492343 to 50.4, while full precision keeps 15 significant digits.
  for (const Case c :
       {Case{false, false, '.', "S-N\r\n50.4\r\n"}, Case{false, false, ',', "S-N\r\n50,4\r\n"},
        Case{true, false, '.', "S-N\tS-Ar\r\n50.4\t12\r\n"},
        Case{false, true, '.', "S-N\r\n50.4008928492343\r\n"}}) {
    SCOPED_TRACE(c.expected);
    TExportOptions o = ExampleOptions();
    o.id = o.name = o.age = o.sex = false;
    o.page = TExportPage::Measurements;
    o.analysisName = "Basic";
    o.allVariables = c.all;
    o.fullPrecision = c.full;
    o.numbers.DecimalSeparator = c.decimal;
    EXPECT_EQ(ExportOpen(o), c.expected);
  }
}

// A variable that cannot be computed writes "N/A"; an analysis the template lacks leaves
// the fixed fields alone: the header keeps the delimiter after its last field, the data
// line ends with its last field.
TEST_F(ExportTest, MeasurementsWithoutAValueOrWithoutTheAnalysis)
{
  TQXPatient& p = Open("P05", "Partial");
  // N is missing, so the distance S-N has no value. Measurements mark that with "N/A", where the
  // points page writes "nil".
  AddDataset(p, {{0, 0}, {NAN, NAN}, {0, 12}});
  struct Case {
    const char* analysis;
    const char* expected;
  };
  for (const Case c : {Case{"Basic", "ID\tName\tS-N\r\nP05\tPartial\tN/A\r\n"},
                       Case{"Missing", "ID\tName\t\r\nP05\tPartial\r\n"}}) {
    SCOPED_TRACE(c.analysis);
    TExportOptions o = ExampleOptions();
    o.age = o.sex = false;
    o.page = TExportPage::Measurements;
    o.analysisName = c.analysis;
    EXPECT_EQ(ExportOpen(o), c.expected);
  }
}

TEST_F(ExportTest, PatientsFileIsReadOnceInFileOrderAndStopsWhenAsked)
{
  for (const char* id : {"P1", "P2", "P3"}) {
    TQXPatient p;
    p.SetID(id);
    p.SetName(std::string("Name ") + id);
    AddDataset(p, {{1, 1}, {2, 2}, {3, 3}});
    ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));  // each goes first: P3, P2, P1
  }
  TExportOptions o = ExampleOptions();
  o.name = o.age = o.sex = o.headers = false;
  o.pointsName = "S-N line";
  o.pointsKind = xrDrawing;
  int32_t count = 0;
  // Record numbers count from the top of the file, so 1 is P3 and 3 is P1. The output follows the
  // file rather than the request, and the repeated 1 is exported once.
  EXPECT_EQ(ExportFile(o, patientsFile, {3, 1, 1}, &count), "P3\t1\t1\t2\t2\r\nP1\t1\t1\t2\t2\r\n");
  EXPECT_EQ(count, 2);

  // A stop asked for while the first patient is written ends the pass after it.
  bool stop = false;
  TRunFeedback stopAfterFirst;
  stopAfterFirst.keepGoing = [&stop] { return !stop; };
  // The status callback raises the flag during the first patient, and keepGoing reports it at the
  // next question. The patient already under way is still written in full.
  stopAfterFirst.status = [&stop](const std::string&) { stop = true; };
  EXPECT_EQ(ExportFile(o, patientsFile, {1, 2, 3}, &count, stopAfterFirst), "P3\t1\t1\t2\t2\r\n");

  // The queue also runs at every patient start tag: a stop seen there drops the patient
  // being read. Calls: the start of the visit, then the first patient's start tag.
  int32_t asked = 0;
  TRunFeedback stopAtFirstTag;
  // The first call makes asked 1 and lets the run go on; the second makes it 2 and stops it. Any
  // question after the refusal would raise asked above 2.
  stopAtFirstTag.keepGoing = [&asked] { return ++asked < 2; };
  EXPECT_EQ(ExportFile(o, patientsFile, {1, 2, 3}, &count, stopAtFirstTag), "");
  EXPECT_EQ(asked, 2);
  // Passed-over patients count too: three start tags, two exported patients, one start.
  asked = 0;
  TRunFeedback counting;
  counting.keepGoing = [&asked] {
    ++asked;
    return true;
  };
  ExportFile(o, patientsFile, {1, 3}, &count, counting);
  EXPECT_EQ(asked, 1 + 3 + 2);
}

TEST_F(ExportTest, SkipRuleHoldsOnThePointsPageOnly)
{
  TQXPatient& p = Open("P07", "Partly");
  AddDataset(p, {{0, 0}, {30, 40}, {NAN, NAN}});
  TExportOptions o = ExampleOptions();
  o.id = o.name = o.age = o.sex = false;
  o.skipMissingPoints = true;
  o.page = TExportPage::Measurements;
  o.analysisName = "Basic";
  // Ar is missing, yet the measurement line is written: S-N is sqrt(30^2 + 40^2) = 50. The same
  // dataset is dropped once the points page is chosen.
  EXPECT_EQ(ExportOpen(o), "S-N\r\n50\r\n");
  o.page = TExportPage::Points;
  o.headers = false;
  EXPECT_EQ(ExportOpen(o), "");
}

TEST_F(ExportTest, DatasetBeingDigitizedStaysAtRadiographSizeForALifeSizeRun)
{
  TQXPatient& p = Open("P08", "Digitizing");
  TXRay& x = AddDataset(p, {{11, 22}});
  x.Magn = 10;
  // With this flag set the magnification is not taken out. Otherwise the 10 % would turn 11 and 22
  // into 10 and 20, as in the next test.
  x.Digitizing = true;
  TExportOptions o = ExampleOptions();
  o.id = o.name = o.age = o.sex = o.headers = false;
  o.pointsName = "S-N line";
  o.pointsKind = xrDrawing;
  o.lifeSize = true;
  EXPECT_EQ(ExportOpen(o), "11\t22\tnil\tnil\r\n");
}

TEST_F(ExportTest, LifeSizeAndRadiographSizeFromOpenPatientsLeaveThemUnchanged)
{
  // Magnification 10 %: 11 mm on the radiograph are 10 mm at life size.
  TQXPatient& p = Open("P05", "Magnified");
  TXRay& x = AddDataset(p, {{11, 22}});
  x.Magn = 10;
  TExportOptions o = ExampleOptions();
  o.id = o.name = o.age = o.sex = o.headers = false;
  o.pointsName = "S-N line";
  o.pointsKind = xrDrawing;
  // Life size runs first on purpose of order: if that run left the dataset scaled, the radiograph
  // run after it would give 10 and 20 instead of 11 and 22. The stored X must still be 110, which
  // is 11 mm in tenths.
  for (bool life : {true, false}) {
    o.lifeSize = life;
    EXPECT_EQ(ExportOpen(o), life ? "10\t20\tnil\tnil\r\n" : "11\t22\tnil\tnil\r\n");
  }
  EXPECT_FALSE(x.lifeSize);
  EXPECT_DOUBLE_EQ(x.Points[0]->StoredX(), 110);
}

// The gauge counts every record asked for, one past the file's end included.
TEST_F(ExportTest, OldDatasetsFileExportsARepeatedLineTwice)
{
  TQXPatient p;
  p.SetName("Old");
  TXRay& x = AddDataset(p, {{1, 2}, {3, 4}});
  const std::string file = work.File("old.csv");
  ASSERT_EQ(SaveCsvBlockCreate(file, CsvDatasetLine(x)).returnType, rtOK);
  TExportOptions o = ExampleOptions();
  o.id = o.age = o.sex = o.headers = false;
  o.pointsName = "S-N line";
  o.pointsKind = xrDrawing;
  TRecordingGauge gauge;
  TRunFeedback feedback;
  feedback.gauge = &gauge;
  int32_t count = 0;
  // Unlike in a patients file, a repeated number is exported again here. Record 7 does not exist;
  // it adds no line and is no error, but it still moves the gauge to 3.
  EXPECT_EQ(ExportFile(o, file, {1, 1, 7}, &count, feedback),
            "Old\t1\t2\t3\t4\r\nOld\t1\t2\t3\t4\r\n");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(gauge.max, 3);
  EXPECT_EQ(gauge.position, 3);
}

// A chosen patient whose datasets all use another template is read and counted on the
// gauge, but nothing of it is written.
TEST_F(ExportTest, PatientsOfAnotherTemplateStepTheGaugeAndWriteNothing)
{
  for (const char* id : {"P1", "P2", "P3"}) {
    TQXPatient p;
    p.SetID(id);
    AddDataset(p, {{1, 1}, {2, 2}});
    ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
  }
  TExportOptions o = ExampleOptions();
  o.headers = false;
  TRecordingGauge gauge;
  TRunFeedback feedback;
  feedback.gauge = &gauge;
  int32_t count = 0;
  // This run shows that the records do produce output under their own template, so the empty text
  // further down can only come from the changed template name.
  ASSERT_NE(ExportFile(o, patientsFile, {1, 3}, &count, feedback), "") << "the own template";
  EXPECT_EQ(gauge.position, 2);

  o.templateName = "Another Template";
  // The gauge starts with leftover values to show that a run sets both maximum and position
  // itself. Assigning to the same object keeps the pointer in feedback valid.
  gauge = TRecordingGauge(5, 9);
  EXPECT_EQ(ExportFile(o, patientsFile, {1, 3}, &count, feedback), "");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gauge.max, 2);
  EXPECT_EQ(gauge.position, 2) << "started at 0, one step per chosen patient";
}

TEST_F(ExportTest, DamagedPatientsFileEndsTheVisitWithAnError)
{
  TQXPatient p;
  p.SetID("P1");
  AddDataset(p, {{1, 2}});
  ASSERT_TRUE(p.SaveToXMLFileAppend(patientsFile));
  const std::string bytes = Read(patientsFile);
  // Cutting the file just before the closing tag leaves the patient incomplete, so the reader
  // meets the end of the file inside the record.
  Write(patientsFile, bytes.substr(0, bytes.find("</patient>")));
  // The exporter is called directly, because the ExportFile helper expects success. The count of 0
  // shows that the half-read patient is not passed on to the writer.
  TTextExportWriter w(ExampleOptions());
  std::string error;
  EXPECT_FALSE(ExportFromPatientFile(patientsFile, {1}, ExampleOptions(), w, {}, error));
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  EXPECT_EQ(w.Count(), 0);
}

TEST_F(ExportTest, EncodingsWriteTheTextAsChosen)
{
  TQXPatient& p = Open("P06", "Zo\xC3\xAB \xE5\x8C\x97");  // "Zoë 北"
  AddDataset(p, {});
  struct Case {
    TExportEncoding encoding;
    std::string bytes;
  };
  // The first case differs from the second by the three bytes EF BB BF in front. In the ANSI text
  // ë becomes the single byte EB, and the Chinese character, which has no place there, becomes a
  // question mark.
  const Case cases[] = {
      {TExportEncoding::Utf8Bom, "\xEF\xBB\xBFZo\xC3\xAB \xE5\x8C\x97\r\n"},
      {TExportEncoding::Utf8, "Zo\xC3\xAB \xE5\x8C\x97\r\n"},
      {TExportEncoding::Ansi, "Zo\xEB ?\r\n"},
  };
  for (const Case& c : cases) {
    TExportOptions o = ExampleOptions();
    o.id = o.age = o.sex = o.headers = false;
    o.page = TExportPage::Measurements;
    // The template has no analysis of this name, so the data line consists of the patient's name
    // alone and the bytes can be compared directly.
    o.analysisName = "None";
    o.encoding = c.encoding;
    TTextExportWriter w(o);
    ExportFromOpenPatients(open, o, w, {});
    const std::string out = work.File("encoded.txt");
    w.Finish(out);
    EXPECT_EQ(Read(out), c.bytes);
  }
}

TEST_F(ExportTest, DatesAndNumbersTakeTheRunsOwnFormats)
{
  TQXPatient& p = OpenWorkedExample();
  // At life size this magnification would divide the coordinates by 1.125 and turn 10.25 into
  // about 9.11, which is why the run below asks for radiograph size.
  static_cast<TXRay&>(*p.Child(0)).Magn = 12.5;
  // The run formats with the settings in its options. This copy of the global settings serves to
  // show afterwards that the export left them as they were, since other code that formats values
  // shares them.
  const TFormatSettings before = ValueFormatSettings;
  TExportOptions o = ExampleOptions();
  o.id = o.name = o.sex = o.headers = false;
  o.birthDate = o.dateTaken = o.magnification = true;
  o.pointsName = "Triangle";
  o.pointsKind = xrPCA;
  o.lifeSize = false;  // radiograph size: the coordinates as digitized
  o.dates.ShortDateFormat = "dd/mm/yyyy";
  o.dates.DateSeparator = '/';
  o.numbers.DecimalSeparator = ',';
  EXPECT_EQ(ExportOpen(o),
            "12,499\t01/01/2000\t01/07/2012\t12,5\t10,25\t-3,5\tnil\tnil\t1,2346\t7\r\n");
  EXPECT_EQ(ValueFormatSettings.DecimalSeparator, before.DecimalSeparator);
  EXPECT_EQ(ValueFormatSettings.ShortDateFormat, before.ShortDateFormat);
}
