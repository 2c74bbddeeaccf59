/*
 * Checks the import functions without a dialog: one text line turned into a patient with a
 * dataset, and lists of lines written to a patients file. The results are read back record by
 * record, or exported again and compared with the text that went in. Two further tests stop a run
 * early, through the feedback callback and through a program-wide flag.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/commands/exchange/dataset_import.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/exchange/export_writer.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "exchange_test_support.h"
#include "framework/text/date_time.h"
#include "support/outside_tool.h"

namespace {

// Options for tab-separated lines: the delimiter keeps its default, while numbers and dates use
// the fixed file format.
TImportOptions Tabs()
{
  TImportOptions o;
  o.numbers = FileFormatSettings;
  o.dates = FileFormatSettings;
  return o;
}

// %g keeps six significant digits and drops trailing zeros, so 24.875 stays "24.875" and -100 has
// no decimals. The largest values used here fit within that.
std::string Number(double v)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

using ImportTest = ExchangeTest;

TEST_F(ImportTest, HeaderLineListsTheFixedNamesAndEveryPointCoordinate)
{
  EXPECT_EQ(ImportHeaderLine(Template(), '\t'),
            "patientID\tpatientName\tpatientSex\tpatientDOB\tdatasetDate\tdatasetComments\t"
            "datasetMagnification\t\"S_X\"\t\"S_Y\"\t\"N_X\"\t\"N_Y\"\t\"Ar_X\"\t\"Ar_Y\"");
}

TEST_F(ImportTest, LineFieldsBecomePatientAndDataset)
{
  // validPoints counts just the template's first two points; a point counts when both its X and Y
  // were read.
  struct Case {
    std::string line;
    char delimiter;
    bool female;
    std::string name;
    std::string comments;
    double magn;
    int validPoints;  // S and N checked
  };
  // Sex is female for "F", "f" or "1", but not for "female". Commas inside a text become spaces,
  // so "Smith, John" ends up with two. An unreadable magnification gives 0. With a space as
  // delimiter a run of spaces separates once, so an empty field has to be written as a pair of
  // quotes.
  const Case cases[] = {
      {"P\tA\tF\t2000-01-02\t2010-03-04\tc,d\t8.5\t1\t2\t3\t4", '\t', true, "A", "c d", 8.5, 2},
      {"P\tA\tf\t\t\t\t\t1\t2\t3", '\t', true, "A", "", 0, 1},
      {"P\tA\t1\t\t\t\t\t1", '\t', true, "A", "", 0, 0},
      {"P\tA\tfemale\t\t\t\tx\tx\t2", '\t', false, "A", "", 0, 0},
      {"P,\"Smith, John\",M,,,,,1,2", ',', false, "Smith  John", "", 0, 1},
      {"P  A   \"\"  x  y  z  1  2", ' ', false, "A", "z", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TImportOptions o = Tabs();
    o.delimiter = c.delimiter;
    auto p = PatientFromImportLine(c.line, Template(), o);
    ASSERT_TRUE(p);
    auto& x = static_cast<TXRay&>(*p->Child(0));
    EXPECT_EQ(p->Sex, c.female);
    EXPECT_EQ(p->GetName(), c.name);
    EXPECT_EQ(x.Comments, c.comments);
    EXPECT_EQ(x.Magn, c.magn);
    EXPECT_EQ(int(x.Points[0]->GetValid()) + int(x.Points[1]->GetValid()), c.validPoints);
  }
  TImportOptions o = Tabs();
  auto p = PatientFromImportLine(cases[0].line, Template(), o);
  auto& x = static_cast<TXRay&>(*p->Child(0));
  EXPECT_EQ(p->DateOfBirth, EncodeDate(2000, 1, 2));
  EXPECT_EQ(x.DateTaken, EncodeDate(2010, 3, 4));
  // The fourth coordinate pair's X is not involved: N's X is the text "3", stored as 30, and the
  // magnification of 8.5 does not alter it.
  EXPECT_DOUBLE_EQ(x.Points[1]->GetX(), 30);
  EXPECT_DOUBLE_EQ(x.Points[1]->GetZ(), 0);
  // A line that ends after a point's X sets only that X.
  auto q = PatientFromImportLine("P\tA\tM\t\t\t\t\t1\t2\t3", Template(), o);
  auto& y = static_cast<TXRay&>(*q->Child(0));
  EXPECT_TRUE(y.Points[1]->StoredValidX());
  EXPECT_FALSE(y.Points[1]->StoredValidY());
  // Six fields are one short of the seven fixed ones, so no patient is returned at all.
  EXPECT_FALSE(PatientFromImportLine("P\tA\tM\t\t\t", Template(), o));
}

TEST_F(ImportTest, TwoHundredLinesGiveTwoHundredPatientsAndExportBackToTheSameCoordinates)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  TQXPatient existing;
  existing.SetID("OLD");
  ASSERT_TRUE(existing.SaveToXMLFileAppend(patientsFile));

  std::vector<std::string> lines{ImportHeaderLine(Template(), '\t')};
  std::string expected;
  for (int i = 1; i <= 200; ++i) {
    // For i = 200 this gives 200.25, -100, nil, nil, 25 and 800. The nil pair leaves point N unset
    // and must come back as nil.
    const std::string coords = Number(i + 0.25) + "\t" + Number(-i * 0.5) + "\tnil\tnil\t" +
                               Number(i / 8.0) + "\t" + Number(1000 - i);
    lines.push_back("ID" + std::to_string(i) + "\tName " + std::to_string(i) +
                    "\tF\t2000-01-01\t2010-01-01\t\t0\t" + coords);
    expected += "ID" + std::to_string(i) + "\t" + coords + "\r\n";
  }
  TImportOptions o = Tabs();
  // Without this the header line would count as data and the total would be 201.
  o.headerRow = true;
  const TImportResult result = ImportDatasets(lines, Template(), o, patientsFile, {});
  EXPECT_EQ(result.processed, 200);
  EXPECT_EQ(result.error, "");

  // An outside XML tool counts the patients, so the check does not rely on the program's own
  // reader. The total is the 200 imported ones plus "OLD".
  const std::string command = "/usr/bin/xmllint --xpath 'count(//patient)' " + patientsFile;
  FILE* pipe = popen(command.c_str(), "r");
  char count[16] = {};
  ASSERT_TRUE(fgets(count, sizeof count, pipe));
  pclose(pipe);
  EXPECT_EQ(std::atoi(count), 201);

  TExportOptions e = ExampleOptions();
  e.name = e.age = e.sex = e.headers = false;
  TTextExportWriter w(e);
  std::vector<int32_t> all(201);
  // Record numbers start at 1 and include "OLD", which has no dataset and so adds no line to the
  // expected text.
  for (int32_t i = 0; i < 201; ++i) all[i] = i + 1;
  std::string error;
  ASSERT_TRUE(ExportFromPatientFile(patientsFile, all, e, w, {}, error)) << error;
  EXPECT_EQ(w.Text(), expected);
}

// Without "First Line ... is a Header Row" the header line is read as data: a patient
// named by the header's first two names, with no date and no point set.
TEST_F(ImportTest, AnUntickedHeaderRowBecomesAPatientWithoutPointsOrDates)
{
  const std::vector<std::string> lines{ImportHeaderLine(Template(), '\t'),
                                       "P1\tA\tF\t2000-01-01\t2010-01-01\t\t0\t1\t2"};
  EXPECT_EQ(ImportDatasets(lines, Template(), Tabs(), patientsFile, {}).processed, 2);
  TQXPatient header;
  ASSERT_EQ(header.LoadFromXMLFile(patientsFile, 1), 0);
  EXPECT_EQ(header.GetID(), "patientID");
  EXPECT_EQ(header.GetName(), "patientName");
  EXPECT_FALSE(header.Sex);
  // The word "patientDOB" is no date, and the birth date then equals Date() instead of staying
  // empty.
  EXPECT_EQ(header.DateOfBirth, Date());
  auto& dataset = dynamic_cast<TXRay&>(*header.Child(0));
  for (const auto& point : dataset.Points) EXPECT_FALSE(point->GetValid());
  TQXPatient data;
  ASSERT_EQ(data.LoadFromXMLFile(patientsFile, 2), 0);
  EXPECT_EQ(data.GetID(), "P1");
}

TEST_F(ImportTest, StopRequestWritesTheLinesReadSoFar)
{
  std::vector<std::string> lines(5, "P\tA\tM\t\t\t\t\t1\t2");
  int32_t asked = 0;
  TRunFeedback feedback;
  // Answers yes once and then no. Two lines are still written, so the line at which the answer
  // turns to no is kept.
  feedback.keepGoing = [&asked] { return ++asked < 2; };
  EXPECT_EQ(ImportDatasets(lines, Template(), Tabs(), patientsFile, feedback).processed, 2);
  TQXPatient second;
  EXPECT_EQ(second.LoadFromXMLFile(patientsFile, 2), 0);
  EXPECT_EQ(second.GetID(), "P");
  TQXPatient third;
  third.LoadFromXMLFile(patientsFile, 3);
  EXPECT_EQ(third.GetID(), "");
}

TEST_F(ImportTest, TheProgramsCancelFlagStopsAnImportToo)
{
  std::vector<std::string> lines(5, "P\tA\tM\t\t\t\t\t1\t2");
  TRunFeedback feedback;
  feedback.status = [](const std::string& line) {
    // The flag is raised while the second line is reported, and the run still completes a third,
    // hence 3 of 5.
    if (line.rfind("Writing 2:", 0) == 0) LongProcessStop = true;
  };
  EXPECT_EQ(ImportDatasets(lines, Template(), Tabs(), patientsFile, feedback).processed, 3);
  // The flag is shared by the whole program and would stop later runs if it stayed set.
  LongProcessStop = false;
}
