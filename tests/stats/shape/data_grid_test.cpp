/*
 * Exercises the specimen grid as a text view of a specimen table: filling, copying, pasting,
 * sorting, editing and deleting. Each test fills the grid from the table first, because the later
 * calls take both and must keep them in step. Checks look at the table for the values and at the
 * grid for the displayed text and its size. Number formats are passed in explicitly, so the
 * decimal separator is part of the input.
 */
#include "stats/shape/data_grid_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/text/format_settings.h"

namespace {

// Three specimens with two PCs: CS 10, 20, 30.
TSpecimenTable SmallTable()
{
  TSpecimenTable t;
  // A row holds CS, ln(CS), then the PC scores. The ln(CS) values are plain round numbers, not
  // real logarithms. X equals CS / 10 - 0.5, a relation the sort test uses to recognise a
  // specimen's values.
  t.PCScoresData = {{10, 2.5, 1, -1}, {20, 3.0, 2, -2}, {30, 3.5, 3, -3}};
  t.GroupsData = {2, 0, 1};
  t.XData = {0.5f, 1.5f, 2.5f};
  t.NamesData = {"b", "c", "a"};
  return t;
}

TEST(DataGrid, CopyIsWhatPythonsCsvWritesAndPastesBack)
{
  TSpecimenTable table;
  table.PCScoresData = {{1, -4.5e-5}, {1, 1}, {1, 7.25}, {1, 0}};
  table.GroupsData = {3, 0, 1, 9};
  table.XData = {0.1f, 12, -2, 0};
  table.NamesData = {"plain", "with \"quotes\"", "tab\there", "two\r\nlines, comma"};
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/stats/shape_grid_copy.txt", std::ios::binary);
  std::stringstream python;
  python << in.rdbuf();
  // The selection is left column, top row, right column, bottom row, both ends included. Row 0
  // holds the headings, so 1 to 4 are the four specimens, and columns 1 to 4 are name, group, X
  // and ln(CS).
  const std::string text = GridCopyText(grid, {1, 1, 4, 4});
  EXPECT_EQ(text, python.str());

  TSpecimenTable copy = table;
  // Names and ln(CS) are spoiled so that the comparisons below pass only if the paste restores
  // them.
  for (auto& row : copy.PCScoresData) row[1] = 5;
  copy.NamesData.assign(4, "x");
  TDataGrid target;
  FillGrid(copy, target, FileFormatSettings);
  EXPECT_FALSE(GridPaste(copy, target, text, 1, 1, FileFormatSettings));
  EXPECT_EQ(copy.NamesData, table.NamesData);
  EXPECT_EQ(copy.PCScoresData, table.PCScoresData);
}

TEST(DataGrid, CopyOfASelectionAndOfAColumn)
{
  TSpecimenTable table = SmallTable();
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  EXPECT_EQ(grid.Cell(5, 0), "PC 1");
  EXPECT_EQ(GridCopyText(grid, {1, 2, 3, 3}), "c\t0\t1.5\r\na\t1\t2.5");
  EXPECT_EQ(GridCopyText(grid, ColumnSelection(grid, gcX)), "0.5\r\n1.5\r\n2.5");
  // CS has no column in the grid: the first line goes from X 0.5 straight to ln(CS) 2.5, without
  // the 10.
  EXPECT_EQ(GridCopyText(grid, AllCells(grid)).substr(0, 16), "b\t2\t0.5\t2.5\t1\t-1");
}

TEST(DataGrid, ARowLongerThanTheFirstFillsOnlyTheGridsColumns)
{
  TSpecimenTable table = SmallTable();
  // The first row sets the width: 4 values give 7 columns, numbered 0 to 6, and the extra 9 in the
  // second row gets no cell.
  table.PCScoresData[1].push_back(9);
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  ASSERT_EQ(grid.ColCount(), 7);
  EXPECT_EQ(grid.Cell(6, 2), "-2");
}

TEST(DataGrid, PasteSplitsAtBlanksOrTabsAndStopsAtTheEdges)
{
  struct Case {
    const char* text;
    int32_t col, row;
    bool failed;
    T1DRealVector row1;  // ln(CS), PC 1, PC 2 of specimen 1 after the paste
    float x1;
  };
  // Column 3 is X, so "1 2 3" sets X to 1, ln(CS) to 2 and PC 1 to 3, and PC 2 keeps its -1. A
  // field that cannot be read leaves the old value and makes the paste return true; fields dropped
  // at the edge do not count as failures.
  const Case cases[] = {
      {"1 2 3", 3, 1, false, {2, 3, -1}, 1},
      {"1\t2 3", 3, 1, true, {2.5, 1, -1}, 1},  // a tab anywhere: "2 3" is one field
      {"1  2", 3, 1, true, {2.5, 2, -1}, 1},  // the empty field is not written, 2 moves right
      {"7 8 9 10 11", 4, 1, false, {7, 8, 9}, 0.5f},  // past the last column: dropped
  };
  for (const Case& c : cases) {
    TSpecimenTable table = SmallTable();
    TDataGrid grid;
    FillGrid(table, grid, FileFormatSettings);
    EXPECT_EQ(GridPaste(table, grid, c.text, c.col, c.row, FileFormatSettings), c.failed) << c.text;
    EXPECT_EQ(T1DRealVector(table.PCScoresData[0].begin() + 1, table.PCScoresData[0].end()), c.row1) << c.text;
    EXPECT_EQ(table.XData[0], c.x1) << c.text;
    EXPECT_EQ(table.PCScoresData[0][0], 10.0);  // CS is never pasted
  }
  TSpecimenTable table = SmallTable();
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  // Row 3 is the last specimen, so 9 becomes its group, and 8 and 7 are dropped rather than adding
  // specimens.
  GridPaste(table, grid, "9\r\n8\r\n7\r\n", gcGroup, 3, FileFormatSettings);
  EXPECT_EQ(table.GroupsData, (T1DIntegerArray{2, 0, 9}));
  EXPECT_EQ(table.Count(), 3u);
}

TEST(DataGrid, PasteAsNewRowsInsertsSpecimens)
{
  TSpecimenTable table = SmallTable();
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  // The two lines become specimens between "b" and "c". Fields run from X on: 4 goes to X, "x"
  // fails at ln(CS) and 6 goes to PC 1. That failure makes the result true, yet both rows are
  // still inserted.
  EXPECT_TRUE(GridPasteNewRows(table, grid, "4 x 6\n7  9", gcX, 1, 2, FileFormatSettings));
  ASSERT_EQ(table.Count(), 5u);
  EXPECT_EQ(table.NamesData, (T1DStringVector{"b", "", "", "c", "a"}));
  EXPECT_EQ(table.XData, (T1DSingleVector{0.5f, 4, 7, 1.5f, 2.5f}));
  EXPECT_EQ(table.PCScoresData[1], (T1DRealVector{0, 0, 6, 0}));  // "x" failed: 0
  EXPECT_EQ(table.PCScoresData[2], (T1DRealVector{0, 0, 9, 0}));  // the empty field is 0
  EXPECT_EQ(table.PCScoresData[3], (T1DRealVector{20, 3.0, 2, -2}));
  EXPECT_EQ(grid.RowCount(), 6);
}

TEST(DataGrid, SortMovesWholeSpecimens)
{
  struct Case {
    int32_t col;
    bool ascending;
    T1DStringVector names;
  };
  for (const Case& c : {Case{gcName, true, {"a", "b", "c"}}, Case{gcGroup, true, {"c", "a", "b"}},
                        Case{gcGroup, false, {"b", "a", "c"}}, Case{gcFirstPC + 1, true, {"a", "c", "b"}}}) {
    TSpecimenTable table = SmallTable();
    TDataGrid grid;
    FillGrid(table, grid, FileFormatSettings);
    DataSort(table, grid, c.col, c.ascending, FileFormatSettings);
    EXPECT_EQ(table.NamesData, c.names) << c.col;
    for (size_t i = 0; i < 3; ++i) {
      const char name = table.NamesData[i][0];
      // CS and X are worked out again from the name, so a column left behind by the sort shows up
      // as a mismatch.
      const double cs = name == 'b' ? 10 : name == 'c' ? 20 : 30;
      EXPECT_EQ(table.PCScoresData[i][0], cs);
      EXPECT_EQ(table.XData[i], static_cast<float>(cs / 10 - 0.5));
      EXPECT_EQ(grid.Cell(gcName, static_cast<int32_t>(i) + 1), table.NamesData[i]);
    }
  }
  TSpecimenTable table = SmallTable();
  // With equal keys the resulting order is left open; the test asks only that no specimen is lost
  // or doubled.
  table.GroupsData = {1, 1, 1};
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  DataSort(table, grid, gcGroup, true, FileFormatSettings);
  T1DStringVector names = table.NamesData;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (T1DStringVector{"a", "b", "c"}));
}

