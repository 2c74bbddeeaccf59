/*
 * Exports small patients from the exchange fixture to .xlsx workbooks and reads them back with
 * openpyxl, so the result is judged by a reader outside the program. Each test fills the open
 * patients, builds a writer from options and a file name, runs the export and calls Finish before
 * the file is read. The cells return as text lines that carry the Python type, so a number stored
 * as text fails just as a wrong value does.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "app/commands/exchange/export_sheet_writer.h"
#include "app/commands/exchange/export_sources.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "exchange_test_support.h"
#include "framework/text/date_time.h"
#include "support/outside_tool.h"

using SheetTest = ExchangeTest;

namespace {

// Every cell of the workbook's sheet as "row,column:type:value", one a line.
std::string SheetCells(const std::string& file)
{
  // Empty cells print nothing, so expected texts must leave them out too. The file name stands in
  // a single-quoted raw string and must hold no single quote.
  return "import openpyxl\n"
         "sheet = openpyxl.load_workbook(r'" +
         file +
         "').active\n"
         "for row in sheet.iter_rows():\n"
         "    for c in row:\n"
         "        if c.value is not None:\n"
         "            print('%d,%d:%s:%s' % (c.row, c.column, type(c.value).__name__, c.value))\n";
}

}  // namespace

TEST_F(SheetTest, WorkedExampleArrivesAsTypedCellsInRowsOrColumns)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  TQXPatient& p = OpenWorkedExample();
  // An ID of digits must stay text: as a number it would come back as 7.
  p.SetID("007");
  TExportOptions o = ExampleOptions();
  // These three add SexNum, Date of Birth and Magnification to the four patient fields of
  // ExampleOptions; with two coordinates for each of three points that makes the 13 fields below.
  o.sexNum = o.birthDate = o.magnification = true;
  const std::string names[] = {
      "ID",  "Name", "Age", "Sex", "SexNum", "Date of Birth", "Magnification",
      "X S", "Y S",  "X N", "Y N", "X Ar",   "Y Ar"};
  // Parallel to names. The empty entries are the point N, which is not digitized and must leave
  // its cells empty rather than zero. Whole numbers such as 7 are read back as int.
  const std::string values[] = {
      "str:007", "str:Case 1",  "float:12.499", "str:F", "int:1", "datetime:2000-01-01 00:00:00",
      "int:0",   "float:10.25", "float:-3.5",   "",      "",      "float:1.23456",
      "int:7"};
  for (auto arrangement : {TSheetArrangement::RowPerDataset, TSheetArrangement::ColumnPerDataset}) {
    o.arrangement = arrangement;
    const bool rows = arrangement == TSheetArrangement::RowPerDataset;
    const std::string file = work.File("sheet.xlsx");
    TSheetExportWriter w(o, file);
    ASSERT_TRUE(w.Ready());
    w.WriteHeaders(&Template());
    ExportFromOpenPatients(open, o, w, {});
    std::string error;
    ASSERT_TRUE(w.Finish(error)) << error;
    EXPECT_EQ(w.Count(), 1);
    std::string expected;
    for (int k = 0; k < 13; ++k) {
      // Field k takes column k + 1 of row 1, or row k + 1 of column 1: "X S" (k = 7) is at 1,8 or
      // at 8,1.
      const std::string at = rows ? "1," + std::to_string(k + 1) : std::to_string(k + 1) + ",1";
      expected += at + ":str:" + names[k] + "\n";
    }
    std::string cells;
    for (int k = 0; k < 13; ++k) {
      if (values[k].empty()) continue;
      const std::string at = rows ? "2," + std::to_string(k + 1) : std::to_string(k + 1) + ",2";
      cells += at + ":" + values[k] + "\n";
    }
    const std::string out = RunPython(SheetCells(file));
    if (rows) {
      EXPECT_EQ(out, expected + cells);
    } else {
      // Cells come row by row: the name of each row, then its value.
      std::string merged;
      // Offsets of the next unused line in expected and in cells. They advance separately, because
      // a field without a value has a name line but no value line.
      size_t a = 0, b = 0;
      for (int k = 0; k < 13; ++k) {
        const size_t ea = expected.find('\n', a);
        merged += expected.substr(a, ea - a + 1);
        a = ea + 1;
        if (values[k].empty()) continue;
        const size_t eb = cells.find('\n', b);
        merged += cells.substr(b, eb - b + 1);
        b = eb + 1;
      }
      EXPECT_EQ(out, merged);
    }
  }
}

TEST_F(SheetTest, DatasetPassedOverLeavesAnEmptyRow)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  // Three patients with 3, 1 and 3 points; the middle one lacks N and Ar and is the one passed
  // over. The outer two share the ID P3.
  for (const auto& points : {std::vector<std::array<double, 2>>{{1, 2}, {3, 4}, {5, 6}},
                             std::vector<std::array<double, 2>>{{1, 2}},
                             std::vector<std::array<double, 2>>{{7, 8}, {9, 10}, {11, 12}}}) {
    TQXPatient& p = Open("P" + std::to_string(points.size()), "N");
    AddDataset(p, points);
  }
  TExportOptions o = ExampleOptions();
  // Only the ID and six coordinates remain, so the last Y is in column 7, and without headers the
  // data begin in row 1.
  o.name = o.age = o.sex = o.headers = false;
  o.skipMissingPoints = true;
  const std::string file = work.File("skip.xlsx");
  TSheetExportWriter w(o, file);
  ExportFromOpenPatients(open, o, w, {});
  std::string error;
  ASSERT_TRUE(w.Finish(error)) << error;
  // The dataset passed over takes a row but is not counted.
  EXPECT_EQ(w.Count(), 2);
  const std::string out = RunPython(SheetCells(file));
  EXPECT_NE(out.find("1,1:str:P3\n"), std::string::npos) << out;
  // Searches the whole output, which works because no expected value contains "2,".
  EXPECT_EQ(out.find("2,"), std::string::npos) << out;
  EXPECT_NE(out.find("3,7:int:12\n"), std::string::npos) << out;
}

// A name holding bytes that are not UTF-8, an encoded surrogate or a non-character reaches
// the sheet with U+FFFD in their place, and the workbook opens.
TEST_F(SheetTest, TextsXmlCannotHoldArriveWithReplacementCharacters)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  // Two stray bytes give two replacements, the three bytes of the encoded surrogate give three,
  // and U+FFFF and the control character 1 give one each.
  TQXPatient& p = Open("P\xFF\xFE", "Case [\xED\xA0\x80] \xEF\xBF\xBF\x01");
  AddDataset(p, {{1, 2}, {3, 4}, {5, 6}});
  const std::string file = work.File("texts.xlsx");
  TSheetExportWriter w(ExampleOptions(), file);
  w.WriteHeaders(&Template());
  ExportFromOpenPatients(open, ExampleOptions(), w, {});
  std::string error;
  ASSERT_TRUE(w.Finish(error)) << error;
  const std::string out = RunPython(SheetCells(file));
  EXPECT_NE(out.find("2,1:str:P\uFFFD\uFFFD\n2,2:str:Case [\uFFFD\uFFFD\uFFFD] \uFFFD\uFFFD\n"),
            std::string::npos)
      << out;
}