TEST(DataGrid, EditsClearsAndDeletes)
{
  TSpecimenTable table = SmallTable();
  TDataGrid grid;
  FillGrid(table, grid, FileFormatSettings);
  TFormatSettings comma = FileFormatSettings;
  comma.DecimalSeparator = ',';
  grid.Cell(gcX, 1) = "1,5";
  ApplyDataGridChange(table, grid, gcX, 1, comma);
  EXPECT_EQ(table.XData[0], 1.5f);
  // The cell's decimal comma is not a number under the point format, so both the cell and the
  // table fall back to 0. That also moves XMin from 0.5 to 0, checked below.
  ApplyDataGridChange(table, grid, gcX, 1, FileFormatSettings);
  EXPECT_EQ(grid.Cell(gcX, 1), "0");
  EXPECT_EQ(table.XData[0], 0.0f);
  grid.Cell(gcGroup, 2) = "";
  ApplyDataGridChange(table, grid, gcGroup, 2, FileFormatSettings);
  EXPECT_EQ(grid.Cell(gcGroup, 2), "0");
  EXPECT_EQ(table.XMin, 0);
  EXPECT_EQ(table.XMax, 2.5);

  GridFill(table, grid, ColumnSelection(grid, gcLnCS), "", FileFormatSettings);
  EXPECT_EQ(table.PCScoresData[2], (T1DRealVector{30, 0, 3, -3}));  // CS kept
  // Deleting every specimen leaves a disabled grid with the heading row, one blank row and the
  // five columns before the PCs.
  GridDeleteRows(table, grid, 1, 3, FileFormatSettings);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_FALSE(grid.enabled);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(table.XMin, 0);
  EXPECT_EQ(table.XMax, 0);
}

}  // namespace
